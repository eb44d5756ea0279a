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

namespace {

struct CodeBox
{
    unsigned short code;
    Box box; // hundredths of the font size
};

// Measured from the outlines of the generated music font (units of 1/1000 em, rounded to hundredths).
constexpr CodeBox kCodeBoxes[] = {
    {0xF023, {0, -50, 33, 0}},    // percussion clef
    {0xF024, {0, -102, 67, -24}}, // F clef
    {0xF025, {0, -101, 68, 1}},   // C clef
    {0xF026, {0, -147, 64, 41}},  // G clef
    {0xF028, {0, -55, 8, 5}},     // opening parenthesis
    {0xF029, {0, -55, 8, 5}},     // closing parenthesis
    {0xF073, {0, -27, 31, 0}},    // trill sign
    {0xF074, {0, -50, 44, 0}},    // trill sign with a sharp
    {0xF075, {0, -55, 42, 0}},    // trill sign with a flat
    {0xF076, {0, -50, 40, 0}},    // trill sign with a natural
    {0xF078, {0, -10, 39, 10}},   // thick trill wave
    {0xF07A, {0, -6, 18, 6}},     // thin trill wave
    {0xF087, {-2, -30, 24, 0}},   // octave digit 8
    {0xF08A, {0, -147, 102, 41}}, // double G clef
    {0xF08C, {0, -35, 71, 0}},    // octave sign "8va"
    {0xF08D, {0, -35, 70, 1}},    // octave sign "8vb"
    {0xF0B3, {0, -25, 15, 0}},    // breve rest
    {0xF0B4, {0, -15, 38, 0}},    // whole and half rest
    {0xF0B5, {0, 0, 38, 15}},     // whole rest below the origin
    {0xF0B6, {0, -41, 27, 33}},   // quarter rest
    {0xF0B7, {0, -22, 25, 26}},   // eighth rest
    {0xF0B8, {0, -47, 33, 26}},   // 16th rest
    {0xF0B9, {0, -72, 38, 26}},   // 32nd rest
    {0xF0BA, {0, -97, 42, 26}},   // 64th rest
    {0xF0BB, {0, -122, 44, 26}},  // 128th rest
    {0xF0DA, {-24, -50, 24, 0}},  // slash
    {0xF0F7, {0, -35, 23, 0}},    // octave sign "8"
    {0xF0F8, {0, -35, 47, 0}},    // octave sign "15"
    {0xF0F9, {0, -35, 112, 0}},   // octave sign "15ma"
    {0xF0FA, {0, -35, 111, 1}},   // octave sign "15mb"
    {0xF0FE, {0, -147, 115, 41}}, // G clef joined to a C bracket, wide
    {0xF0FF, {0, -147, 78, 41}},  // G clef joined to a C bracket, narrow
};

} // namespace

tagRECT GetGlyphBoxRect(unsigned short code)
{
    for (const CodeBox& entry : kCodeBoxes) {
        if (entry.code == code)
            return tagRECT{entry.box.left, entry.box.top, entry.box.right, entry.box.bottom};
    }
    return tagRECT{0, 0, 0, 0};
}

CMRect GetScaledGlyphBox(unsigned short code, int fontSize)
{
    const tagRECT box = GetGlyphBoxRect(code);
    const float k = static_cast<float>(fontSize) / 100.0f;
    return CMRect(static_cast<int>(box.left * k - 0.5f), static_cast<int>(box.top * k - 0.5f),
                  static_cast<int>(box.right * k + 0.5f), static_cast<int>(box.bottom * k + 0.5f));
}

} // namespace NoteGlyphBoxes
