/*
 * Puts integer prices on how word-like a string is and on where a text line may be cut. WordCost
 * drives the first half: it normalizes the word, splits off the punctuation at both ends,
 * classifies the core and adds up costs according to the mode. Mode 0 reads the n-gram tables,
 * which LoadLetterNgrams must have loaded beforehand on the same thread; the other modes work
 * without them. The gap costs are separate: SetupGapCosts fills a caller-owned table for one line
 * height, and JoinCost and SplitCost then read it. CellShapeCost needs no state.
 */
#include "recognition/engine/text/WordScoring.h"

#include "recognition/engine/EngineModel.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/text/CharClasses.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kNgramSection = 3;
constexpr int kBigramCount = kNgramAlphabet * kNgramAlphabet;
constexpr int kTrigramCount = kBigramCount * kNgramAlphabet;

// The n-gram model: letter map, then unigram, bigram and trigram costs.
struct NgramModel
{
    // One block holds the map and the three tables back to back, so the accessors below are plain
    // offsets into it and must follow the order in which LoadLetterNgrams fills it. Null means no
    // model.
    uint8_t* pBytes = nullptr; // 256 map + 27 + 729 + 19683
};
// Each thread has a model of its own, so loading it on one thread does not make it available on
// another.
thread_local NgramModel gNgrams;

const uint8_t* NgramMap()
{
    return gNgrams.pBytes;
}
const uint8_t* Unigrams()
{
    return gNgrams.pBytes + 256;
}
const uint8_t* Bigrams()
{
    return Unigrams() + kNgramAlphabet;
}
const uint8_t* Trigrams()
{
    return Bigrams() + kBigramCount;
}

// Gives 0 to 26, or 255 for a character outside the alphabet; callers must test for 255 before
// indexing a table. The cast keeps codes above 127 from becoming negative offsets.
int LetterIndex(char c)
{
    return NgramMap()[static_cast<uint8_t>(c)];
}

const int kLengthCosts[10] = {0, 19, 14, 14, 19, 23, 32, 37, 42, 46};

// Acceptable trailing and leading punctuation, sorted for a binary search on the first three
// characters.
const char* const kTrailing[] = {
    "!",    "!!",   "!!!",  "!\"", "!\",", "!'",   "!',", "!)",  "!?", "\"",  "\"!", "\"'",  "\"',", "\"'.",
    "\")",  "\"))", "\").", "\",", "\".",  "\".)", "\"?", "\"]", "'",  "'!",  "'\"", "'\")", "'\",", "'\".",
    "')",   "'))",  "').",  "',",  "'.",   "'?",   "']",  ")",   ")!", ")\"", ")'",  "))",   ")).",  "),",
    ").",   "):",   ");",   ")?",  ")]",   ",",    ",\"", ",'",  ",)", ".",   ".\"", ".\"'", ".\")", ".'",
    ".'\"", ".')",  ".)",   ".))", ".,",   "...",  ":",   ":-",  ";",  "?",   "?!",  "?\"",  "?\",", "?'",
    "?',",  "?)",   "??",   "???", "]",    "])",   "],",  "].",  "}"};
// AffixCost walks through this list entry by entry with a full comparison, so the order matters
// only for kTrailing, which is searched by halving.
const char* const kLeading[] = {"\"",   "\"'", "\"(",  "'",   "'\"", "'(", "(",   "(\"", "(\"'", "('",
                                "('\"", "((",  "((\"", "(('", "([",  "[",  "[\"", "['",  "[(",   "{"};

int CompareFirstThree(const char* a, const char* b)
{
    return std::strncmp(a, b, 3);
}

// Needs the list in strncmp order, by unsigned character code: a new entry in the wrong place can
// hide itself and its neighbours from the search.
bool IsListed(const char* pszAffix, const char* const* ppList, int nCount)
{
    int lo = 0;
    int hi = nCount - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = CompareFirstThree(pszAffix, ppList[mid]);
        if (c == 0)
            return true;
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return false;
}

// Price of a core without a recognised shape: 5 characters cost 90 + 60 * 5 = 390, while a single
// one is priced by its code.
int OtherWordCost(const char* psz, int nLength)
{
    if (nLength == 1)
        return SingleCharCost(static_cast<uint8_t>(psz[0]));
    return 90 + 60 * nLength;
}

} // namespace

// The old model is dropped first, so a false return leaves the thread without one. Running out of
// memory throws instead of returning false.
bool LoadLetterNgrams()
{
    FreeLetterNgrams();
    if (!IsOcrModelLoaded())
        return false;
    int nSectionBytes = GetModelSectionEnd(kNgramSection) - kOcrModelSectionBase[kNgramSection];
    if (nSectionBytes < kModelNgramBytes)
        return false;
    // All reads share this position, so they have to stay in section order: letter count, map,
    // unigrams, bigrams, trigrams.
    int nPosition = 0;
    int32_t nAlphabet = 0;
    DescrambleModelSection(&nAlphabet, 4, 1, kNgramSection, &nPosition);
    if (nAlphabet != kNgramAlphabet)
        return false;
    if (!EngineAlloc(&gNgrams.pBytes, 256 + kNgramAlphabet + kBigramCount + kTrigramCount))
        ThrowEngineMemoryError();
    DescrambleModelSection(gNgrams.pBytes, 256, 1, kNgramSection, &nPosition);
    DescrambleModelSection(gNgrams.pBytes + 256, kNgramAlphabet, 1, kNgramSection, &nPosition);
    DescrambleModelSection(gNgrams.pBytes + 256 + kNgramAlphabet, kBigramCount, 1, kNgramSection, &nPosition);
    DescrambleModelSection(gNgrams.pBytes + 256 + kNgramAlphabet + kBigramCount, kTrigramCount, 1,
                           kNgramSection, &nPosition);
    // A map entry must be a letter index or "none"; anything else would index past the tables.
    for (int c = 0; c < 256; ++c) {
        if (gNgrams.pBytes[c] >= kNgramAlphabet && gNgrams.pBytes[c] != 255) {
            FreeLetterNgrams();
            return false;
        }
    }
    return true;
}

void FreeLetterNgrams()
{
    EngineFree(&gNgrams.pBytes);
}

bool HasLetterNgrams()
{
    return gNgrams.pBytes != nullptr;
}

int NormalizeWord(char* pszOut, const char* pszWord)
{
    int n = 0;
    for (const char* p = pszWord; *p; ++p) {
        uint8_t c = static_cast<uint8_t>(*p);
        const char* pszAdd = nullptr;
        char acOne[2] = {static_cast<char>(c), 0};
        if (c == 145)
            acOne[0] = '\'';
        pszAdd = c == 158 ? "fi" : c == 159 ? "fl" : acOne;
        int nAdd = static_cast<int>(std::strlen(pszAdd));
        // A ligature is added whole or not at all: with 29 characters written, code 158 needs two
        // more and ends the copy at 29. Whatever follows is dropped too, even if it would fit.
        if (n + nAdd > kNormalizedWordMax)
            break;
        std::memcpy(pszOut + n, pszAdd, static_cast<size_t>(nAdd));
        n += nAdd;
    }
    pszOut[n] = '\0';
    return n;
}

// The prefix is taken first, so a mark that could belong to either end goes to the prefix. The
// trailing scan stops at the prefix, which keeps the core length from going negative; a word made
// only of marks can leave an empty core.
int SplitAffixes(const char* pszWord, char* pszPrefix, char* pszSuffix, char* pszCore)
{
    int nLength = static_cast<int>(std::strlen(pszWord));
    int nLead = 0;
    while (nLead < 3 && nLead < nLength &&
           HasCharClass(static_cast<uint8_t>(pszWord[nLead]), kClassLeadingMark))
        ++nLead;
    int nTrail = 0;
    while (nTrail < 3 && nLength - nTrail - 1 >= nLead &&
           HasCharClass(static_cast<uint8_t>(pszWord[nLength - nTrail - 1]), kClassTrailingMark))
        ++nTrail;
    std::memcpy(pszPrefix, pszWord, static_cast<size_t>(nLead));
    pszPrefix[nLead] = '\0';
    int nCore = nLength - nLead - nTrail;
    std::memcpy(pszCore, pszWord + nLead, static_cast<size_t>(nCore));
    pszCore[nCore] = '\0';
    std::memcpy(pszSuffix, pszWord + nLead + nCore, static_cast<size_t>(nTrail));
    pszSuffix[nTrail] = '\0';
    return nCore;
}

// The first two cased letters decide the branch, and the rest must agree: "word" is 0, "Word" 1,
// "WORD" 2, while "wOrd" and "WoRd" are 4. An empty core is 4 as well.
int WordShape(const char* s, int n)
{
    if (n <= 0)
        return 4;
    auto cls = [s](int i) { return GetCharClassBits(static_cast<uint8_t>(s[i])); };
    if (cls(0) & 0x1) {
        for (int i = 1; i < n - 1; ++i)
            if (!(cls(i) & kClassWordChar))
                return 4;
        if (!(cls(n - 1) & 0x1))
            return 4;
        int nFirstCased = -1;
        for (int i = 0; i < n; ++i)
            if (cls(i) & (kClassUpper | kClassLower)) {
                nFirstCased = i;
                break;
            }
        if (nFirstCased < 0)
            return 4;
        if (cls(nFirstCased) & kClassLower) {
            for (int i = nFirstCased + 1; i < n; ++i)
                if (cls(i) & kClassUpper)
                    return 4;
            return 0;
        }
        int nNextCased = -1;
        for (int i = nFirstCased + 1; i < n; ++i)
            if (cls(i) & (kClassUpper | kClassLower)) {
                nNextCased = i;
                break;
            }
        if (nNextCased >= 0 && (cls(nNextCased) & kClassLower)) {
            for (int i = nNextCased + 1; i < n; ++i)
                if (cls(i) & kClassUpper)
                    return 4;
            return 1;
        }
        // Reached when the second cased letter is also upper-case or there is none, so a lone
        // capital counts as upper-case.
        for (int i = 0; i < n; ++i)
            if (cls(i) & kClassLower)
                return 4;
        return 2;
    }
    if (cls(0) & kClassNumberStart) {
        for (int i = 1; i < n - 1; ++i)
            if (!(cls(i) & kClassNumberChar))
                return 4;
        // The last character must be a digit even when it is also the first, so a lone
        // number-start character that is no digit gives 4.
        return (n == 1 || (cls(n - 1) & kClassDigit)) && (cls(n - 1) & kClassDigit) ? 3 : 4;
    }
    return 4;
}

// Past the table each further character adds 7, continuing from its last entry: 10 characters cost
// 46 + 7 = 53.
int WordLengthCost(int n)
{
    if (n < 0)
        return 0;
    return n <= 9 ? kLengthCosts[n] : 46 + 7 * (n - 9);
}

// An empty core costs 0. Pairs of lower then upper case get the outside cost even when the letters
// are in the alphabet, because the map alone would not penalise odd casing.
int NgramCost(const char* s, int n)
{
    OcrAssert(HasLetterNgrams());
    int nCost = 0;
    if (n == 1) {
        int i = LetterIndex(s[0]);
        nCost = i == 255 ? kNgramOutsideCost : Unigrams()[i];
    } else if (n == 2) {
        int a = LetterIndex(s[0]);
        int b = LetterIndex(s[1]);
        if ((IsLowerClassChar(static_cast<uint8_t>(s[0])) && IsUpperClassChar(static_cast<uint8_t>(s[1]))) ||
            a == 255 || b == 255)
            nCost = kNgramOutsideCost;
        else
            nCost = Bigrams()[a * kNgramAlphabet + b];
    } else if (n >= 3) {
        long long nSum = 0;
        for (int k = 0; k + 2 < n; ++k) {
            uint8_t ca = static_cast<uint8_t>(s[k]);
            uint8_t cb = static_cast<uint8_t>(s[k + 1]);
            uint8_t cc = static_cast<uint8_t>(s[k + 2]);
            int a = LetterIndex(s[k]);
            int b = LetterIndex(s[k + 1]);
            int c = LetterIndex(s[k + 2]);
            // "aB" anywhere in the window, or two capitals followed by a lower-case letter, is
            // priced as outside; a capital followed by lower-case letters still uses the table.
            bool bOutside = (IsLowerClassChar(ca) && IsUpperClassChar(cb)) ||
                            (IsLowerClassChar(cb) && IsUpperClassChar(cc)) ||
                            (IsUpperClassChar(ca) && IsUpperClassChar(cb) && IsLowerClassChar(cc)) ||
                            a == 255 || b == 255 || c == 255;
            nSum += bOutside ? kNgramOutsideCost : Trigrams()[(a * kNgramAlphabet + b) * kNgramAlphabet + c];
        }
        // The mean trigram cost times a third of the length, so words of different lengths compare
        // fairly. If every window is outside, 4 letters give 4 * 360 / (2 * 3) = 240, or 60 per
        // letter, before the length cost.
        nCost = static_cast<int>(n * nSum / ((n - 2) * 3));
    }
    return nCost + WordLengthCost(n);
}

// Listed punctuation costs 20 per character. Otherwise both ends are scanned from the outside
// inwards at 60 per character, and from the first one of the wrong class on at 80: an unlisted
// suffix with two closing marks after another character costs 60 + 60 + 80 = 200.
int AffixCost(const char* pszPrefix, const char* pszSuffix)
{
    int nCost = 0;
    int nSuffix = static_cast<int>(std::strlen(pszSuffix));
    if (nSuffix == 0 ||
        IsListed(pszSuffix, kTrailing, static_cast<int>(sizeof kTrailing / sizeof *kTrailing))) {
        nCost += 20 * nSuffix;
    } else {
        bool bClosing = true;
        for (int i = nSuffix - 1; i >= 0; --i) {
            bClosing = bClosing && HasCharClass(static_cast<uint8_t>(pszSuffix[i]), kClassClosing);
            nCost += bClosing ? 60 : 80;
        }
    }
    int nPrefix = static_cast<int>(std::strlen(pszPrefix));
    bool bListed = false;
    for (const char* pszEntry : kLeading)
        bListed = bListed || std::strcmp(pszEntry, pszPrefix) == 0;
    if (nPrefix == 0 || bListed) {
        nCost += 20 * nPrefix;
    } else {
        bool bOpening = true;
        for (int i = 0; i < nPrefix; ++i) {
            bOpening = bOpening && HasCharClass(static_cast<uint8_t>(pszPrefix[i]), kClassOpening);
            nCost += bOpening ? 60 : 80;
        }
    }
    return nCost;
}

// The first matching test wins, so the broad ranges further down only see codes not caught above.
// The mask lets a negative char value in.
int SingleCharCost(int c)
{
    c &= 0xFF;
    if (c == 127 || c == 160)
        return 0;
    if (c == ' ')
        return 63;
    if (c == '&' || c == '@')
        return 80;
    // strchr also finds the terminating NUL, hence the extra test for code 0.
    if (std::strchr("*+-/0123456789", c) && c != 0)
        return 90;
    if (c == 143 || (c >= 151 && c <= 153) || c == 247)
        return 90;
    if (c == '#' || c == '=' || c == '`' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 129 ||
        c == 130 || c == 133 || c == 134 || c == 169 || c == 170 || c == 177 || (c >= 188 && c <= 190) ||
        (c >= 192 && c <= 246) || c >= 248)
        return 110;
    if (c == 131 || c == 132 || (c >= 136 && c <= 139))
        return 150;
    if (c >= 33)
        return 130;
    return 0;
}

int WordCost(const char* pszWord, int nMode)
{
    char acWord[32];
    int nLength = NormalizeWord(acWord, pszWord);
    char acPrefix[32];
    char acSuffix[32];
    char acCore[32];
    int nCore = SplitAffixes(acWord, acPrefix, acSuffix, acCore);
    int nShape = WordShape(acCore, nCore);
    int nCost = 0;
    if (nMode == 0) {
        // Only the first three characters of the suffix count, without trailing "_" and "-".
        acSuffix[3] = '\0';
        // Runs before AffixCost so that the stripped characters cost nothing and the remaining
        // suffix can match the list: ".-" is priced as ".".
        for (int i = static_cast<int>(std::strlen(acSuffix)) - 1;
             i >= 0 && (acSuffix[i] == '_' || acSuffix[i] == '-'); --i)
            acSuffix[i] = '\0';
        nCost = NgramCost(acCore, nCore) + AffixCost(acPrefix, acSuffix);
    } else if (nMode == 1) {
        // Words under 8 characters all cost 50. From there the shape counts: a bare 8-letter core
        // costs 10 + 320 = 330 if recognised and 90 + 480 = 570 if not, before the final factor.
        if (nLength < 8)
            nCost = 50;
        else if (nShape != 4)
            nCost = 10 + 40 * nCore + AffixCost(acPrefix, acSuffix);
        else if (nCore > 0)
            nCost = OtherWordCost(acCore, nCore) + AffixCost(acPrefix, acSuffix);
        else
            nCost = OtherWordCost(acWord, nLength);
    } else {
        nCost = 10 + 40 * nLength;
    }
    return nCost * 102;
}

int PiecewiseLinear(const int* pXs, const int* pYs, int n, int x)
{
    return Interpolate(pXs, pYs, n, x);
}

void SetupGapCosts(GapCostTable* pTable, int nHeightValue)
{
    // The floor of 6 keeps the six knots apart (0, 2, 4, 6, 9, 12); with a height of 1 several
    // would coincide.
    int L = nHeightValue < 6 ? 6 : nHeightValue;
    pTable->nL = L;
    int* w = pTable->anWidth;
    w[0] = 0;
    w[1] = L / 3;
    w[2] = (L + L / 3) / 2;
    w[3] = L;
    w[4] = 3 * L / 2;
    w[5] = 2 * L;
    // Costs cross where the gap equals L: for L = 30 the knots are 0, 10, 20, 30, 45, 60, and a
    // gap of 30 costs 1200 either way, while 25 costs 750 to join and 2000 to split.
    for (int g = 0; g < 64; ++g) {
        static const int kJoin[6] = {0, 0, 300, 1200, 2800, 5000};
        static const int kSplit[6] = {10000, 5000, 2800, 1200, 300, 0};
        pTable->anJoin[g] = g > w[5] ? 20000 : PiecewiseLinear(w, kJoin, 6, g);
        pTable->anSplit[g] = g > w[5] ? 0 : PiecewiseLinear(w, kSplit, 6, g);
    }
}

int JoinCost(const GapCostTable* pTable, int nGap)
{
    // Overlapping cells join for free; splitting them costs 16000, more than the 10000 of a zero
    // gap.
    if (nGap < 0)
        return 0;
    if (nGap > pTable->anWidth[5])
        return 20000;
    if (nGap < 64)
        return pTable->anJoin[nGap];
    // Gaps of 64 and more within 2 * L occur once L reaches 32. These values must match those in
    // SetupGapCosts, or the cost would jump at 64; the same holds for SplitCost.
    static const int kJoin[6] = {0, 0, 300, 1200, 2800, 5000};
    return PiecewiseLinear(pTable->anWidth, kJoin, 6, nGap);
}

int SplitCost(const GapCostTable* pTable, int nGap)
{
    if (nGap < 0)
        return 16000;
    if (nGap > pTable->anWidth[5])
        return 0;
    if (nGap < 64)
        return pTable->anSplit[nGap];
    static const int kSplit[6] = {10000, 5000, 2800, 1200, 300, 0};
    return PiecewiseLinear(pTable->anWidth, kSplit, 6, nGap);
}

// Width times scale is cheapest at 1500; 900 lies halfway between the knots 300 and 1500 and costs
// 200. The products are 64-bit, and the cap is tested before narrowing to int.
int CellShapeCost(int nWidth, int nHeight, int nScale)
{
    static const int kXs[7] = {0, 200, 300, 1500, 3000, 6000, 24000};
    static const int kYs[7] = {8000, 1600, 400, 0, 800, 4000, 25000};
    long long a = static_cast<long long>(nWidth) * nScale;
    if (a > 24000)
        return 30000;
    int nCost = PiecewiseLinear(kXs, kYs, 7, static_cast<int>(a));
    long long h = static_cast<long long>(nHeight) * nScale;
    // Height matters only for cells that are small both ways: scaled 200 by 300 costs 1600 + 50 *
    // 30 + 3000 = 6100.
    if (a < 250 && h < 350)
        nCost += static_cast<int>((350 - h) * 30 + 3000);
    return nCost;
}
