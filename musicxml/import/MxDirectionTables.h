#pragma once

#include <QString>

// How the import reads the texts of directions, bar lines and harmonies: jump words, beat units, font
// styles, octave shifts, bar styles, chord kinds, degree alterations and ending numbers.
namespace MxImport {

// The jump kind of a words text: the first of "D.C. al Coda" 0, "D.S. al Coda" 1, "D.C. al Fine" 2, "D.S. al
// Fine" 3, "Fine" 4, "D.C." 5, "D.S." 6, "Coda" 7, "To Coda" 8 the text begins with; -1 for none.
int JumpKindOfWords(const QString& words);

// Words that a file sets partly in a music font's text face carry that font's private characters (the
// standard music-font layout's dynamic letters, metronome notes and dot, segno and coda), which a text font
// draws as empty boxes. Each becomes the letter or the standard music symbol character it stands for; every
// other character stays.
QString WordsWithoutMusicFontCharacters(const QString& words);

// A tempo mark's note type for a metronome beat unit and its dots (one dot gives the dotted type from the
// half on), with the thirty-second notes that note type holds.
struct TempoUnit
{
    int noteType;
    int thirtySeconds;
};
TempoUnit BeatUnitToNoteType(const QString& unit, int dots);
// Quarter notes per minute of a metronome value counted in a note type (thirty-second notes in it), rounded
// and kept inside the 16-bit play value (1 to 32767); 0 when the value is not positive.
int QuarterTempoOf(long perMinute, int thirtySeconds);

// The style bits of a whole style text: "bold" 1, "italic" 2, "underline" 4, anything else 0.
unsigned char FontStyleBits(const QString& style);

// The octave line kind of an octave shift's type and size: "down" 8 gives 0, "up" 8 1, another type 8 2,
// another type 15 3, "down" 15 4, "up" 15 5; any other size keeps the previous kind.
int OctaveShiftKind(const QString& type, int size, int previous);

// The end bar-line kind a bar style gives a bar: "none" 0, "heavy" 1, "light-light" 5, "light-heavy" 4,
// "dotted" 6, "dashed" 9; any other text keeps the current kind.
int BarStyleToEndKind(const QString& style, int current);
// The kind of a bar line standing inside a bar: as above without "dashed", and 1 for every other text.
int BarStyleToKind(const QString& style);

// The passes an ending number plays in, one bit each (bit n - 1 for number n, numbers 1 to 32): "1, 2"
// gives 3; 0 when the text names none.
int EndingPassMask(const QString& number);

} // namespace MxImport
