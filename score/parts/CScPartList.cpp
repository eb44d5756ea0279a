/*
 * Keeps the score's parts and the columns their bars stand on in step, and keeps the systems on
 * the page in step with both. Adding, inserting, removing or moving a part first gathers the
 * systems that show this list's staves, then changes the part chain and the system staves
 * together. Score-wide staff numbers are worked out on each call by walking the parts, so they
 * hold only until the next change. The guide staff and the id register lie outside the sub-object
 * chain, which is why renumbering, the duplicate check and the stream methods handle them
 * separately. Reading ends with a repair pass that links bars, columns and aliases again.
 */
#include "score/parts/CScPartList.h"

#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScLongRest.h"

#include "foundation/util/PaletteColor.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QIODevice>
#include <QPointer>

CScPartList::CScPartList(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kPartList);
    // Held by pointer and never added to the sub-objects, so walks over the parts do not meet it;
    // the destructor has to delete it itself.
    m_pGuideStaff = new CScGuideStaff(this);
}

CScPartList::~CScPartList()
{
    // The parts go first: their bars point at the columns.
    DeleteAllSubObjects();
    delete m_pGuideStaff;
}

// ---- lookups
// ---------------------------------------------------------------------------------------------------

int CScPartList::GetPartCount()
{
    return GetSubObjectCount();
}

CScPart* CScPartList::GetPartAt(int index)
{
    return qobject_cast<CScPart*>(GetSubObjectAt(index));
}

// A linear search in score order, so the first of two parts with the same id wins. Parts start
// with id -1, so asking for -1 finds the first part that has not been given one.
CScPart* CScPartList::FindPartByID(short id)
{
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* part = qobject_cast<CScPart*>(sub);
        if (part && part->GetPartID() == id)
            return part;
    }
    return nullptr;
}

int CScPartList::GetStaffCount()
{
    int count = 0;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* part = qobject_cast<CScPart*>(sub))
            count += part->GetStaffCount();
    }
    return count;
}

// Takes each part's staff count off the index until it falls inside a part. With parts of 2, 1 and
// 3 staves, index 4 becomes 2, then 1, and gives staff 1 of the third part.
CScStaff* CScPartList::GetStaffAt(int index)
{
    if (index < 0)
        return nullptr;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* part = qobject_cast<CScPart*>(sub);
        if (!part)
            continue;
        const int count = part->GetStaffCount();
        if (index < count)
            return part->GetStaffAt(index);
        index -= count;
    }
    return nullptr;
}

// Counts columns, not the bars of a staff, so the answer holds for a list without staves and is
// the target length for new or short ones.
int CScPartList::GetBarCount()
{
    return m_pGuideStaff ? m_pGuideStaff->GetGuideBarCount() : 0;
}

CScGuideBar* CScPartList::GetGuideBarAt(int index)
{
    return m_pGuideStaff ? m_pGuideStaff->GetGuideBarAt(index) : nullptr;
}

// Follows staff 0, its bar 0, the system staff holding that bar, then the system; a gap at any
// step gives null, which CollectShowingSystems treats as "not shown yet".
CScSystem* CScPartList::GetFirstSystem()
{
    CScStaff* staff = GetStaffAt(0);
    CScBar* bar = staff ? staff->GetBarAt(0) : nullptr;
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    return systemStaff ? systemStaff->GetSystem() : nullptr;
}

// The result is a snapshot. Callers take it before they change the chain, because the choice rests
// on bar 0 of the first staff, and that staff may be the one added, moved or removed.
QVector<CScSystem*> CScPartList::CollectShowingSystems(CScSystem* firstSystem)
{
    QVector<CScSystem*> systems;
    // Without a staff shown anywhere yet, the home of the list decides: an ossia system's own list, or the
    // score's, whose systems all show every staff.
    if (!firstSystem) {
        // A list whose super-object is a system never goes on to the score's pages: it yields that
        // system when it is an ossia, and nothing otherwise.
        if (auto* ossia = qobject_cast<CScSystem*>(GetSuperObject())) {
            if (ossia->IsKindOf(ScKind::kOssiaSystem))
                systems.append(ossia);
            return systems;
        }
    } else if (firstSystem->IsKindOf(ScKind::kOssiaSystem)) {
        systems.append(firstSystem);
        return systems;
    }
    CScScore* score = qobject_cast<CScScore*>(GetSuperObject());
    if (!score)
        score = GetScore();
    // A list that is not the score's current one gets no systems, so changing it leaves the pages
    // alone.
    if (!score || score->GetPartList() != this)
        return systems;
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        for (int s = 0; page && s < page->GetSystemCount(); ++s) {
            if (CScSystem* system = page->GetSystemAt(s))
                systems.append(system);
        }
    }
    return systems;
}

// ---- parts
// -----------------------------------------------------------------------------------------------------

CScPart* CScPartList::CreatePartWithStaff()
{
    // The part is only built here; the caller puts it in the list. If the staff cannot be created,
    // the part comes back without staves, so callers check GetStaffAt(0).
    auto* part = qobject_cast<CScPart*>(CreateScObject(&CScPart::staticMetaObject, this));
    if (!part)
        return nullptr;
    auto* staff = qobject_cast<CScStaff*>(CreateScObject(&CScStaff::staticMetaObject, part));
    if (staff) {
        part->AddSubObject(staff);
        // One bar for each existing column: with 12 columns the staff starts with 12 bars, so bar
        // i belongs to column i from the outset.
        staff->AddBars(GetBarCount());
    }
    return part;
}

CScPart* CScPartList::AddPart()
{
    // Unlike InsertPart, this gives the part neither an id nor a colour; a caller that needs them
    // sets them.
    CScPart* part = CreatePartWithStaff();
    if (!part)
        return nullptr;
    AppendPart(part);
    CScStaff* staff = part->GetStaffAt(0);
    // Neighbouring staves can be asked for only after AppendPart has put the part in the list. The
    // first part of a list has no previous staff and keeps the bars as created.
    if (CScStaff* previous = staff ? staff->GetPrevStaff() : nullptr)
        staff->CopyBarAttributes(previous);
    ShowLongRestsIn(staff);
    return part;
}

CScPart* CScPartList::InsertPart(int index)
{
    CScPart* part = CreatePartWithStaff();
    if (!part)
        return nullptr;
    const short id = m_idManager.AssignPartID(part);
    // The colour follows from the id, so the id has to be assigned first.
    part->SetColor(GetPaletteColor(id), true);
    InsertPartAt(index, part);
    CScStaff* staff = part->GetStaffAt(0);
    if (staff) {
        // The staff above is the model for the bar attributes; a part inserted at the top takes
        // the staff below instead, and a lone staff has no model.
        CScStaff* model = staff->GetPrevStaff();
        if (!model)
            model = staff->GetNextStaff();
        if (model)
            staff->CopyBarAttributes(model);
        ShowLongRestsIn(staff);
    }
    return part;
}

void CScPartList::AppendPart(CScPart* part)
{
    if (!part)
        return;
    // Gathered before the part joins the chain: in an empty list the new staff would otherwise
    // become staff 0 and be asked for a system it is not in yet.
    const QVector<CScSystem*> systems = CollectShowingSystems(GetFirstSystem());
    AddSubObject(part);
    for (CScSystem* system : systems) {
        for (int k = 0; k < part->GetStaffCount(); ++k)
            system->AddSystemStaff(part->GetStaffAt(k), true);
    }
}

void CScPartList::InsertPartAt(int index, CScPart* part)
{
    if (!part)
        return;
    const QVector<CScSystem*> systems = CollectShowingSystems(GetFirstSystem());
    InsertSubObjectAt(index, part);
    // Read after the insertion, when the part has its place among the others. With two staves
    // ahead of it, its own staves go into each system at positions 2, 3 and so on.
    const int offset = part->GetStaffOffset();
    for (CScSystem* system : systems) {
        for (int k = 0; k < part->GetStaffCount(); ++k)
            system->InsertSystemStaff(offset + k, part->GetStaffAt(k), true);
    }
}

void CScPartList::KeepColumnSymbolsShown()
{
    CScGuideStaff* guide = GetGuideStaff();
    for (int c = 0; guide && c < guide->GetGuideBarCount(); ++c) {
        CScGuideBar* column = guide->GetGuideBarAt(c);
        // Deleting changes the chain: walk a guarded copy of it.
        QVector<QPointer<CScGuideMsg>> symbols;
        for (CScObject* sub = column ? column->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (auto* symbol = qobject_cast<CScGuideMsg*>(sub); symbol && !symbol->IsDeleted())
                symbols.append(symbol);
        }
        // Deleting one symbol may destroy others; the guarded pointer is then null and the entry
        // is skipped. Symbols that still have an alias stay as they are.
        for (const QPointer<CScGuideMsg>& symbol : symbols) {
            if (!symbol || symbol->IsDeleted() || symbol->GetAliasCount() > 0)
                continue;
            symbol->CreateAliases();
            // No alias even after a fresh attempt means no staff can show the symbol.
            if (symbol->GetAliasCount() == 0)
                symbol->Delete(true);
        }
    }
}

void CScPartList::ShowLongRestsIn(CScStaff* staff)
{
    CScGuideStaff* guide = GetGuideStaff();
    // A null staff ends the loop at once, so callers may pass the result of a failed lookup.
    // Column c is matched with bar c of the staff.
    for (int c = 0; guide && staff && c < guide->GetGuideBarCount(); ++c) {
        CScGuideBar* column = guide->GetGuideBarAt(c);
        auto* rest = column ? qobject_cast<CScLongRest*>(column->GetLongRest()) : nullptr;
        if (rest && !rest->IsDeleted())
            rest->CreateAlias(staff->GetBarAt(c), false);
    }
}

void CScPartList::RemovePart(int index)
{
    CScPart* part = GetPartAt(index);
    if (!part)
        return;
    // Must come before the system staves go, since the lookup runs through the system staff of the
    // first staff's bar 0.
    const QVector<CScSystem*> systems = CollectShowingSystems(GetFirstSystem());
    for (int k = 0; k < part->GetStaffCount(); ++k) {
        for (CScSystem* system : systems)
            system->RemoveSystemStaff(part->GetStaffAt(k));
    }
    // A loop of its own, so that every staff of the part has dropped its connections before the
    // first bar is deleted.
    for (int k = 0; k < part->GetStaffCount(); ++k)
        part->GetStaffAt(k)->DetachConnections();
    for (int k = 0; k < part->GetStaffCount(); ++k) {
        CScStaff* staff = part->GetStaffAt(k);
        // The bars go with their column-symbol aliases.
        staff->DeleteBars(0, staff->GetBarCount());
    }
    RemoveSubObject(part, true);
    // Comes last, because a symbol's alias count tells whether it is still shown only once the
    // part's bars have taken their aliases with them.
    KeepColumnSymbolsShown();
}

void CScPartList::MovePartUp(int index)
{
    CScPart* part = GetPartAt(index);
    CScPart* previous = part ? part->GetPrevPart() : nullptr;
    if (!part || !previous)
        return;
    // Each staff climbs past all staves of the previous part, top staff first. With A1 A2 above B1
    // B2, B1 moves up twice to give B1 A1 A2 B2, then B2 twice to give B1 B2 A1 A2.
    const int steps = previous->GetStaffCount();
    for (CScSystem* system : CollectShowingSystems(GetFirstSystem())) {
        for (int k = 0; k < part->GetStaffCount(); ++k) {
            for (int n = 0; n < steps; ++n)
                system->MoveSystemStaffUp(part->GetStaffAt(k));
        }
    }
    SwapSubObjects(previous, part);
    if (CScScore* score = GetScore())
        emit score->instrumentChanged();
}

void CScPartList::MovePartDown(int index)
{
    CScPart* part = GetPartAt(index);
    CScPart* next = part ? part->GetNextPart() : nullptr;
    if (!part || !next)
        return;
    const int steps = next->GetStaffCount();
    for (CScSystem* system : CollectShowingSystems(GetFirstSystem())) {
        // Bottom staff first, the mirror of MovePartUp. With A1 A2 above B1, A2 moves to give A1
        // B1 A2, then A1 to give B1 A1 A2. Starting at the top, A1 and A2 would only change places
        // twice and end where they began.
        for (int k = part->GetStaffCount() - 1; k >= 0; --k) {
            for (int n = 0; n < steps; ++n)
                system->MoveSystemStaffDown(part->GetStaffAt(k));
        }
    }
    SwapSubObjects(part, next);
    if (CScScore* score = GetScore())
        emit score->instrumentChanged();
}

void CScPartList::AssignPartID(CScPart* part)
{
    m_idManager.AssignPartID(part);
}

void CScPartList::RegisterObjectID()
{
    // Repeated calls are harmless: once registered, the id register is left as it is.
    if (!m_idManager.IsRegistered())
        m_idManager.Register(this);
}

// Pairs staves by their index within the two parts and bars by their index in the staff. Pairs
// with a missing staff, bar or time signature are skipped, so the parts may differ in size.
void CScPartList::CopyTimeSignatures(CScPart* source, CScPart* target)
{
    if (!source || !target)
        return;
    for (int i = 0; i < target->GetStaffCount(); ++i) {
        CScStaff* from = source->GetStaffAt(i);
        CScStaff* to = target->GetStaffAt(i);
        if (!from || !to)
            continue;
        for (int j = 0; j < from->GetBarCount(); ++j) {
            CScBar* fromBar = from->GetBarAt(j);
            CScBar* toBar = to->GetBarAt(j);
            if (!toBar || !fromBar->GetTimeSign() || !toBar->GetTimeSign())
                continue;
            toBar->GetTimeSign()->CopyData(fromBar->GetTimeSign());
            // Only implicit bar type 1 is carried over, and only if a regular bar follows the
            // source bar; otherwise the target bar keeps its own type.
            if (fromBar->GetImplicitBarType() == 1 && fromBar->GetNextRegularBar())
                toBar->SetImplicitBarType(fromBar->GetImplicitBarType());
            toBar->GetTimeSign()->Invalidate();
            toBar->Invalidate();
        }
    }
}

void CScPartList::RebuildBarArrays()
{
    // The columns come first, because the loop below looks them up by index to link each bar to
    // its column.
    if (m_pGuideStaff)
        m_pGuideStaff->RebuildColumnArray();
    for (int s = 0; s < GetStaffCount(); ++s) {
        CScStaff* staff = GetStaffAt(s);
        staff->RebuildBarArray();
        for (int i = 0; i < staff->GetBarCount(); ++i)
            staff->GetBarAt(i)->SetGuideBar(GetGuideBarAt(i));
    }
}

// Ids are the index plus one, so a column and its bars in all staves share a number: with 8
// columns, ids run from 1 to 8 and the stored maximum becomes 8.
void CScPartList::NumberBarIDs()
{
    const int columns = GetBarCount();
    for (int i = 0; i < columns; ++i)
        GetGuideBarAt(i)->SetObjectID(static_cast<short>(i + 1));
    if (m_pGuideStaff)
        m_pGuideStaff->SetMaxSubObjectID(static_cast<unsigned short>(columns));
    for (int s = 0; s < GetStaffCount(); ++s) {
        CScStaff* staff = GetStaffAt(s);
        const int bars = staff->GetBarCount();
        for (int i = 0; i < bars; ++i)
            staff->GetBarAt(i)->SetObjectID(static_cast<short>(i + 1));
        // The maximum belongs to the object that holds the bars, reached through bar 0; a staff
        // without bars has nothing to set.
        if (CScObject* barList = staff->GetBarAt(0) ? staff->GetBarAt(0)->GetSuperObject() : nullptr)
            barList->SetMaxSubObjectID(static_cast<unsigned short>(bars));
    }
}

void CScPartList::CopyFrom(CScPartList* other)
{
    // Copying a list onto itself has to stop here, as the next step would delete the very parts to
    // be copied.
    if (!other || other == this)
        return;
    DeleteAllSubObjects();
    for (CScObject* sub = other->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // The copy gets the class of the source object, or failing that the class registered for
        // its kind; an object neither way can create is left out. The guide staff is not part of
        // this copy, so the columns stay this list's own.
        CScObject* copy = CreateScObject(sub->metaObject(), this);
        if (!copy)
            copy = VRObjectClassTable::CreateObject(sub->GetObjectKind(), this);
        if (!copy)
            continue;
        copy->CopyData(sub);
        AddSubObject(copy);
    }
    // Copied along with the parts, so that the register matches the ids they bring.
    m_idManager = other->m_idManager;
}

void CScPartList::CopyData(CScObject* other)
{
    // An object of another class casts to null, and the call returns before anything is deleted.
    CopyFrom(qobject_cast<CScPartList*>(other));
}

void CScPartList::CopyFrom(CScObject* other)
{
    // The cast selects the overload for part lists; passing the pointer on uncast would call this
    // method again without end.
    CopyFrom(qobject_cast<CScPartList*>(other));
}

// ---- object ids
// ------------------------------------------------------------------------------------------------

void CScPartList::RenumberObjectID(short id, bool clear)
{
    // The guide staff always gets id 1, whatever id the list itself receives.
    if (m_pGuideStaff)
        m_pGuideStaff->RenumberObjectID(1, clear);
    CScObjectList::RenumberObjectID(id, clear);
}

bool CScPartList::HasDuplicateObjectIDs()
{
    if (m_pGuideStaff && m_pGuideStaff->HasDuplicateObjectIDs())
        return true;
    return CScObjectList::HasDuplicateObjectIDs();
}

// ---- stream
// ----------------------------------------------------------------------------------------------------

bool CScPartList::WriteSubObjects(QIODevice* device, void* context)
{
    // The guide staff has to precede the parts in the stream, since reading links the staves'
    // aliases to symbols in its columns.
    if (!m_pGuideStaff->WriteObject(device, context))
        return false;
    if (!m_idManager.Write(device, context))
        return false;
    return CScObjectList::WriteSubObjects(device, context);
}

bool CScPartList::ReadSubObjects(QIODevice* device, int length, void* context)
{
    // Nesting that is too deep, or a length beyond the bytes left in the device, is refused before
    // anything is read.
    CScStreamDepthGuard depth;
    if (!depth.IsWithinBound() || !device || length < 0 || length > ScStreamBytesLeft(device))
        return false;
    const CMReadResult walk = ScWalkStreamRecords(
        device, device->pos() + length, context, ScRecordEnd::kExact, [&](const ScStreamRecord& record) {
            // Read into the guide staff made by the constructor; only records of other kinds than
            // these two become sub-objects.
            if (record.nKind == ScKind::kGuideStaff)
                return m_pGuideStaff->ReadObject(device, record.nLength, context);
            if (record.nKind == CScIdManager::kKind)
                return m_idManager.Read(device, record.nLength, this);
            return ReadSubObject(device, record.nKind, record.nLength, context);
        });
    if (!walk.IsOk())
        return false;
    // Every staff has one bar per column: a staff stored with fewer bars gets the missing ones, and every bar
    // is linked to its column again.
    const int columns = GetBarCount();
    for (int s = 0; s < GetStaffCount(); ++s) {
        CScStaff* staff = GetStaffAt(s);
        // With 10 columns, a staff stored with 8 bars gets 2 more at its end; staves with enough
        // bars are not touched.
        if (staff->GetBarCount() < columns)
            staff->AddBars(columns - staff->GetBarCount());
    }
    // Runs after the filling, so the bars just added are linked to their columns too.
    RebuildBarArrays();
    // The guide staff was read before the staves, so every alias finds its symbol's column now.
    const auto* stream = static_cast<const CScStreamContext*>(context);
    // Without a stream context the data counts as being of the version this program writes.
    CScGuideMsgAlias::LinkAliasesAfterRead(this, stream ? stream->nVersion : CScStreamContext::kWriteVersion);
    return true;
}
