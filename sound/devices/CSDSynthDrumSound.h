#pragma once

#include "sound/dictionary/CSDSynthSoundID.h"

#include <vector>

class QIODevice;

// One key of a drum kit: the stored pitch is twice the MIDI key; the sound is the patch id. An optional switch
// block (flag bit 0) is kept as read.
class CSDSynthDrumSound : public CSDSynthSoundID
{
public:
    using CSDSynthSoundID::CSDSynthSoundID;

    bool Read(QIODevice* device);
    int GetPitch() const { return m_nPitch2 / 2; }

private:
    qint32 m_nPitch2 = 0;
    quint8 m_nBlockFlag = 0;
    quint8 m_nBlockByte = 0;
    std::vector<qint32> m_firstValues;
    std::vector<qint32> m_secondValues;
    qint32 m_nId1 = -1;
    qint32 m_nId2 = -1;
};
