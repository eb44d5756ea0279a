#pragma once

#include "foundation/draw/CMFontSize.h"
#include "score/barsymbols/CScGuideMsg.h"

class CScBar;

// A jump mark of a bar column (kind "CODA"): segno, coda, "To Coda", D.C., D.S. and their kin, drawn as a
// glyph or as its label in its own font. The share recognition needs: what the mark is and how it is shown;
// jumping in playback and drawing come with the bar-level symbols' work.
//
// Stream: tags 70 label, 71 symbol kind (int16), 74 font family (also when empty, which reads as "Verdana", the
// family an empty name is drawn in), 75 font size (int32), 76 font style (byte), 72 left and 73 top (int16),
// 79 jump kind (byte). Flag 16 drawn as a glyph, flag 17 target counted relative.
// Streams before the guide links kept left and top under 77 and 78 and the size in two bytes; they read in
// that form.
class CScCodaMsg : public CScGuideMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropLabel = 70,
        kPropSymbolKind = 71,
        kPropFontName = 74,
        kPropFontSize = 75,
        kPropFontStyle = 76,
        kPropLeft = 72,
        kPropTop = 73,
        kPropCodaKind = 79,
        kOldPropLeft = 77,
        kOldPropTop = 78,
        kPropHSpace = 83,
        kPropVSpace = 84,
        kPropSizePercent = 85,
        kPropVSpaceMode = 86,
        kPropLineAdjust = 87,
    };
    static constexpr unsigned int kFlagSymbolBased = 1u << 16;
    static constexpr unsigned int kFlagRelatived = 1u << 17;
    // Jump kinds: 0 D.C. al Coda, 1 D.S. al Coda, 2 D.C. al Fine, 3 D.S. al Fine, 4 Fine, 5 D.C., 6 D.S.,
    // 7 coda, 8 to coda, 9 segno, 10 a numbered coda. A new mark is of kind 0 with the coda sign.
    enum CodaKind : unsigned char
    {
        kDaCapoAlCoda = 0,
        kDaCapo = 5,
        kDalSegno = 6,
        kCoda = 7,
        kToCoda = 8,
        kSegno = 9,
        kNumberedCoda = 10,
    };

    // The label size of a mark made outside a score, or read from a stream that does not hold it.
    static constexpr int kPlainFontSize = 16;

    Q_INVOKABLE explicit CScCodaMsg(CScObject* superObject = nullptr);

    CMString GetLabelStr() const { return m_label; }
    short GetSymbolKind() const { return m_nSymbolKind; }
    CMString GetFontName() const { return m_fontName; }
    int GetFontSize() const { return m_nFontSize; }
    unsigned char GetFontStyle() const { return m_nFontStyle; }
    unsigned char GetCodaKind() const { return m_nCodaKind; }
    short GetLeft() const { return m_nLeft; }
    short GetTop() const { return m_nTop; }
    bool IsSymbolBased() const { return GetFlag(kFlagSymbolBased); }
    bool IsRelatived() const { return GetFlag(kFlagRelatived); }

    // Recorded setters.
    void SetLabelStr(const CMString& label);
    void SetSymbolKind(short kind);
    void SetFontName(const CMString& name);
    void SetFontSize(int size);
    void SetFontStyle(unsigned char style);
    void SetCodaKind(unsigned char kind);
    void SetLeft(short left);
    void SetTop(short top);
    void SetSymbolBased(bool on) { SetFlag(kFlagSymbolBased, on, true); }
    // Puts a second part the user dragged apart back beside the main part (recorded): what the parts show
    // changed, and the old distance belonged to the old ones.
    void ResetLeftTop();
    void SetRelatived(bool on) { SetFlag(kFlagRelatived, on, true); }

    // The label's letter spacing, its vertical shift (a factor of the label size, stepped to a few values
    // when the mode is set), the size percent of the label and the main sign, and the alignment the text
    // properties hand over (kept and shown, not drawn). Plain stores, not recorded, as the property window
    // sets them.
    short GetHSpace() const { return m_nHSpace; }
    double GetVSpace() const { return m_fVSpace; }
    bool GetVSpaceMode() const { return m_bVSpaceMode; }
    short GetSizePercent() const { return m_nSizePercent; }
    short GetLineAdjust() const { return m_nLineAdjust; }
    void SetHSpace(int space) { m_nHSpace = static_cast<short>(space); }
    void SetVSpace(double shift) { m_fVSpace = static_cast<float>(shift); }
    void SetVSpaceMode(bool stepped) { m_bVSpaceMode = stepped; }
    void SetLineAdjust(short adjust) { m_nLineAdjust = adjust; }
    void SetSymbolZoom(short percent) { m_nSizePercent = percent; }
    // The vertical shift factor the drawing uses: with the mode set, 10 from 1.5 up, 7 from 1, 3 from 0.5 and
    // 0 from 0; a negative shift stays as it is.
    double GetShiftFactor() const;

    // Draws the label from (x, y), letter by letter with the letter spacing, shifted down by the shift factor
    // times the size; answers the extent (width from x to the end) and the shift drawn at in *shift.
    CMFontSize DrawLabelText(int x, int y, int size, int* shift, CMDC* dc);
    // The main part at the origin and the second part after it, moved by (left + 8, top); each fills its own
    // rectangle, and the cached rectangle becomes the whole mark.
    void DrawMainPart(CMDC* dc);
    void DrawSecondPart(CMDC* dc);
    // The sign of the symbol kind in the music font at a percent of its size; answers its extent.
    CMFontSize DrawSign(CMDC* dc, int x, int y, int percent);

    // Puts a mark built from this template into a column (the bar's when none is given; without a bar, the
    // column's bar in the score's first staff). A "Jump To" (kind 10) updates the column's first one of the
    // same jump type (type 0: also the same relative flag, target and count; type 1: the same count); any
    // other kind updates the column's first mark that is no "Jump To", so a column keeps one sign of kinds 0
    // to 9. The updated mark takes every value of the template (recorded); otherwise a copy of the template
    // is added. The mark gets its missing aliases. Returns the mark in the column, null without a bar or
    // column; the template stays the caller's.
    CScCodaMsg* AddToColumn(CScBar* bar, CScGuideBar* column = nullptr, CScScore* score = nullptr);
    // Every value a dialog or template sets, taken from another mark through the recorded setters.
    void TakeValues(const CScCodaMsg* source);
    // Whether this "Jump To" mark stands for the same jump as the other.
    bool IsSameJump(const CScCodaMsg* other) const;

    CMRect GetAliasRect(CScObject* alias) override;
    // 1 over the second part of a mark with a label and a sign, 0 over the main part (with a label) or the
    // whole mark (a sign alone), else -1: the whole rectangle of a part takes a press, not only its ink.
    short HitTestAlias(CMDC*, QPoint* point, CScObject* alias) override;
    // Over the staff, nine half spaces up, at the mark's time.
    void PlaceAlias(CScObject* alias) override;
    // Keeps an alias inside its bar: one that would run past the bar line ends at it (a text wider than its
    // bar reaches back over the bars before, never past the page's left edge), one that starts left of the
    // bar starts at the bar. Through the alias's recorded time-slice offset.
    void KeepAliasInColumn(CScObject* alias);
    // The label in its font and, beside it (or as the main part of a sign-based mark), the sign in the music
    // font. A "Jump To" mark is shown on the screen only.
    void DrawSymbol(CMDC* dc, CScScore* score, CScObject* alias) override;
    bool EditProperties() override;
    // While the score places a jump mark, a click in a bar runs the jump-mark dialog and adds the mark to the
    // column ("AdCd"); Cancel changes nothing.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool PlaceInColumnOf(CScBar* bar, CMPoint local);

    // The property page's codes, each through a recorded setter: "CoPM" function, "CoSy" symbol, "CoTE" label
    // (a CMString), "CoSB" symbol before the label and "CoRe" relative target (one byte each), "CoJT" jump type,
    // "CoCo" count, "CoTB" target bar (int32 each). A change of what is drawn puts the second part back beside
    // the main part and redraws the mark.
    int SetAttribute(int code, int value, void* data) override;

    void CopyData(CScObject* other) override;
    // "ChGM": the source mark's dialog values; "MOFS": its left and top. Each with the source mark as data.
    void CompleteAction(int code, void* data) override;
    void SetProperty(int id, const void* value) override;
    // A stream holds the mark as it was, not the score's style for new marks: a font or colour it leaves out
    // is the plain one (no family, black).
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

protected:
    // Left and top: the second part's offset from the main part.
    bool GetSecondPartOffset(CMPoint* offset) const override;
    void SetSecondPartOffset(CMPoint offset, bool record) override;

private:
    CMString m_label;
    CMString m_fontName;
    short m_nSymbolKind = 1;
    int m_nFontSize = kPlainFontSize;
    unsigned char m_nFontStyle = 0;
    unsigned char m_nCodaKind = kDaCapoAlCoda;
    short m_nLeft = 0;
    short m_nTop = 0;
    short m_nHSpace = 0;
    float m_fVSpace = 0.0f;
    bool m_bVSpaceMode = false;
    short m_nSizePercent = 100;
    short m_nLineAdjust = 0;
    // Filled by the drawing, emptied by every recorded setter; never stored.
    CMRect m_rcMainPart;
    CMRect m_rcSecondPart;

    // Numbered jump marks (kind 10, CScCodaMsg_Jumps.cpp): what the mark does when playback reaches its column.
    // Type 0 goes to a target bar on the count-th arrival (the target 1-based, or counted from the mark's bar
    // when the mark is relative), type 1 stops the play there, type 2 goes on to the next bar. Recorded;
    // stream tags 80 type, 81 count, 82 target bar (int16, always written). A new mark acts on the first
    // pass and goes to the first bar, the values the dialog accepts.
public:
    enum JumpProperty
    {
        kPropJumpType = 80,
        kPropCount = 81,
        kPropTargetMeas = 82,
    };
    enum JumpType : short
    {
        kJumpGoAtCount = 0,
        kJumpStopAtCount = 1,
        kJumpToNextBar = 2,
    };
    short GetJumpType() const { return m_nJumpType; }
    short GetCount() const { return m_nCount; }
    short GetTargetMeas() const { return m_nTargetMeas; }
    void SetJumpType(short type);
    void SetCount(short count);
    void SetTargetMeas(short bar);

private:
    bool SetJumpProperty(int id, const void* value);
    bool ReadJumpProperty(QIODevice* device, char tag, bool* ok);
    bool WriteJumpProperties(QIODevice* device) const;
    void CopyJumpData(const CScCodaMsg* source);
    // The label-spacing fields (CScCodaMsg_Spacing.cpp): stream tags 83 to 87, always written.
    bool SetSpacingProperty(int id, const void* value);
    bool ReadSpacingProperty(QIODevice* device, char tag, bool* ok);
    bool WriteSpacingProperties(QIODevice* device) const;
    void CopySpacingData(const CScCodaMsg* source);
    // "Alig", "FtUp", "HSpc", "SymZ", "VSpc": answers whether the code was one of them.
    bool SetSpacingAttribute(int code, void* data);
    void EmptyPartRects();

    short m_nJumpType = kJumpGoAtCount;
    short m_nCount = 1;
    short m_nTargetMeas = 1;
};
