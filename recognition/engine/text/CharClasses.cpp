/*
 * Answers what kinds of character an 8-bit code belongs to, whether the letter classifier may
 * answer with it, and whether a text fits a wildcard pattern. One table, filled by its constructor
 * on first use and constant afterwards, holds a word of class bits per code and a 256-bit
 * membership set; the lookups only index into it. The class bits and the set are built
 * independently, so a code can be in one and not the other: "^" is in the engine set but lacks
 * kClassPrintable.
 */
#include "recognition/engine/text/CharClasses.h"

#include "recognition/engine/core/EngineChecks.h"

#include <cstring>

namespace {

struct CharClassTable
{
    uint32_t adwBits[256];
    uint32_t adwEngineSet[8]; // bit 31 - c % 32 of word c / 32

    CharClassTable();
};

// The test for c > 0 matters because strchr also finds the terminating zero, which would make code
// 0 a member of every list. Members from 128 up have to be passed in the extra list, as the string
// is searched for ASCII codes only.
bool IsIn(int c, const char* pszMembers, std::initializer_list<int> extra = {})
{
    if (c > 0 && c < 128 && std::strchr(pszMembers, c))
        return true;
    for (int e : extra)
        if (c == e)
            return true;
    return false;
}

CharClassTable::CharClassTable()
{
    for (int c = 0; c < 256; ++c) {
        // 215 and 247 are left out of the letter ranges because they are the multiplication and
        // division signs in Latin-1.
        bool bUpper =
            (c >= 'A' && c <= 'Z') || (c >= 192 && c <= 223 && c != 215) || c == 129 || c == 133 || c == 154;
        bool bLower = (c >= 'a' && c <= 'z') || (c >= 224 && c <= 255 && c != 247) || c == 130 || c == 134 ||
                      c == 155 || c == 158 || c == 159;
        bool bLetter = bUpper || bLower;
        bool bDigit = c >= '0' && c <= '9';
        uint32_t d = 0;
        // A letter gets all three bits of kClassLetter, while IsLetterClassChar tests only the
        // lowest of them.
        if (bLetter)
            d |= kClassLetter;
        if (bLetter || c == '\'' || c == '-')
            d |= kClassWordChar;
        if (bDigit || c == '+' || c == '-')
            d |= kClassNumberStart;
        if (bDigit)
            d |= kClassDigit;
        if (bDigit || IsIn(c, "*+,-./:="))
            d |= kClassNumberChar;
        if (bDigit || c == '+')
            d |= kClassSignedDigit;
        if (c == '-' || c == '/')
            d |= kClassDashSlash;
        if (c == '-' || c == 152)
            d |= kClassDash;
        if (bLetter || bDigit || IsIn(c, "!$&", {163}))
            d |= kClassAlnumCurrency;
        if (bLetter || bDigit || IsIn(c, "!$&+=", {163}))
            d |= kClassAlnumCurrencyOps;
        // The two mark classes are defined by exclusion, so control codes and codes without a
        // character get them too. They differ only in "+" and "-", which count as trailing marks
        // but not as leading ones, since either may start a number.
        if (!bLetter && !bDigit && c != '+' && c != '-')
            d |= kClassLeadingMark;
        if (!bLetter && !bDigit)
            d |= kClassTrailingMark;
        if (IsIn(c, "!\"',-.1:;=I_il", {143, 144, 145, 148, 149, 150, 152}))
            d |= kClassNarrow;
        if (bUpper)
            d |= kClassUpper;
        if (bLower)
            d |= kClassLower;
        // The straight quotes are listed as both opening and closing, because their code does not
        // tell the side; 144 and 148 appear only as opening, 145 and 149 only as closing.
        if (IsIn(c, "\"'([{", {144, 145, 148}))
            d |= kClassOpening;
        if (IsIn(c, "!\"'),.:;?]}", {145, 149}))
            d |= kClassClosing;
        if (IsIn(c, "\"$'([{", {144, 148, 163}))
            d |= kClassOpeningCurrency;
        if (IsIn(c, "!\"%'),.:;?]}", {145, 149, 188, 189, 190}))
            d |= kClassClosingPercent;
        bool bPrintable = (c >= 33 && c <= 126 && c != '^' && c != '`' && c != '|' && c != '~') || bLetter ||
                          (c >= 143 && c <= 145) || c == 148 || c == 149 || c == 152 || c == 163;
        if (bPrintable)
            d |= kClassPrintable;
        adwBits[c] = d;
    }
    std::memset(adwEngineSet, 0, sizeof adwEngineSet);
    // Bits run from the highest down: "A" (65) goes to word 2, bit 30. IsCharInEngineSet uses the
    // same order, so the two must change together.
    auto add = [this](int c) { adwEngineSet[c / 32] |= 1u << (31 - c % 32); };
    for (int c = 33; c <= 126; ++c)
        add(c);
    // These 21 codes and the 94 from 33 to 126 make up the 115 of the set. The accented letters
    // from 192 up are not among them, although they have letter class bits.
    for (int c : {144, 145, 148, 149, 162, 163, 165, 167, 168, 171, 172,
                  175, 176, 177, 181, 182, 183, 184, 187, 215, 247})
        add(c);
}

const CharClassTable& Table()
{
    // A local static is initialized once even when several threads make the first call together,
    // and the table is only read after that.
    static const CharClassTable table;
    return table;
}

// Entries of up to four characters; code 132 is the engine's low double quote.
const char kConfusable[12][kSequenceEntryBytes] = {"IJ", "IN", "IV", "LI", "NI", "U",
                                                   "cl", "d",  "m",  "rn", "t'", "w"};
// Not every entry is a pair: "d", "m" and the last two are single characters. Entries stand in
// strcmp order, where bytes compare as unsigned, so those starting with \x84 come after the ASCII
// ones. The literals with "1" and "f" after \x84 are split because a hex escape takes in every hex
// digit that follows it.
const char kSuspicious[63][kSequenceEntryBytes] = {"!\x84",
                                                   "''",
                                                   "'T",
                                                   "'m",
                                                   "'\x84",
                                                   "()",
                                                   "(]",
                                                   ",\x84",
                                                   "-\x84",
                                                   ".\x84",
                                                   "1)",
                                                   "1,",
                                                   "1\x84",
                                                   "7o",
                                                   ":\x84",
                                                   ";\x84",
                                                   "I)",
                                                   "I,",
                                                   "IJ",
                                                   "IN",
                                                   "IV",
                                                   "I\x84",
                                                   "LI",
                                                   "NI",
                                                   "T'",
                                                   "VV",
                                                   "V\x84",
                                                   "[)",
                                                   "[)",
                                                   "[]",
                                                   "cl",
                                                   "d",
                                                   "f\x84",
                                                   "i\x84",
                                                   "j\x84",
                                                   "l)",
                                                   "l,",
                                                   "l\x84",
                                                   "m",
                                                   "n\x84",
                                                   "rn",
                                                   "t'",
                                                   "t\x84",
                                                   "v\x84",
                                                   "\x84!",
                                                   "\x84'",
                                                   "\x84,",
                                                   "\x84-",
                                                   "\x84.",
                                                   "\x84"
                                                   "1",
                                                   "\x84:",
                                                   "\x84;",
                                                   "\x84I",
                                                   "\x84V",
                                                   "\x84"
                                                   "f",
                                                   "\x84i",
                                                   "\x84j",
                                                   "\x84l",
                                                   "\x84n",
                                                   "\x84t",
                                                   "\x84v",
                                                   "\x9e",
                                                   "\x9f"};

} // namespace

uint32_t GetCharClassBits(int nCode)
{
    // The mask lets a signed char be passed directly: -124 becomes 132.
    return Table().adwBits[nCode & 0xFF];
}

bool IsCharInEngineSet(int nCode)
{
    // Unlike GetCharClassBits this does not wrap, so a signed char above 127 must be converted to
    // unsigned first, or it arrives negative and is refused.
    if (nCode < 0 || nCode > 255)
        return false;
    return (Table().adwEngineSet[nCode / 32] >> (31 - nCode % 32)) & 1u;
}

bool MatchWildcard(const char* pszText, const char* pszPattern, int n)
{
    OcrAssert(pszText != nullptr && pszPattern != nullptr);
    for (int i = 0; i < n; ++i) {
        char t = pszText[i];
        char p = pszPattern[i];
        // The end of either string counts as a match, so this compares prefixes: "ab" fits "a?c",
        // and an empty text fits every pattern. A caller that needs equal lengths has to check
        // them itself. With n of 0 or less the result is true as well.
        if (t == '\0' || p == '\0')
            return true;
        if (p != '?' && p != t)
            return false;
    }
    return true;
}

const char (*GetConfusableSequences(int* pnCount))[kSequenceEntryBytes]
{
    *pnCount = 12;
    // The result points to constant rows of five bytes that live as long as the program, so the
    // caller must not free them. The count is written by hand and has to follow the array's size.
    return kConfusable;
}

const char (*GetSuspiciousSequences(int* pnCount))[kSequenceEntryBytes]
{
    *pnCount = 63;
    return kSuspicious;
}
