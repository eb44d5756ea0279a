#pragma once

#include "sound/dictionary/CSDSynthSoundID.h"

class QIODevice;

// One drum sound at a place of a percussion stave: its note style, the MIDI key that plays or enters it
// (stored doubled), its sound and the articulation shown with it.
class CSDDrumKitSound : public CSDSynthSoundID
{
public:
    using CSDSynthSoundID::CSDSynthSoundID;

    bool Read(QIODevice* device);

    int GetNoteHead() const { return m_nNoteHead; }
    int GetMIDIInputPitch() const { return m_nInputPitch2 / 2; }
    int GetArticulationType() const { return m_nArticulation; }
    bool IsMouseUsed() const { return (m_nMouseUsed & 1) != 0; }

private:
    CMString m_strTag;
    qint32 m_nNoteHead = -1; // position in the note style list
    qint32 m_nInputPitch2 = 0;
    qint32 m_nArticulation = 0;
    qint32 m_nExtra = 0;
    quint8 m_nMouseUsed = 1;
};
