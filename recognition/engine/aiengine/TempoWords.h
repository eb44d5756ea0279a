#pragma once

// The fixed table of tempo, expression and performance words that printed scores often carry. The
// word pass accepts a recognised word only when it resembles a row here and then takes the row's
// text and printed width; the score builder gives a staff text equal to a row's text that row's
// text style. Read-only, a constant table: nothing builds or frees it.

#include <cstdint>

constexpr int kTempoWordCount = 54;

struct TempoWord
{
    const char* pszText; // Latin-1; most rows end in "."
    uint8_t byStyle;     // text style of a matching staff text: 1, 2 or 3
    int32_t nWidth;      // printed width in 1/22 of the text's height
};

// Row i (0 .. 53); null outside the table.
const TempoWord* GetTempoWord(int i);
// The first row whose text equals the bytes exactly (case and final "." count), or -1.
int FindTempoWord(const char* pszLatin1);
