#pragma once

// A flat printed in a face far from the model's flats (a hand-drawn jazz face, its bowl round and its stem
// slanted) may read nearer a flag, at the edge of both templates: a flag's hooks, hanging from a stem, and a
// flat's bowl, right of its stem at its foot, are alike in outline. A flag's hooks never close, while a
// flat's bowl holds a hole of white. Where a piece reads as a flag first and as a flat after it, and its ink
// encloses a hole in its lower half, the flat is its reading. The same hole settles a flat that reads first
// but only beyond its template's own limit (a blurred copy's strokes are thicker than the templates'): it is
// read at that limit.

#include "recognition/engine/symbols/TemplateReading.h"

#include <cstdint>

// pImage is the rectangle's ink, one byte per pixel, row-major. True when the flat was moved to the front of
// *pReadings, at the cost the flag had, or a flat in front was given the limit's cost; the readings are
// untouched otherwise.
bool PreferClosedBowlFlat(SymbolCandidates* pReadings, const uint8_t* pImage, const SymbolImageRect& rect);

// A flat's own build, whatever its face and however thick a blurred copy prints it: an upright at the left
// running its whole height, nothing right of it in its upper third, and at its foot a bowl that holds a hole
// of white. A natural's second upright stands in that upper third, a stem-down note's head at its top.
// pImage is the rectangle's ink, as above; nStaff the staff it stands on.
bool ShapedAsFlat(const uint8_t* pImage, const SymbolImageRect& rect, int nStaff);

// A piece that reads as nothing at all but is built as a flat is one printed thicker than the templates'
// margin reaches (a blurred and turned copy): it is read as a flat at its template's limit. True when
// *pReadings, empty before, now holds that flat.
bool ReadFlatByShape(SymbolCandidates* pReadings, const uint8_t* pImage, const SymbolImageRect& rect,
                     int nStaff);
