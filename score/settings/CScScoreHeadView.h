#pragma once

#include "score/core/CScObject.h"

// The score-wide display choices (kind "SHDD"): the system bar line of one-staff systems, where staff names
// appear, the rule for cancellation naturals, courtesy key and time signatures at system ends, the bar-number
// settings, whether part scores show their name, and whether transposing parts are shown transposed.
//
// Bar-number flags (property 54): bit 0 numbers shown; bit 1 the first bar is not counted; bit 2 the first
// bar carries no number; bit 3 counting starts at 0; bit 4 one number per system (clear: every interval-th
// bar, the interval being property 56).
//
// Every property id is also the tag of its record; all ten are written every time.
class CScScoreHeadView : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropShowSystemBar = 50,
        kPropShowStaffName = 51,
        kPropShowNatural = 52,
        kPropShowPreChange = 53,
        kPropViewFlags = 54,
        kPropViewByte = 55,
        kPropViewValue = 56,
        kPropPartNameMode = 57,
        kPropReserved = 58,
        kPropViewTransScore = 59,
    };

    static constexpr short kDefaultBarNumberInterval = 3;

    Q_INVOKABLE explicit CScScoreHeadView(CScObject* superObject);

    static unsigned char GetDefaultShowSystemBar() { return 0; }
    static unsigned char GetDefaultShowStaffName() { return 0; }
    static unsigned char GetDefaultShowNatural() { return 1; }
    static unsigned char GetDefaultShowPreChange() { return 3; }

    // 1: the system bar line is drawn also for a system of one staff.
    unsigned char GetShowSystemBar() const { return m_nShowSystemBar; }
    // 0 none, 1 first system of the score, 2 first system of every page, 3 every system.
    unsigned char GetShowStaffName() const { return m_nShowStaffName; }
    unsigned char GetShowNatural() const { return m_nShowNatural; }
    unsigned char GetShowPreChange() const { return m_nShowPreChange; }
    bool IsShowPreChangeKey() const { return (m_nShowPreChange & 0x01) != 0; }
    bool IsShowPreChangeTime() const { return (m_nShowPreChange & 0x02) != 0; }
    unsigned char GetViewFlags() const { return m_nViewFlags; }
    bool IsViewFlag0() const { return (m_nViewFlags & 0x01) != 0; }
    bool IsViewFlag1() const { return (m_nViewFlags & 0x02) != 0; }
    bool IsViewFlag2() const { return (m_nViewFlags & 0x04) != 0; }
    bool IsViewFlag3() const { return (m_nViewFlags & 0x08) != 0; }
    bool IsViewFlag4() const { return (m_nViewFlags & 0x10) != 0; }
    // The bar-number frame: 0 none, 1 rectangle, 2 ellipse, 3 smooth rectangle, 4 triangle.
    unsigned char GetViewByte() const { return m_nViewByte; }
    // The bar-number interval; at least 1 in every score read from a file.
    short GetViewValue() const { return m_nViewValue; }
    unsigned char GetPartNameMode() const { return m_nPartNameMode; }
    unsigned char GetReserved() const { return m_nReserved; }
    // Bit 0 of property 59 only.
    bool IsViewTransScore() const { return (m_nViewTransScore & 0x01) != 0; }

    // Recorded setters.
    void SetShowSystemBar(unsigned char show);
    void SetShowStaffName(unsigned char mode);
    void SetShowNatural(unsigned char mode);
    void SetShowPreChange(unsigned char bits);
    void SetViewByte(unsigned char frame);
    void SetViewValue(short interval);
    void SetViewTransScore(bool transposed);
    // Each records property 54 with the old and the new flags byte.
    void SetViewFlag0(bool on) { SetViewFlagBit(0x01, on); }
    void SetViewFlag1(bool on) { SetViewFlagBit(0x02, on); }
    void SetViewFlag2(bool on) { SetViewFlagBit(0x04, on); }
    void SetViewFlag3(bool on) { SetViewFlagBit(0x08, on); }
    void SetViewFlag4(bool on) { SetViewFlagBit(0x10, on); }

    // Properties 50-53 through the recorded setters, 54-59 by plain assignment without records.
    void CopySettings(CScScoreHeadView* other);

    void SetProperty(int id, const void* value) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    void Invalidate() override;

private:
    void SetViewFlagBit(unsigned char bit, bool on);

    unsigned char m_nShowSystemBar = 0;
    unsigned char m_nShowStaffName = 0;
    unsigned char m_nShowNatural = 1;
    unsigned char m_nShowPreChange = 3;
    unsigned char m_nViewFlags = 0;
    unsigned char m_nViewByte = 0;
    short m_nViewValue = kDefaultBarNumberInterval;
    unsigned char m_nPartNameMode = 1;
    unsigned char m_nReserved = 4;
    unsigned char m_nViewTransScore = 1;
};
