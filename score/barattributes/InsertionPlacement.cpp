/*
 * Finds the bar a palette symbol is clicked on, and applies a bar-line change to a score or maps
 * it for another one. A BarLineKindRecord names its bar by staff and number, so the same change
 * can be looked up afresh in each score once the staff has been mapped.
 */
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
    CMPoint inBar;
    CScBar* bar = page->FindBarAtPoint(&point, &inBar, false, false);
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
    // Kinds 0 to 9 and 16 pass. The check precedes the narrowing to unsigned char below, where 256
    // would turn into 0.
    if (record.kind < 0 || (record.kind > 9 && record.kind != 16))
        return false;
    auto* staff = qobject_cast<CScStaff*>(record.staff);
    // A record with a null staff ends here with false, so a mapped record without a counterpart
    // staff needs one filled in before it is applied.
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
    if (!staff && record->thisStaffOnly != 0)
        return nullptr;
    auto* mapped = new BarLineKindRecord(*record);
    mapped->staff = staff;
    return mapped;
}

void FreeBarLineKindRecord(BarLineKindRecord* record)
{
    delete record;
}
