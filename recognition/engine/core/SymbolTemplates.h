#pragma once

// Symbol and head templates from section 2 of the recognition model (tables in EngineTables.h),
// the weighted-difference table of their distances (from the end of section 0), the template
// distances and size test, and the time-signature codes made from two digit symbols.
//
// Symbol template (260 bytes): id at 0, symbol code at 40, 90 grid pairs (value, weight) at 56,
// 4 shape pairs at 236, smallest / largest width and smallest / largest height (hundredths of a
// staff space) at 244, 248, 252, 256. Head template (204 bytes): kind at 0, condition at 8
// (0 always usable, 1 / 2 usable under the first / second head-model option), 90 grid pairs at 24.
//
// The model is checked once when it is loaded (CheckTemplateSection); a model that passes cannot
// make LoadSymbolTemplates read outside its section.

#include <cstdint>

constexpr int kTemplateSection = 2;
constexpr int kTemplateHeaderBytes = 16;
// Size limits of a symbol template: 0 .. 100,000 hundredths of a staff space (1,000 staff spaces);
// SymbolTemplateSizeFits multiplies them by the 22.10 staff space in 64 bits.
constexpr int kTemplateSizeLimitMax = 100000;

// Null when section 2 of a (masked) model of nSize bytes is sound, else the reason: the counts
// negative or beyond the section, a head kind other than 0, 1, 2, 4, a condition outside 0 .. 2,
// size limits out of order or beyond kTemplateSizeLimitMax.
const char* CheckTemplateSection(const uint8_t* pModel, int nSize);

// Stage 00: reads the header, both template tables and the weighted-difference table. A table is
// reallocated when the model holds another number of records than it has room for.
void LoadSymbolTemplates();
void FreeSymbolTemplates();
int GetSymbolTemplateCount();
int GetHeadTemplateCount();

int GetSymbolTemplateKind(int t);
int GetSymbolTemplateId(int t);
int GetHeadTemplateKind(int t);
int GetHeadTemplateCondition(int t);
// Whether a head template may be used under the engine's head-model options.
bool IsHeadTemplateUsable(int t);

// Width and height in pixels against the template's limits at a 22.10 staff space; the limits
// themselves fit.
bool SymbolTemplateSizeFits(int nWidth, int nHeight, int nSpacing, int t);
int SymbolTemplateDistance(const uint8_t* pFeatures, int t);
int HeadTemplateDistance(const uint8_t* pGrid, int t);
// HeadTemplateDistance when it is at most nBound; otherwise some value above nBound.
int HeadTemplateDistanceWithin(const uint8_t* pGrid, int t, int nBound);

// Digit symbols 400 + n; numerators 2 .. 7, 9, 12; denominators 2, 4, 8, 16.
bool IsTimeSigNumerator(int nCode);
bool IsTimeSigDenominator(int nCode);
// 1000 + 10 * numerator + k for a denominator 2^k; other codes end the page (progerror).
int MakeTimeSigCode(int nNumerator, int nDenominator);
