#pragma once

// The engine's letter classifier: a glyph image is compared with the letter prototypes of the
// recognition model (section 0), organised in super-clusters, clusters and prototypes so that only
// promising branches are searched. The answer is up to ten candidate characters with costs. The
// character classes of the model also carry the size and line statistics the line model rates
// candidates with, and two darkness models used for style scores.
//
// Section 0 layout: a 104-byte header (int32 1, 3, 4, 5: classes, prototypes, clusters,
// super-clusters), then the classes (112 bytes), prototypes (244), clusters (104) and
// super-clusters (48). The loader checks every count and range against the section; a section
// that does not hold together leaves the classifier without tables (the text reading is then off).

#include <cstdint>

struct CellRecord;

constexpr int kCharClassHeaderBytes = 104;
constexpr int kCharClassBytes = 112;
constexpr int kCharPrototypeBytes = 244;
constexpr int kCharClusterBytes = 104;
constexpr int kCharSuperClusterBytes = 48;
constexpr int kCharMeasureGroups = 5; // height, width, baseline, first and second upper line

// Stage 00. True when the tables were read and are consistent; false (nothing loaded) otherwise.
// OcrAssert when tables are already loaded.
bool LoadCharPrototypes();
void FreeCharPrototypes();
bool HasCharPrototypes();
void ActivatePrototypes();

// Fills the record's candidates (count, distances, base costs, characters, styles, darkness). A glyph seen
// before, with the same size and cost scale, gets the answer it got then: the classifier keeps the answers
// since the prototypes were last made active, holding their glyphs in a store of this many bytes.
void ClassifyCharacter(CellRecord* pResult, const uint8_t* pGlyph, int nWidth, int nHeight);
constexpr int kLetterMemoGlyphBytes = 4 << 20;

int GetCharClassCount();
int GetCharClassIndex(int nCode);
// The four values of measurement group 1 .. 5 of a class: two voting values (mean and spread in
// 1/1024 of the letter height or text size), then the mean and deviation of the angle feature.
void GetClassMeasureGroup(int nClass, int nGroup, int32_t anOut[4]);
// Weighted distance of five (value, weight) observations from the class.
int ClassMeasureDistance(int nClass, const int32_t anObserved[10]);
// Squared normalised deviations of a darkness value from the class's two darkness models.
void DarknessDeviation(int nValue, int nClass, int* pnDev1, int* pnDev2);
int GlyphDarkness(const uint8_t* pGlyph, int nWidth, int nHeight);
void AspectFeature(uint8_t* pFeatures96, int nWidth, int nHeight);
// (p * 1024 + q * 14000) / 1024.
int AcceptanceThreshold(int32_t p, int32_t q);
