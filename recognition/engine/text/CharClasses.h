#pragma once

// The character classes of the engine's 8-bit character code (ASCII, Latin-1 letters at 192 to
// 255, a few codes of the engine's own for further letters, ligatures and quotes) and the
// character set the letter classifier is allowed to answer with. Both tables are constant and
// built once; they are shared by every thread.

#include <cstdint>

enum CharClassBits : uint32_t
{
    kClassLetter = 0x1 | 0x2 | 0x100,
    kClassWordChar = 0x4,      // letters, apostrophe, hyphen
    kClassNumberStart = 0x8,   // + - 0-9
    kClassDigit = 0x10,        // 0-9
    kClassNumberChar = 0x20,   // 0-9 * + , - . / : =
    kClassSignedDigit = 0x200, // + 0-9
    kClassDashSlash = 0x400,   // - /
    kClassDash = 0x800,        // - and 152
    kClassAlnumCurrency = 0x1000,
    kClassAlnumCurrencyOps = 0x2000,
    kClassLeadingMark = 0x4000,
    kClassTrailingMark = 0x8000,
    kClassNarrow = 0x10000,
    kClassUpper = 0x20000,
    kClassLower = 0x40000,
    kClassOpening = 0x80000,
    kClassClosing = 0x100000,
    kClassOpeningCurrency = 0x200000,
    kClassClosingPercent = 0x400000,
    kClassPrintable = 0x40000000,
};

// The class bits of a code; only its low 8 bits count.
uint32_t GetCharClassBits(int nCode);
inline bool HasCharClass(int nCode, uint32_t dwBits)
{
    return (GetCharClassBits(nCode) & dwBits) != 0;
}
inline bool IsLetterClassChar(int c)
{
    return HasCharClass(c, 0x1);
}
inline bool IsDigitClassChar(int c) // the ten digits and "+"
{
    return HasCharClass(c, kClassSignedDigit);
}
inline bool IsPlainDigitChar(int c)
{
    return HasCharClass(c, kClassDigit);
}
inline bool IsWordClassChar(int c)
{
    return HasCharClass(c, kClassWordChar);
}
inline bool IsNumericMarkChar(int c)
{
    return HasCharClass(c, kClassNumberChar);
}
inline bool IsUpperClassChar(int c)
{
    return HasCharClass(c, kClassUpper);
}
inline bool IsLowerClassChar(int c)
{
    return HasCharClass(c, kClassLower);
}
inline bool IsThinClassChar(int c)
{
    return HasCharClass(c, kClassNarrow);
}
inline bool IsHyphenClassChar(int c)
{
    return HasCharClass(c, kClassDash);
}

// The 115 codes the letter classifier answers with.
bool IsCharInEngineSet(int nCode);

// Compares at most n characters; "?" in the pattern matches any character. True when every
// compared character matched and either text ended.
bool MatchWildcard(const char* pszText, const char* pszPattern, int n);

// The two lists of character sequences that are often misread: 12 confusable strings and 63
// split pairs (5 bytes per entry, zero padded).
constexpr int kSequenceEntryBytes = 5;
const char (*GetConfusableSequences(int* pnCount))[kSequenceEntryBytes];
const char (*GetSuspiciousSequences(int* pnCount))[kSequenceEntryBytes];
