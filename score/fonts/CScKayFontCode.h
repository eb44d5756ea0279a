/*
 * Declares a concrete font table that overrides the pure getters of CScScoreFontCode, so score
 * code can hold a base pointer and stay independent of the font. GetAccidental is not overridden:
 * the inherited version picks the kind and calls back into the accidental getters declared here. A
 * pure getter added to the base must be overridden here too, or the shared instance can no longer
 * be created.
 */
#pragma once

#include "score/fonts/CScScoreFontCode.h"

// The glyph table of the embedded music fonts "NeumalisSc" (symbols) and "NeumalisSce" (the flags of dashed
// stems). Its font names come from string table 2. One shared instance serves every score.
class CScKayFontCode : public CScScoreFontCode
{
public:
    // The constructor is public, but as the class has no fields a second object would answer
    // exactly like the shared one.
    CScKayFontCode() = default;
    ~CScKayFontCode() override;

    // The process-wide table, built before main and destroyed at exit; every score keeps a pointer to it.
    static CScKayFontCode* GetInstance();

    // The four names are loaded from the string table on each call and returned by value; nothing
    // is cached.
    CMString GetMusicFontName() const override;
    CMString GetTextFontName() const override;
    CMString GetSmallFlagFontName() const override;
    CMString GetLabelFontName() const override;
    QChar GetBracketTop() const override;
    QChar GetBracketBottom() const override;
    QChar GetBracketLine() const override;
    QChar GetHorizontalLineA() const override;
    QChar GetHorizontalLineB() const override;
    QChar GetThinBarLine() const override;
    QChar GetRepeatDot() const override;
    QChar GetParenthesisOpen() const override;
    QChar GetParenthesisClose() const override;
    QChar GetAllaBreve() const override;
    QChar GetCommonTime() const override;
    QChar GetTimePlus() const override;
    QChar GetTimeDigit(int digit) const override;
    // These five plain accidentals are what the inherited GetAccidental returns for kinds 1 to 5;
    // changing one changes both ways of asking.
    QChar GetSharp() const override;
    QChar GetFlat() const override;
    QChar GetNatural() const override;
    QChar GetDoubleSharp() const override;
    // The single flat: a note's plain double flat draws it twice side by side.
    QChar GetDoubleFlat() const override;
    // The bracketed forms have no kind number in GetAccidental, so they can only be reached by
    // name.
    QChar GetSharpInBrackets() const override;
    QChar GetFlatInBrackets() const override;
    QChar GetNaturalInBrackets() const override;
    QChar GetDoubleSharpInBrackets() const override;
    QChar GetDoubleFlatInBrackets() const override;
    QChar GetGClef() const override;
    QChar GetFClef() const override;
    QChar GetCClef() const override;
    QChar GetPercussionClef() const override;
    QChar GetDoubleGClef() const override;
    QChar GetGClefVariantA() const override;
    QChar GetGClefVariantB() const override;
    QChar GetClefOctaveDigit() const override;
    QChar GetVerticalBar() const override;
    // Takes a glyph index, while the next two take a head shape. The numbers are not
    // interchangeable: 2 is the whole note here but U+F0DD as a filled shape.
    QChar GetNoteHead(int kind) const override;
    QChar GetFilledNoteHead(int shape) const override;
    QChar GetOpenNoteHead(int shape) const override;
    QChar GetWholeNoteHead() const override;
    QChar GetBreveNoteHead() const override;
    QChar GetFlagUp(int level) const override;
    QChar GetFlagDown(int level) const override;
    QChar GetGraceSlashUp() const override;
    QChar GetGraceSlashDown() const override;
    QChar GetStemUp() const override;
    QChar GetStemDown() const override;
    QChar GetStemPieceUp() const override;
    QChar GetStemPieceDown() const override;
    QChar GetStemTipUp() const override;
    QChar GetStemTipDown() const override;
    QChar GetShortLedgerLine() const override;
    QChar GetLedgerLine() const override;
    QChar GetDot() const override;
    QChar GetDoubleDot() const override;
    // Levels count note types from the breve at 0, unlike the flag levels, where 0 is the eighth:
    // an eighth rest is level 4.
    QChar GetRest(int level) const override;
    QChar GetSlashHead() const override;
    // A value outside 0 to 9 gives the colon, not an empty glyph.
    QChar GetTupletDigit(int digit) const override;
    QChar GetTupletColon() const override;
    QChar GetDynamicP() const override;
    QChar GetDynamicM() const override;
    QChar GetDynamicF() const override;
    QChar GetDynamicS() const override;
    QChar GetDynamicZ() const override;
    QChar GetDynamicR() const override;
    QChar GetNoteMark(int id) const override;
    QChar GetTechniqueLetter(int index) const override;
    QChar GetSingleMark(int kind) const override;
    QChar GetWavyLine(bool thick) const override;
    QChar GetTrillWave(bool thick) const override;
    QChar GetTrillSign(int kind) const override;
    QChar GetSymbolByIndex(int index) const override;
    QChar GetOctaveLabel(int kind) const override;
    QChar GetJumpSign(int kind) const override;
    QChar GetMeasureRepeat(short kind) const override;
    QChar GetTempoNote(int kind) const override;
    QChar GetFretboardGrid(int kind) const override;
    QChar GetArc(int kind) const override;
    QChar GetFretLabel(int kind) const override;
    QChar GetChordMark(int kind) const override;
    QChar GetRepeatSign(int kind) const override;
};
