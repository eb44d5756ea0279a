#pragma once

// Reading the words of a text piece: the cheapest letter strings of a word are enumerated in
// increasing cost, strings whose shape cannot be a word are dropped as they grow, the survivors
// are judged with a language cost, and the chosen reading is rated. A badly rated word (badness
// above 300) is read again with a letter segmentation of its own (RereadWord).

#include <cstdint>

struct SegmentPath;
struct SegmentPaths;

constexpr int kWordReadingMaxLetters = 32;
constexpr int kBeamEnd = 1073741823;

struct WordReading
{
    int16_t anBoundaries[kWordReadingMaxLetters + 1]; // segment numbers of the letters' cuts
    int nPathCost;
    int nLetterCost;
    int nLanguageCost;
    int nBadness;
    int nLetterCount;
    char szText[32];
};

void ReadWord(const SegmentPath* pPath, int nFirst, int nEnd, int nBeam, WordReading* pReading, int nKind);
bool IsPlausibleWordShape(const char* pszText);
void RateWordReading(WordReading* pReading, int nKind);
void EstimateWordScale();
int WordCharWidthCost(int w);
int WordLeadingGapCost(int g);
int WordInnerGapCost(int g);
// Twelve style scores of a word from its letters' candidates.
void GetLetterStyleScores(const WordReading* pReading, int16_t anOut[12]);

using SpanCostFn = int (*)(int);
void RereadWord(SegmentPaths* pPaths, WordReading* pReading, SpanCostFn pfnWidth, SpanCostFn pfnLeadingGap,
                SpanCostFn pfnInnerGap, int nScale, int nKind);
// Frees the span table of a re-reading that an engine exception interrupted.
void FreeWordReadingBuffers();
bool IsBetterReading(const WordReading* a, const WordReading* b);
bool IsGoodEnough(const WordReading* pBest, int nNewLetters, int nAlternatives, bool bRelaxed);
