/*
 * Brings the highest sub-object ids of related containers into line at the end of a transaction.
 * Begin empties the queue and raises the flags, AddToRenumber collects containers, and Finish
 * works through them before dropping queue and flags. Compaction first groups sub-objects by their
 * current id, so counterparts in different scores stay equal under the new numbers. Queue and
 * switches live in one static state, which is touched only after a check for the score edit
 * thread.
 */
#include "score/core/CScObjectIDManager.h"

#include "score/core/CScObject.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/core/ScEditThread.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"

#include "foundation/containers/CMPtrArray.h"

#include <QPointer>
#include <QVector>

namespace {

// The initialisers are the start-up state: Reset and the off-thread getter both build a fresh
// instance to obtain it.
struct IDManagerState
{
    bool bExceptObjectID = true;
    bool bActive = false;
    bool bUseObjectID = false;
    QVector<QPointer<CScObject>> renumberQueue;
};

// Process-wide, owned by the score edit thread.
IDManagerState& State()
{
    static IDManagerState gIDManager;
    return gIDManager;
}

bool IsIDContainerKind(int kind)
{
    return kind == ScKind::kBar || kind == ScKind::kMultiNodeList || kind == ScKind::kStaff ||
           kind == ScKind::kPartList || kind == ScKind::kStem || kind == ScKind::kGuideBar ||
           kind == ScKind::kPart;
}

// A container that is null or not a list is passed over, since the cast then yields null.
void ForEachSubObject(CScObject* container, void (*visit)(CMPtrArray*, CScObject*), CMPtrArray* groups)
{
    auto* list = qobject_cast<CScObjectList*>(container);
    if (!list)
        return;
    for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        visit(groups, sub);
}

} // namespace

CScObjectIDGroup::CScObjectIDGroup(unsigned short id) : nObjectID(id), pObjects(new CMPtrArray) {}

CScObjectIDGroup::~CScObjectIDGroup()
{
    delete pObjects;
}

bool CScObjectIDManager::GetExceptObjectIDSetting()
{
    // Off the edit thread a temporary state supplies the start-up value, so the shared one is not
    // read.
    return IsScoreEditThread() ? State().bExceptObjectID : IDManagerState().bExceptObjectID;
}

void CScObjectIDManager::SetExceptObjectIDSetting(bool on)
{
    if (IsScoreEditThread())
        State().bExceptObjectID = on;
}

bool CScObjectIDManager::GetActiveFlag()
{
    return IsScoreEditThread() && State().bActive;
}

void CScObjectIDManager::SetActiveFlag(bool on)
{
    if (IsScoreEditThread())
        State().bActive = on;
}

bool CScObjectIDManager::GetUseObjectIDFlag()
{
    return IsScoreEditThread() && State().bUseObjectID;
}

void CScObjectIDManager::SetUseObjectIDFlag(bool on)
{
    if (IsScoreEditThread())
        State().bUseObjectID = on;
}

void CScObjectIDManager::Begin(CScScore* score)
{
    if (!IsScoreEditThread())
        return;
    State().renumberQueue.clear();
    State().bActive = true;
    CScPartList* partList = score ? score->GetPartList() : nullptr;
    // The flag is only raised here. A part list with id 0, or no score, leaves it as it was;
    // Finish lowers it again.
    if (partList && partList->GetObjectID() != 0)
        State().bUseObjectID = true;
}

void CScObjectIDManager::AddToRenumber(CScObject* container, bool force)
{
    if (!container || !IsScoreEditThread())
        return;
    if (!force && (!State().bUseObjectID || !State().bActive))
        return;
    if (IsQueuedForRenumber(container))
        return;
    State().renumberQueue.append(container);
}

void CScObjectIDManager::RemoveFromRenumber(CScObject* container)
{
    if (!container || !IsScoreEditThread() || !IsIDContainerKind(container->GetObjectKind()))
        return;
    auto& queue = State().renumberQueue;
    for (int i = 0; i < queue.size(); ++i) {
        // AddToRenumber admits no duplicates, so the first match is the only one. Entries whose
        // object was destroyed read null and cannot match.
        if (queue[i].data() == container) {
            queue.remove(i);
            return;
        }
    }
}

bool CScObjectIDManager::IsQueuedForRenumber(CScObject* container)
{
    if (!IsScoreEditThread())
        return false;
    for (const auto& queued : State().renumberQueue) {
        if (queued.data() == container)
            return true;
    }
    return false;
}

int CScObjectIDManager::GetRenumberCount()
{
    return IsScoreEditThread() ? State().renumberQueue.size() : 0;
}

void CScObjectIDManager::Finish()
{
    if (!IsScoreEditThread())
        return;
    // Renumbering records through setters that may queue again; work on a copy of the queue.
    const QVector<QPointer<CScObject>> queue = State().renumberQueue;
    for (int i = queue.size() - 1; i >= 0; --i) {
        CScObject* container = queue[i].data();
        if (!container)
            continue; // destroyed during the transaction
        CMPtrArray twins;
        CollectSameObjects(container, &twins);
        // The highest value among the container and its twins wins. With 12 here and twins at 15
        // and 9, all three end at 15, so the next new sub-object gets 16 in each of them.
        unsigned short maxID = container->GetMaxSubObjectID();
        for (int t = 0; t < twins.GetSize(); ++t) {
            const unsigned short twinMax = static_cast<CScObject*>(twins.GetAt(t))->GetMaxSubObjectID();
            if (twinMax > maxID)
                maxID = twinMax;
        }
        if (maxID >= kCompactThreshold)
            maxID = CompactObjectIDs(container, &twins);
        container->SetMaxSubObjectID(maxID);
        for (int t = 0; t < twins.GetSize(); ++t)
            static_cast<CScObject*>(twins.GetAt(t))->SetMaxSubObjectID(maxID);
    }
    State().renumberQueue.clear();
    State().bActive = false;
    State().bUseObjectID = false;
}

unsigned short CScObjectIDManager::CompactObjectIDs(CScObject* container, CMPtrArray* twins)
{
    CMPtrArray groups;
    // The container and its twins feed the same group list, which is what ties equal ids together
    // across them.
    ForEachSubObject(container, &GroupByObjectID, &groups);
    for (int t = 0; t < twins->GetSize(); ++t)
        ForEachSubObject(static_cast<CScObject*>(twins->GetAt(t)), &GroupByObjectID, &groups);
    // Objects that shared an id, in one container or across the related scores, share their new id.
    unsigned short next = 1;
    // Numbers are handed out from the last group to the first: with groups A, B and C, C gets 1, B
    // gets 2 and A gets 3.
    for (int g = groups.GetSize() - 1; g >= 0; --g) {
        auto* group = static_cast<CScObjectIDGroup*>(groups.GetAt(g));
        for (int o = 0; o < group->pObjects->GetSize(); ++o)
            static_cast<CScObject*>(group->pObjects->GetAt(o))->SetObjectID(static_cast<short>(next));
        ++next;
        // Frees the group and its pointer array; the grouped sub-objects live on.
        delete group;
    }
    return next;
}

void CScObjectIDManager::GroupByObjectID(CMPtrArray* groups, CScObject* object)
{
    if (!groups || !object)
        return;
    const unsigned short id = object->GetObjectID();
    // A linear search per object, which keeps the groups in the order in which their ids were
    // first met.
    for (int g = 0; g < groups->GetSize(); ++g) {
        auto* group = static_cast<CScObjectIDGroup*>(groups->GetAt(g));
        if (group->nObjectID == id) {
            group->pObjects->Add(object);
            return;
        }
    }
    auto* group = new CScObjectIDGroup(id);
    group->pObjects->Add(object);
    groups->Add(group);
}

void CScObjectIDManager::GroupSubObjectsByObjectID(CMPtrArray* containers, CMPtrArray* groups)
{
    if (!containers || !groups)
        return;
    for (int c = 0; c < containers->GetSize(); ++c)
        ForEachSubObject(static_cast<CScObject*>(containers->GetAt(c)), &GroupByObjectID, groups);
}

void CScObjectIDManager::Reset()
{
    if (IsScoreEditThread())
        State() = IDManagerState();
}
