#pragma once

#include <QChar>

// Answers that the glyph tables of both music fonts share.
namespace FontCodeTables {

// Glyph of a code of the music fonts' Private Use Area.
inline QChar Glyph(int code)
{
    return QChar(static_cast<ushort>(code));
}

// Entry index of a table of count entries, or fallback for an argument outside it.
inline int EntryOrDefault(int index, int count, int fallback)
{
    return index >= 0 && index < count ? index : fallback;
}

// Open note heads by head shape 0 to 15; shape 13 is a shape that has only an open head.
inline QChar OpenNoteHead(int shape)
{
    static const ushort kOpen[16] = {0xF020, 0xF0D8, 0xF0DB, 0xF0DF, 0xF0EE, 0xF0DF, 0xF0E5, 0xF0E3,
                                     0xF0E1, 0xF0EB, 0xF0ED, 0xF0E7, 0xF0E9, 0xF0D8, 0xF0DD, 0xF0DF};
    return QChar(kOpen[EntryOrDefault(shape, 16, 0)]);
}

// Right-hand fingering letters and the string and fret marks: index 1 to 17 of "pimacTHP0123456789", 'p' for
// any other index.
inline QChar TechniqueLetter(int index)
{
    static const char kLetters[] = "pimacTHP0123456789";
    return QChar::fromLatin1(kLetters[index >= 1 && index <= 17 ? index : 0]);
}

inline QChar TimeDigit(int digit)
{
    return Glyph(0xF030 + (digit >= 0 && digit <= 9 ? digit : 0));
}
inline QChar FretboardGrid(int kind)
{
    return Glyph(kind == 1 ? 0xF098 : 0xF097);
}
inline QChar Arc(int kind)
{
    return Glyph(0xF09C + (kind >= 1 && kind <= 4 ? kind : 0));
}
inline QChar FretLabel(int kind)
{
    return Glyph(0xF0A1 + (kind >= 1 && kind <= 5 ? kind : 0));
}

inline QChar ChordMark(int kind)
{
    if (kind == 1)
        return Glyph(0xF09A);
    if (kind == 2)
        return Glyph(0xF09B);
    return Glyph(0xF099);
}

} // namespace FontCodeTables
