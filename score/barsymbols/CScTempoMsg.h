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
        kPropPlayValue = 71,
    };
    static constexpr short kDefaultPlayValue = 120;

    Q_INVOKABLE explicit CScTempoMsg(CScObject* superObject = nullptr);

    short GetPlayValue() const { return m_nPlayValue; }
    short GetPlayTempo() const { return m_nPlayValue; }
    // Recorded; nothing when unchanged.
    void SetPlayValue(short tempo);

    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    short m_nPlayValue = kDefaultPlayValue;
};
