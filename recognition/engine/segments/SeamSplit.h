#pragma once

// Cuts joined clef, key and time signatures at the start of a staff apart along the vertical path
// of least ink (stages 89 to 90, right after the other symbols' image pieces are extracted).

#include <cstdint>

struct IMAGEPIECE;

// Whether a piece (its pixels one byte each, row-major) is to stay whole although it could be cut.
using SeamKeepWholeFn = bool (*)(const IMAGEPIECE& piece, const uint8_t* pPixels);

// Works in place on the image-piece table: a split piece keeps its left part and the right part
// is appended; the left part is examined again. A piece pfnKeepWhole (when given) keeps whole is
// left as it is.
void SplitPiecesAtSeams(SeamKeepWholeFn pfnKeepWhole = nullptr);
