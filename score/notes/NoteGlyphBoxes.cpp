#include "score/notes/NoteGlyphBoxes.h"

namespace NoteGlyphBoxes {

namespace {

struct Box
{
    int left;
    int top;
    int right;
    int bottom;
};

// Thousandths of an em, y downward from the baseline on which the glyph's anchor sits.
constexpr Box kBoxes[] = {
    {0, 0, 0, 0},        // none
    {0, -350, 250, 350}, // sharp
    {0, -440, 220, 130}, // flat
    {0, -340, 170, 340}, // natural
    {0, -125, 250, 125}, // double sharp
    {0, -440, 400, 130}, // double flat
    {0, -50, 100, 50},   // dot
    {0, -50, 250, 50},   // two dots
    {0, 0, 270, 800},    // flag, hanging from the stem end
};

} // namespace

CMRect GetBox(Glyph glyph, int em)
{
    if (glyph == kNone || glyph < 0 || glyph > kFlag)
        return EmptyNoteRect();
    const Box& box = kBoxes[glyph];
    auto scale = [em](int value) { return static_cast<int>(static_cast<long long>(value) * em / 1000); };
    return CMRect(scale(box.left), scale(box.top), scale(box.right), scale(box.bottom));
}

Glyph AccidentalGlyph(int kind)
{
    switch (kind) {
    case 1:
        return kSharp;
    case 2:
        return kFlat;
    case 3:
        return kNatural;
    case 4:
        return kDoubleSharp;
    case 5:
        return kDoubleFlat;
    default:
        return kNone;
    }
}

} // namespace NoteGlyphBoxes
