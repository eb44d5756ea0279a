#pragma once

#include "sound/devices/CSDSoundItem.h"
#include "sound/devices/CSDSynthAttack.h"
#include "sound/devices/CSDSynthController.h"
#include "sound/devices/CSDSynthDrumDef.h"
#include "sound/devices/CSDSynthHeader.h"
#include "sound/devices/CSDSynthPatchCatagory.h"
#include "sound/devices/CSDSynthSwitchDef.h"
#include "sound/devices/CSDSynthVolume.h"
#include "sound/dictionary/CSDKelDict.h"

#include <memory>
#include <mutex>

// One synthesizer device definition (".dev"): its controllers, loudness and attack types, articulation switches,
// patches in categories and drum kits, read once and then only queried. The last category holds the drum-kit
// patches (the unpitched category); all others are pitched.
class CSDSynthDev : public CSDKelDict
{
public:
    explicit CSDSynthDev(CSDSynthesizer* owner);
    ~CSDSynthDev() override;

    // The patch of a sound. With pitched set every category but the last is searched, else only the last. A
    // pitched sound that no category has answers false with the device's grand piano ("keyboard.piano.grand")
    // in the out patch, so a caller that uses the out patch regardless still plays something; a caller that
    // must not fall back tests the answer.
    bool GetPatchBySoundID(const CSDSynthPatch** patch, const CMString& soundId, bool pitched,
                           const CSDSynthSwitch** keySwitch) const override;
    // As GetPatchBySoundID, preferring a primary patch over a substitute of the same sound.
    bool GetPreferredPatchBySoundID(const CSDSynthPatch** patch, const CMString& soundId, bool pitched,
                                    const CSDSynthSwitch** keySwitch) const override;
    bool GetPatchBySoundIndex(const CSDSynthPatch** patch, int soundIndex, bool pitched,
                              const CSDSynthSwitch** keySwitch) const override;
    // The MIDI patch of a category on a bank; the out patch is null first. A bank the category lacks answers
    // false with the first bank-0 patch of category 0 in the out patch.
    bool GetPatchByBank(const CSDSynthPatch** patch, int category, int bankHigh, int bankLow) const override;

    bool ReadHeader(QIODevice* device) override;
    bool ReadBody(QIODevice* device) override;
    void Clear() override;

    const CSDSynthHeader* GetHeader() const { return m_pHeader; }
    const CSDRecordList<CSDSynthController>& GetControlTypeList() const { return m_controls; }
    const CSDRecordList<CSDSynthVolume>& GetVolumeTypeList() const { return m_volumes; }
    const CSDRecordList<CSDSynthAttack>& GetAttackTypeList() const { return m_attacks; }
    const CSDRecordList<CSDSynthSwitchDef>& GetSwitchTypeList() const { return m_switches; }
    const CSDRecordList<CSDSynthPatchCatagory>& GetPatchList() const { return m_categories; }
    const CSDRecordList<CSDSynthDrumDef>& GetDrumMapList() const { return m_drumMaps; }
    // Null for an index outside the list.
    const CSDSynthController* GetControlType(int index) const { return m_controls.GetAt(index); }
    const CSDSynthVolume* GetVolumeType(int index) const { return m_volumes.GetAt(index); }
    const CSDSynthAttack* GetAttackType(int index) const { return m_attacks.GetAt(index); }
    const CSDSynthSwitchDef* GetSwitchType(int index) const { return m_switches.GetAt(index); }
    // True when the header's patch load mechanism is exactly "MIDI".
    bool IsMIDIDevice() const;
    int GetProgramsRelativeTo() const { return m_pHeader ? m_pHeader->GetProgramsRelativeTo() : 0; }
    // False for a patch that is no sample-player patch; otherwise the type of its id (null for -1).
    bool GetPatchVolumeType(const CSDSynthPatch* patch, const CSDSynthVolume** type) const;
    bool GetPatchAttackType(const CSDSynthPatch* patch, const CSDSynthAttack** type) const;

    // The sound tree: a browsable tree of the device's sounds built from the components of their sound IDs.
    // The kept trees are built on first request under the device's lock, so any thread may ask.
    CSDSoundItem* BuildSoundTree(int depthLimit, bool unpitched, bool withoutDrumSounds) const;
    const CSDSoundItem* GetSoundTree(int depthLimit, bool unpitched, bool withoutDrumSounds) const;
    const CSDSoundItem* GetLookupSoundTree() const;
    const CSDSynthPatch* FindPatchInSoundTree(const CMString& soundId) const;
    bool FindInSoundTree(const CSDSynthName** sound, const CSDSoundItem* node, const CMStringArray& components,
                         int start) const;

private:
    bool ReadControlTypes(QIODevice* device);
    bool ReadVolumeTypes(QIODevice* device);
    bool ReadAttackTypes(QIODevice* device);
    bool ReadSwitchTypes(QIODevice* device);
    bool ReadPatchList(QIODevice* device);
    bool ReadDrumMapList(QIODevice* device);

    bool IsUnpitchedCategory(int index) const;
    void AddToSoundTree(CSDSoundItem* node, const CSDSynthSoundID* sound, const CMString& soundId,
                        int depthLimit) const;
    void AddSoundTreeBranch(CSDSoundItem* node, const CSDSynthSoundID* sound, const CMStringArray& components,
                            int position) const;
    void AttachToSoundItem(CSDSoundItem* node, const CSDSynthSoundID* sound) const;
    void AddDrumSoundsToSoundTree(CSDSoundItem* node, const CSDSynthPatch* patch, int depthLimit) const;
    // The children of the node and of every node below it in name order, letter case ignored.
    void SortSoundTree(CSDSoundItem* node) const;

    CSDSynthHeader* m_pHeader = nullptr;
    CSDRecordList<CSDSynthController> m_controls;
    CSDRecordList<CSDSynthVolume> m_volumes;
    CSDRecordList<CSDSynthAttack> m_attacks;
    CSDRecordList<CSDSynthSwitchDef> m_switches;
    CSDRecordList<CSDSynthPatchCatagory> m_categories;
    CSDRecordList<CSDSynthDrumDef> m_drumMaps;

    mutable std::mutex m_treeLock;
    mutable std::unique_ptr<CSDSoundItem> m_pLookupTree;
    mutable std::unique_ptr<CSDSoundItem> m_pPitchedTree;
    mutable std::unique_ptr<CSDSoundItem> m_pUnpitchedTree;
};
