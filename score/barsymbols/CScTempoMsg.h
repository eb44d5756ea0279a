#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/draw/CMFontSize.h"
#include "score/barsymbols/CScGuideMsg.h"

class CScBar;

// The tempo mark of a bar column (kind "TEMP"): from its time position in the column on, the score plays at
// its play value, in quarter notes per minute. It shows an optional label (a tempo word) and, after it, a
// metronome symbol: optional brackets, a note, an equals sign and either a value text (value form) or a second
// note. What it shows and what it plays are set apart: whoever fills a mark sets both.
//
// Stream, in this order: 70 play note type, 71 play value (int16), 73 label font (when not empty), 74 its
// size (int32), 75 its style (uint8), 72 label (when not empty), 76 symbol type (int16), 78 value font (when
// not empty), 79 its size, 80 its style, 77 value text (when not empty), 81 left, 82 top (int16), 83 symbol
// colour (16-byte colour), 84 h-space (int16), 85 v-space (float), 88 v-space mode (uint8), 86 size percent,
// 87 line adjust (int16); every number always. An empty font name reads as "Verdana", a negative size percent
// as 100. Streams before the guide links wrote tag 81 as the packed symbol colour and left out fonts and the
// value text that equalled a fresh mark's; they read in that form.
class CScTempoMsg : public CScGuideMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropPlayNoteType = 70,
        kPropPlayValue = 71,
        kPropLabel = 72,
        kPropFontName = 73,
        kPropFontSize = 74,
        kPropFontStyle = 75,
        kPropSymbolType = 76,
        kPropTempoValueString = 77,
        kPropTempoValueFontName = 78,
        kPropTempoValueFontSize = 79,
        kPropTempoValueFontStyle = 80,
        kPropLeft = 81,
        kPropTop = 82,
        kPropSymbolColor = 83,
        kPropHSpace = 84,
        kPropVSpace = 85,
        kPropSizePercent = 86,
        kPropLineAdjust = 87,
        kPropVSpaceMode = 88,
    };
    // Object flags: 16 the label is shown, 17 the metronome symbol is shown, 18 the value stands in brackets,
    // 19 the value form (clear: the note-equals-note form).
    static constexpr unsigned int kFlagLabelVisible = 1u << 16;
    static constexpr unsigned int kFlagSymbolVisible = 1u << 17;
    static constexpr unsigned int kFlagBraceVisible = 1u << 18;
    static constexpr unsigned int kFlagValueForm = 1u << 19;
    static constexpr short kDefaultPlayValue = 120;
    // A mark's label and value font outside a score.
    static constexpr int kDefaultFontSize = 14;
    static CMString DefaultFontName() { return CMString(QStringLiteral("Verdana")); }
    // Lengths of the note value codes 0 to 8 in thirty-seconds: whole, half, quarter, eighth, sixteenth, then
    // the dotted half, quarter, eighth and sixteenth.
    static int NoteUnitLength(int code);

    Q_INVOKABLE explicit CScTempoMsg(CScObject* superObject = nullptr);

    short GetPlayValue() const { return m_nPlayValue; }
    short GetPlayTempo() const { return m_nPlayValue; }
    // The undoable setters record the change and empty the cached rectangle; nothing when unchanged.
    void SetPlayValue(short tempo);
    // The unit of the metronome value, a note value code (see NoteUnitLength).
    short GetPlayNoteType() const { return m_nPlayNoteType; }
    void SetPlayNoteType(short type);
    // The note right of the equals sign in the note-equals-note form.
    short GetSymbolType() const { return m_nSymbolType; }
    void SetSymbolType(short type);
    CMString GetLabel() const { return m_label; }
    void SetLabel(const CMString& label);
    // The metronome value as shown.
    CMString GetTempoValueString() const { return m_tempoValue; }
    void SetTempoValueString(const CMString& text);
    void SetLabelVisible(bool on) { SetFlag(kFlagLabelVisible, on, true); }
    void SetSymbolVisible(bool on) { SetFlag(kFlagSymbolVisible, on, true); }
    void SetBraceVisible(bool on) { SetFlag(kFlagBraceVisible, on, true); }
    void SetSymbolViewMode(bool valueForm) { SetFlag(kFlagValueForm, valueForm, true); }
    bool IsLabelVisible() const { return GetFlag(kFlagLabelVisible); }
    bool IsSymbolVisible() const { return GetFlag(kFlagSymbolVisible); }
    bool IsBraceVisible() const { return GetFlag(kFlagBraceVisible); }
    bool GetSymbolViewMode() const { return GetFlag(kFlagValueForm); }
    CMString GetFontName() const { return m_fontName; }
    void SetFontName(const CMString& name);
    int GetFontSize() const { return m_nFontSize; }
    void SetFontSize(int size);
    // The label's style bits (1 bold, 2 italic, 4 underline).
    unsigned char GetFontStyle() const { return m_nFontStyle; }
    void SetFontStyle(unsigned char style);
    CMString GetTempoValueFontName() const { return m_valueFontName; }
    void SetTempoValueFontName(const CMString& name);
    int GetTempoValueFontSize() const { return m_nValueFontSize; }
    void SetTempoValueFontSize(int size);
    unsigned char GetTempoValueFontStyle() const { return m_nValueFontStyle; }
    void SetTempoValueFontStyle(unsigned char style);
    // The metronome symbol's colour; recorded only when asked.
    CMColorRef GetSymbolColor() const { return m_symbolColor; }
    void SetSymbolColor(const CMColorRef& color, bool record = true);
    // Offset of the metronome symbol from the end of the label, in model units.
    short GetLeft() const { return m_nLeft; }
    void SetLeft(short left);
    short GetTop() const { return m_nTop; }
    void SetTop(short top);
    // Plain stores: letter spacing, vertical shift factor and its quantising, size percent, line adjust.
    short GetHSpace() const { return m_nHSpace; }
    void SetHSpace(int space) { m_nHSpace = static_cast<short>(space); }
    double GetVSpace() const { return m_fVSpace; }
    void SetVSpace(double space) { m_fVSpace = static_cast<float>(space); }
    bool GetVSpaceMode() const { return m_bVSpaceMode; }
    void SetVSpaceMode(bool on) { m_bVSpaceMode = on; }
    short GetLineAdjust() const { return m_nLineAdjust; }
    void SetLineAdjust(short adjust) { m_nLineAdjust = adjust; }
    void SetSymbolZoom(short percent) { m_nSizePercent = percent; }
    int GetSizePercent() override { return m_nSizePercent; }
    // Left and top as a fresh symbol of that value font size has them.
    void ResetLeftTop();

    // A new mark in the column (the bar's when none is given; without a bar, the bar at the column's index in
    // the score's first staff), with this mark's flags and fields and its aliases; the alias in the bar takes
    // this mark's place. Answers that alias; null when no bar or column can be found.
    CScObject* AddToColumn(CScBar* bar, CScGuideBar* column, CScScore* score);
    // A click below the middle of a staff means the staff below it (the next visible one, else the first of
    // the next system on the page); the point follows into that bar. A staff too small to halve keeps the
    // clicked bar.
    static CScBar* GetPlacementBar(CScBar* bar, CMPoint* point);
    // While the score places a tempo mark, a click in a bar runs the tempo dialog: a column that has a mark
    // changes it ("ChGM"), another column gets a new one ("AdTp") where the click was, or over the bar's
    // time signature, eight spaces above the staff, when the bar shows one. Cancel changes nothing.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    // The placement after the click, for a bar: the dialog and the edit. A new mark's alias in the bar stands
    // at the bar-relative point when one is given, else at its default place.
    bool PlaceInColumnOf(CScBar* bar, const CMPoint* at = nullptr);
    // Every value the tempo dialog edits, taken from another mark through the recorded setters (the colours
    // too, for the mark and its aliases); left and top follow the new value font size.
    void TakeDialogValues(CScTempoMsg* source);

    void CopyData(CScObject* other) override;
    // "ChGM": the source's dialog values; a change made in a part score leaves this mark's fonts, colours
    // and offsets, which each score keeps for its own layout. "MOFS": the full score's dragged offsets,
    // scaled to this score's line space. Each with the source mark as data.
    void CompleteAction(int code, void* data) override;
    // The property window's size, letter spacing, shift and alignment ("SymZ", "HSpc", "VSpc", "Alig"), each a
    // plain store; the fonts and colours come through the alias.
    int SetAttribute(int code, int value, void* data) override;
    void SetProperty(int id, const void* value) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    CMRect GetAliasRect(CScObject* alias) override;
    // The mark's ink (GetLayoutRect), not its font extents; nothing without a score.
    void AddAliasRect(CScObject* alias, CMRectsBound* outline, CMPoint origin, bool flag) override;
    // The alias stands at staff step -12 (KeepAliasClear then moves it up where it would meet other ink).
    void PlaceAlias(CScObject* alias) override;
    // Moves the alias up where its box would meet other ink: in a system's first bar above the clef, key
    // and time column (when the box reaches left of the first note), and above a rehearsal mark that the
    // column holds before this mark. Answers whether it moved. Placements that set the alias's height
    // themselves (the MusicXML import) call it after.
    bool KeepAliasClear(CScObject* alias);
    // The box of the mark's ink about an alias's origin (its font extents reach well beyond it), drawn in black;
    // the drawn box when no ink can be found.
    CMRect GetLayoutRect(CScScore* score);
    // The label and the metronome symbol after it. The label is set letter by letter by the letter spacing and
    // moved down by the shift (DrawLabelText), and the symbol follows it down; the value text takes the letter
    // spacing too.
    void DrawSymbol(CMDC* dc, CScScore* score, CScObject* alias) override;
    // Draws the text letter by letter from x on the baseline moved down by the label size × the shift factor
    // (the y given is not used). Letter spacing h: 0 each letter's width; above 0 the size × h more; below 0 the
    // width ÷ (1 − h) plus half the letter count. Answers the last letter's extent with the width from x to the
    // end plus one more letter's width; the shift (0 without one) goes to the out-parameter.
    CMFontSize DrawLabelText(int x, int y, int size, int* shift, CMDC* dc, CScScore* score, const CMString& text);
    // The stepped or stored shift, as the v-space mode says.
    double GetShiftFactor() const;
    short HitTestAlias(CMDC* dc, QPoint* point, CScObject* alias) override;
    bool EditProperties() override;

    CMRect GetLabelRect() const { return m_rcLabel; }
    CMRect GetSymbolRect() const { return m_rcSymbol; }

protected:
    // Left and top: the metronome symbol's offset from the end of the label.
    bool GetSecondPartOffset(CMPoint* offset) const override;
    void SetSecondPartOffset(CMPoint offset, bool record) override;

private:
    bool ReadOldColourTag(QIODevice* device, void* context, bool* handled);

    short m_nPlayValue = kDefaultPlayValue;
    short m_nPlayNoteType = 2;
    short m_nSymbolType = 2;
    CMString m_label;
    CMString m_tempoValue;
    CMString m_fontName = DefaultFontName();
    int m_nFontSize = kDefaultFontSize;
    unsigned char m_nFontStyle = 0;
    CMString m_valueFontName = DefaultFontName();
    int m_nValueFontSize = kDefaultFontSize;
    unsigned char m_nValueFontStyle = 0;
    CMColorRef m_symbolColor = CMColorRef(0, 0, 0);
    short m_nLeft = 2 * kDefaultFontSize;
    short m_nTop = -(kDefaultFontSize / 4);
    short m_nHSpace = 0;
    float m_fVSpace = 0.0f;
    bool m_bVSpaceMode = false;
    short m_nSizePercent = 100;
    short m_nLineAdjust = 0;
    // Filled by each drawing, never stored.
    CMRect m_rcLabel;
    CMRect m_rcSymbol;
};
