/*
 * Keeps a system whose staves come from a part list that it owns. The system staves point into
 * that list, so the list is made first and deleted last, goes ahead of them in the stream, and is
 * copied before they are linked again. CreateStaffWithBars fills a new system in code, while
 * reading expects a bare one and takes the list only while no staves stand on it.
 */
#include "score/structure/CScOssiaSystem.h"

#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

CScOssiaSystem::CScOssiaSystem(CScObject* superObject) : CScSystem(superObject)
{
    SetObjectKind(ScKind::kOssiaSystem);
    m_pPartList = new CScPartList(this);
}

CScOssiaSystem::~CScOssiaSystem()
{
    // The system staves point into the part list: they go first.
    DeleteAllSubObjects();
    delete m_pPartList;
}

void CScOssiaSystem::CreateStaffWithBars(int barCount, unsigned char mark)
{
    barCount = qMax(0, barCount);
    CScObject* created = VRObjectClassTable::CreateObject(ScKind::kPart, m_pPartList);
    // An object of another class is dropped and the system stays without staves; deleting null
    // does nothing.
    auto* part = qobject_cast<CScPart*>(created);
    if (!part) {
        delete created;
        return;
    }
    m_pPartList->AddSubObject(part);
    auto* staff = new CScStaff(part);
    part->AddSubObject(staff);
    if (CScObjectList* guide = m_pPartList->GetGuideStaff()) {
        // Only tops up: with 2 columns present and barCount 3 one is added, and surplus columns
        // stay.
        while (guide->GetSubObjectCount() < barCount)
            guide->AddSubObject(new CScGuideBar(guide));
    }
    staff->AddBars(barCount);
    SetFirstBarNo(0, true, false);
    SetViewLayoutMark_Left(mark);
    SetBarCount(barCount, true, false);
    // A system staff that already shows this staff is kept, so that the staff does not appear
    // twice.
    if (!FindSystemStaff(staff)) {
        auto* systemStaff = new CScSystemStaff(this);
        systemStaff->SetStaff(staff);
        systemStaff->SetPart(part);
        AddSubObject(systemStaff);
    }
    // Reaches from the system's left edge to the right margin: page width 2100, margin 100 and
    // position 100 give 1900. Without a page the width stays as it was.
    if (CScPage* page = GetPage())
        SetWidth(page->GetWidth() - page->GetRightMargin() - GetPosX());
    UpdateStaffBars(false, true);
}

CScOssiaSystem* CScOssiaSystem::GetNextOssiaSystem()
{
    for (CScObject* next = GetNextObject(); next; next = next->GetNextObject()) {
        if (next->IsKindOf(ScKind::kOssiaSystem))
            return qobject_cast<CScOssiaSystem*>(next);
    }
    return nullptr;
}

bool CScOssiaSystem::WriteSubObjects(QIODevice* device, void* context)
{
    if (!m_pPartList->WriteObject(device, context))
        return false;
    return CScSystem::WriteSubObjects(device, context);
}

bool CScOssiaSystem::ReadSubObject(QIODevice* device, int kind, int length, void* context)
{
    if (kind == ScKind::kPartList) {
        // The own part list comes once, before the system staves that show its staves.
        if (m_bReadPartList || !m_pPartList->IsEmpty() || GetSystemStaffCount() > 0)
            return false;
        // Set before reading, so that a second list is refused even when the first one was empty.
        m_bReadPartList = true;
        return m_pPartList->ReadObject(device, length, context);
    }
    return CScSystem::ReadSubObject(device, kind, length, context);
}

void CScOssiaSystem::CopyData(CScObject* other)
{
    auto* source = qobject_cast<CScOssiaSystem*>(other);
    if (source && source != this) {
        // The old staves point into the list that the next step overwrites, so they go first.
        DeleteAllSubObjects();
        m_pPartList->CopyData(source->m_pPartList);
    }
    CScSystem::CopyData(other);
    // Needs the copied part list and the copied staves, hence the last step.
    RelinkSystemStaves();
}
