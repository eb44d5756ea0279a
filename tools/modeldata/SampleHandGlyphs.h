#pragma once

#include <QPainterPath>
#include <QRectF>

#include <cstdint>

// A second drawing of the glyphs that vary most between engraved and hand-copied music: sharp, flat and
// natural, the quarter, eighth, half and whole rests, and the dynamic letters. Hand-copied ("jazz") faces
// draw them with a round brush: thick strokes whose width swells and thins along the stroke, round ends, and
// lines that are never quite straight. A model that learnt only the engraved font reads few of these.
//
// Each drawing is built from brush strokes (a path of points, each with its own width) with a small random
// wobble of its points and widths, so every seed gives a slightly different hand. The result is one filled
// outline (overlaps merged, so that thinning a page's strokes cannot cut holes where strokes cross).
namespace SampleHand {

// The hand drawing of music-font code point nCode (sharp, flat, natural, the four rests), its ink box fitted
// onto box (the engraved glyph's ink box in the same units), so it stands where the engraved glyph stands.
// The quarter rest comes in two forms: a zig-zag with a hook, and a slanted brush stroke with a curl, chosen
// by the seed. Empty for another code point.
QPainterPath Glyph(uint16_t nCode, const QRectF& box, uint64_t nSeed);

// Whether Glyph draws nCode.
bool Draws(uint16_t nCode);

// The hand drawing of dynamic letter c (one of "pmfszr"), baseline at y = 0, its x-height dXHeight (the
// letter "f" rises to 2 x-heights and descends 0.5 below the baseline, as a script f does). Empty for another
// letter.
QPainterPath Letter(char c, double dXHeight, uint64_t nSeed);

// The hand letter c fitted onto box (the ink box of the letter it replaces, in the same units).
QPainterPath FittedLetter(char c, const QRectF& box, uint64_t nSeed);

} // namespace SampleHand
