#pragma once

// A sharp, flat or natural that a slur or tie touches, or the stub of a ledger line left beside it. Where
// the curve meets the sign, the curve's ink is not all made white with the curve, and its end stays joined to
// the sign: the ink as a whole is wider than the sign and reads as no symbol. Here the thin stroke is cut off at either side, column by column while a
// column holds nothing thicker than a curve's stroke, and what is left is read again; only a sign reading
// counts, of the sign alone or of a cautionary sign whose brackets the curve touched (its box then holds them).

#include "recognition/engine/symbols/TemplateReading.h"

#include <cstdint>
#include <vector>

// pImage is the rectangle's ink, one byte per pixel, row-major. Where the ink reads as no symbol, or worse
// than the sign left once a curve's end is cut off, the sign's readings replace *pReadings, its anchor row
// *pnAnchorRow and its own box (the curve's end left out) *pSignBox, and its ink over that box, one byte per
// pixel, *pSignInk when given; true then.
bool PreferCurveTouchedSign(SymbolCandidates* pReadings, int* pnAnchorRow, SymbolImageRect* pSignBox,
                            const uint8_t* pImage, const SymbolImageRect& rect,
                            std::vector<uint8_t>* pSignInk = nullptr);

// A sign's ink cut free of a curve, one byte per pixel over its box on the page.
struct CutFreeSign
{
    SymbolImageRect box{};
    std::vector<uint8_t> ink;
};

// A slur or tie long enough to be left out of the symbol search that touches a sign on its way (under a
// sharp on its last head, over a flat) takes the sign out of it too. pImage is the rectangle's ink, one
// byte per pixel, row-major: the signs found along the curve, each cut free of it and read as a sign.
std::vector<CutFreeSign> CutSignsFromLongCurve(const uint8_t* pImage, const SymbolImageRect& rect);
