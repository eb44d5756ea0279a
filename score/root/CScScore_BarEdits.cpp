// Bar columns inserted and deleted with everything around them kept consistent: long rests split and joined,
// repeats, closing bar lines and breaks moved back, emptied systems removed, pages re-flowed, names and the
// caret refreshed.
#include "score/root/CScScore.h"

#include "foundation/services/ApplicationMode.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/ScorePageLayout.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QPointer>
#include <QVector>
#include <algorithm>

namespace {

// Changes the bar columns of a part list and then brings systems, pages, staff names and caret
// into line with them. Long rests are remade and closing bar lines saved while the old indices
// still hold; only then do columns go or arrive, and the system bar counts are corrected by hand
// afterwards. DeleteBars works through its range one system at a time and refits pages once at the
// end, while DeleteBarInSystem does just the column and its system. Layout work comes before the
// caret is set, because the caret needs bars that already belong to their final system.
constexpr unsigned char kSingleBarLine = 1;
constexpr int kEndRepeatBit = 0x02;
constexpr unsigned char kSystemBreak = 1;
constexpr unsigned char kPageBreak = 2;

// Null at any link of the chain gives null, which callers take to mean that no system shows the
// bar.
CScSystem* SystemOfBar(CScBar* bar)
{
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    return systemStaff ? systemStaff->GetSystem() : nullptr;
}

bool IsOssia(CScSystem* system)
{
    return system && system->IsKindOf(ScKind::kOssiaSystem);
}

// In scan mode DeleteBars skips the reflow of systems between pages, though it still fits the
// pages when asked to.
bool IsScanLayout()
{
    return ApplicationMode::Get() == ApplicationMode::kScan;
}

// The repeat and the closing bar line of the last bar that goes pass to the bar before the hole.
void KeepClosingOfDeletedBars(CScPartList* partList, int before, int last)
{
    CScGuideBar* prevColumn = partList->GetGuideBarAt(before);
    CScGuideBar* lastColumn = partList->GetGuideBarAt(last);
    // The bit is added with OR, so other repeat bits of the previous column survive: 0x01 becomes
    // 0x03.
    if (prevColumn && lastColumn && !(prevColumn->GetRepeatBarLine() & kEndRepeatBit) &&
        (lastColumn->GetRepeatBarLine() & kEndRepeatBit))
        prevColumn->SetRepeatBarLine(prevColumn->GetRepeatBarLine() | kEndRepeatBit);
    for (int s = 0; s < partList->GetStaffCount(); ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        CScBar* prev = staff->GetBarAt(before);
        CScBar* closing = staff->GetBarAt(last);
        // Only a plain single line is replaced; a previous bar that already ends in another kind
        // keeps its own.
        if (prev && closing && prev->GetEndBarLineKind() == kSingleBarLine)
            prev->SetEndBarLineKind(closing->GetEndBarLineKind());
    }
}

} // namespace

// ---- inserting
// -------------------------------------------------------------------------------------------------

void CScScore::InsertBars(CScPartList* partList, int index, int count, bool partScoreBreaks)
{
    // Index may equal or exceed the bar count, which means appending. A negative index is refused,
    // so the -1 of GetInsertBarIndex inserts nothing.
    if (!partList || index < 0 || count <= 0 || !partList->GetSuperObjectOfKind(ScKind::kScore) ||
        partList->GetStaffCount() == 0)
        return;
    CScStaff* staff0 = partList->GetStaffAt(0);
    // Must come before the insertion, while index still names the column that the new bars will
    // push back.
    if (CScGuideBar* column = partList->GetGuideBarAt(index))
        RemakeLongRest(column, false, true);
    const int pagesBefore = GetPageCount();
    int lastNew = -1;
    if (index < staff0->GetBarCount()) {
        if (partScoreBreaks)
            partList->InsertBarsInSystem(index, count, true, false);
        else
            partList->InsertBars(index, count, true, false);
        lastNew = index + count - 1;
    } else {
        // Appended bars join the last system only as far as the page allows.
        CScSystem* last = SystemOfBar(staff0->GetBarAt(staff0->GetBarCount() - 1));
        // Read before AddBars, so that the old count can be restored below and the reflow can
        // decide where the appended bars go.
        const int kept = last ? last->GetBarCount() : 0;
        partList->AddBars(count, true);
        if (last && last->IsKindOf(ScKind::kSystem) && !last->IsKindOf(ScKind::kOssiaSystem)) {
            last->SetBarCount(kept, true, false);
            partList->ReflowPagesFrom(last);
        }
    }
    // The systems from the one before the new bars on link the bars they show now, so that the caret and
    // the notes entered there find their system.
    CScSystem* shown = SystemOfBar(staff0->GetBarAt(std::max(index - 1, 0)));
    for (CScSystem* system = shown ? shown : GetFirstSystem(); system; system = system->GetNextSystem())
        system->UpdateStaffBars(false, true);
    if (GetPageCount() > pagesBefore) {
        SetPagesReset(true);
        UpdateSystemStaffNames(pagesBefore, GetPageCount() - pagesBefore, true, true);
    }
    Invalidate();
    // After appending, the last bar of the staff is the last new one.
    if (lastNew < 0)
        lastNew = staff0->GetBarCount() - 1;
    SetCaretBar(staff0->GetBarAt(0));
    MoveCaretToBar(lastNew, 1, false);
}

// Turns a choice of place into a column index: 0 before the given bar, 1 after it, 2 at the start,
// 3 at the end. Places 0 and 1 are capped at the bar count, and an unknown kind or a list without
// staves gives -1.
int CScScore::GetInsertBarIndex(CScPartList* partList, int kind, int index)
{
    CScStaff* staff0 = partList ? partList->GetStaffAt(0) : nullptr;
    if (!staff0)
        return -1;
    const int bars = staff0->GetBarCount();
    // Going after a long rest means going after all the bars it covers. With a rest of 4 bars at
    // index 5, index becomes 8 and the result is 9, provided there are that many bars.
    if (kind == 1) {
        CScGuideBar* column = partList->GetGuideBarAt(index);
        if (column && column->IsLongRestBar() && column->GetLongRest())
            index += column->GetLongRest()->GetBarCount() - 1;
    }
    switch (kind) {
    case 0:
        return std::min(index, bars);
    case 1:
        return std::min(index + 1, bars);
    case 2:
        return 0;
    case 3:
        return bars;
    default:
        return -1;
    }
}

// ---- deleting
// --------------------------------------------------------------------------------------------------

void CScScore::DeleteBars(CScPartList* partList, int start, int count, bool localRefit, bool fitPages)
{
    if (!partList || start < 0 || count <= 0 || partList->GetStaffCount() == 0)
        return;
    // Taken before anything is deleted; the caret returns to this staff at the end.
    CScStaff* currentStaff = GetCurrentStaff(false);
    if (GetSelect() && GetSelect()->IsAnySelected())
        GetSelect()->ClearSelection(false);
    // A range that runs past the end is cut: with 10 bars, start 8 and count 5 leave 2. A start at
    // or beyond the end leaves nothing and is refused below.
    count = std::min(count, partList->GetBarCount() - start);
    CScGuideBar* lastColumn = partList->GetGuideBarAt(start + count - 1);
    if (count <= 0 || !lastColumn || (start > 0 && !partList->GetGuideBarAt(start - 1)))
        return;
    // Goes over the whole range before any column is deleted, since later indices shift once the
    // first piece is gone.
    for (int i = start; i < start + count; ++i) {
        if (CScGuideBar* column = partList->GetGuideBarAt(i))
            RemakeLongRest(column, !localRefit, false);
    }
    if (start > 0)
        KeepClosingOfDeletedBars(partList, start - 1, start + count - 1);

    CScStaff* staff0 = partList->GetStaffAt(0);
    CScSystem* firstSystem = SystemOfBar(staff0->GetBarAt(start));
    // An ossia system takes no part in the page layout, so its bar count and staff bars are all
    // that is updated.
    if (IsOssia(firstSystem)) {
        partList->DeleteBars(start, count);
        firstSystem->SetBarCount(firstSystem->GetBarCount() - count, true, false);
        firstSystem->UpdateStaffBars(true, true);
        return;
    }
    // Looked up while the marks are still in place, because the loop below moves or clears them. A
    // break on the last deleted column does not count as inside.
    const int pageBreak = partList->FindLayoutBreakBar(start, true);
    const bool pageBreakInside =
        pageBreak < start + count - 1 && partList->GetGuideBarAt(pageBreak)->GetLayoutMarkKind() == kPageBreak;

    QVector<QPointer<CScSystem>> shortened;
    // Each pass removes the part of the range that lies in one system. Start stays put because the
    // following columns move up into the hole. For a system of bars 8 to 11 with start 10 and
    // count 5, the first pass takes 2 bars and leaves 3 for the next.
    while (count > 0) {
        CScBar* bar = staff0->GetBarAt(start);
        CScSystem* system = SystemOfBar(bar);
        if (!system) {
            // Bars that no system shows go without page work.
            partList->DeleteBars(start, count);
            break;
        }
        const int systemEnd = system->GetFirstBarNo() + system->GetBarCount();
        const int n = std::min(count, systemEnd - start);
        if (n <= 0)
            break;
        CScGuideBar* systemLast = partList->GetGuideBarAt(systemEnd - 1);
        // The break mark sits on the system's last column, so it matters only when this piece
        // reaches the system's end and a bar remains before the hole to receive it.
        if (start > 0 && systemLast && start + n == systemEnd) {
            CScGuideBar* prevColumn = partList->GetGuideBarAt(start - 1);
            const unsigned char mark = systemLast->GetLayoutMarkKind();
            const bool lastPass = n == count;
            // A system break moves back only if the whole system goes in the final pass and the
            // previous column has no mark of its own. A page break replaces any mark there, in the
            // final pass or when an empty page made by the user follows.
            if (mark == kSystemBreak) {
                if (prevColumn->GetLayoutMarkKind() == 0 && lastPass && system->GetBarCount() == n)
                    prevColumn->SetLayoutMarkKind(kSystemBreak);
            } else if (mark == kPageBreak) {
                CScPage* page = system->GetPage();
                CScPage* nextPage = page ? page->GetNextPage() : nullptr;
                if (lastPass || (nextPage && nextPage->IsUserEmptyPage()))
                    prevColumn->SetLayoutMarkKind(kPageBreak);
            }
            if (mark != 0)
                systemLast->SetLayoutMarkKind(0);
        }
        // The part list is expected to leave the system's bar count alone: it is compared here
        // before the deletion and reduced by n after it.
        const bool emptied = system->GetBarCount() == n;
        partList->DeleteBars(start, n);
        if (emptied) {
            CScSystem* next = system->GetNextSystem();
            if (next)
                next->SetFirstBarNo(system->GetFirstBarNo(), false, true);
            CScSystem* nextInPage = system->GetNextSystemInPage();
            if (nextInPage) {
                // The next system takes over the place of the emptied one, and all below it move
                // by the same distance: from 100 and 250, dy is -150. This needs the old position,
                // so the system is deleted last.
                const int dy = system->GetPosY() - nextInPage->GetPosY();
                if (system->GetIndexInPage() == 0) {
                    // Keeps the right edge while the left edge moves. A next system at x 10 with
                    // width 180, replacing one at x 30, gets width 160 and still ends at 190.
                    const int width = nextInPage->GetWidth() + (nextInPage->GetPosX() - system->GetPosX());
                    nextInPage->SetPosX(system->GetPosX());
                    nextInPage->ChangeWidth(static_cast<short>(width), false, false);
                }
                for (CScSystem* s = nextInPage; s; s = s->GetNextSystemInPage())
                    s->SetPosY(s->GetPosY() + dy);
            }
            system->Delete(true);
        } else {
            system->SetBarCount(system->GetBarCount() - n, false, true);
            system->UpdateStaffBars(true, true);
            shortened.append(system);
        }
        count -= n;
    }
    // Waits until the hole is closed, when the columns at start - 1 and start are real neighbours.
    JoinLongRestsAt(partList, start, localRefit);

    if (!IsScanLayout() && localRefit) {
        // Reflowing one system may delete another in the list; QPointer then turns null and the
        // entry is skipped.
        for (const QPointer<CScSystem>& system : shortened) {
            if (system && system->GetPage())
                ReflowSystems(system->GetPage(), system, -1, -1, false, -1, false);
        }
    }
    // A bar at start means that music follows the hole. Refitting then begins at the system of the
    // bar before the hole, when there is one, since that system may have room for bars from
    // further on.
    if (CScBar* bar = staff0->GetBarAt(start)) {
        CScSystem* system = SystemOfBar(bar);
        if (CScBar* before = staff0->GetBarAt(start - 1))
            system = SystemOfBar(before) ? SystemOfBar(before) : system;
        CScPage* page = system ? system->GetPage() : nullptr;
        if (page && !IsScanLayout() && !localRefit)
            ReflowSystems(page, system, -1, -1, pageBreakInside, -1, false);
        if (page && fitPages)
            FitPagesFrom(page, true, -1, pageBreakInside, true, true);
    } else if (fitPages) {
        CScSystem* system = SystemOfBar(staff0->GetBarAt(start - 1));
        if (CScPage* page = system ? system->GetPage() : nullptr)
            FitPagesFrom(page, true, -1, pageBreakInside, true, true);
    }
    // A bar that now opens a system needs room for its clef, and one that now follows another key or meter
    // shows its signatures or no longer does: the bars keep the note places of their old heads until then.
    JustifySystemsWithChangedBarHeads();
    if (CScSystem* system = SystemOfBar(staff0->GetBarAt(start))) {
        if (CScPage* page = system->GetPage())
            UpdateSystemStaffNames(page->GetPageNo(), GetPageCount() - page->GetPageNo(), false, false);
    }
    SetPagesReset(true);
    if (currentStaff && currentStaff->GetBarCount() > 0) {
        // After deleting the tail, start lies past the end: with 8 bars left and start 8, the
        // caret goes to bar 7.
        SetCaretBar(currentStaff->GetBarAt(std::min(start, currentStaff->GetBarCount() - 1)));
        MoveCaretToBar(std::min(start, currentStaff->GetBarCount() - 1), 1, false);
    }
    Invalidate();
}

// Merges two long rests that meet at index into one, held by the first column of the earlier rest.
// Does nothing unless both neighbouring columns are long rest bars and the one at index holds a
// rest object itself.
void CScScore::JoinLongRestsAt(CScPartList* partList, int index, bool localRefit)
{
    if (!partList || !partList->GetStaffAt(0) || index <= 0)
        return;
    CScGuideBar* column = partList->GetGuideBarAt(index);
    CScGuideBar* prev = partList->GetGuideBarAt(index - 1);
    if (!column || !prev || !column->IsLongRestBar() || !prev->IsLongRestBar())
        return;
    CScLongRest* later = column->GetLongRest();
    if (!later)
        return;
    // Only one column of a long rest holds the object, so the search walks back over the covered
    // columns. With a rest of 3 bars at 2 and one of 4 at 5, it goes from 4 to 2 and makes a rest
    // of 7 there.
    CScGuideBar* holder = prev;
    while (holder && holder->IsLongRestBar() && !holder->GetLongRest())
        holder = holder->GetPrevBar();
    CScLongRest* earlier = holder && holder->IsLongRestBar() ? holder->GetLongRest() : nullptr;
    if (!earlier)
        return;
    // Added up first, because removing the later rest takes its count away.
    const int sum = earlier->GetBarCount() + later->GetBarCount();
    column->RemoveLongRest();
    partList->MakeLongRest(holder, sum, false, !localRefit);
}

// Removes one column and adjusts its system, with no work on long rests, layout breaks, pages or
// caret; DeleteBars does those.
void CScScore::DeleteBarInSystem(CScPartList* partList, int index)
{
    CScStaff* staff0 = partList ? partList->GetStaffAt(0) : nullptr;
    if (!staff0 || !staff0->GetBarAt(index))
        return;
    if (index > 0)
        KeepClosingOfDeletedBars(partList, index - 1, index);
    // Found before the deletion, as the bar that leads to the system is about to go.
    CScSystem* system = SystemOfBar(staff0->GetBarAt(index));
    partList->DeleteBars(index, 1);
    if (!system)
        return;
    if (IsOssia(system)) {
        system->SetBarCount(system->GetBarCount() - 1, true, false);
        system->UpdateStaffBars(true, true);
    } else {
        system->SetBarCount(system->GetBarCount() - 1, false, false);
        system->UpdateStaffBars(false, true);
    }
}
