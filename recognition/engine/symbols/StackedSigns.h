#pragma once

// Two sharps, flats or naturals of a chord stacked in one column, a third or a fourth apart: the lower end
// of the upper sign's stems reaches down past the upper end of the lower sign's, in the same columns, and
// the two signs are one piece of ink, about twice a sign's height, that reads as no symbol. Between the
// bars or bowls of the two signs the rows hold nothing but the stems; the piece is cut there and each part,
// the stems of that band kept on both, is read again, as a sign between brackets where it reads as no plain
// sign. Only two sign readings count. The piece may be one blob or several (brackets standing apart).

#include "recognition/engine/symbols/TemplateReading.h"

#include <cstdint>

struct StackedSignReadings
{
    // The upper sign and the lower one: their sign readings, their boxes (the stem band is in both) and the
    // rows their pitch is read at.
    SymbolCandidates upper;
    SymbolCandidates lower;
    SymbolImageRect upperBox;
    SymbolImageRect lowerBox;
    int nUpperAnchorRow;
    int nLowerAnchorRow;
};

// pImage is the rectangle's ink, one byte per pixel, row-major. True, with *pOut filled, when the ink is two
// signs stacked in a column and both parts read as signs.
bool ReadStackedSigns(const uint8_t* pImage, const SymbolImageRect& rect, StackedSignReadings* pOut);
