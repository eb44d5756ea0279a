#pragma once

// A cautionary sharp, flat or natural printed between brackets. The brackets stand so close to the sign
// that one or both touch it, or a staff line joins them, and the ink as a whole reads as no symbol. Here a
// bracket's strip is cut off either side and what is left is read again: only a sign reading counts, and
// only where each strip cut off holds a bracket (a thin stroke about as tall as the sign).

#include "recognition/engine/symbols/TemplateReading.h"

#include <cstdint>
#include <vector>

// Clears from a cw x h image (one byte per pixel) the ink pieces much smaller than its largest (what a cut
// leaves beside a sign: a bracket's tip, a speck of a stroke) and writes the box of the ink that stays to
// pBox (left, top, right, bottom; right and bottom exclusive). False when the image holds no ink.
bool KeepSignInk(std::vector<uint8_t>* pCut, int cw, int h, int* pBox);

// pImage is the rectangle's ink, one byte per pixel, row-major. Returns no readings when the ink is not a
// bracketed sign; *pnAnchorRow is set only when it is.
SymbolCandidates ReadBracketedSign(const uint8_t* pImage, const SymbolImageRect& rect, int* pnAnchorRow);

// A sign whose brackets touch it reads as no symbol, or as another sign at a middling cost (a bracketed
// natural as a sharp): where the ink holds brackets, the sign read without them replaces the whole ink's
// readings (*pReadings, their anchor row *pnAnchorRow) when it reads better.
void PreferBracketedSign(SymbolCandidates* pReadings, int* pnAnchorRow, const uint8_t* pImage,
                         const SymbolImageRect& rect);
