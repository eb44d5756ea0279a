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
    {0xF08F, {0, -52, 86, 0}},    // two-bar repeat sign
    {0xF090, {0, -52, 64, 0}},    // one-bar repeat sign
    {0xF0B3, {0, -25, 15, 0}},    // breve rest
    {0xF0B4, {0, -15, 38, 0}},    // whole and half rest
    {0xF0B5, {0, 0, 38, 15}},     // whole rest below the origin
    {0xF0B6, {0, -41, 27, 33}},   // quarter rest
    {0xF0B7, {0, -22, 25, 26}},   // eighth rest
    {0xF0B8, {0, -47, 33, 26}},   // 16th rest
    {0xF0B9, {0, -72, 38, 26}},   // 32nd rest
    {0xF0BA, {0, -97, 42, 26}},   // 64th rest
    {0xF0BB, {0, -122, 44, 26}},  // 128th rest
    {0xF0BF, {0, -88, 29, -7}},   // eighth flag, up stem (hanging up from its origin below the stem end)
    {0xF0C0, {0, -88, 29, -8}},   // 16th flag, up
    {0xF0C1, {0, -100, 29, -2}},  // 32nd flag, up
    {0xF0C2, {0, -125, 29, -8}},  // 64th flag, up
    {0xF0C3, {0, -138, 29, -1}},  // 128th flag, up
    {0xF0C5, {0, 7, 29, 88}},     // eighth flag, down stem
    {0xF0C6, {0, 8, 29, 88}},     // 16th flag, down
    {0xF0C7, {0, 14, 29, 113}},   // 32nd flag, down
    {0xF0C8, {0, 20, 29, 138}},   // 64th flag, down
    {0xF0C9, {0, 14, 29, 150}},   // 128th flag, down
    {0xF0DA, {-24, -50, 24, 0}},  // slash
    {0xF0F7, {0, -35, 23, 0}},    // octave sign "8"
    {0xF0F8, {0, -35, 47, 0}},    // octave sign "15"
    {0xF0F9, {0, -35, 112, 0}},   // octave sign "15ma"
    {0xF0FA, {0, -35, 111, 1}},   // octave sign "15mb"
    {0xF0FE, {0, -147, 115, 41}}, // G clef joined to a C bracket, wide
    {0xF0FF, {0, -147, 78, 41}},  // G clef joined to a C bracket, narrow
    // Accidentals, drawn from their left end on the baseline; the plain double flat's box is its own glyph's
    // though the notes draw it as two flats.
    {0xF0A9, {0, -33, 25, 33}}, // sharp
    {0xF0AA, {0, -44, 22, 13}}, // flat
    {0xF0AB, {0, -34, 18, 34}}, // natural
    {0xF0AC, {0, -12, 24, 12}}, // double sharp
    {0xF0AD, {0, -44, 39, 13}}, // double flat
    {0xF0AE, {0, -33, 46, 33}}, // sharp in brackets
    {0xF0AF, {0, -44, 40, 13}}, // flat in brackets
    {0xF0B0, {0, -34, 39, 34}}, // natural in brackets
    {0xF0B1, {0, -19, 38, 19}}, // double sharp in brackets
    {0xF0B2, {0, -44, 57, 13}}, // double flat in brackets
    // Note heads by glyph index 1 to 25, from their left end and centred on the baseline (the slash head
    // centred on the origin and a line space above it).
    {0xF0D6, {0, -19, 60, 19}}, // breve
    {0xF0D7, {0, -13, 39, 13}}, // whole
    {0xF0D8, {0, -13, 32, 13}}, // half
    {0xF0D9, {0, -12, 30, 12}}, // black
    {0xF0DB, {0, -14, 28, 14}}, // circled cross
    {0xF0DC, {0, -23, 33, 23}}, // thin slash
    {0xF0DD, {0, -13, 29, 13}}, // cross
    {0xF0DE, {0, -13, 29, 13}}, // filled diamond
    {0xF0DF, {0, -13, 29, 13}}, // open diamond
    {0xF0E0, {0, -13, 31, 13}}, // filled triangle up
    {0xF0E1, {0, -13, 31, 13}}, // open triangle up
    {0xF0E2, {0, -13, 24, 13}}, // filled half disc
    {0xF0E3, {0, -13, 24, 13}}, // open half disc
    {0xF0E4, {0, -12, 30, 12}}, // filled small diamond
    {0xF0E5, {0, -12, 30, 12}}, // open small diamond
    {0xF0E6, {0, -13, 35, 13}}, // filled right triangle
    {0xF0E7, {0, -13, 35, 13}}, // open right triangle
    {0xF0E8, {0, -13, 36, 13}}, // filled second triangle
    {0xF0E9, {0, -13, 36, 13}}, // open second triangle
    {0xF0EA, {0, -12, 24, 12}}, // filled square
    {0xF0EB, {0, -12, 24, 12}}, // open square
    {0xF0EC, {0, -11, 22, 11}}, // filled triangle down
    {0xF0ED, {0, -11, 22, 11}}, // open triangle down
    {0xF0EE, {0, -28, 95, 28}}, // double slash
    // Note marks, drawn from their left end on the baseline.
    {0xF02C, {0, -2, 30, 2}},   // tenuto
    {0xF04A, {0, -7, 18, 8}},   // artificial harmonic
    {0xF04B, {0, -7, 15, 8}},   // natural harmonic
    {0xF04C, {0, -11, 23, 12}}, // stopped
    {0xF04E, {0, -4, 8, 4}},    // staccato
    {0xF04F, {0, 0, 10, 24}},   // staccatissimo below
    {0xF050, {0, -24, 10, 0}},  // staccatissimo
    {0xF051, {0, -18, 30, 0}},  // tenuto and staccato
    {0xF052, {0, 1, 30, 18}},   // tenuto and staccato below
    {0xF053, {0, -32, 30, 0}},  // tenuto and staccatissimo
    {0xF054, {0, 0, 30, 32}},   // tenuto and staccatissimo below
    {0xF055, {0, -11, 35, 11}}, // accent
    {0xF056, {0, 0, 35, 30}},   // accent and tenuto below
    {0xF057, {0, -30, 35, 0}},  // accent and tenuto
    {0xF058, {0, 1, 35, 34}},   // accent and staccato below
    {0xF059, {0, -34, 35, 0}},  // accent and staccato
    {0xF05A, {0, 0, 35, 49}},   // accent and staccatissimo below
    {0xF05B, {0, -49, 35, 0}},  // accent and staccatissimo
    {0xF05C, {0, -33, 22, 0}},  // up-bow
    {0xF05D, {0, 0, 24, 28}},   // marcato below
    {0xF05E, {0, -28, 24, 0}},  // marcato
    {0xF05F, {0, 1, 24, 40}},   // marcato and staccato below
    {0xF060, {0, -40, 24, 0}},  // marcato and staccato
    {0xF061, {0, 0, 30, 36}},   // marcato and tenuto below
    {0xF062, {0, -36, 30, 0}},  // marcato and tenuto
    {0xF063, {0, -31, 49, 0}},  // fermata
    {0xF064, {0, 0, 49, 31}},   // inverted fermata
    {0xF065, {0, -27, 26, 0}},  // down-bow
    {0xF066, {0, -8, 26, 9}},   // tremolo, one stroke
    {0xF067, {0, -18, 26, 18}}, // tremolo, two strokes
    {0xF068, {0, -27, 26, 28}}, // tremolo, three strokes
    {0xF069, {0, -37, 26, 37}}, // tremolo, four strokes
    {0xF06F, {0, -20, 15, 20}}, // sharp above a note
    {0xF070, {0, -26, 13, 8}},  // flat above a note
    {0xF071, {0, -20, 11, 20}}, // natural above a note
    {0xF077, {0, -10, 26, 10}}, // upper mordent
    {0xF079, {0, -15, 26, 15}}, // lower mordent
    {0xF07C, {0, -11, 41, 11}}, // inverted turn
    {0xF07D, {0, -11, 41, 11}}, // turn
    {0xF0A8, {0, -5, 27, 5}},   // repeated-note mark
    {0xF0D0, {0, -30, 19, 0}},  // fingering 0
    {0xF0D1, {0, -30, 17, 0}},  // fingering 1
    {0xF0D2, {0, -30, 19, 0}},  // fingering 2
    {0xF0D3, {0, -30, 20, 0}},  // fingering 3
    {0xF0D4, {0, -30, 21, 0}},  // fingering 4
    {0xF0D5, {0, -30, 19, 0}},  // fingering 5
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
