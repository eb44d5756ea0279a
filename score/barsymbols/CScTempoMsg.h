#pragma once

#include "score/barsymbols/CScGuideMsg.h"

// The tempo mark of a bar column (kind "TEMP"): from its time position in the column on, the score plays at
// its play value, in quarter notes per minute. The share the score's tempo questions need: the play value and
// its stored form. The label, the metronome symbol and their drawing are completed with the bar-level
// symbols.
class CScTempoMsg : public CScGuideMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropPlayNoteType = 70,
        kPropPlayValue = 71,
        kPropLabel = 72,
        kPropTempoValueString = 77,
    };
    // Object flags: 16 the label is shown, 17 the metronome symbol is shown.
    static constexpr unsigned int kFlagLabelVisible = 1u << 16;
    static constexpr unsigned int kFlagSymbolVisible = 1u << 17;
    static constexpr short kDefaultPlayValue = 120;

    Q_INVOKABLE explicit CScTempoMsg(CScObject* superObject = nullptr);

    short GetPlayValue() const { return m_nPlayValue; }
    short GetPlayTempo() const { return m_nPlayValue; }
    // Recorded; nothing when unchanged.
    void SetPlayValue(short tempo);
    // The unit of the metronome value: 0 whole, 1 half, 2 quarter, 3 eighth, 4 sixteenth, 5 to 8 their
    // dotted forms from the half on. Recorded.
    short GetPlayNoteType() const { return m_nPlayNoteType; }
    void SetPlayNoteType(short type);
    CMString GetLabel() const { return m_label; }
    void SetLabel(const CMString& label);
    // The metronome value as shown.
    CMString GetTempoValueString() const { return m_tempoValue; }
    void SetTempoValueString(const CMString& text);
    void SetLabelVisible(bool on) { SetFlag(kFlagLabelVisible, on, true); }
    void SetSymbolVisible(bool on) { SetFlag(kFlagSymbolVisible, on, true); }
    void CopyData(CScObject* other) override;

    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    short m_nPlayValue = kDefaultPlayValue;
    short m_nPlayNoteType = 2;
    CMString m_label;
    CMString m_tempoValue;
};
