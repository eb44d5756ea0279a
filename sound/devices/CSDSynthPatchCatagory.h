#pragma once

#include "sound/devices/CSDSynthPatch.h"
#include "sound/dictionary/RecordList.h"

// A named group of patches ("Program41"). The spelling of the name is the file format's own.
class CSDSynthPatchCatagory : public CSDSynthName
{
public:
    CSDSynthPatchCatagory(CSDSynthesizer* owner, const CSDSynthDev* device) : CSDSynthName(owner), m_pDevice(device)
    {
    }
    ~CSDSynthPatchCatagory() override;

    // All patches MIDI patches when midiPatches, sample-player patches otherwise.
    bool Read(QIODevice* device, bool midiPatches);
    void Clear();
    const CSDRecordList<CSDSynthPatch>& GetCatagorys() const { return m_patches; }

    // The first patch that matches; false (out patch untouched) when none does.
    bool FindPatchBySoundID(const CSDSynthPatch** patch, const CMString& soundId,
                            const CSDSynthSwitch** keySwitch) const;
    // As FindPatchBySoundID, but a substitute gives way to the first primary patch of the same sound; with no
    // match the out patch becomes null.
    bool FindPreferredPatchBySoundID(const CSDSynthPatch** patch, const CMString& soundId,
                                     const CSDSynthSwitch** keySwitch) const;
    bool FindPatchBySoundIndex(const CSDSynthPatch** patch, int soundIndex, const CSDSynthSwitch** keySwitch) const;

private:
    CSDRecordList<CSDSynthPatch> m_patches;
    const CSDSynthDev* m_pDevice;
};
