#include "score/root/ScorePageLayout.h"

#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/parts/CScPartList.h"
#include "score/placement/MarkPlacement.h"
#include "score/root/CScScore.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"

#include <QPointer>
#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace {

constexpr unsigned char kLayoutMarkNone = 0;
constexpr unsigned char kLayoutMarkPageBreak = 2;
constexpr int kDefaultNewBarCount = 4;

int MillimetresToUnits(int mm)
{
    return static_cast<int>(mm * 72.0 / 25.4 * 4.0);
}

// The lowest y a page's systems may reach: the bottom margin and the paper settings' gap below the last
// system are kept free.
int SystemBottomLimit(CScPage* page)
{
    CScScore* score = page->GetScore();
    const int gap =
        score && score->GetHeadSize() ? MillimetresToUnits(score->GetHeadSize()->GetSystemBottomGapMM()) : 0;
    return page->GetHeight() - page->GetBottomMargin() - gap;
}

// Height of the page's systems stacked from the first one's y, each after its own space above.
int StackedBottom(CScPage* page, CScSystem* extra)
{
    CScSystem* first = page->GetSystemAt(0);
    if (!first)
        return extra ? page->GetTopMargin() + extra->GetHeight() : 0;
    int bottom = first->GetPosY() + first->GetHeight();
    CScSystem* last = first;
    for (CScSystem* system = first->GetNextSystemInPage(); system; system = system->GetNextSystemInPage()) {
        bottom += system->GetStackingSpaceAfter(last) + system->GetHeight();
        last = system;
    }
    if (extra)
        bottom += extra->GetStackingSpaceAfter(last) + extra->GetHeight();
    return bottom;
}

// Whether systems stacked down to bottom from the first one's y run over the page.
bool OverflowsAt(CScPage* page, CScSystem* first, int bottom)
{
    const int limit = SystemBottomLimit(page);
    if (!ScPreferenceStates::Get()->GetState_MagneticStaffPos())
        return bottom > limit;
    // With snapping staves a page may run a fifth over the height below its first system.
    const int available = limit - first->GetPosY();
    return bottom - first->GetPosY() > available * 12 / 10;
}

// The bottom of each first n of the page's systems stacked, n from 1 to the page's count, in one walk: a
// page that holds far too many systems (a long paste, a re-flow from the first page) is fitted without
// stacking its systems again for every one it gives away.
std::vector<int> StackedBottoms(CScPage* page)
{
    std::vector<int> bottoms;
    CScSystem* first = page->GetSystemAt(0);
    if (!first)
        return bottoms;
    int bottom = first->GetPosY() + first->GetHeight();
    bottoms.push_back(bottom);
    CScSystem* last = first;
    for (CScSystem* system = first->GetNextSystemInPage(); system; system = system->GetNextSystemInPage()) {
        bottom += system->GetStackingSpaceAfter(last) + system->GetHeight();
        bottoms.push_back(bottom);
        last = system;
    }
    return bottoms;
}

CScSystem* LastSystem(CScPage* page)
{
    const int count = page->GetSystemCount();
    return count > 0 ? page->GetSystemAt(count - 1) : nullptr;
}

CScGuideBar* ColumnAt(CScPartList* partList, int index)
{
    return partList ? partList->GetGuideBarAt(index) : nullptr;
}

// True when the column just before the system's first bar ends a page.
bool StartsAfterPageBreak(CScSystem* system)
{
    CScGuideBar* before = ColumnAt(system->GetPartList(), system->GetFirstBarNo() - 1);
    return before && before->GetLayoutMarkKind() == kLayoutMarkPageBreak;
}

bool EndsWithPageBreak(CScSystem* system)
{
    CScGuideBar* last = ColumnAt(system->GetPartList(), system->GetFirstBarNo() + system->GetBarCount() - 1);
    return system->GetBarCount() > 0 && last && last->GetLayoutMarkKind() == kLayoutMarkPageBreak;
}

CScPage* NewPageAfter(CScPage* page)
{
    CScScore* score = page->GetScore();
    if (!score || !score->GetPageList())
        return nullptr;
    auto* next = qobject_cast<CScPage*>(CreateScObject(&CScPage::staticMetaObject, score->GetPageList()));
    if (!next)
        return nullptr;
    next->SetWidth(page->GetWidth());
    next->SetHeight(page->GetHeight());
    next->SetLeftMargin(page->GetLeftMargin());
    next->SetRightMargin(page->GetRightMargin());
    next->SetTopMargin(page->GetTopMargin());
    next->SetBottomMargin(page->GetBottomMargin());
    score->InsertPageAfter(page, next);
    return next;
}

// The page that takes systems pushed off a page: the page of the next flow system, else the next page that
// the user does not keep empty, else a new one.
CScPage* PageForPushedSystems(CScPage* page)
{
    CScSystem* last = LastSystem(page);
    CScSystem* nextFlow = last ? last->GetNextFlowSystem() : nullptr;
    if (nextFlow && nextFlow->GetPage() != page)
        return nextFlow->GetPage();
    CScPage* next = page->GetNextPage();
    if (next && !next->IsUserEmptyPage())
        return next;
    return NewPageAfter(page);
}

void MoveSystemToTop(CScSystem* system, CScPage* target)
{
    CScPage* source = system->GetPage();
    if (source)
        source->RemoveSubObject(system, false);
    target->InsertSubObjectAt(0, system);
    system->SetOffsetPoint(system->GetPosX(), target->GetFirstSystemTop());
}

void MoveSystemToEnd(CScSystem* system, CScPage* target)
{
    CScPage* source = system->GetPage();
    CScSystem* last = LastSystem(target);
    if (source)
        source->RemoveSubObject(system, false);
    if (last)
        target->InsertSubObjectAfter(last, system);
    else
        target->InsertSubObjectAt(0, system);
    target->PlaceSystem(system);
}

// The number of bars a system takes from start: as many as fit its width at the minimum column width (at
// least one), never past a system or page break and never past the last bar.
int KeptBarCount(CScSystem* system, CScPartList* partList, int start, int lastBar)
{
    int count = 0;
    const int wanted = qMax(1, static_cast<int>(system->GetBarCount()));
    while (count < wanted && start + count <= lastBar) {
        ++count;
        CScGuideBar* column = ColumnAt(partList, start + count - 1);
        if (column && column->GetLayoutMarkKind() != kLayoutMarkNone)
            break;
    }
    return qMax(1, count);
}

} // namespace

void InitPage(CScPage* page, bool emptyPage, int barCount)
{
    if (!page)
        return;
    CScScore* score = page->GetScore();
    CScScoreHeadSize* headSize = score ? score->GetHeadSize() : nullptr;
    if (headSize) {
        if (headSize->GetPageWidth() == 0 || headSize->GetPageHeight() == 0)
            headSize->UpdatePageSize();
        if (headSize->GetPageWidth() > 0 && headSize->GetPageHeight() > 0) {
            page->SetWidth(headSize->GetPageWidth());
            page->SetHeight(headSize->GetPageHeight());
        }
    }
    if (CScPage* prev = page->GetPrevPage()) {
        page->SetLeftMargin(prev->GetLeftMargin());
        page->SetRightMargin(prev->GetRightMargin());
        page->SetTopMargin(prev->GetTopMargin());
        page->SetBottomMargin(prev->GetBottomMargin());
    } else if (headSize) {
        page->SetLeftMargin(headSize->GetPageMarginL());
        page->SetRightMargin(headSize->GetPageMarginR());
        page->SetTopMargin(headSize->GetPageMarginT());
        page->SetBottomMargin(headSize->GetPageMarginB());
    }
    if (emptyPage || barCount <= 0 || !score)
        return;

    CScPartList* partList = score->GetPartList();
    // The system continues after the last system of the score so far.
    int firstBar = 0;
    for (CScPage* prev = page->GetPrevPage(); prev; prev = prev->GetPrevPage()) {
        if (CScSystem* last = LastSystem(prev)) {
            firstBar = last->GetFirstBarNo() + last->GetBarCount();
            break;
        }
    }
    // Only the columns and bars: appending bars would re-flow the systems before this one into them.
    if (partList && partList->GetGuideStaff() && partList->GetBarCount() < firstBar + barCount) {
        const int missing = firstBar + barCount - partList->GetBarCount();
        partList->GetGuideStaff()->AddGuideBars(missing);
        for (int s = 0; s < partList->GetStaffCount(); ++s)
            partList->GetStaffAt(s)->AddBars(missing);
    }
    auto* system = qobject_cast<CScSystem*>(CreateScObject(&CScSystem::staticMetaObject, page));
    if (!system)
        return;
    page->AddSubObject(system);
    system->SetOffsetPoint(page->GetLeftMargin(), page->GetFirstSystemTop());
    system->InitBars(barCount);
    page->PlaceSystem(system);
}

// The systems from system on show bars start..lastBar one after another, none left out: a reflow may stop
// there. A system that gave up its last bar to the next leaves the chain one bar short at its end, one that
// took a bar in leaves it one bar past the end.
static bool ChainShowsBars(CScSystem* system, int start, int lastBar)
{
    int next = start;
    for (; system && next <= lastBar; system = system->GetNextSystem()) {
        if (system->GetFirstBarNo() != next)
            return false;
        next += system->GetBarCount();
    }
    return next == lastBar + 1;
}

void ReflowSystems(CScPage* page, CScSystem* S, int blockChoice, int widthChoice, bool toLast,
                   int newBarCount, bool repaginate)
{
    if (!page)
        return;
    // Bars flow from system to system here; a system is placed again only once its bars changed.
    const MarkPlacement::StackingScope scope;
    if (!S)
        S = page->GetSystemAt(0);
    // Ossia systems keep their own bars; only normal systems flow.
    if (!S || !S->IsKindOf(ScKind::kSystem))
        return;
    CScScore* score = page->GetScore();
    CScPartList* partList = S->GetPartList();
    if (!score || !partList)
        return;
    if (blockChoice == -1) {
        CScScoreDefNoteSpace* noteSpace = score->GetNoteSpaceInfo();
        blockChoice = noteSpace && noteSpace->IsChangeBlockMeasCount() ? 1 : 0;
    }
    if (widthChoice == -1) {
        CScScoreDefNoteSpace* noteSpace = score->GetNoteSpaceInfo();
        widthChoice = noteSpace && noteSpace->IsChangeMeasWidth() ? 1 : 0;
    }
    if (newBarCount < 0)
        newBarCount = kDefaultNewBarCount;
    const int total = partList->GetBarCount();
    CScSystem* prev = S->GetPrevSystem();
    int start = prev ? prev->GetFirstBarNo() + prev->GetBarCount() : 0;
    int lastBar = total - 1;
    if (!toLast) {
        for (int i = start; i < total; ++i) {
            CScGuideBar* column = ColumnAt(partList, i);
            if (column && column->GetLayoutMarkKind() == kLayoutMarkPageBreak) {
                lastBar = i;
                break;
            }
        }
    }

    const QPointer<CScSystem> keptStart(S);
    const QPointer<CScPage> keptPage(page);
    // The system that starts just after the page break shows the music beyond this flow (as after a page of
    // new bars put before it): taken over for the flow's bars, its own would be left without a system.
    QPointer<CScSystem> beyond;
    if (!toLast && lastBar < total - 1) {
        for (CScSystem* next = S->GetNextSystem(); next && next->GetFirstBarNo() <= lastBar + 1;
             next = next->GetNextSystem()) {
            if (next->GetFirstBarNo() == lastBar + 1) {
                beyond = next;
                break;
            }
        }
    }
    CScSystem* system = S;
    while (system && start <= lastBar) {
        system->Invalidate();
        if (system->GetBarCount() == 0 && !blockChoice)
            system->SetBarCount(KeptBarCount(system, partList, start, lastBar), true, false);
        // A kept bar count ends at the bars left: a system that moved on keeps no bars past the last one.
        if (!blockChoice && system->GetBarCount() > lastBar - start + 1)
            system->SetBarCount(lastBar - start + 1, true, false);
        system->AutoLayout(blockChoice != 0, widthChoice != 0, start);
        const int count = qMax(1, static_cast<int>(system->GetBarCount()));
        start += count;
        if (start > lastBar)
            break;
        CScSystem* following = system->GetNextSystem();
        if (following && following == beyond)
            following = nullptr;
        if (!toLast && following && following->GetFirstBarNo() == start &&
            ChainShowsBars(following, start, lastBar))
            break;

        if (!following) {
            CScPage* systemPage = system->GetPage();
            following = systemPage ? systemPage->InsertSystemAfter(system, start, newBarCount) : nullptr;
        }
        system = following;
    }

    // The flow's bar counts moved the chain on; the system beyond starts after the break again.
    if (beyond)
        beyond->SetFirstBarNo(lastBar + 1, false, false);
    // Systems that start at or beyond the last bar are no longer needed; the others show their bars again.
    CScSystem* first = page->GetSystemAt(0);
    for (CScSystem* current = first ? first : S; current;) {
        CScSystem* next = current->GetNextSystem();
        if (current->GetFirstBarNo() >= total && current != first) {
            current->Delete(true);
        } else {
            current->UpdateStaffBars(false, false);
        }
        current = next;
    }
    for (CScSystem* before = first ? first->GetPrevSystem() : nullptr; before;
         before = before->GetPrevSystem())
        before->UpdateStaffBars(false, false);
    if (!repaginate)
        return;
    // The pages from the re-flowed one on take as many systems as fit only while the systems per page are
    // left to the layout; otherwise each page keeps its systems, and only the page where the flow ends (which
    // took the systems added or lost the systems deleted) is fitted.
    CScPage* from = keptStart && keptStart->GetPage() ? keptStart->GetPage() : keptPage.data();
    CScScoreDefNoteSpace* noteSpace = score->GetNoteSpaceInfo();
    if (from && noteSpace && noteSpace->IsChangeBlockNum())
        score->FitPagesFrom(from, true, -1, true, true, true);
    CScSystem* last = keptStart ? keptStart.data() : (from ? from->GetSystemAt(0) : nullptr);
    while (CScSystem* next = last ? last->GetNextFlowSystem() : nullptr)
        last = next;
    if (CScPage* lastPage = last ? last->GetPage() : nullptr)
        score->FitPagesFrom(lastPage, true, -1, true, true, true);
}

CScPage* FitSystems(CScPage* page, CScSystem* start, int place, int space, int replace, int systemsPerPage)
{
    Q_UNUSED(start);
    Q_UNUSED(place);
    Q_UNUSED(space);
    Q_UNUSED(replace);
    if (!page)
        return nullptr;
    // Systems move between pages here, but what they hold stays: each is placed once.
    const MarkPlacement::StackingScope scope;
    bool moved = false;
    // (a) Systems after a page break leave the page, last first; then systems leave while there are too many
    // or they overflow, always keeping one.
    for (CScSystem* system = page->GetSystemAt(0); system; system = system->GetNextSystemInPage()) {
        if (!EndsWithPageBreak(system))
            continue;
        while (LastSystem(page) != system) {
            CScPage* target = PageForPushedSystems(page);
            if (!target)
                break;
            MoveSystemToTop(LastSystem(page), target);
            moved = true;
        }
        break;
    }
    page->ArrangeSystemsVertically();
    // The last systems leave while there are more than the count asked for, or, down to that count (or to
    // one), while the page's stack runs over; with a count asked for, at most one leaves for running over.
    const int count = page->GetSystemCount();
    int keep = count;
    if (count > 1 && (systemsPerPage == -1 || count >= systemsPerPage)) {
        const std::vector<int> bottoms = StackedBottoms(page);
        CScSystem* first = page->GetSystemAt(0);
        const auto overflows = [&](int systems) {
            return OverflowsAt(page, first, bottoms[static_cast<size_t>(systems - 1)]);
        };
        if (systemsPerPage == -1) {
            while (keep > 1 && overflows(keep))
                --keep;
        } else {
            keep = std::max(1, systemsPerPage);
            if (keep > 1 && overflows(keep))
                --keep;
        }
    }
    if (keep < count) {
        if (CScPage* target = PageForPushedSystems(page)) {
            std::vector<CScSystem*> leaving;
            for (CScSystem* system = page->GetSystemAt(keep); system; system = system->GetNextSystemInPage())
                leaving.push_back(system);
            // Each goes to the top of the same page, the last first, so that they keep their order.
            for (auto it = leaving.rbegin(); it != leaving.rend(); ++it)
                MoveSystemToTop(*it, target);
            moved = true;
        }
    }
    // (b) With room left, following systems come up while they fit.
    if (!moved && !page->IsUserEmptyPage()) {
        while (systemsPerPage == -1 || page->GetSystemCount() < systemsPerPage) {
            CScSystem* last = LastSystem(page);
            CScSystem* next = last ? last->GetNextFlowSystem() : nullptr;
            if (!next || next->GetPage() == page || StartsAfterPageBreak(next) || EndsWithPageBreak(last))
                break;
            if (StackedBottom(page, next) > SystemBottomLimit(page))
                break;
            MoveSystemToEnd(next, page);
            moved = true;
        }
    }
    // (c)
    page->SetSystemsPerPage(systemsPerPage);
    page->ArrangeSystemsVertically();
    page->Invalidate();
    return moved ? page->GetNextPage() : nullptr;
}
