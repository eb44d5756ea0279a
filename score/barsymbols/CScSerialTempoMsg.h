#pragma once

#include "score/core/CScObject.h"

// A gradual tempo change over one bar column (kind "SRTM", a plain child of the column): the tempo runs from
// the start tempo at the beginning of the column to the end tempo at its end. A column that holds one takes
// its tempo from it, not from its tempo marks. Drawing the on-screen reminder is completed with the bar-level
// symbols.
class CScSerialTempoMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropStartTempo = 50,
        kPropEndTempo = 51,
    };
    static constexpr short kDefaultTempo = 120;

    Q_INVOKABLE explicit CScSerialTempoMsg(CScObject* superObject = nullptr);

    short GetStartTempo() const { return m_nStartTempo; }
    short GetEndTempo() const { return m_nEndTempo; }
    // Recorded; nothing when unchanged.
    void SetStartTempo(short tempo);
    void SetEndTempo(short tempo);

    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    short m_nStartTempo = kDefaultTempo;
    short m_nEndTempo = kDefaultTempo;
};
