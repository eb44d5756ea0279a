#pragma once

// A sharp, flat or natural that a slur or tie touches. Where the curve meets the sign, the curve's ink is
// not all made white with the curve, and its end stays joined to the sign: the ink as a whole is wider than
// a sign and reads as no symbol. Here the thin stroke is cut off at either side, column by column while a
// column holds nothing thicker than a curve's stroke, and what is left is read again; only a sign reading
// counts.

#include "recognition/engine/symbols/TemplateReading.h"

// pImage is the rectangle's ink, one byte per pixel, row-major. Where the ink reads as no symbol, or worse
// than the sign left once a curve's end is cut off, the sign's readings replace *pReadings, its anchor row
// *pnAnchorRow and its own box (the curve's end left out) *pSignBox; true then.
bool PreferCurveTouchedSign(SymbolCandidates* pReadings, int* pnAnchorRow, SymbolImageRect* pSignBox,
                            const uint8_t* pImage, const SymbolImageRect& rect);
