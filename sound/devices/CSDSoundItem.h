#pragma once

#include "sound/dictionary/CSDSynthName.h"
#include "sound/dictionary/RecordList.h"

// One node of a device's sound tree: a component of sound IDs, the patches and drum sounds whose sound ID ends
// here and the instrument definitions that play them. The item owns its children, not its sounds.
class CSDSoundItem : public CSDSynthName
{
public:
    explicit CSDSoundItem(CSDSynthesizer* owner, const CMString& name = CMString()) : CSDSynthName(owner)
    {
        m_strName = name;
    }
    ~CSDSoundItem() override;

    const CSDRecordList<CSDSoundItem>& GetSoundItemList() const { return m_children; }
    const CSDRecordList<const CSDSynthName>& GetPatchs() const { return m_sounds; }
    const CSDRecordList<const CSDSynthName>& GetInstruments() const { return m_instruments; }

    // Each appends unless the same object is listed already.
    void AddSoundItem(CSDSoundItem* item);
    void AddPatch(const CSDSynthName* sound);
    void AddInstrument(const CSDSynthName* instrument);
    // Drops the sounds and deletes every child below.
    void RemoveAll();
    // This node's children sorted by name ignoring letter case; the levels below are the tree's to sort.
    void SortSoundItems();

private:
    CSDRecordList<CSDSoundItem> m_children;
    CSDRecordList<const CSDSynthName> m_sounds;
    CSDRecordList<const CSDSynthName> m_instruments;
};
