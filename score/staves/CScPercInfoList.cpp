/*
 * Keeps percussion entries in a sub-object chain and finds them by walking it from the front, so
 * the order of adding decides between equal matches. The lookups by position prefer an entry with
 * the mouse flag and otherwise fall back on a match remembered during the walk. Copying rebuilds
 * the entries from their values, so the two lists share no entry.
 */
#include "score/staves/CScPercInfoList.h"

#include "score/core/KindCode.h"
#include "score/staves/CScPercInfo.h"
#include "score/structure/TaggedValue.h"

CScPercInfoList::CScPercInfoList(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kPercInfoList);
}

int CScPercInfoList::GetPercInfoCount()
{
    return GetSubObjectCount();
}

CScPercInfo* CScPercInfoList::GetPercInfoAt(int index)
{
    return qobject_cast<CScPercInfo*>(GetSubObjectAt(index));
}

CScPercInfo* CScPercInfoList::AddPercInfo(unsigned char midiKey, unsigned char headType, short staffStep,
                                          bool withMouse)
{
    auto* entry = new CScPercInfo(this);
    // The entry gets its values before it joins the chain, so a lookup cannot meet it half filled.
    entry->SetEntry(midiKey, headType, staffStep, withMouse);
    AddSubObject(entry);
    return entry;
}

CScPercInfo* CScPercInfoList::FindByMIDIKey(int key)
{
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* entry = qobject_cast<CScPercInfo*>(sub);
        if (entry && entry->GetMIDIKey() == key)
            return entry;
    }
    return nullptr;
}

CScPercInfo* CScPercInfoList::FindByDiat(int step)
{
    CScPercInfo* first = nullptr;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* entry = qobject_cast<CScPercInfo*>(sub);
        // Entries store the mirrored step: a written step of 30 matches the entry whose staff step
        // is 37 - 30 = 7.
        if (!entry || entry->GetStaffStep() != kStepBase - step)
            continue;
        if (entry->GetWithMouse())
            return entry;
        // Only the first plain match is remembered. The walk goes on, as a preferred entry may
        // still follow.
        if (!first)
            first = entry;
    }
    return first;
}

CScPercInfo* CScPercInfoList::FindByHeadTypeAndDiat(unsigned char headType, int step)
{
    CScPercInfo* first = nullptr;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* entry = qobject_cast<CScPercInfo*>(sub);
        if (!entry || entry->GetStaffStep() != kStepBase - step || entry->GetHeadType() != headType)
            continue;
        if (entry->GetWithMouse())
            return entry;
        if (!first)
            first = entry;
    }
    return first;
}

CScPercInfo* CScPercInfoList::FindPercInfo(short headStaffStep, unsigned char headType)
{
    CScPercInfo* last = nullptr;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* entry = qobject_cast<CScPercInfo*>(sub);
        // Compares the stored staff step as it is, without the subtraction from 37 that FindByDiat
        // makes, so the two take different arguments for one place.
        if (!entry || entry->GetStaffStep() != headStaffStep || entry->GetHeadType() != headType)
            continue;
        if (entry->GetWithMouse())
            return entry;
        // Each further match replaces the one before, so the last plain match wins here, where
        // FindByHeadTypeAndDiat gives the first.
        last = entry;
    }
    return last;
}

void CScPercInfoList::CopyFrom(CScPercInfoList* other)
{
    // Copying a list onto itself would delete the entries before they could be read. A null source
    // leaves the list as it is, not empty.
    if (!other || other == this)
        return;
    DeleteAllSubObjects();
    for (CScObject* sub = other->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* entry = qobject_cast<CScPercInfo*>(sub))
            AddPercInfo(entry->GetMIDIKey(), entry->GetHeadType(), entry->GetStaffStep(),
                        entry->GetWithMouse());
    }
}

bool CScPercInfoList::ReadSubObject(QIODevice* device, int kind, int length, void* context)
{
    if (kind != ScKind::kPercInfo)
        return ScTagged::Skip(device, length);
    return CScObjectList::ReadSubObject(device, kind, length, context);
}
