/*
 * Keeps a part's own list of staves in step with the system staves that show them. A new staff
 * gets its bars first, then enters the systems and the part, and takes over bar attributes last;
 * removal takes it out of the systems before its bars and the staff itself go. Staff indexes count
 * within the part here, while systems count through the whole part list, so GetStaffOffset links
 * the two.
 */
#include "score/parts/CScPart.h"

#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h" // completes CScPage.h

#include <QVector>

namespace {

// The systems that show the staves of a part list: the ossia system alone when the list is an ossia
// system's, else every normal system of every page of the score.
QVector<CScSystem*> SystemsShowingPartList(CScPartList* partList)
{
    QVector<CScSystem*> systems;
    if (!partList)
        return systems;
    // An ossia list without a first system is still recognised by its owner, which is then the
    // system itself.
    CScSystem* first = partList->GetFirstSystem();
    CScObject* home = partList->GetSuperObject();
    if ((first && first->IsKindOf(ScKind::kOssiaSystem)) ||
        (!first && home && home->IsKindOf(ScKind::kOssiaSystem))) {
        systems.append(first ? first : qobject_cast<CScSystem*>(home));
        return systems;
    }
    auto* score = qobject_cast<CScScore*>(home);
    // A list that is not the score's current part list gets no systems, so changes to it leave the
    // pages alone.
    if (!score || score->GetPartList() != partList)
        return systems;
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        for (int s = 0; page && s < page->GetSystemCount(); ++s)
            systems.append(page->GetSystemAt(s));
    }
    return systems;
}

} // namespace

CScStaff* CScPart::GetStaffAt(int index)
{
    return qobject_cast<CScStaff*>(GetSubObjectAt(index));
}

// Sums the staves of the parts before this one: after parts with 1 and 2 staves the offset is 3.
int CScPart::GetStaffOffset()
{
    int offset = 0;
    for (CScPart* part = GetPrevPart(); part; part = part->GetPrevPart())
        offset += part->GetStaffCount();
    return offset;
}

CScStaff* CScPart::AddStaff()
{
    auto* staff = qobject_cast<CScStaff*>(CreateScObject(&CScStaff::staticMetaObject, this));
    if (!staff)
        return nullptr;
    CScPartList* partList = GetPartList();
    // The bars must exist before the staff enters the systems, so that it matches the part list's
    // bar count there.
    staff->AddBars(partList ? partList->GetBarCount() : 0);
    AppendStaff(staff, true);
    if (m_nProgramNo == -1) {
        staff->ChangeStaffType(CScStaff::kTypeDrum1, true);
        staff->SetStaffChannelNo(CScStaff::kDrumChannel, true);
    }
    if (CScStaff* first = GetStaffAt(0))
        staff->CopyBarAttributes(first);
    if (partList)
        partList->ShowLongRestsIn(staff);
    // InsertStaffAt has already signalled once; this signal follows when the attributes and long
    // rests are set too.
    EmitInstrumentChanged();
    return staff;
}

CScStaff* CScPart::InsertStaff(int index)
{
    auto* staff = qobject_cast<CScStaff*>(CreateScObject(&CScStaff::staticMetaObject, this));
    if (!staff)
        return nullptr;
    CScPartList* partList = GetPartList();
    staff->AddBars(partList ? partList->GetBarCount() : 0);
    InsertStaffAt(index, staff, true);
    if (CScStaff* first = GetStaffAt(0))
        staff->CopyBarAttributes(first);
    if (partList)
        partList->ShowLongRestsIn(staff);
    EmitInstrumentChanged();
    return staff;
}

void CScPart::InsertStaffAt(int index, CScStaff* staff, bool visible)
{
    if (!staff)
        return;
    const int offset = GetStaffOffset();
    const QVector<CScSystem*> systems = SystemsShowingPartList(GetPartList());
    // With 3 staves before this part, index 1 is passed to each system as position 4.
    for (CScSystem* system : systems)
        system->InsertSystemStaff(index + offset, staff, visible);
    InsertSubObjectAt(index, staff);
    EmitInstrumentChanged();
}

void CScPart::AppendStaff(CScStaff* staff, bool visible)
{
    InsertStaffAt(GetStaffCount(), staff, visible);
}

void CScPart::RemoveStaff(int index, bool removeEmptyPart)
{
    CScStaff* staff = GetStaffAt(index);
    if (!staff)
        return;
    for (CScSystem* system : SystemsShowingPartList(GetPartList()))
        system->RemoveSystemStaff(staff);
    staff->DetachConnections();
    // The bars go with their column-symbol aliases.
    staff->DeleteBars(0, staff->GetBarCount());
    RemoveSubObject(staff, true);
    // Score and part list are fetched while the part is still in its list, because the code below
    // may remove the part itself.
    CScScore* score = GetScore();
    CScPartList* partList = GetPartList();
    if (removeEmptyPart && GetStaffCount() == 0) {
        if (auto* list = qobject_cast<CScObjectList*>(GetSuperObject()))
            list->RemoveSubObject(this, true);
    }
    if (partList)
        partList->KeepColumnSymbolsShown();
    // The signal is sent through the saved score, since this part may no longer exist here and its
    // members must not be used.
    if (score)
        emit score->instrumentChanged();
}
