#include "score/barattributes/InsertionPlacement.h"

#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <cstdlib>

CScBar* FindBarUnderPagePoint(CScObject* symbol, CMPoint point, CMPoint* barPoint)
{
    auto* page = symbol ? qobject_cast<CScPage*>(symbol->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
    if (!page)
        return nullptr;
    CScSystemStaff* best = nullptr;
    CMPoint bestOrigin;
    int bestDistance = 0;
    for (int i = 0; i < page->GetSystemCount(); ++i) {
        CScSystem* system = page->GetSystemAt(i);
        if (!system)
            continue;
        const int left = system->GetPosX();
        if (point.x() < left || point.x() > left + system->GetWidth())
            continue;
        for (CScSystemStaff* staff = system->GetFirstVisibleSystemStaff(); staff;
             staff = staff->GetNextVisibleSystemStaff()) {
            const CMPoint origin(system->GetPosX() + staff->GetPosX(), system->GetPosY() + staff->GetPosY());
            // The staff's lines run from its top (origin) down by the staff height.
            const int top = origin.y();
            const int bottom = top + staff->GetStaffHeight();
            const int distance =
                point.y() < top ? top - point.y() : (point.y() > bottom ? point.y() - bottom : 0);
            if (!best || distance < bestDistance) {
                best = staff;
                bestOrigin = origin;
                bestDistance = distance;
            }
        }
    }
    if (!best)
        return nullptr;
    CMPoint inBar;
    CScBar* bar =
        best->FindBarAtPoint(CMPoint(point.x() - bestOrigin.x(), point.y() - bestOrigin.y()), &inBar);
    if (bar && barPoint)
        *barPoint = inBar;
    return bar;
}

bool IsInsertionMode(CScObject* symbol)
{
    CScScore* score = symbol ? symbol->GetScore() : nullptr;
    return score && score->IsEditStatus();
}

bool ApplyBarLineKindRecord(const BarLineKindRecord& record)
{
    if (record.kind < 0 || (record.kind > 9 && record.kind != 16))
        return false;
    auto* staff = qobject_cast<CScStaff*>(record.staff);
    CScBar* bar = staff && record.barNo >= 0 ? staff->GetBarAt(record.barNo) : nullptr;
    if (!bar)
        return false;
    bar->SetBarLineKind(static_cast<unsigned char>(record.kind), record.thisStaffOnly != 0);
    return true;
}

BarLineKindRecord* PrepareBarLineKindRecord(CScScore* score, const BarLineKindRecord* record)
{
    if (!score || !record)
        return nullptr;
    CScObject* staff = record->staff ? FindSameObjectInScore(score, record->staff) : nullptr;
    if (!staff)
        return nullptr;
    auto* mapped = new BarLineKindRecord(*record);
    mapped->staff = staff;
    return mapped;
}

void FreeBarLineKindRecord(BarLineKindRecord* record)
{
    delete record;
}
