#pragma once

#include "sound/dictionary/CSDSynthName.h"

class QIODevice;

// The device header record: device number, name, patch load mechanism ("MIDI" for MIDI patches, any other
// text for sample-player patches), channel count, two flags and the number program numbers count from.
class CSDSynthHeader : public CSDSynthName
{
public:
    using CSDSynthName::CSDSynthName;

    bool Read(QIODevice* device);
    int GetDeviceNumber() const { return m_nDeviceNumber; }
    CMString GetPatchLoadMechanism() const { return m_strMechanism; }
    int GetChannelCount() const { return m_nChannels; }
    int GetProgramsRelativeTo() const { return m_nProgramsRelativeTo; }

private:
    qint32 m_nDeviceNumber = 0;
    CMString m_strMechanism;
    qint32 m_nChannels = 0;
    quint8 m_nFirstFlag = 0;
    qint32 m_nProgramsRelativeTo = 0;
    quint8 m_nSecondFlag = 0;
};
