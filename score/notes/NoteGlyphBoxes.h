#pragma once

#include "foundation/core/CMRect.h"

// Boxes of the note glyphs that note geometry measures (accidentals, dots, flags), relative to the glyph's
// origin at a font size of em model units. The music font's own metric table is not part of the score model
// yet; these are the proportions of its glyphs in thousandths of an em (one em spans four line spaces).
// The empty rectangle of note geometry (0, 0, -1, -1).
inline CMRect EmptyNoteRect()
{
    CMRect rect;
    rect.SetRectEmpty();
    return rect;
}

namespace NoteGlyphBoxes {

enum Glyph
{
    kNone,
    kSharp,
    kFlat,
    kNatural,
    kDoubleSharp,
    kDoubleFlat,
    kDot,
    kDoubleDot,
    kFlag,
};

// The box of a glyph at font size em; empty for kNone.
CMRect GetBox(Glyph glyph, int em);

// The glyph of an accidental kind (1 sharp, 2 flat, 3 natural, 4 double sharp, 5 double flat); kNone else.
Glyph AccidentalGlyph(int kind);

// The box of a music-font glyph by its code point (U+F020 to U+F0FF) in hundredths of the font size, y
// downward from the origin, measured from the generated music font's outlines. Glyphs without an entry (and
// code 0) give (0, 0, 0, 0).
tagRECT GetGlyphBoxRect(unsigned short code);

// The box of a code scaled to a font size in model units, each edge rounded away from the box's inside (the
// right and bottom edges exclusive).
CMRect GetScaledGlyphBox(unsigned short code, int fontSize);

} // namespace NoteGlyphBoxes
