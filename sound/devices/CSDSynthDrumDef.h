#pragma once

#include "sound/devices/CSDSynthDrumSound.h"
#include "sound/dictionary/RecordList.h"

// A drum kit of a device; its patch id matches it to the drum-kit patch of the device's last category.
class CSDSynthDrumDef : public CSDSynthSoundID
{
public:
    using CSDSynthSoundID::CSDSynthSoundID;
    ~CSDSynthDrumDef() override;

    bool Read(QIODevice* device);
    void Clear();
    const CSDRecordList<CSDSynthDrumSound>& GetDrumSounds() const { return m_sounds; }
    // The sound of the key, or null; and the key of a sound index, or -1.
    const CSDSynthDrumSound* FindByPitch(int key) const;
    int FindPitchOfSound(int soundIndex) const;

private:
    CSDRecordList<CSDSynthDrumSound> m_sounds;
};
