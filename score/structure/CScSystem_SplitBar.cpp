// Splitting a bar at a place: the measure-split tool's work.

#include "score/structure/CScSystem.h"

#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/parts/CScPartList.h"
#include "score/spacing/CScGuideBar.h"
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
    int splitTime = column->FindTimeAtPosX(x, 0, nullptr);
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
    }
    return true;
}
