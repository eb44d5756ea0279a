#pragma once

// How word-like a string is: the engine's word cost with its three modes over the letter n-gram
// model of the recognition model (section 3), and the costs that cut a text line into cells.
// Costs are integers, lower is better; WordCost returns cost x 102.

#include <cstdint>

constexpr int kMaxWordChars = 31; // a word text holds at most 31 characters and a NUL
constexpr int kNormalizedWordMax = 30;
constexpr int kNgramAlphabet = 27;
constexpr int kNgramOutsideCost = 180;

// Stage 00: reads the n-gram model. The header must give 27 letters; the tables must lie inside
// the section. Returns false (and leaves no model) when the section is missing or malformed.
bool LoadLetterNgrams();
void FreeLetterNgrams();
bool HasLetterNgrams();

// Copies the word into pszOut (32 bytes), 145 becoming an apostrophe, 158 "fi", 159 "fl"; stops
// before the output would pass 30 characters. Returns the length.
int NormalizeWord(char* pszOut, const char* pszWord);
// Leading marks (at most 3), trailing marks (at most 3) and the core; returns the core length.
int SplitAffixes(const char* pszWord, char* pszPrefix, char* pszSuffix, char* pszCore);
// 0 lower-case word, 1 capitalised, 2 upper-case, 3 number, 4 other.
int WordShape(const char* pszCore, int nLength);
int NgramCost(const char* pszCore, int nLength);
int AffixCost(const char* pszPrefix, const char* pszSuffix);
int WordLengthCost(int nLength);
int SingleCharCost(int nCode);
// Mode 0 n-gram, 1 shape rules, 2 length only. Returns cost x 102.
int WordCost(const char* pszWord, int nMode);

// Gap and cell-size costs of a text line whose height value is L.
struct GapCostTable
{
    int nL;
    int anWidth[6];
    int anJoin[64];
    int anSplit[64];
};
void SetupGapCosts(GapCostTable* pTable, int nHeightValue);
int JoinCost(const GapCostTable* pTable, int nGap);
int SplitCost(const GapCostTable* pTable, int nGap);
int CellShapeCost(int nWidth, int nHeight, int nScale);

// The 14-point piecewise linear evaluation of the engine (exact x gives its y; halving search).
int PiecewiseLinear(const int* pXs, const int* pYs, int n, int x);
