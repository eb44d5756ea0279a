/*
 * Turns recognised words into records of the known tempo words they most resemble. CollectWords
 * passes each usable symbol to MatchTableWord, which scores it against every table row through
 * WordSimilarity and returns an all-zero record on rejection. The score comes from a recursion
 * over longest common substrings, done on lower-cased copies. Accepted records go to the
 * per-thread gWords, which stays valid until the next CollectWords or FreeWordList.
 */
#include "recognition/engine/aiengine/WordMatcher.h"

#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/aiengine/TempoWords.h"

#include <cstdlib>
#include <cstring>
#include <string>

thread_local WordList gWords;

namespace {

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerCopy(const char* psz, int n)
{
    std::string s(psz, static_cast<size_t>(n));
    for (char& c : s)
        c = LowerAscii(c);
    return s;
}

bool EqualIgnoringCase(const char* pszA, const char* pszB)
{
    for (; *pszA && *pszB; ++pszA, ++pszB)
        if (LowerAscii(*pszA) != LowerAscii(*pszB))
            return false;
    // At least one string has ended here, so the two are equal only if both have; a mere prefix
    // fails.
    return *pszA == *pszB;
}

// Length of a row's text without a final ".".
int LengthWithoutStop(const char* psz)
{
    const int n = static_cast<int>(std::strlen(psz));
    // Only one stop is taken off, and an empty text gives 0.
    return n > 0 && psz[n - 1] == '.' ? n - 1 : n;
}

// The score of two lower-cased strings; swaps so that a is the shorter.
int Similarity(const std::string& a, const std::string& b, int* pnMatched)
{
    if (b.size() < a.size())
        return Similarity(b, a, pnMatched);
    const CommonPart part = LongestCommonPart(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
    // Also ends the recursion when either side is empty; otherwise each level removes at least one
    // character from both strings.
    if (part.nLength == 0) {
        *pnMatched = 0;
        return 0;
    }
    int nLeftMatched = 0, nRightMatched = 0;
    const int nLeft = Similarity(a.substr(0, static_cast<size_t>(part.nStartA)),
                                 b.substr(0, static_cast<size_t>(part.nStartB)), &nLeftMatched);
    const int nRight = Similarity(a.substr(static_cast<size_t>(part.nStartA + part.nLength)),
                                  b.substr(static_cast<size_t>(part.nStartB + part.nLength)), &nRightMatched);
    *pnMatched = part.nLength + nLeftMatched + nRightMatched;
    // Squaring favours unbroken matches: "andnte" against "andante" shares "and" and then "nte",
    // giving 9 + 9 = 18 with 6 characters matched, while the exact word scores 49.
    return nLeft + part.nLength * part.nLength + nRight;
}

} // namespace

CommonPart LongestCommonPart(const char* pszA, int nLengthA, const char* pszB, int nLengthB)
{
    // Lengths are tried downwards, so the first hit is the longest. A length beyond either string
    // never reaches memcmp, because the start bounds fail first.
    for (int L = nLengthA; L >= 1; --L) {
        for (int i = 0; i + L <= nLengthA; ++i) {
            for (int j = 0; j + L <= nLengthB; ++j)
                if (std::memcmp(pszA + i, pszB + j, static_cast<size_t>(L)) == 0)
                    return CommonPart{i, j, L};
        }
    }
    return CommonPart{0, 0, 0};
}

int WordSimilarity(const char* pszA, const char* pszB, int* pnMatched)
{
    const char* a = pszA ? pszA : "";
    const char* b = pszB ? pszB : "";
    int nMatched = 0;
    const int nScore = Similarity(LowerCopy(a, static_cast<int>(std::strlen(a))),
                                  LowerCopy(b, static_cast<int>(std::strlen(b))), &nMatched);
    if (pnMatched)
        *pnMatched = nMatched;
    return nScore;
}

WordRecord MatchTableWord(const RecogSymbol& entry)
{
    WordRecord record{};
    const char* s = entry.pText ? entry.pText : "";
    const int nWordLength = static_cast<int>(std::strlen(s));
    int nBest = -1, nBestScore = 0, nBestMatched = 0;
    for (int i = 0; i < kTempoWordCount; ++i) {
        const char* pszRow = GetTempoWord(i)->pszText;
        const std::string t(pszRow, static_cast<size_t>(LengthWithoutStop(pszRow)));
        int nMatched = 0;
        const int e = WordSimilarity(t.c_str(), s, &nMatched);
        // The first row is taken even at score 0, so that nBest is a valid index after the loop.
        bool bTake = nBest < 0 || e > nBestScore;
        // On equal scores the row closer in length wins: for a 5-letter word, a 6-character row
        // replaces an 8-character one. If the distances are equal too, the earlier row stays.
        if (!bTake && e == nBestScore) {
            const int nOld = std::abs(static_cast<int>(std::strlen(GetTempoWord(nBest)->pszText)) - nWordLength);
            const int nNew = std::abs(static_cast<int>(std::strlen(pszRow)) - nWordLength);
            bTake = nNew < nOld;
        }
        if (bTake) {
            nBest = i;
            nBestScore = e;
            nBestMatched = nMatched;
        }
    }
    const TempoWord& row = *GetTempoWord(nBest);
    // Words whose letters most other words share: only the whole word counts.
    if ((EqualIgnoringCase(row.pszText, "rubato") && !EqualIgnoringCase(s, "rubato")) ||
        (std::strcmp(row.pszText, "arco.") == 0 && !EqualIgnoringCase(s, "arco")) ||
        (std::strcmp(row.pszText, "Presto.") == 0 && !EqualIgnoringCase(s, "presto")))
        return record;
    const int n = LengthWithoutStop(row.pszText);
    // At least half the row's letters, rounded up, must have matched: 4 of 7, or 3 of 5.
    if (nBestMatched < static_cast<int>(n * 50 / 100.0f + 0.5f))
        return record;
    record.nLeft = entry.nX1;
    record.nTop = entry.nY1;
    record.nBottom = entry.nY2;
    // The row's width is scaled by the height of the symbol's box: a width of 110 and a box 44
    // pixels high put the right end 220 pixels past the left.
    record.nRight = static_cast<int>(static_cast<float>(entry.nX1) +
                                     static_cast<float>(row.nWidth) / 22.0f *
                                         static_cast<float>(entry.nY2 - entry.nY1 + 1));
    record.pszText = row.pszText;
    record.bLowerFirst = !(row.pszText[0] >= 'A' && row.pszText[0] <= 'Z');
    // A non-zero length is what tells CollectWords that the record was accepted.
    record.byLength = static_cast<uint8_t>(std::strlen(row.pszText));
    return record;
}

void CollectWords()
{
    FreeWordList();
    // Counts all word symbols as an upper bound, so the filling loop, which may skip some, cannot
    // overrun the array.
    int nCandidates = 0;
    for (int i = 0; i < gnRecogSymbolNum; ++i)
        if (gpstRecogSymbol[i].nType == kRecogWord)
            ++nCandidates;
    if (nCandidates == 0)
        return;
    const int nBytes = EngineByteCount(nCandidates, static_cast<int>(sizeof(WordRecord)));
    // An overflowing size or a failed allocation leaves the list empty instead of ending the page.
    if (nBytes <= 0 || !EngineAlloc(&gWords.pstRecord, nBytes))
        return;
    for (int i = 0; i < gnRecogSymbolNum; ++i) {
        const RecogSymbol& entry = gpstRecogSymbol[i];
        if (entry.nType != kRecogWord || !entry.pText || std::strchr(entry.pText, '_'))
            continue;
        const WordRecord record = MatchTableWord(entry);
        if (record.byLength != 0)
            gWords.pstRecord[gWords.nRecordNum++] = record;
    }
}

void FreeWordList()
{
    EngineFree(&gWords.pstRecord);
    gWords.nRecordNum = 0;
}
