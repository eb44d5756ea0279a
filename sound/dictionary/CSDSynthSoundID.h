#pragma once

#include "sound/dictionary/CSDSynthName.h"

// A record that stands for a sound: its patch id is the sound index, the position of its sound key in the
// sound-ID list; -1 for a record without a sound.
class CSDSynthSoundID : public CSDSynthName
{
public:
    using CSDSynthName::CSDSynthName;

    int GetPatchID() const { return m_nPatchID; }

protected:
    int m_nPatchID = -1;
};
