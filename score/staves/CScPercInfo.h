#pragma once

#include "score/core/CScObject.h"

// One entry of a percussion map (kind "PERC"): the MIDI key a written position plays, the note-head type it
// is drawn with, its staff step (37 - written step) and whether the mouse input prefers it.
class CScPercInfo : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropMIDIKey = 50,
        kPropHeadType = 51,
        kPropStaffStep = 52,
        kPropWithMouse = 53,
    };

    Q_INVOKABLE explicit CScPercInfo(CScObject* superObject = nullptr);

    unsigned char GetMIDIKey() const { return m_nMIDIKey; }
    unsigned char GetHeadType() const { return m_nHeadType; }
    short GetStaffStep() const { return m_nPercStaffStep; }
    bool GetWithMouse() const { return m_bWithMouse; }
    // Plain setters: entries are built whole by their list, never edited one by one.
    void SetEntry(unsigned char midiKey, unsigned char headType, short staffStep, bool withMouse);

    void CopyData(CScObject* other) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    unsigned char m_nMIDIKey = 0;
    unsigned char m_nHeadType = 0;
    short m_nPercStaffStep = 0;
    bool m_bWithMouse = false;
};
