#pragma once

#include "foundation/core/CMFraction.h"
#include "foundation/core/CMString.h"
#include "score/core/CScObject.h"

// The time signature a bar owns (kind "TIME"): numerator over denominator, the text shown for the
// numerator, and two style flags: flag 0 the bar shows its own signature, flag 1 a 4/4 or 2/2 drawn as the
// common-time or cut-time symbol. The share the recognised bars need; drawing and time changes are completed
// with the bar attributes.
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
    };

    Q_INVOKABLE explicit CScTimeSignMsg(CScObject* superObject = nullptr);

    unsigned char GetTimeUp() const { return m_nTimeUp; }
    unsigned char GetTimeDn() const { return m_nTimeDn; }
    const CMString& GetTimeText() const { return m_timeText; }
    // Recorded setters. A denominator of 0 is kept out: a bar of no length has no time.
    void SetTimeUp(unsigned char up);
    void SetTimeDn(unsigned char down);
    void SetTimeText(const CMString& text);
    CMFraction GetFraction() const { return CMFraction(m_nTimeUp, m_nTimeDn); }

    bool IsStyleFlag0() const { return (m_nStyle & 1) != 0; }
    bool IsStyleFlag1() const { return (m_nStyle & 2) != 0; }
    void SetStyleFlag0(bool on);
    void SetStyleFlag1(bool on);
    // Shown as the common-time or cut-time symbol.
    bool IsAlphaSymbol() const { return IsStyleFlag1(); }

    // Made by recognition (a plain member: neither recorded nor stored).
    bool IsRecognizedTimeSignature() const { return m_bRecognized; }
    void SetRecognizedTimeSignature(bool on) { m_bRecognized = on; }

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    unsigned char m_nStyle = 0;
    unsigned char m_nTimeUp = 4;
    unsigned char m_nTimeDn = 4;
    CMString m_timeText;
    bool m_bRecognized = false;
};
