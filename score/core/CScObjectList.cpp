/*
 * Keeps a container's sub-objects as a doubly linked chain and passes drawing, mouse input,
 * copying, deletion and streaming down to them. The chain hangs on the first sub-object; its last
 * member and length are cached, so insertions and removals read the cache before touching links
 * and store the new values at the end. New sub-objects go through AssignSubObjectID, which may
 * number them and queue the list with CScObjectIDManager. Geometry and mouse calls shift
 * coordinates for each sub-object, so every level works in its own system.
 */
#include "score/core/CScObjectList.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/RelatedScores.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/CScScore.h"
#include "score/services/ScPreferenceStates.h"

#include <QIODevice>
#include <QVector>

namespace {

// List kinds whose newly inserted sub-objects of linked kinds get the next id of the list.
bool IsIDNumberingListKind(int kind)
{
    return kind == ScKind::kBar || kind == ScKind::kMultiNodeList || kind == ScKind::kStaff ||
           kind == ScKind::kPartList || kind == ScKind::kStem || kind == ScKind::kGuideBar ||
           kind == ScKind::kPart;
}

// Walks from the given object to the null end of its chain. A null run gives null and a count of
// 0.
CScObject* LastOfRun(CScObject* run, int* count)
{
    int n = 0;
    CScObject* last = nullptr;
    for (CScObject* object = run; object; object = object->GetNextObject()) {
        last = object;
        ++n;
    }
    *count = n;
    return last;
}

// A sub-object is drawn (and reached by the mouse) when visible, or while hidden objects are shown.
bool IsShownSubObject(CScObject* sub)
{
    return sub->IsVisible() || ScPreferenceStates::Get()->GetState_HidenObjectVisible();
}

// Works on a copy, so the caller's point stays in the list's coordinates and can be reused for the
// next sub-object. A point at (50, 40) and an offset of (10, 5) give (40, 35).
QPoint PointInSubObject(const QPoint* point, CScObject* sub)
{
    return *point - sub->GetOffsetPoint();
}

} // namespace

CScObjectList::CScObjectList(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kObjectList);
}

CScObjectList::~CScObjectList()
{
    // Sub-objects still linked die with the list. DestroyObject drops the link first when they
    // must survive.
    DeleteAllSubObjects();
}

// ---- chain cache
// -----------------------------------------------------------------------------------------------

void CScObjectList::OnSubObjectChainChanged()
{
    // Only marks the cache stale; the next call for the last sub-object or the count walks the
    // chain again.
    m_bChainCacheValid = false;
}

// Lets an edit that already knows the outcome store it without a walk. It has to come after the
// link setters, because SetFirstSubObject marks the cache stale. Wrong values passed here would
// stay in use until the next invalidation.
void CScObjectList::KeepChainCache(CScObject* last, int count)
{
    m_pLastSubObject = last;
    m_nSubObjectCount = count;
    m_bChainCacheValid = true;
}

void CScObjectList::RebuildChainCache()
{
    int count = 0;
    CScObject* last = nullptr;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        last = sub;
        ++count;
    }
    KeepChainCache(last, count);
}

CScObject* CScObjectList::GetLastSubObject()
{
    if (!m_bChainCacheValid)
        RebuildChainCache();
    // The cached pointer is used unchecked, so whoever changes the chain must refresh or
    // invalidate the cache.
    return m_pLastSubObject.data();
}

int CScObjectList::GetSubObjectCount()
{
    if (!m_bChainCacheValid)
        RebuildChainCache();
    return m_nSubObjectCount;
}

// ---- queries
// ---------------------------------------------------------------------------------------------------

CScObject* CScObjectList::GetSubObjectAt(int index)
{
    // Calling GetSubObjectCount also refreshes the cache, which is why the member can be read
    // directly below.
    if (index < 0 || index >= GetSubObjectCount())
        return nullptr;
    // The last sub-object comes from the cache and spares the walk over the whole chain.
    if (index == m_nSubObjectCount - 1)
        return GetLastSubObject();
    CScObject* sub = GetFirstSubObject();
    for (int i = 0; sub && i < index; ++i)
        sub = sub->GetNextObject();
    return sub;
}

int CScObjectList::GetSubObjectIndex(CScObject* object)
{
    int index = 0;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject(), ++index) {
        if (sub == object)
            return index;
    }
    return -1;
}

CScObject* CScObjectList::FindSubObject(int kind)
{
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(kind))
            return sub;
    }
    return nullptr;
}

CScObject* CScObjectList::FindLastSubObject(int kind)
{
    // Walks backwards over the previous links, so these must be kept as carefully as the next
    // links.
    for (CScObject* sub = GetLastSubObject(); sub; sub = sub->GetPrevObject()) {
        if (sub->IsKindOf(kind))
            return sub;
    }
    return nullptr;
}

CScObject* CScObjectList::GetSubObjectOfKindAt(int index, int kind)
{
    if (index < 0)
        return nullptr;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // The index counts down only on a matching kind, because the left side is tested first.
        // With index 1 and kinds X, Y, X, the first X lowers it to 0 and the second X is returned.
        if (sub->IsKindOf(kind) && index-- == 0)
            return sub;
    }
    return nullptr;
}

int CScObjectList::GetSubObjectIndexOfKind(CScObject* object)
{
    if (!object)
        return -1;
    int index = 0;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // The object is compared before it is counted, so the result is the number of matching
        // sub-objects ahead of it. In a chain X, Y, X the second X has index 1.
        if (sub == object)
            return index;
        if (sub->IsKindOf(object->GetObjectKind()))
            ++index;
    }
    return -1;
}

CScObject* CScObjectList::FindSubObjectAtTime(short time)
{
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->GetTimePosition() == static_cast<int>(time))
            return sub;
    }
    return nullptr;
}

// ---- chain changes
// ---------------------------------------------------------------------------------------------

void CScObjectList::SetFirstSubObject(CScObject* object)
{
    // The old link must be handed over before it is overwritten. The cache is dropped because the
    // new head may start a chain of another length.
    ChangeObject<CScObject*>(this, kPropFirstSubObject, m_pFirstSubObject.data(), object);
    m_pFirstSubObject = object;
    m_bChainCacheValid = false;
}

void CScObjectList::SetProperty(int id, const void* value)
{
    if (id == kPropFirstSubObject) {
        // Stores the link without going through ChangeObject, unlike SetFirstSubObject, and drops
        // the cache for the same reason. A null value changes nothing, yet the id still counts as
        // handled and does not reach the base class.
        if (value) {
            m_pFirstSubObject = *static_cast<CScObject* const*>(value);
            m_bChainCacheValid = false;
        }
        return;
    }
    CScObject::SetProperty(id, value);
}

void CScObjectList::AddSubObject(CScObject* object)
{
    if (!object)
        return;
    // Both values are read while the chain is still unchanged; asking after linking could start a
    // new walk.
    CScObject* last = GetLastSubObject();
    const int count = GetSubObjectCount();
    object->SetSuperObject(this);
    // In an empty list the object becomes the head and its own neighbour links are not touched, so
    // it should arrive unlinked.
    if (!last) {
        SetFirstSubObject(object);
    } else {
        last->SetNextObject(object);
        object->SetPrevObject(last);
        object->SetNextObject(nullptr);
    }
    KeepChainCache(object, count + 1);
    AssignSubObjectID(object);
}

void CScObjectList::InsertSubObjectAt(int index, CScObject* object)
{
    if (!object)
        return;
    const int count = GetSubObjectCount();
    // An index beyond the count appends, like the count itself.
    if (IsEmpty() || index >= count) {
        AddSubObject(object);
        return;
    }
    CScObject* last = GetLastSubObject();
    object->SetSuperObject(this);
    // Zero and negative indexes both insert at the front.
    if (index <= 0) {
        CScObject* first = GetFirstSubObject();
        object->SetNextObject(first);
        first->SetPrevObject(object);
        SetFirstSubObject(object);
    } else {
        // Index 2 in A, B, C picks B as the node, and the object lands between B and C. The index
        // is below the count here, so the node exists.
        CScObject* node = GetSubObjectAt(index - 1);
        CScObject* after = node->GetNextObject();
        node->SetNextObject(object);
        object->SetPrevObject(node);
        if (after) {
            object->SetNextObject(after);
            after->SetPrevObject(object);
        }
    }
    // Appending was handled above, so the last sub-object is the same as before and only the count
    // grows.
    KeepChainCache(last, count + 1);
    AssignSubObjectID(object);
}

void CScObjectList::InsertSubObjectBefore(CScObject* before, CScObject* object)
{
    if (!object)
        return;
    if (IsEmpty()) {
        AddSubObject(object);
        return;
    }
    // A null reference object means the front of the chain, whereas InsertSubObjectChainBefore
    // appends in that case.
    if (!before)
        before = GetFirstSubObject();
    CScObject* last = GetLastSubObject();
    const int count = GetSubObjectCount();
    object->SetSuperObject(this);
    // The predecessor must be read before the next line overwrites the link to it. Without one the
    // object becomes the new head.
    CScObject* prev = before->GetPrevObject();
    before->SetPrevObject(object);
    object->SetNextObject(before);
    if (prev) {
        object->SetPrevObject(prev);
        prev->SetNextObject(object);
    } else {
        SetFirstSubObject(object);
    }
    KeepChainCache(last, count + 1);
    AssignSubObjectID(object);
}

void CScObjectList::InsertSubObjectAfter(CScObject* after, CScObject* object)
{
    if (!object)
        return;
    if (IsEmpty()) {
        AddSubObject(object);
        return;
    }
    // Null means the front here too; InsertSubObjectChainAfter appends instead.
    if (!after) {
        InsertSubObjectBefore(GetFirstSubObject(), object);
        return;
    }
    CScObject* last = GetLastSubObject();
    const int count = GetSubObjectCount();
    object->SetSuperObject(this);
    // Taken before the link is overwritten, otherwise the rest of the chain would be lost.
    CScObject* next = after->GetNextObject();
    after->SetNextObject(object);
    object->SetPrevObject(after);
    if (next) {
        object->SetNextObject(next);
        next->SetPrevObject(object);
    }
    // The inserted object is the new last one only if it was put behind the old last one.
    KeepChainCache(after == last ? object : last, count + 1);
    AssignSubObjectID(object);
}

// Must run before the run is joined to the list: the walk ends at a null next link, and once
// joined it would continue into sub-objects that are already here. Ids follow the order of the
// run, so a list that numbers and has a highest id of 4 gives 5, 6 and 7 to three linked objects.
CScObject* CScObjectList::AdoptRun(CScObject* run, int* runCount)
{
    CScObject* runLast = LastOfRun(run, runCount);
    for (CScObject* object = run; object; object = object->GetNextObject()) {
        object->SetSuperObject(this);
        AssignSubObjectID(object);
    }
    return runLast;
}

void CScObjectList::AddSubObjectChain(CScObject* run)
{
    if (!run)
        return;
    // The old last sub-object and count are needed after the run has been adopted and linked.
    CScObject* last = GetLastSubObject();
    const int count = GetSubObjectCount();
    int runCount = 0;
    CScObject* runLast = AdoptRun(run, &runCount);
    // Two links join the chains; the links inside the run stay as they are.
    if (last) {
        last->SetNextObject(run);
        run->SetPrevObject(last);
    } else {
        SetFirstSubObject(run);
    }
    KeepChainCache(runLast, count + runCount);
}

void CScObjectList::InsertSubObjectChainAt(int index, CScObject* run)
{
    if (!run)
        return;
    // Any index without a sub-object, negative ones included, ends in an append. InsertSubObjectAt
    // differs: it puts a negative index at the front.
    CScObject* before = GetSubObjectAt(index);
    if (before)
        InsertSubObjectChainBefore(before, run);
    else
        AddSubObjectChain(run);
}

void CScObjectList::InsertSubObjectChainBefore(CScObject* before, CScObject* run)
{
    if (!run)
        return;
    if (IsEmpty() || !before) {
        AddSubObjectChain(run);
        return;
    }
    // Before an object is after its predecessor; only the front of the chain needs linking of its own.
    if (CScObject* prev = before->GetPrevObject()) {
        InsertSubObjectChainAfter(prev, run);
        return;
    }
    // From here on the reference object is the head, so the last sub-object of the list stays the
    // last.
    CScObject* last = GetLastSubObject();
    const int count = GetSubObjectCount();
    int runCount = 0;
    CScObject* runLast = AdoptRun(run, &runCount);
    SetFirstSubObject(run);
    runLast->SetNextObject(before);
    before->SetPrevObject(runLast);
    KeepChainCache(last, count + runCount);
}

void CScObjectList::InsertSubObjectChainAfter(CScObject* after, CScObject* run)
{
    if (!run)
        return;
    if (IsEmpty() || !after) {
        AddSubObjectChain(run);
        return;
    }
    CScObject* last = GetLastSubObject();
    const int count = GetSubObjectCount();
    int runCount = 0;
    CScObject* runLast = AdoptRun(run, &runCount);
    // The old successor is kept aside because it has to follow the end of the run: A, B with the
    // run X, Y after A becomes A, X, Y, B.
    CScObject* next = after->GetNextObject();
    after->SetNextObject(run);
    run->SetPrevObject(after);
    if (next) {
        runLast->SetNextObject(next);
        next->SetPrevObject(runLast);
    }
    // The end of the run becomes the last sub-object only when the run was put behind the old one.
    KeepChainCache(after == last ? runLast : last, count + runCount);
}

void CScObjectList::RemoveSubObject(CScObject* object, bool deleteObject)
{
    if (!object)
        return;
    // A sub-object links to this list as its super object; a walk is needed only for a stray object.
    const bool found =
        object->GetSuperObject() == this &&
        (object->GetPrevObject() || object->GetNextObject() || GetFirstSubObject() == object) &&
        GetSubObjectIndex(object) >= 0;
    if (found) {
        CScObject* last = GetLastSubObject();
        const int count = GetSubObjectCount();
        // Both neighbours are read before any link changes, as they are joined to each other and
        // the object's own links are cleared afterwards.
        CScObject* prev = object->GetPrevObject();
        CScObject* next = object->GetNextObject();
        if (prev)
            prev->SetNextObject(next);
        if (next)
            next->SetPrevObject(prev);
        // Covers removal of the head; for a single sub-object the new head is null and the list is
        // empty.
        if (GetFirstSubObject() == object)
            SetFirstSubObject(next);
        object->SetPrevObject(nullptr);
        object->SetNextObject(nullptr);
        // Removing the last sub-object moves the cached end to its predecessor, which is null if
        // nothing is left.
        KeepChainCache(object == last ? prev : last, count - 1);
    }
    // Deletion is carried out even if the object was not found in this list.
    if (deleteObject)
        object->Delete(true);
}

void CScObjectList::RemoveSubObjectAt(int index, bool deleteObject)
{
    CScObject* object = GetSubObjectAt(index);
    if (object)
        RemoveSubObject(object, deleteObject);
}

// Both objects must belong to this list, which is not checked. Their positions change but the
// count does not; null or equal arguments do nothing.
void CScObjectList::SwapSubObjects(CScObject* a, CScObject* b)
{
    if (!a || !b || a == b)
        return;
    CScObject* last = GetLastSubObject();
    const int count = GetSubObjectCount();
    CScObject* first = GetFirstSubObject();
    // All four neighbours are saved first, since the setters below overwrite the links they come
    // from.
    CScObject* pa = a->GetPrevObject();
    CScObject* na = a->GetNextObject();
    CScObject* pb = b->GetPrevObject();
    CScObject* nb = b->GetNextObject();
    // Adjacent objects need their own branches. In the general branch b would take a's old
    // successor, which is b itself, and the chain would close on itself.
    if (na == b) {
        // pa, b, a, nb
        if (pa)
            pa->SetNextObject(b);
        b->SetPrevObject(pa);
        b->SetNextObject(a);
        a->SetPrevObject(b);
        a->SetNextObject(nb);
        if (nb)
            nb->SetPrevObject(a);
    } else if (nb == a) {
        // pb, a, b, na
        if (pb)
            pb->SetNextObject(a);
        a->SetPrevObject(pb);
        a->SetNextObject(b);
        b->SetPrevObject(a);
        b->SetNextObject(na);
        if (na)
            na->SetPrevObject(b);
    } else {
        // With at least one object between them, each takes over the other's two neighbours
        // independently.
        if (pa)
            pa->SetNextObject(b);
        b->SetPrevObject(pa);
        b->SetNextObject(na);
        if (na)
            na->SetPrevObject(b);
        if (pb)
            pb->SetNextObject(a);
        a->SetPrevObject(pb);
        a->SetNextObject(nb);
        if (nb)
            nb->SetPrevObject(a);
    }
    // The head saved before the swap is compared, so the first link follows when either object
    // stood at the front.
    if (first == a)
        SetFirstSubObject(b);
    else if (first == b)
        SetFirstSubObject(a);
    // If one of the two was last, the other is last now; otherwise the end is unchanged.
    KeepChainCache(last == a ? b : (last == b ? a : last), count);
}

void CScObjectList::DeleteAllSubObjects()
{
    // The list is detached from its chain before anything is destroyed. The link is cleared
    // directly and the objects are deleted outright, so neither the setter nor the action manager
    // takes part.
    CScObject* sub = m_pFirstSubObject.data();
    m_pFirstSubObject = nullptr;
    while (sub) {
        // The successor must be read while the object still exists.
        CScObject* next = sub->GetNextObject();
        delete sub;
        sub = next;
    }
    KeepChainCache(nullptr, 0);
}

void CScObjectList::AssignSubObjectID(CScObject* object)
{
    // Ids are handed out only while an action is being processed and the except-id setting is on;
    // otherwise the object keeps the id it came with.
    if (!object || !CScActionProcess::GetActionProcessingFlag() ||
        !CScObjectIDManager::GetExceptObjectIDSetting())
        return;
    // Kinds that are not linked between scores carry id 0, whatever the kind of the list.
    if (!IsPartScoreLinkedKind(object)) {
        object->SetObjectID(0);
        return;
    }
    if (!IsIDNumberingListKind(GetObjectKind()))
        return;
    // The new id is one above the highest so far, and that highest value moves along: at 7 the
    // object gets 8 and the list stores 8. Ids of removed sub-objects are therefore not reused
    // here.
    const unsigned short id = static_cast<unsigned short>(GetMaxSubObjectID() + 1);
    object->SetObjectID(static_cast<short>(id));
    SetMaxSubObjectID(id);
    // Unforced, so the list is queued only during an active transaction that uses ids.
    CScObjectIDManager::AddToRenumber(this, false);
}

// ---- copying
// ---------------------------------------------------------------------------------------------------

namespace {

// Classes without an invocable constructor (created by kind only) are copied through the registry.
CScObject* CreateLike(CScObject* source, CScObject* super)
{
    CScObject* copy = CreateScObject(source->metaObject(), super);
    if (!copy)
        copy = VRObjectClassTable::CreateObject(source->GetObjectKind(), super);
    return copy;
}

} // namespace

void CScObjectList::CopySubObjects(CScObject* other)
{
    auto* source = qobject_cast<CScObjectList*>(other);
    if (!source || source == this)
        return;
    // The present sub-objects are destroyed at once, without passing through Delete; CopyFrom is
    // the variant that goes through it. The check above keeps a list from emptying itself when
    // copied onto itself.
    DeleteAllSubObjects();
    for (CScObject* sub = source->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        CScObject* copy = CreateLike(sub, this);
        // A sub-object that cannot be created is left out, so the copy may be shorter than its
        // source.
        if (!copy)
            continue;
        // Data is filled in before the copy is added, so an id assigned by AddSubObject is not
        // overwritten by copied data.
        copy->CopyData(sub);
        AddSubObject(copy);
    }
}

void CScObjectList::CopyData(CScObject* other)
{
    CopySubObjects(other);
}

void CScObjectList::CopyFrom(CScObject* other)
{
    auto* source = qobject_cast<CScObjectList*>(other);
    if (!source || source == this)
        return;
    for (CScObject* sub = GetFirstSubObject(); sub;) {
        // Delete of a sub-list takes it out of this chain and clears its links, so the successor
        // is read first.
        CScObject* next = sub->GetNextObject();
        sub->Delete(false);
        sub = next;
    }
    for (CScObject* sub = source->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        CScObject* copy = CreateLike(sub, this);
        if (!copy)
            continue;
        // Recurses with the same kind of copy, and again adds the sub-object only after its data
        // is complete.
        copy->CopyFrom(sub);
        AddSubObject(copy);
    }
}

// ---- deletion
// --------------------------------------------------------------------------------------------------

void CScObjectList::Delete(bool invalidate)
{
    // The flag is set before anything else happens, so a repeated or nested call returns here.
    if (IsDeleted())
        return;
    SetDeleted(true);
    if (invalidate)
        Invalidate();
    // Runs while the list is still linked to its super object and still holds its sub-objects.
    OnDelete(invalidate);
    // Without this the queue could still renumber a list that is kept only for undo.
    CScObjectIDManager::RemoveFromRenumber(this);
    // False, because this call is already doing the deletion; the parent only has to unlink.
    if (auto* list = qobject_cast<CScObjectList*>(GetSuperObject()))
        list->RemoveSubObject(this, false);
    // Every sub-object goes through its own Delete and may be handed over separately. Sub-lists
    // unlink themselves meanwhile, hence the saved successor.
    for (CScObject* sub = GetFirstSubObject(); sub;) {
        CScObject* next = sub->GetNextObject();
        sub->Delete(false);
        sub = next;
    }
    // With an action manager the object is handed over instead of being destroyed; without one it
    // goes at once.
    if (CScActionManager* manager = GetActionManager())
        manager->AddDeleteAction(this);
    else
        DestroyObject();
}

// Treats the subtree as one unit, unlike Delete: sub-objects stay linked and are not deleted one
// by one. Without a manager the destructor then takes them along. With unlink false the parent's
// chain is left untouched.
void CScObjectList::RemoveWithSubObjects(bool invalidate, bool unlink)
{
    if (IsDeleted())
        return;
    SetDeleted(true);
    if (invalidate)
        Invalidate();
    OnDelete(invalidate);
    if (unlink) {
        if (auto* list = qobject_cast<CScObjectList*>(GetSuperObject()))
            list->RemoveSubObject(this, false);
    }
    if (CScActionManager* manager = GetActionManager())
        manager->AddRemoveAction(this);
    else
        delete this;
}

bool CScObjectList::OnDelete(bool invalidate)
{
    // Sub-objects are told before the list itself, and the chain must not change during this walk.
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject())
        sub->OnDelete(invalidate);
    return CScObject::OnDelete(invalidate);
}

void CScObjectList::DestroyObject()
{
    // Sub-objects handed to the undo manager on their own must not die with the list.
    m_pFirstSubObject = nullptr;
    KeepChainCache(nullptr, 0);
    delete this;
}

// ---- stream
// ----------------------------------------------------------------------------------------------------

bool CScObjectList::WriteObject(QIODevice* device, void* context)
{
    if (!WriteObjectKind(device, context, GetObjectKind()))
        return false;
    // Body and sub-objects share one length prefix, which lets a reader step over the whole list
    // without knowing its kind.
    return ScStreamWriteLengthPrefixed(
        device, [&] { return WriteBody(device, context) && WriteSubObjects(device, context); });
}

bool CScObjectList::WriteSubObjects(QIODevice* device, void* context)
{
    // No count is written. The reader finds the end from the length, and the first failure stops
    // the writing.
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!WriteSubObject(device, sub, context))
            return false;
    }
    return true;
}

bool CScObjectList::WriteSubObject(QIODevice* device, CScObject* sub, void* context)
{
    return sub->WriteObject(device, context);
}

bool CScObjectList::ReadObject(QIODevice* device, int length, void* context)
{
    // The length comes from the stream, so it is checked against the bytes left before any
    // position is computed from it.
    if (!device || length < 0 || length > ScStreamBytesLeft(device))
        return false;
    const qint64 end = device->pos() + length;
    if (!ReadBody(device, context))
        return false;
    // What the body leaves over belongs to the sub-objects: a length of 40 with a body of 12 bytes
    // leaves 28. A negative rest means the body ran past its own record.
    const qint64 rest = end - device->pos();
    if (rest < 0)
        return false;
    return ReadSubObjects(device, static_cast<int>(rest), context);
}

bool CScObjectList::ReadSubObjects(QIODevice* device, int length, void* context)
{
    // Sub-lists read their own sub-objects through this method again, so deeply nested data
    // recurses; the guard turns it down beyond its bound.
    CScStreamDepthGuard depth;
    if (!depth.IsWithinBound())
        return false;
    // What this read appends is taken out again when it fails, so a failed read leaves the list as it was.
    CScObject* lastBefore = GetLastSubObject();
    if (ReadSubObjectsGuarded(device, length, context))
        return true;
    QVector<CScObject*> appended;
    // Collected first, because removal clears the next links this walk needs.
    for (CScObject* sub = lastBefore ? lastBefore->GetNextObject() : GetFirstSubObject(); sub;
         sub = sub->GetNextObject())
        appended.append(sub);
    // Deleted with their whole subtree: nothing read here belongs to an undo record yet.
    for (int i = appended.size() - 1; i >= 0; --i) {
        RemoveSubObject(appended[i], false);
        delete appended[i];
    }
    return false;
}

bool CScObjectList::ReadSubObjectsGuarded(QIODevice* device, int length, void* context)
{
    if (!device || length < 0 || length > ScStreamBytesLeft(device))
        return false;
    // The walk is bounded by the end of this list's share of the stream, and each record it finds
    // becomes one ReadSubObject call.
    return ScWalkStreamRecords(device, device->pos() + length, context, ScRecordEnd::kExact,
                               [&](const ScStreamRecord& record) {
                                   return ReadSubObject(device, record.nKind, record.nLength, context);
                               })
        .IsOk();
}

bool CScObjectList::ReadSubObject(QIODevice* device, int kind, int length, void* context)
{
    if (!device || length < 0 || length > ScStreamBytesLeft(device))
        return false;
    // A score's chunk begins with a four-byte kind wherever it stands (a book holds scores so); where kinds
    // are one byte no score can be written back, so none is read: the stream is damaged.
    auto* stream = static_cast<CScStreamContext*>(context);
    if (kind == ScKind::kScore && stream && stream->IsCompact())
        return false;
    // Kind 0 is not looked up at all and is skipped like an unknown kind.
    CScObject* object = kind != 0 ? VRObjectClassTable::CreateObject(kind, this) : nullptr;
    if (!object) {
        // A kind this program does not know is skipped whole.
        return ScStreamSkipTo(device, device->pos() + length);
    }
    // The object is linked only after it has been read completely, so on failure it can be deleted
    // without touching the chain.
    if (!object->ReadObject(device, length, context)) {
        delete object;
        return false;
    }
    AddSubObject(object);
    return true;
}

// ---- geometry, drawing and the mouse
// --------------------------------------------------------------------------

CMRect CScObjectList::GetTotalBoundRect()
{
    CMRect total = GetBoundRect();
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        CMRect rect = sub->GetTotalBoundRect();
        // Moves the sub-object's rectangle into this list's coordinates before the union: a span
        // from 0 to 20 with an offset of 10 counts as 10 to 30.
        rect.OffsetRect(sub->GetOffsetPoint());
        CMRect united;
        united.UnionRect(&total, &rect, false);
        total = united;
        total.NormalizeRect();
    }
    return total;
}

void CScObjectList::Draw(CMDC* dc, CScScore* score)
{
    // The list's own drawing comes first, so sub-objects appear on top of it, later ones over
    // earlier ones.
    CScObject::Draw(dc, score);
    const bool locked = score && score->IsScoreLocked();
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        const bool hidden = !sub->IsVisible();
        // A hidden sub-object is drawn only if the preference shows hidden objects and the score
        // is not locked.
        if (hidden && (!ScPreferenceStates::Get()->GetState_HidenObjectVisible() || locked))
            continue;
        // Hidden sub-objects borrow the hidden colour for this drawing; the saved colour is put
        // back at the end of the round.
        const CMColorRef savedColor = sub->GetColor();
        if (hidden)
            sub->SetColor(gColorHidden, false);
        const CMPoint offset = sub->GetOffsetPoint();
        // Clip rectangles are moved into the sub-object's coordinates, opposite to its offset, and
        // moved back below. A missing counterpart would displace the clipping of every later
        // sub-object.
        if (score)
            score->OffsetClipRects(-offset.x(), -offset.y());
        CMPoint savedOrigin;
        if (dc) {
            savedOrigin = dc->GetWindowOrg();
            dc->OffsetWindowOrg(offset);
        }
        sub->Draw(dc, score);
        // The list's cached rectangle grows by what the sub-object drew, shifted back into the
        // list's coordinates. Sub-objects with a null rectangle add nothing.
        CMRect drawn = sub->GetCachedRect();
        if (!drawn.IsRectNull()) {
            drawn.OffsetRect(offset);
            CMRect own = GetCachedRect();
            CMRect united;
            united.UnionRect(&own, &drawn, false);
            SetCachedRect(united);
        }
        if (dc)
            dc->SetWindowOrg(savedOrigin);
        if (score)
            score->OffsetClipRects(offset.x(), offset.y());
        if (hidden)
            sub->SetColor(savedColor, false);
    }
}

// Descends into sub-lists only and draws nothing of its own; other sub-objects are passed over.
// Visibility, colour and clipping follow the same rules as in Draw.
void CScObjectList::DrawContents(CMDC* dc, CScScore* score)
{
    const bool locked = score && score->IsScoreLocked();
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* subList = qobject_cast<CScObjectList*>(sub);
        if (!subList)
            continue;
        const bool hidden = !sub->IsVisible();
        if (hidden && (!ScPreferenceStates::Get()->GetState_HidenObjectVisible() || locked))
            continue;
        const CMColorRef savedColor = sub->GetColor();
        if (hidden)
            sub->SetColor(gColorHidden, false);
        const CMPoint offset = sub->GetOffsetPoint();
        if (score)
            score->OffsetClipRects(-offset.x(), -offset.y());
        // Asked after the clip rectangles were shifted. A sub-list outside the refresh area is not
        // entered, but the clipping and colour below are still restored.
        if (!score || score->IsInRefreshRect(sub)) {
            CMPoint savedOrigin;
            if (dc) {
                savedOrigin = dc->GetWindowOrg();
                dc->OffsetWindowOrg(offset);
            }
            subList->DrawContents(dc, score);
            if (dc)
                dc->SetWindowOrg(savedOrigin);
        }
        if (score)
            score->OffsetClipRects(offset.x(), offset.y());
        if (hidden)
            sub->SetColor(savedColor, false);
    }
}

CScObject* CScObjectList::HitTest(CMDC* dc, QPoint* point)
{
    // Sub-objects come before the list itself, so the innermost hit is returned. Among siblings
    // the first in the chain that reports a hit wins.
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        QPoint local = PointInSubObject(point, sub);
        if (CScObject* hit = sub->HitTest(dc, &local))
            return hit;
    }
    return CScObject::HitTest(dc, point);
}

CScObject* CScObjectList::HitTestKind(CMDC* dc, QPoint* point, int kind)
{
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        QPoint local = PointInSubObject(point, sub);
        if (CScObject* hit = sub->HitTestKind(dc, &local, kind))
            return hit;
    }
    // The list does not offer itself; with no matching sub-object the result is null.
    return nullptr;
}

namespace {

// The topmost object is drawn last, so presses try the sub-objects from the last to the first.
template <typename Operation> bool PassFromLast(CScObjectList* list, QPoint* point, Operation operation)
{
    // Stops at the first sub-object that handles the call, so those below it do not see the event.
    for (CScObject* sub = list->GetLastSubObject(); sub; sub = sub->GetPrevObject()) {
        if (!IsShownSubObject(sub))
            continue;
        QPoint local = PointInSubObject(point, sub);
        if (operation(sub, &local))
            return true;
    }
    return false;
}

} // namespace

bool CScObjectList::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    // The list has the first say here; sub-objects are asked only if it declines.
    if (CScObject::SetMouseCursor(dc, point, modifiers))
        return true;
    return PassFromLast(this, point, [&](CScObject* sub, QPoint* local) {
        return sub->SetMouseCursor(dc, local, modifiers);
    });
}

bool CScObjectList::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    if (CScObject::MouseDown(dc, point, modifiers))
        return true;
    return PassFromLast(this, point,
                        [&](CScObject* sub, QPoint* local) { return sub->MouseDown(dc, local, modifiers); });
}

short CScObjectList::HitPart(CMDC*, QPoint*)
{
    return -1;
}

void CScObjectList::AddToOutline(CMRectsBound* outline, CMPoint offset, bool flag)
{
    if (!outline)
        return;
    // Offsets add up on the way down, so all parts reach the outline in the coordinates of the
    // outermost caller. The list's own share is added after those of its sub-objects.
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject())
        sub->AddToOutline(outline, offset + sub->GetOffsetPoint(), flag);
    CScObject::AddToOutline(outline, offset, flag);
}

bool CScObjectList::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    if (CScObject::MouseUp(dc, point, modifiers))
        return true;
    return PassFromLast(this, point,
                        [&](CScObject* sub, QPoint* local) { return sub->MouseUp(dc, local, modifiers); });
}

bool CScObjectList::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    if (CScObject::MouseDoubleClick(dc, point, modifiers))
        return true;
    return PassFromLast(this, point, [&](CScObject* sub, QPoint* local) {
        return sub->MouseDoubleClick(dc, local, modifiers);
    });
}

bool CScObjectList::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    if (CScObject::MouseMove(dc, point, modifiers))
        return true;
    // Moves go through the chain from first to last, the reverse of the order used for presses.
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!IsShownSubObject(sub))
            continue;
        QPoint local = PointInSubObject(point, sub);
        if (sub->MouseMove(dc, &local, modifiers))
            return true;
    }
    return false;
}

bool CScObjectList::AddContextMenuItems(QMenu* menu)
{
    // The first sub-object that adds items ends the search, so the menu is not filled by several
    // siblings.
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->AddContextMenuItems(menu))
            return true;
    }
    return false;
}

void CScObjectList::IntersectsRect(CMRect rect)
{
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // A fresh copy for each sub-object, otherwise the shifts would add up. A left edge at 100
        // becomes 70 for a sub-object at x position 30.
        CMRect local = rect;
        local.OffsetRect(-sub->GetPosX(), -sub->GetPosY());
        sub->IntersectsRect(local);
    }
}

// ---- selection, commands and ids
// -------------------------------------------------------------------------------

void CScObjectList::SetSelected(bool on)
{
    // The list changes its own state first, then the whole subtree follows with the same value.
    CScObject::SetSelected(on);
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject())
        sub->SetSelected(on);
}

void CScObjectList::DoCommand(CScObject* select, int code, int kind)
{
    // Commands are broadcast: no result is checked, so each sub-object receives the command even
    // if another one acted on it.
    CScObject::DoCommand(select, code, kind);
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject())
        sub->DoCommand(select, code, kind);
}

void CScObjectList::RenumberObjectID(short id, bool clear)
{
    unsigned short n = 0;
    // Each sub-object is given its place in the chain, starting at 1, and passes the call on to
    // its own subtree. Three sub-objects get 1, 2 and 3.
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        ++n;
        sub->RenumberObjectID(static_cast<short>(n), clear);
    }
    // The highest id must match the numbers just given, so that the next new sub-object continues
    // with 4 after three. When clearing it starts over from 0.
    SetMaxSubObjectID(clear ? 0 : n);
    CScObject::RenumberObjectID(id, clear);
}

bool CScObjectList::HasDuplicateObjectIDs()
{
    if (!IsPartScoreLinkedKind(this))
        return false;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        const unsigned short id = sub->GetObjectID();
        if (id != 0) {
            // Only later siblings are compared, since earlier pairs were already checked. The cost
            // grows with the square of the chain length.
            for (CScObject* later = sub->GetNextObject(); later; later = later->GetNextObject()) {
                if (later->GetObjectID() == id)
                    return true;
            }
            // Ids need to be unique among siblings only, so each level is checked on its own.
            if (sub->HasDuplicateObjectIDs())
                return true;
        } else if (IsPartScoreLinkedKind(sub)) {
            return true;
        }
    }
    return false;
}
