#pragma once

#include "sound/dictionary/CSDSynthName.h"

class QIODevice;

// How a patch's loudness reaches the device: "Default" by the note-on velocity, "Controller" by the controller
// at the control id.
class CSDSynthVolume : public CSDSynthName
{
public:
    using CSDSynthName::CSDSynthName;

    bool Read(QIODevice* device);
    CMString GetKind() const { return m_strKind; }
    int GetControlID() const { return m_nControlID; }

private:
    CMString m_strKind;
    qint32 m_nControlID = -1;
};
