#pragma once

#include "foundation/core/CMFraction.h"
#include "foundation/core/CMString.h"
#include "score/core/CScObject.h"

#include <QPointer>

class CMDC;
class CScScore;
class CScScoreFontCode;
class CScSystemStaff;

// The time signature a bar owns (kind "TIME"): numerator over denominator for the bar's length, the text
// shown over the denominator (digits, possibly joined by "+"), an additive mixed time of up to four parts,
// and style bits for what is drawn:
//   bit 0 the main time is shown (set by default)      bit 4 a mixed part 4/4 or 2/2 drawn as its symbol
//   bit 1 4/4 and 2/2 drawn as common and cut time     bit 5 "+" before every mixed part but the first
//   bit 2 the main time in brackets                     bit 6 the mixed time in brackets
//   bit 3 the mixed time is shown (when part 0 exists)
// Object flags 8 and 9 make the brackets of the main and the mixed time square.
//
// Stream: tag 50 style (2 bytes), 51 text when not empty, 52 numerator, 53 denominator (1 byte each), 54 and
// 55 the mixed numerators and denominators (4 bytes, part 0 in the lowest byte), all but 51 always; then the
// base tags.
class CScTimeSignMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropStyle = 50,
        kPropTimeText = 51,
        kPropTimeUp = 52,
        kPropTimeDn = 53,
        kPropMixedTimeUp = 54,
        kPropMixedTimeDn = 55,
    };

    static constexpr unsigned int kFlagMainTimeSquare = 1u << 8;
    static constexpr unsigned int kFlagMixedTimeSquare = 1u << 9;

    Q_INVOKABLE explicit CScTimeSignMsg(CScObject* superObject = nullptr);

    // Style bits (recorded through SetStyleFlags).
    unsigned short GetStyleFlags() const { return m_nStyle; }
    void SetStyleFlags(short flags);
    bool IsStyleFlag0() const { return IsStyleBit(0); }
    bool IsStyleFlag1() const { return IsStyleBit(1); }
    bool IsStyleFlag2() const { return IsStyleBit(2); }
    bool IsStyleFlag3() const { return IsStyleBit(3); }
    bool IsStyleFlag4() const { return IsStyleBit(4); }
    bool IsStyleFlag5() const { return IsStyleBit(5); }
    bool IsStyleFlag6() const { return IsStyleBit(6); }
    void SetStyleFlag0(bool on) { SetStyleBit(0, on); }
    void SetStyleFlag1(bool on) { SetStyleBit(1, on); }
    void SetStyleFlag2(bool on) { SetStyleBit(2, on); }
    void SetStyleFlag3(bool on) { SetStyleBit(3, on); }
    void SetStyleFlag4(bool on) { SetStyleBit(4, on); }
    void SetStyleFlag5(bool on) { SetStyleBit(5, on); }
    void SetStyleFlag6(bool on) { SetStyleBit(6, on); }
    // Shown as the common-time or cut-time symbol.
    bool IsAlphaSymbol() const { return IsStyleFlag1(); }
    bool IsSetMainTimeBracket() const { return GetFlag(kFlagMainTimeSquare); }
    void SetMainTimeBracket(bool square) { SetFlag(kFlagMainTimeSquare, square, true); }
    bool IsSetMixedTimeBracket() const { return GetFlag(kFlagMixedTimeSquare); }
    void SetMixedTimeBracket(bool square) { SetFlag(kFlagMixedTimeSquare, square, true); }

    // Recorded setters. A denominator of 0 is kept out: a bar of no length has no time.
    const CMString& GetTimeText() const { return m_timeText; }
    void SetTimeText(const CMString& text);
    unsigned char GetTimeUp() const { return m_nTimeUp; }
    void SetTimeUp(int up);
    unsigned char GetTimeDn() const { return m_nTimeDn; }
    void SetTimeDn(int down);
    CMFraction GetFraction() const { return CMFraction(m_nTimeUp, m_nTimeDn); }

    // The mixed time, packed (part 0 in the lowest byte) and per part (0 outside 0..3).
    unsigned int GetMixedTimeUp() const { return m_nMixedUp; }
    unsigned int GetMixedTimeDn() const { return m_nMixedDn; }
    void SetMixedTimeUp(int packed);
    void SetMixedTimeDn(int packed);
    int GetMixedTimeUpAt(int part) const;
    int GetMixedTimeDnAt(int part) const;
    void SetMixedTimeUpAt(int part, int value);
    void SetMixedTimeDnAt(int part, int value);
    // A part exists when both its numerator and denominator are not 0.
    bool HasMixedPart(int part) const { return GetMixedTimeUpAt(part) != 0 && GetMixedTimeDnAt(part) != 0; }

    // While set, the main time is drawn with the text and denominator of the other signature (the first bar
    // of a pickup shows the time of the first full bar). Neither recorded nor stored.
    CScTimeSignMsg* GetDummyTimeSignMsg() const { return m_pDummy.data(); }
    void SetDummyTimeSignMsg(CScTimeSignMsg* other) { m_pDummy = other; }

    // Made by recognition (a plain member: neither recorded, stored nor copied by CopyTimeSign).
    bool IsRecognizedTimeSignature() const { return m_bRecognized; }
    void SetRecognizedTimeSignature(bool on) { m_bRecognized = on; }

    // Equal as shown: style bits 1 and 2, text and denominator (not the numerator); with a mixed time on
    // either side also bits 4 to 6 and every mixed byte.
    bool IsEqual(CScTimeSignMsg* other) const;

    // Draw (or with draw false measure) at x 0 on the bottom line; answer the width.
    int DrawTimeSign(CMDC* dc, CScScore* score, CScSystemStaff* systemStaff, bool draw);
    int DrawTimeSignAt(CMDC* dc, CScScore* score, int lineSpace, bool draw);
    // The width the signature is drawn with at a line space, measured on a scratch context as the bar's head
    // draws it; -1 where no fonts can be measured (no GUI application).
    int MeasureTimeSignWidth(int lineSpace);

    // The glyphs of a numerator text ("+" the plus glyph, every other character a digit) and of a number
    // (most significant digit first; empty for 0 or less).
    static CMString TextToGlyphs(const CScScoreFontCode* table, const CMString& text);
    static CMString NumberToGlyphs(const CScScoreFontCode* table, int number);

    // The base copy, then the six recorded setters (neither the placeholder nor the recognised flag).
    void CopyTimeSign(CScTimeSignMsg* other);
    void CopyData(CScObject* other) override;
    void CopyFrom(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    // Only while the palette places it (insertion mode): hangs under the bar under the page point, at the
    // point relative to that bar; true also when no bar is there. A placed signature is not clicked: false.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;

private:
    bool IsStyleBit(int bit) const { return (m_nStyle & (1u << bit)) != 0; }
    void SetStyleBit(int bit, bool on);
    // The drawing steps; each adds the width it takes to *x, also when only measuring.
    void DrawBracket(CMDC* dc, const CScScoreFontCode* table, int* x, int y, int s, bool opening, bool square,
                     bool draw);
    void DrawMainTime(CMDC* dc, const CScScoreFontCode* table, int* x, int y, int s, bool draw);
    void DrawMixedPart(CMDC* dc, const CScScoreFontCode* table, int* x, int y, int part, int s, bool draw);
    void DrawPlus(CMDC* dc, const CScScoreFontCode* table, int* x, int y, int s, bool draw);
    void DrawFraction(CMDC* dc, int x, int y, int s, int width, const CMString& upper, int upperWidth,
                      const CMString& lower, int lowerWidth);
    bool IsOnNumberStaff();

    unsigned short m_nStyle = 1;
    CMString m_timeText = CMString("4");
    unsigned char m_nTimeUp = 4;
    unsigned char m_nTimeDn = 4;
    unsigned int m_nMixedUp = 0;
    unsigned int m_nMixedDn = 0;
    QPointer<CScTimeSignMsg> m_pDummy;
    bool m_bRecognized = false;
};
