/*
 * Hands out increasing ids for a score's parts and, separately for each system, for its system
 * staves. The counters live in one next-part number and a list of entries pairing a system with
 * its next id. They are rebuilt from the existing objects by Register or restored from a stream by
 * Read, and assignments then advance them. Write stores systems by number rather than by pointer,
 * so Read needs the score's systems to be in place already.
 */
#include "score/structure/CScIdManager.h"

#include "score/core/CScObject.h"
#include "score/core/ObjectStream.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QIODevice>

namespace {

// Bytes of one entry: int32 system number, int16 next id.
constexpr int kEntryBytes = 6;

// Ordinary and ossia systems both qualify. A staff whose parent is something else, or that has no
// parent, yields null and so gets no id.
CScObject* SystemOf(CScObject* systemStaff)
{
    CScObject* super = systemStaff ? systemStaff->GetSuperObject() : nullptr;
    return super && (super->IsKindOf(ScKind::kSystem) || super->IsKindOf(ScKind::kOssiaSystem)) ? super
                                                                                                : nullptr;
}

} // namespace

// The order is pages first, then systems within each page. Read uses a position in this list as
// the system number, so it has to agree with the numbers Write gets from GetSystemNoInScore.
QVector<CScObject*> CScIdManager::CollectScoreSystems(CScObject* score)
{
    QVector<CScObject*> systems;
    auto* scoreRoot = qobject_cast<CScScore*>(score);
    CScObjectList* pages = scoreRoot ? scoreRoot->GetPageList() : nullptr;
    if (!pages)
        return systems;
    for (CScObject* page = pages->GetFirstSubObject(); page; page = page->GetNextObject()) {
        auto* pageList = qobject_cast<CScObjectList*>(page);
        if (!pageList || !page->IsKindOf(ScKind::kPage))
            continue;
        for (CScObject* sub = pageList->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (sub->IsKindOf(ScKind::kSystem))
                systems.append(sub);
        }
    }
    return systems;
}

short CScIdManager::AssignPartID(CScPart* part)
{
    if (!part)
        return -1;
    // The counter only moves forward here, so the id of a removed part is not given out again
    // until Register recounts.
    const short id = m_nNextPartID;
    part->SetPartID(id);
    m_nNextPartID = static_cast<short>(m_nNextPartID + 1);
    return id;
}

short CScIdManager::AssignSystemStaffID(CScObject* systemStaff)
{
    CScObject* system = SystemOf(systemStaff);
    if (!system)
        return -1;
    for (Entry& entry : m_entries) {
        if (entry.pSystem.data() == system) {
            // The id is handed back to the caller and not set on the staff, unlike the part id,
            // which is written to the part directly.
            const short id = entry.nNextID;
            entry.nNextID = static_cast<short>(entry.nNextID + 1);
            return id;
        }
    }
    Entry entry;
    entry.pSystem = system;
    // A system without an entry starts here: this first staff gets 1, and 2 is stored for the next
    // one.
    entry.nNextID = 2;
    m_entries.append(entry);
    return 1;
}

// Looks ahead without reserving: calling it twice gives the same number, and a system without an
// entry answers 1, which is what its first assignment would return.
short CScIdManager::GetNextSystemStaffID(CScObject* system) const
{
    for (const Entry& entry : m_entries) {
        if (entry.pSystem.data() == system)
            return entry.nNextID;
    }
    return 1;
}

void CScIdManager::Register(CScPartList* partList)
{
    short largest = 0;
    if (partList) {
        for (CScObject* sub = partList->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* part = qobject_cast<CScPart*>(sub))
                largest = qMax(largest, part->GetPartID());
        }
    }
    // Counting goes on from the largest id in use, so gaps are not filled: parts 1, 2 and 4 lead
    // to 5, and no parts at all lead to 1. The staves of each system are treated the same way
    // below.
    m_nNextPartID = static_cast<short>(largest + 1);
    m_entries.clear();
    for (CScObject* system : CollectScoreSystems(partList ? partList->GetScore() : nullptr)) {
        short staffLargest = 0;
        for (CScObject* sub = static_cast<CScObjectList*>(system)->GetFirstSubObject(); sub;
             sub = sub->GetNextObject()) {
            if (auto* systemStaff = qobject_cast<CScSystemStaff*>(sub))
                staffLargest = qMax(staffLargest, systemStaff->GetStaffNo());
        }
        Entry entry;
        entry.pSystem = system;
        entry.nNextID = static_cast<short>(staffLargest + 1);
        m_entries.append(entry);
    }
    m_bRegistered = true;
}

bool CScIdManager::Read(QIODevice* device, int length, CScPartList* owner)
{
    if (!device || length < 0 || length > ScStreamBytesLeft(device))
        return false;
    const qint64 end = device->pos() + length;
    // Everything is read into locals and copied to the members only at the end, so a failed read
    // leaves the counters as they were. An empty record is valid and gives 1 with no entries.
    short nextPartID = 1;
    QVector<Entry> entries;
    if (length >= 2) {
        if (!ScStreamReadValue<qint16>(device, &nextPartID))
            return false;
    }
    if (device->pos() < end) {
        qint32 count = 0;
        if (!ScStreamReadValue<qint32>(device, &count))
            return false;
        // Every entry must lie inside the record.
        if (count < 0 || count > (end - device->pos()) / kEntryBytes)
            return false;
        const QVector<CScObject*> systems = CollectScoreSystems(owner ? owner->GetScore() : nullptr);
        for (qint32 i = 0; i < count; ++i) {
            qint32 number = 0;
            qint16 nextID = 0;
            if (!ScStreamReadValue<qint32>(device, &number) || !ScStreamReadValue<qint16>(device, &nextID))
                return false;
            // An entry for a system the score does not have is dropped, not treated as an error.
            // Its six bytes have already been consumed, so the entries after it still line up.
            if (number < 0 || number >= systems.size())
                continue;
            Entry entry;
            entry.pSystem = systems.at(number);
            entry.nNextID = nextID;
            entries.append(entry);
        }
    }
    // The record must be used up exactly; leftover bytes mean that its layout was not the one
    // expected here.
    if (device->pos() != end)
        return false;
    m_nNextPartID = nextPartID;
    m_entries = entries;
    m_bRegistered = true;
    return true;
}

bool CScIdManager::Write(QIODevice* device, void* context) const
{
    if (!device || !WriteObjectKind(device, context, kKind))
        return false;
    return ScStreamWriteLengthPrefixed(device, [&] {
        if (!ScStreamWriteValue<qint16>(device, m_nNextPartID))
            return false;
        // Entries are filtered before the count is written, because the count must match the pairs
        // that follow. An entry whose system is gone or has no number in the score is left out.
        QVector<QPair<qint32, qint16>> written;
        for (const Entry& entry : m_entries) {
            auto* system = qobject_cast<CScSystem*>(entry.pSystem.data());
            const int number = system ? system->GetSystemNoInScore() : -1;
            if (number >= 0)
                written.append(qMakePair(static_cast<qint32>(number), static_cast<qint16>(entry.nNextID)));
        }
        if (!ScStreamWriteValue<qint32>(device, written.size()))
            return false;
        for (const auto& item : written) {
            if (!ScStreamWriteValue<qint32>(device, item.first) ||
                !ScStreamWriteValue<qint16>(device, item.second))
                return false;
        }
        return true;
    });
}
