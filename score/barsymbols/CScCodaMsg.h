#pragma once

#include "score/barsymbols/CScGuideMsg.h"

class CScBar;

// A jump mark of a bar column (kind "CODA"): segno, coda, "To Coda", D.C., D.S. and their kin, drawn as a
// glyph or as its label in its own font. The share recognition needs: what the mark is and how it is shown;
// jumping in playback and drawing come with the bar-level symbols' work.
//
// Stream: tags 70 label, 71 symbol kind (int16), 74 font family, 75 font size (int32), 76 font style (byte),
// 72 left and 73 top (int16), 79 jump kind (byte). Flag 16 drawn as a glyph, flag 17 target counted relative.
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
    };
    static constexpr unsigned int kFlagSymbolBased = 1u << 16;
    static constexpr unsigned int kFlagRelatived = 1u << 17;
    // Jump kinds: 5 D.C., 6 D.S., 7 coda, 8 to coda, 9 segno, 10 a numbered coda.
    enum CodaKind : unsigned char
    {
        kDaCapo = 5,
        kDalSegno = 6,
        kCoda = 7,
        kToCoda = 8,
        kSegno = 9,
        kNumberedCoda = 10,
    };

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
    void SetRelatived(bool on) { SetFlag(kFlagRelatived, on, true); }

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
    // Its whole rectangle takes a press, not only its ink.
    short HitTestAlias(CMDC*, QPoint* point, CScObject* alias) override { return HitTestAliasRect(point, alias); }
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
    // "CoCo" count, "CoTB" target bar (int32 each). A change of what is drawn redraws the mark.
    int SetAttribute(int code, int value, void* data) override;

    void CopyData(CScObject* other) override;
    // "ChGM": the source mark's dialog values; "MOFS": its left and top. Each with the source mark as data.
    void CompleteAction(int code, void* data) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    CMString m_label;
    CMString m_fontName;
    short m_nSymbolKind = 0;
    int m_nFontSize = 16;
    unsigned char m_nFontStyle = 0;
    unsigned char m_nCodaKind = kCoda;
    short m_nLeft = 0;
    short m_nTop = 0;

    // Numbered jump marks (kind 10, CScCodaMsg_Jumps.cpp): what the mark does when playback reaches its column.
    // Type 0 goes to a target bar on the count-th arrival (the target 1-based, or counted from the mark's bar
    // when the mark is relative), type 1 stops the play there, type 2 goes on to the next bar. Recorded;
    // stream tags 80 type, 81 count, 82 target bar (int16, written when not 0).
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

    short m_nJumpType = kJumpGoAtCount;
    short m_nCount = 0;
    short m_nTargetMeas = 0;
};
