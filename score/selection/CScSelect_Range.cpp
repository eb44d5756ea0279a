/*
 * Turns clicks and select commands into range items, each covering one staff from a first to a
 * last bar, and reports which bars, staves and pages are selected. The items are sub-objects of
 * the selection, and the select methods build ranges through AddRangeItem. Those methods branch on
 * the current mode, clear or widen what is there, and wrap the change between StartSelectProcess
 * and EndSelectProcess. The query methods read the same items back, so bounds have to be copied
 * out before ClearSelection runs. In all and page mode a special item goes in ahead of the ranges.
 */
#include "score/selection/CScSelect.h"

#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelectAllItem.h"
#include "score/selection/CScSelectObjectItem.h"
#include "score/selection/CScSelectPageItem.h"
#include "score/selection/CScSelectRangeItem.h"
#include "score/services/ScEditorHost.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScOssiaSystem.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include "foundation/shortkeys/CShortKeyPress.h"

#include <algorithm>

namespace {

// Handed to StartSelectProcess to name the change. SelectAll and SelectPage share the last one.
constexpr int kNameShrinkRange = 142;
constexpr int kNameSelectBars = 143;
constexpr int kNameSelectAll = 144;
// Kinds handed to CheckModifierKind. SelectBar tests 7 for extending, 8 for adding and 9 for
// shrinking, while SelectBarsOfAllStaves tests 12.
constexpr int kKindShiftOrCtrl = 7;
constexpr int kKindAltShiftAdd = 8;
constexpr int kKindAltShift = 9;
constexpr int kKindBit0Shift = 12;

} // namespace

// Bar numbers are inclusive, so a single bar n is passed as n, n. They are stored as short and
// must fit one. A partId of -1 means that no system staff was given.
void CScSelect::AddRangeItem(CScObject* staff, int firstBar, int lastBar, int partId)
{
    auto* item = qobject_cast<CScSelectRangeItem*>(CreateScObject(&CScSelectRangeItem::staticMetaObject, this));
    if (!item)
        return;
    item->SetStaff(staff);
    item->SetStartBarNo(static_cast<short>(firstBar));
    item->SetEndBarNo(static_cast<short>(lastBar));
    item->SetPartID(static_cast<short>(partId));
    AddSubObject(item);
    // Comes after the staff and bounds are set, because selecting works on the span the item holds
    // at that moment. SelectBar follows the same rule when it shrinks a range.
    item->SetSelected(true);
    item->Invalidate();
}

// Handles a click on one bar in three stages: nothing selected yet, a click on an already selected
// bar, and a click that extends, adds to or replaces the selection. Objects that are not a CScBar
// are ignored.
void CScSelect::SelectBar(CScObject* barObject, CScSystemStaff* systemStaff, int modifiers)
{
    auto* bar = qobject_cast<CScBar*>(barObject);
    if (!bar)
        return;
    const int n = bar->GetBarNo();
    CScStaff* staff = bar->GetStaff();
    const int partId = systemStaff ? systemStaff->GetStaffNo() : -1;

    if (!IsAnySelected()) {
        // The returned flag goes back to EndSelectProcess, so each path that starts a process must
        // also reach its end call.
        const bool opened = StartSelectProcess(kNameSelectBars, nullptr);
        AddRangeItem(staff, n, n, partId);
        EndSelectProcess(opened);
        return;
    }

    if (IsRangeSelectMode() && bar->IsSelected()) {
        // Without this modifier a click inside the range changes nothing, and the selection stays
        // as it was.
        if (!CShortKeyPress::CheckModifierKind(modifiers, kKindAltShift))
            return;
        const bool opened = StartSelectProcess(kNameShrinkRange, nullptr);
        const QVector<CScSelectItem*> items = GetItems();
        if (items.size() == 1) {
            auto* range = qobject_cast<CScSelectRangeItem*>(items.first());
            // With bars 3 to 7 selected, a click on 5 leaves 3 to 4 and a click on 3 leaves 4 to
            // 7. With just bar 3 selected, first becomes 4 while last stays 3, and the selection
            // is cleared.
            int first = range->GetStartBarNo();
            int last = range->GetEndBarNo();
            // The clicked bar and every later one leave, unless it is the first, which alone leaves.
            if (n == first)
                first = n + 1;
            else
                last = n - 1;
            if (last < first) {
                ClearSelection(false);
            } else {
                // Redraw and deselect while the item still holds the old bounds. Once the bounds
                // shrink, the bars that drop out can no longer be reached through this item.
                range->Invalidate();
                range->SetSelected(false);
                range->SetStartBarNo(static_cast<short>(first));
                range->SetEndBarNo(static_cast<short>(last));
                if (systemStaff) {
                    range->SetStaff(systemStaff->GetStaff());
                    range->SetPartID(static_cast<short>(partId));
                }
                range->SetSelected(true);
                range->Invalidate();
            }
        } else {
            if (CScSelectRangeItem* first = FirstRangeItem())
                first->Invalidate();
            // With several items the clicked staff loses its whole range instead of being
            // shortened, so the remaining staves keep equal bars. The loop stops after the first
            // match.
            for (CScSelectRangeItem* range : GetRangeItems()) {
                if (range->GetStaff() == staff) {
                    range->Delete(true);
                    break;
                }
            }
        }
        EndSelectProcess(opened);
        return;
    }

    const bool opened = StartSelectProcess(kNameSelectBars, nullptr);
    bool extend = CShortKeyPress::CheckModifierKind(modifiers, kKindShiftOrCtrl);
    bool add = CShortKeyPress::CheckModifierKind(modifiers, kKindAltShiftAdd);
    // Ranges cannot be combined with another kind of selection. Clearing both flags sends the
    // click to the last branch, which selects just this bar.
    if (!IsRangeSelectMode()) {
        ClearSelection(false);
        extend = add = false;
    }
    if (extend || add) {
        // The first range stands for all of them: the system of its start bar is compared with the
        // system of the clicked bar.
        CScSelectRangeItem* first = FirstRangeItem();
        CScBar* firstBar = first && first->GetStaff() ? first->GetStaff()->GetBarAt(first->GetStartBarNo()) : nullptr;
        CScObject* clickedSystem = bar->GetSuperObjectOfKind(ScKind::kSystem);
        if (!clickedSystem)
            clickedSystem = bar->GetSuperObjectOfKind(ScKind::kOssiaSystem);
        CScObject* rangeSystem = firstBar ? firstBar->GetSuperObjectOfKind(ScKind::kSystem) : nullptr;
        if (firstBar && !rangeSystem)
            rangeSystem = firstBar->GetSuperObjectOfKind(ScKind::kOssiaSystem);
        const bool clickedOssia = clickedSystem && clickedSystem->IsKindOf(ScKind::kOssiaSystem);
        const bool rangeOssia = rangeSystem && rangeSystem->IsKindOf(ScKind::kOssiaSystem);
        // A selection may not mix ossia bars with normal ones, nor bars of two different ossia
        // systems. Such a click starts a new selection.
        if (clickedOssia != rangeOssia || (clickedOssia && clickedSystem != rangeSystem)) {
            ClearSelection(false);
            extend = add = false;
        }
    }
    if (extend || add) {
        // Both values start at -1 and are passed to each range in turn, so after the loop they
        // describe the staves of the whole selection.
        int minStaff = -1;
        int maxStaff = -1;
        bool present = false;
        for (CScSelectRangeItem* range : GetRangeItems()) {
            // All staves are widened together to include the clicked bar. Bars 4 to 6 become 4 to
            // 9 after a click on 9, and 2 to 6 after a click on 2. A click on 5 leaves the bars
            // alone.
            range->SetStartBarNo(static_cast<short>(std::min<int>(range->GetStartBarNo(), n)));
            range->SetEndBarNo(static_cast<short>(std::max<int>(range->GetEndBarNo(), n)));
            range->SetSelected(true);
            range->Invalidate();
            range->GetStaffRange(&minStaff, &maxStaff);
            present = present || range->GetStaff() == staff;
        }
        if (!present && staff) {
            // Read after the widening loop, so a newly added staff gets the same bars as the
            // others, including the clicked one.
            CScSelectRangeItem* first = FirstRangeItem();
            const int a = first ? first->GetStartBarNo() : n;
            const int b = first ? first->GetEndBarNo() : n;
            const int staffNo = staff->GetStaffNo();
            // Extending downwards also fills the staves in between. If the last selected staff is
            // 1 and the click is on staff 4, staves 2, 3 and 4 are added.
            if (extend && staffNo > maxStaff && maxStaff >= 0) {
                CScScore* score = OwnScore();
                CScStaff* s = score ? score->GetStaffAt(maxStaff) : nullptr;
                for (s = s ? s->GetNextStaff() : nullptr; s; s = s->GetNextStaff()) {
                    AddRangeItem(s, a, b, -1);
                    if (s == staff)
                        break;
                }
            } else if (extend && staffNo < minStaff) {
                // The same walk upwards, from the staff before the topmost selected one to the
                // clicked staff.
                CScScore* score = OwnScore();
                CScStaff* s = score ? score->GetStaffAt(minStaff) : nullptr;
                for (s = s ? s->GetPrevStaff() : nullptr; s; s = s->GetPrevStaff()) {
                    AddRangeItem(s, a, b, -1);
                    if (s == staff)
                        break;
                }
            } else {
                // Reached when adding without extending, or when the staff lies in a gap between
                // selected ones. No other staff is filled in.
                AddRangeItem(staff, a, b, -1);
            }
        }
    } else {
        ClearSelection(false);
        AddRangeItem(staff, n, n, -1);
    }
    EndSelectProcess(opened);
}

// Selects the given bar on all staves, or grows or cuts the present range so that it ends at that
// bar.
void CScSelect::SelectBarsOfAllStaves(CScObject* partList, int barNo, int modifiers)
{
    Q_UNUSED(partList);
    const bool opened = StartSelectProcess(kNameSelectBars, nullptr);
    int first = barNo;
    int last = barNo;
    if (IsAnySelected()) {
        if (!IsRangeSelectMode() || !CShortKeyPress::CheckModifierKind(modifiers, kKindBit0Shift))
            ClearSelection(false);
        // Bars 4 to 8 become 2 to 8 for bar 2, 4 to 10 for bar 10, and 4 to 6 for bar 6. A bar
        // inside the range therefore cuts its end. The bounds are copied out before the items are
        // cleared.
        if (CScSelectRangeItem* range = FirstRangeItem()) {
            first = range->GetStartBarNo();
            last = range->GetEndBarNo();
            if (barNo < first)
                first = barNo;
            else
                last = barNo;
            ClearSelection(false);
        }
    }
    AddRangeForAllStaves(first, last);
    EndSelectProcess(opened);
}

// Follows the staff chain from staff 0 of the part list. Without a score or part list nothing is
// added.
void CScSelect::AddRangeForAllStaves(int firstBar, int lastBar)
{
    CScScore* score = OwnScore();
    CScPartList* partList = score ? score->GetPartList() : nullptr;
    for (CScStaff* staff = partList ? partList->GetStaffAt(0) : nullptr; staff; staff = staff->GetNextStaff())
        AddRangeItem(staff, firstBar, lastBar, -1);
}

// Adds one staff to the ranges, or replaces the selection if the modifier is absent or the mode
// differs.
void CScSelect::SelectStaffRange(CScObject* staff, int partId, int firstBar, int lastBar, int modifiers)
{
    const bool opened = StartSelectProcess(kNameSelectBars, nullptr);
    if (IsAnySelected() && (!IsRangeSelectMode() || !CShortKeyPress::CheckModifierKind(modifiers, kKindShiftOrCtrl)))
        ClearSelection(false);
    bool exists = false;
    // A staff that already has a range keeps it unchanged, so the bars passed in are then ignored
    // and no second item appears for it.
    for (CScSelectRangeItem* range : GetRangeItems())
        exists = exists || range->GetStaff() == staff;
    if (!exists)
        AddRangeItem(staff, firstBar, lastBar, partId);
    EndSelectProcess(opened);
}

// The old selection may be cleared even when no staff in the list qualifies, since hidden staves
// and those without a system are skipped later.
void CScSelect::SelectSystemStaves(QVector<CScSystemStaff*>* systemStaves, int modifiers)
{
    if (!systemStaves)
        return;
    const bool opened = StartSelectProcess(kNameSelectBars, nullptr);
    if (IsAnySelected() && (!IsRangeSelectMode() || !CShortKeyPress::CheckModifierKind(modifiers, kKindShiftOrCtrl)))
        ClearSelection(false);
    for (CScSystemStaff* systemStaff : *systemStaves) {
        CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr;
        if (!system || !systemStaff->IsVisible())
            continue;
        // The end bar is inclusive: a system that starts at bar 12 and has 4 bars gives 12 to 15.
        const int first = system->GetFirstBarNo();
        AddRangeItem(systemStaff->GetStaff(), first, first + system->GetBarCount() - 1, systemStaff->GetStaffNo());
    }
    EndSelectProcess(opened);
}

void CScSelect::SelectAll()
{
    CScScore* score = OwnScore();
    if (!score)
        return;
    const bool opened = StartSelectProcess(kNameSelectAll, nullptr);
    ClearSelection(false);
    auto* all = qobject_cast<CScSelectAllItem*>(CreateScObject(&CScSelectAllItem::staticMetaObject, this));
    // Goes in before the ranges, because GetSelectRange and GetPageRange ask the first sub-object
    // in this mode.
    if (all) {
        all->SetScore(score);
        all->Invalidate();
        AddSubObject(all);
    }
    CScStaff* firstStaff = score->GetStaffAt(0);
    if (firstStaff && firstStaff->GetBarCount() > 0) {
        // Bars count from 0, so 20 bars give 0 to 19. The first staff's count is used for all
        // staves.
        const int last = firstStaff->GetBarCount() - 1;
        for (CScStaff* staff = firstStaff; staff; staff = staff->GetNextStaff())
            AddRangeItem(staff, 0, last, -1);
    }
    // The ranges above follow the chain of staves from staff 0. Objects in the bars fetched here
    // are selected one by one instead.
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        if (!page)
            continue;
        if (CScBar* holder = page->GetAuxiSystemFirstBar())
            SelectObjectsOfBar(holder);
        // There is no count to ask for, so the loop ends at the first index that yields no ossia
        // system.
        for (int i = 0; CScOssiaSystem* ossia = page->GetOssiaSystemAt(i); ++i) {
            for (int s = 0; s < ossia->GetSystemStaffCount(); ++s) {
                CScSystemStaff* systemStaff = ossia->GetSystemStaffAt(s);
                for (int b = 0; systemStaff && b < ossia->GetBarCount(); ++b)
                    SelectObjectsOfBar(systemStaff->GetBarAt(b));
            }
        }
    }
    EndSelectProcess(opened);
}

// Selects the page item plus one range per staff. Those ranges are what GetSelectRange and
// ConvertToRange later read the page's bars from.
void CScSelect::SelectPage(CScPage* page)
{
    CScScore* score = OwnScore();
    if (!score || !page)
        return;
    const bool opened = StartSelectProcess(kNameSelectAll, nullptr);
    ClearSelection(false);
    auto* item = qobject_cast<CScSelectPageItem*>(CreateScObject(&CScSelectPageItem::staticMetaObject, this));
    if (item) {
        item->SetPage(page);
        item->Invalidate();
        AddSubObject(item);
    }
    const int systems = page->GetSystemCount();
    // A page without systems keeps just its page item. The test also guards the system lookups
    // below.
    if (systems > 0) {
        const int first = page->GetSystemAt(0)->GetFirstBarNo();
        CScSystem* lastSystem = page->GetSystemAt(systems - 1);
        const int last = lastSystem->GetFirstBarNo() + lastSystem->GetBarCount() - 1;
        for (CScStaff* staff = score->GetStaffAt(0); staff; staff = staff->GetNextStaff())
            AddRangeItem(staff, first, last, -1);
    }
    EndSelectProcess(opened);
}

// Walks the direct sub-objects only. A null pointer or an object that is not a list adds nothing.
void CScSelect::SelectObjectsOfBar(CScObject* listObject)
{
    auto* list = qobject_cast<CScObjectList*>(listObject);
    for (CScObject* sub = list ? list->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject())
        AddSelectObject(sub, false);
}

// Replaces an all, page, object or rectangle selection by plain staff ranges. Returns true when
// ranges were already there or have been built. On most failures the old selection is gone too,
// but without a score it is left untouched.
bool CScSelect::ConvertToRange()
{
    CScScore* score = OwnScore();
    if (!score)
        return false;
    if (IsRangeSelectMode())
        return true;
    if (IsAllSelectMode()) {
        ClearSelection(false);
        CScStaff* firstStaff = score->GetStaffAt(0);
        if (!firstStaff || firstStaff->GetBarCount() == 0)
            return false;
        for (CScStaff* staff = firstStaff; staff; staff = staff->GetNextStaff())
            AddRangeItem(staff, 0, firstStaff->GetBarCount() - 1, -1);
        return true;
    }
    if (IsPageSelectMode()) {
        // The bars are copied before the clear. Afterwards the pointer serves just to tell whether
        // a range existed and must not be dereferenced.
        CScSelectRangeItem* range = FirstRangeItem();
        const int first = range ? range->GetStartBarNo() : 0;
        const int last = range ? range->GetEndBarNo() : 0;
        ClearSelection(false);
        if (!range) {
            // A page without systems selected nothing to extend: the property window must not go on
            // showing the page that is no longer selected.
            if (!IsAnySelected())
                ScEditorHost::Get()->ResetPropertyWindow();
            return false;
        }
        for (CScStaff* staff = score->GetStaffAt(0); staff; staff = staff->GetNextStaff())
            AddRangeItem(staff, first, last, -1);
        return true;
    }
    if (IsObjectSelectMode() || IsRectSelectMode()) {
        int firstBar = -1;
        int lastBar = -1;
        int firstStaff = -1;
        int lastStaff = -1;
        // Both queries read the selected items, so they have to run before ClearSelection.
        CScPartList* partList = GetSelectRange(&firstBar, &lastBar, nullptr, nullptr, nullptr);
        GetStaffRange(&firstStaff, &lastStaff);
        ClearSelection(false);
        if (!partList || firstStaff < 0)
            return false;
        for (int i = firstStaff; i <= lastStaff; ++i) {
            if (CScStaff* staff = partList->GetStaffAt(i))
                AddRangeItem(staff, firstBar, lastBar, -1);
        }
        return true;
    }
    ClearSelection(false);
    return false;
}

// Direction 0 adds a bar at the start, 1 a bar at the end, 2 the previous staff and 3 the next
// one. Nothing happens without a range or at the edge of the score.
void CScSelect::ExtendRange(int direction)
{
    CScSelectRangeItem* first = FirstRangeItem();
    if (!first)
        return;
    const QVector<CScSelectRangeItem*> ranges = GetRangeItems();
    switch (direction) {
    case 0: {
        const int f = first->GetStartBarNo();
        if (f < 1)
            return;
        // Each range gets the bound derived from the first one, which keeps the staves aligned. A
        // start of 5 becomes 4 everywhere.
        for (CScSelectRangeItem* range : ranges) {
            range->SetStartBarNo(static_cast<short>(f - 1));
            range->SetSelected(true);
            range->Invalidate();
        }
        return;
    }
    case 1: {
        const int l = first->GetEndBarNo();
        const int count = first->GetStaff() ? first->GetStaff()->GetBarCount() : 0;
        // With 20 bars the last index is 19, so a range ending there stays. A missing staff counts
        // as 0 bars and also stops here.
        if (l + 1 >= count)
            return;
        for (CScSelectRangeItem* range : ranges) {
            range->SetEndBarNo(static_cast<short>(l + 1));
            range->SetSelected(true);
            range->Invalidate();
        }
        return;
    }
    case 2:
    case 3: {
        // Finds the outermost selected staff by number, since the items need not be in staff
        // order.
        CScStaff* edge = nullptr;
        for (CScSelectRangeItem* range : ranges) {
            CScStaff* staff = range->GetStaff();
            if (!staff)
                continue;
            if (!edge || (direction == 2 ? staff->GetStaffNo() < edge->GetStaffNo()
                                         : staff->GetStaffNo() > edge->GetStaffNo()))
                edge = staff;
        }
        CScStaff* next = edge ? (direction == 2 ? edge->GetPrevStaff() : edge->GetNextStaff()) : nullptr;
        if (next)
            AddRangeItem(next, first->GetStartBarNo(), first->GetEndBarNo(), -1);
        return;
    }
    default:
        return;
    }
}

// The untyped pointers must refer to int for both times and to char for hasNotes. With nothing
// selected the result is null and the outputs are not written.
CScPartList* CScSelect::GetSelectRange(int* firstBar, int* lastBar, void* startTime, void* endTime, void* hasNotes)
{
    auto* st = static_cast<int*>(startTime);
    auto* et = static_cast<int*>(endTime);
    auto* notes = static_cast<char*>(hasNotes);
    auto* first = qobject_cast<CScSelectItem*>(GetFirstSubObject());
    if (!first)
        return nullptr;
    if (IsAllSelectMode())
        return first->GetSelectRange(firstBar, lastBar, st, et, notes);
    if (IsPageSelectMode() || IsRangeSelectMode()) {
        CScSelectRangeItem* range = FirstRangeItem();
        return range ? range->GetSelectRange(firstBar, lastBar, st, et, notes) : nullptr;
    }
    if (IsObjectSelectMode() || IsRectSelectMode()) {
        // Marks the bars as unset before the items are asked, so leftovers from the caller cannot
        // mix in.
        if (firstBar)
            *firstBar = -1;
        if (lastBar)
            *lastBar = -1;
        CScPartList* result = nullptr;
        // The loop goes on after the first part list is found, because each item still has to
        // contribute to the bar range.
        for (CScSelectItem* item : GetItems()) {
            CScPartList* answer = item->GetSelectRange(firstBar, lastBar, st, et, notes);
            if (!result)
                result = answer;
        }
        return result;
    }
    return nullptr;
}

// Gives -1 for both ends when no mode applies. In all and page mode it spans the whole score
// without asking the items.
void CScSelect::GetStaffRange(int* first, int* last)
{
    int a = -1;
    int b = -1;
    if (IsAllSelectMode() || IsPageSelectMode()) {
        CScScore* score = OwnScore();
        a = 0;
        b = score ? score->GetStaffCount() - 1 : -1;
    } else if (IsRangeSelectMode() || IsObjectSelectMode() || IsRectSelectMode()) {
        for (CScSelectItem* item : GetItems())
            item->GetStaffRange(&a, &b);
    }
    if (first)
        *first = a;
    if (last)
        *last = b;
}

void CScSelect::GetPageRange(int* first, int* last)
{
    CScScore* score = OwnScore();
    // Starts inverted, with the last page as first and page 0 as last, so that items can pull both
    // ends into place. If no item does, a score of 5 pages reports 4 to 0.
    int a = score ? score->GetPageCount() - 1 : 0;
    int b = 0;
    auto* firstItem = qobject_cast<CScSelectItem*>(GetFirstSubObject());
    if (IsAllSelectMode() || IsPageSelectMode() || IsRangeSelectMode()) {
        firstItem->GetPageRange(&a, &b);
    } else {
        for (CScSelectItem* item : GetItems())
            item->GetPageRange(&a, &b);
    }
    if (first)
        *first = a;
    if (last)
        *last = b;
}

// Answers for range mode alone: in all or page mode the result is false even though staff ranges
// exist.
bool CScSelect::IsStaffInRange(CScObject* staff)
{
    if (!IsRangeSelectMode())
        return false;
    for (CScSelectRangeItem* range : GetRangeItems()) {
        if (range->GetStaff() == staff)
            return true;
    }
    return false;
}

// Looks at the first item alone. SelectBar keeps ossia and normal ranges apart when it extends a
// selection.
bool CScSelect::IsOssiaRangeSelected()
{
    auto* range = qobject_cast<CScSelectRangeItem*>(GetFirstSubObject());
    return range && range->GetStaff() && range->GetStaff()->GetSuperObjectOfKind(ScKind::kOssiaSystem);
}

// Finds the bar where the first selected bar number meets the topmost selected staff. A part list,
// bar or staff that is unset gives null.
CScBar* CScSelect::GetSelectionBar()
{
    if (!IsAnySelected())
        return nullptr;
    int firstBar = -1;
    int firstStaff = -1;
    CScPartList* partList = GetSelectRange(&firstBar, nullptr, nullptr, nullptr, nullptr);
    GetStaffRange(&firstStaff, nullptr);
    if (!partList || firstBar < 0 || firstStaff < 0)
        return nullptr;
    CScStaff* staff = partList->GetStaffAt(firstStaff);
    return staff ? staff->GetBarAt(firstBar) : nullptr;
}
