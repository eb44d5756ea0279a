#pragma once

#include "foundation/core/CMString.h"

#include <QChar>

// The glyph table of a music font: the family names a score draws its symbols with, and the character of
// every symbol role. Score objects never write a glyph code of their own; they ask the score's table and draw
// the answer as a one-character text in the named font. Music symbols lie in the Private Use Area, 0xF000
// plus an 8-bit code (U+F020 to U+F0FF); U+F020 is the empty glyph and stands for "no symbol". The technique
// letters are plain ASCII characters drawn in the text font.
//
// Tables are stateless: every getter is a pure function of its argument, and an argument outside a getter's
// range gives that getter's default entry. The getters are declared in the order of the table's slots.
class CScScoreFontCode
{
public:
    virtual ~CScScoreFontCode();

    // Font families.
    virtual CMString GetMusicFontName() const = 0;
    // The family of letters drawn with symbols (technique letters).
    virtual CMString GetTextFontName() const = 0;
    // The family of the second flag style, in which a dashed stem draws its flag (same codes, same size).
    virtual CMString GetSmallFlagFontName() const = 0;
    // The family in which the arpeggio draws its arrowheads.
    virtual CMString GetLabelFontName() const = 0;

    // System brackets and bar lines.
    virtual QChar GetBracketTop() const = 0;
    virtual QChar GetBracketBottom() const = 0;
    virtual QChar GetBracketLine() const = 0;
    virtual QChar GetHorizontalLineA() const = 0;
    virtual QChar GetHorizontalLineB() const = 0;
    virtual QChar GetThinBarLine() const = 0;
    virtual QChar GetRepeatDot() const = 0;
    virtual QChar GetParenthesisOpen() const = 0;
    virtual QChar GetParenthesisClose() const = 0;

    // Time signatures.
    virtual QChar GetAllaBreve() const = 0;
    virtual QChar GetCommonTime() const = 0;
    virtual QChar GetTimePlus() const = 0;
    virtual QChar GetTimeDigit(int digit) const = 0;

    // Accidentals. GetAccidental takes the accidental kind: 1 sharp, 2 flat, 3 natural, 4 double sharp,
    // 5 double flat; any other kind gives the character 0.
    virtual QChar GetSharp() const = 0;
    virtual QChar GetFlat() const = 0;
    virtual QChar GetNatural() const = 0;
    virtual QChar GetDoubleSharp() const = 0;
    virtual QChar GetDoubleFlat() const = 0;
    virtual QChar GetAccidental(int kind) const;
    virtual QChar GetSharpInBrackets() const = 0;
    virtual QChar GetFlatInBrackets() const = 0;
    virtual QChar GetNaturalInBrackets() const = 0;
    virtual QChar GetDoubleSharpInBrackets() const = 0;
    virtual QChar GetDoubleFlatInBrackets() const = 0;

    // Clefs.
    virtual QChar GetGClef() const = 0;
    virtual QChar GetFClef() const = 0;
    virtual QChar GetCClef() const = 0;
    virtual QChar GetPercussionClef() const = 0;
    virtual QChar GetDoubleGClef() const = 0;
    virtual QChar GetGClefVariantA() const = 0;
    virtual QChar GetGClefVariantB() const = 0;
    virtual QChar GetClefOctaveDigit() const = 0;
    virtual QChar GetVerticalBar() const = 0;

    // Note heads: by glyph index (0 none, 1 to 25), and by head shape (0 to 15) filled or open.
    virtual QChar GetNoteHead(int kind) const = 0;
    virtual QChar GetFilledNoteHead(int shape) const = 0;
    virtual QChar GetOpenNoteHead(int shape) const = 0;
    virtual QChar GetWholeNoteHead() const = 0;
    virtual QChar GetBreveNoteHead() const = 0;

    // Flags (level 0 eighth to 4 128th), grace slashes, stems and their pieces, ledger lines, dots.
    virtual QChar GetFlagUp(int level) const = 0;
    virtual QChar GetFlagDown(int level) const = 0;
    virtual QChar GetGraceSlashUp() const = 0;
    virtual QChar GetGraceSlashDown() const = 0;
    virtual QChar GetStemUp() const = 0;
    virtual QChar GetStemDown() const = 0;
    virtual QChar GetStemPieceUp() const = 0;
    virtual QChar GetStemPieceDown() const = 0;
    virtual QChar GetStemTipUp() const = 0;
    virtual QChar GetStemTipDown() const = 0;
    virtual QChar GetShortLedgerLine() const = 0;
    virtual QChar GetLedgerLine() const = 0;
    virtual QChar GetDot() const = 0;
    virtual QChar GetDoubleDot() const = 0;

    // Rests by note type (0 breve to 8 128th), the slash of slash rests, tuplet numbers.
    virtual QChar GetRest(int level) const = 0;
    virtual QChar GetSlashHead() const = 0;
    virtual QChar GetTupletDigit(int digit) const = 0;
    virtual QChar GetTupletColon() const = 0;

    // Dynamic letters.
    virtual QChar GetDynamicP() const = 0;
    virtual QChar GetDynamicM() const = 0;
    virtual QChar GetDynamicF() const = 0;
    virtual QChar GetDynamicS() const = 0;
    virtual QChar GetDynamicZ() const = 0;
    virtual QChar GetDynamicR() const = 0;

    // Marks and lines.
    virtual QChar GetNoteMark(int id) const = 0;
    virtual QChar GetTechniqueLetter(int index) const = 0;
    virtual QChar GetSingleMark(int kind) const = 0;
    virtual QChar GetWavyLine(bool thick) const = 0;
    virtual QChar GetTrillWave(bool thick) const = 0;
    virtual QChar GetTrillSign(int kind) const = 0;
    virtual QChar GetSymbolByIndex(int index) const = 0;
    virtual QChar GetOctaveLabel(int kind) const = 0;
    virtual QChar GetJumpSign(int kind) const = 0;
    virtual QChar GetMeasureRepeat(short kind) const = 0;
    virtual QChar GetTempoNote(int kind) const = 0;

    // Chord symbols and fret diagrams.
    virtual QChar GetFretboardGrid(int kind) const = 0;
    virtual QChar GetArc(int kind) const = 0;
    virtual QChar GetFretLabel(int kind) const = 0;
    virtual QChar GetChordMark(int kind) const = 0;

    // The sign of a measure-repeat object by its kind.
    virtual QChar GetRepeatSign(int kind) const = 0;
};
