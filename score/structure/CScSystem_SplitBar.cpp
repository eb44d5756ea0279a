// Splitting a bar at a place: the measure-split tool's work.

#include "score/structure/CScSystem.h"

#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/parts/CScPartList.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QVector>

bool CScSystem::SplitBarAtPosX(int barNo, int x)
{
    CScPartList* partList = GetPartList();
    if (!partList || barNo < 0 || barNo >= partList->GetBarCount())
        return false;
    CScGuideBar* column = partList->GetGuideBarAt(barNo);
    if (!column || x < column->GetPosNoteStart() || x >= column->GetViewWidth() - column->GetWidthPreview())
        return false;
    const int duration = column->GetBarDuration();
    const int timeAtX = column->FindTimeAtPosX(x, 0, nullptr);
    if (timeAtX < 0)
        return false;
    // The bar is split before the first note at or behind x in any staff, so that no note is cut.
    int splitTime = -1;
    for (int s = 0; s < partList->GetStaffCount(); ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        CScBar* bar = staff ? staff->GetBarAt(barNo) : nullptr;
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            auto* note = qobject_cast<CScBaseNote*>(sub);
            const int time = sub->GetStoredTimePosition();
            if (note && !note->IsGrace() && time >= timeAtX && (splitTime < 0 || time < splitTime))
                splitTime = time;
        }
    }
    if (splitTime <= 0 || splitTime >= duration)
        return false;

    partList->InsertBarsInSystem(barNo + 1, 1, false, true);
    CScGuideBar* next = partList->GetGuideBarAt(barNo + 1);
    if (!next)
        return false;
    column->SetBarDuration(splitTime);
    next->SetBarDuration(duration - splitTime);

    for (int s = 0; s < partList->GetStaffCount(); ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        CScBar* bar = staff ? staff->GetBarAt(barNo) : nullptr;
        CScBar* target = staff ? staff->GetBarAt(barNo + 1) : nullptr;
        if (!bar || !target)
            continue;
        // The bar's objects from the split time on, taken first so that moving them cannot skip one.
        QVector<CScObject*> behind;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (!sub->IsKindOf(ScKind::kAlias) && sub->GetStoredTimePosition() >= splitTime)
                behind.append(sub);
        }
        for (CScObject* object : behind) {
            bar->RemoveSubObject(object, false);
            object->SetTimePosition(object->GetStoredTimePosition() - splitTime);
            target->AddSubObject(object);
        }
        bar->UpdateLayout(0, true);
        target->UpdateLayout(0, true);
        // Points of the spanners' own (peaks, sustain points, breaks) behind the split go into the new bar.
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* alias = qobject_cast<CScMultiBarMsgAlias*>(sub);
            if (CScMultiBarMsg* spanner = alias ? alias->GetOriginalMsg() : nullptr)
                spanner->FollowSplitBar(barNo, splitTime);
        }
    }
    return true;
}
