// Two layout commands over a bar range: equal widths for the selected bars of each system, and an ossia
// system placed over the selected bars of one staff with a copy of their contents. Both run inside the
// editor's transaction.
#include "score/root/CScScore.h"

#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/selection/CPtrConvertor.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScOssiaSystem.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

namespace {

// An ossia stands this many line spaces above the bar it is made for.
constexpr int kOssiaLineSpacesAbove = 10;
// The ossia staff is drawn at this display rate (per cent).
constexpr int kOssiaDisplayRate = 100;

} // namespace

void CScScore::EqualizeSelectedBarWidths()
{
    CScSelect* select = GetSelect();
    if (!select || !(select->IsRangeSelectMode() || select->IsPageSelectMode()))
        return;
    int first = -1;
    int last = -1;
    CScPartList* partList = select->GetSelectRange(&first, &last, nullptr, nullptr, nullptr);
    CScGuideStaff* guide = partList ? partList->GetGuideStaff() : nullptr;
    CScStaff* staff = partList ? partList->GetStaffAt(0) : nullptr;
    CScBar* bar = staff ? staff->GetBarAt(first) : nullptr;
    if (!guide || !bar)
        return;
    auto* system = qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem));
    while (system && system->GetFirstBarNo() < last) {
        const int a = qMax(first, system->GetFirstBarNo());
        const int b = qMin(last, system->GetFirstBarNo() + system->GetBarCount() - 1);
        if (a < b) {
            int sum = 0;
            int count = 0;
            CScGuideBar* lastVisible = nullptr;
            for (int i = a; i <= b; ++i) {
                CScGuideBar* column = guide->GetGuideBarAt(i);
                if (column && column->IsVisible()) {
                    sum += column->GetViewWidth();
                    ++count;
                    lastVisible = column;
                }
            }
            if (count == 0)
                return;
            system->Invalidate();
            const int average = sum / count;
            for (int i = a; i <= b; ++i) {
                if (CScGuideBar* column = guide->GetGuideBarAt(i))
                    column->SetViewWidth(average);
            }
            // The division's remainder goes to the last visible column, so the system keeps its width.
            lastVisible->SetViewWidth(average + (sum - count * average));
            system->UpdateBarPositions();
            system->Invalidate();
        }
        if (system->IsKindOf(ScKind::kOssiaSystem))
            break;
        system = system->GetNextSystem();
    }
}

void CScScore::CreateOssiaForSelection()
{
    CScBar* bar = GetCurrentBar(false);
    if (!bar || bar->GetSuperObjectOfKind(ScKind::kOssiaSystem))
        return;
    CScSelect* select = GetSelect();
    const bool selected = select && select->IsAnySelected();
    if (selected && !select->IsRangeSelectMode())
        return;
    auto* page = qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage));
    CScStaff* staff = bar->GetStaff();
    if (!page || !staff)
        return;
    int first = bar->GetBarNo();
    int last = first;
    const int lineSpace = bar->GetLineSpace();
    if (selected)
        select->GetSelectRange(&first, &last, nullptr, nullptr, nullptr);
    const int n = qMax(1, last - first + 1);

    auto* ossia = new CScOssiaSystem(page);
    const CMPoint barPos = bar->GetAbsolutePos();
    const CMPoint pagePos = page->GetAbsolutePos();
    ossia->SetOffsetPoint(barPos.x() - pagePos.x(),
                          barPos.y() - pagePos.y() - kOssiaLineSpacesAbove * lineSpace);
    page->AddSubObject(ossia);
    ossia->CreateStaffWithBars(n, 0);

    CScPartList* ossiaParts = ossia->GetPartList();
    CScStaff* ossiaStaff = ossiaParts ? ossiaParts->GetStaffAt(0) : nullptr;
    if (ossiaStaff) {
        ossiaStaff->SetStaffValue61(kOssiaDisplayRate);
        if (first >= 0 && last >= first) {
            CScPart* sourcePart = staff->GetPart();
            CScPart* ossiaPart = ossiaStaff->GetPart();
            const CMString partName = sourcePart ? sourcePart->GetPartName() : CMString();
            if (sourcePart && ossiaPart) {
                ossiaPart->SetPartName(partName);
                ossiaPart->SetAbbrevName(sourcePart->GetAbbrevName());
            }
            ossiaStaff->SetStaffType(staff->GetStaffType(), false);
            ossiaStaff->AddStaffName(partName, CMString(), CMString(), CMString(), 1, 0, CMString(), 0);

            CPtrConvertor map;
            for (int i = 0; i < n; ++i) {
                CScBar* from = staff->GetBarAt(first + i);
                CScBar* into = ossiaStaff->GetBarAt(i);
                if (!from || !into)
                    break;
                into->CopyAttributes(from);
                CScGuideBar* fromColumn = from->GetSuperGuideBar();
                if (CScGuideBar* column = into->GetSuperGuideBar(); column && fromColumn) {
                    column->CopyColumnValues(fromColumn);
                    // The ossia shows the bars themselves, never a long rest standing in for them.
                    column->RemoveLongRest();
                    column->SetFlag(CScGuideBar::kFlagLongRest, false, false);
                    column->SetVisible(true);
                }
                for (CScObject* sub = from->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                    if (sub->IsKindOf(ScKind::kGuideMsgAlias) || sub->IsKindOf(ScKind::kMultiBarMsgAlias))
                        continue;
                    CScObject* copy = map.CloneInto(sub, into);
                    if (!copy)
                        continue;
                    copy->SetTimePosition(sub->GetStoredTimePosition());
                    into->AddSubObject(copy);
                    if (auto* spanner = qobject_cast<CScMultiBarMsg*>(copy))
                        spanner->CreateAliases(false);
                }
            }
            map.DeleteUnlinkedObjects();
        }
    }
    // The ossia keeps the place computed above: the page's placement of its regular systems would put it
    // below the last of them.
    ossia->UpdateStaffBars(false, true);
    ossia->Invalidate();
}
