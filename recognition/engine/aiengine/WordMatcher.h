#pragma once

// Recognised words (kind 4 of the recognised-symbol list) are kept only when they look like a row of
// the tempo and expression words (TempoWords.h): the matcher scores two strings by their common
// substrings (the longest first, then recursively the parts left and right of it, each common part
// of length L adding L x L), takes the best row and applies a few acceptance rules. The word list
// is built once per page at stage 99 and released with the page tables.

#include <cstdint>

struct RecogSymbol;

struct WordRecord
{
    int32_t nLeft, nTop, nRight, nBottom; // page pixels; the right end estimated from the row's width
    const char* pszText;                  // the matched row's own text, final "." included
    uint8_t bLowerFirst;                  // the row's first character is not upper case
    uint8_t byLength;                     // the row text's length; 0 when nothing was accepted
};

struct WordList
{
    WordRecord* pstRecord = nullptr;
    int nRecordNum = 0;
};
extern thread_local WordList gWords;

struct CommonPart
{
    int nStartA;
    int nStartB;
    int nLength; // 0 when the strings share nothing
};

// The longest common substring of a and b (a the shorter): the first start in a, for the longest
// length, whose substring occurs in b, and its first position there.
CommonPart LongestCommonPart(const char* pszA, int nLengthA, const char* pszB, int nLengthB);
// The similarity score of two strings (ASCII case ignored) and the number of characters matched.
int WordSimilarity(const char* pszA, const char* pszB, int* pnMatched);
// The word record of an entry: all zero when no row is accepted.
WordRecord MatchTableWord(const RecogSymbol& entry);
// Builds the word list from the kind-4 entries whose text holds no "_".
void CollectWords();
void FreeWordList();
