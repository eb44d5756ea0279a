// Pages inserted empty or with bars, layout breaks after a bar, spacing taken back and the whole re-layout.
#include "score/root/CScScore.h"

#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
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
#include <algorithm>

namespace {

// The first two are bar line kinds handed to SetEndBarLineKind; the third is a layout mark kind. A
// layout mark is kept on the guide bar of the last column before the break, and kind 0 there means
// no break.
constexpr unsigned char kFinalBarLine = 4;
constexpr unsigned char kSingleBarLine = 1;
constexpr unsigned char kPageBreak = 2;
// A page of fresh bars holds at least this many.
constexpr int kMinimumBarsPerNewPage = 10;
// The fresh bars of a page insertion are added again at most this often when the fitting made too few pages
// of them; each round adds bars, so the pages come, but a layout that never breaks must not hold the loop.
constexpr int kMaximumBarRounds = 8;

// The way up from a bar runs through its system staff. Null comes back for a null bar and for a
// bar no system staff holds yet, so callers test the result instead of the bar.
CScSystem* SystemOfBar(CScBar* bar)
{
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    return systemStaff ? systemStaff->GetSystem() : nullptr;
}

// The page list is handed over at creation, yet each caller still has to put the page into place
// with InsertPageAt or AddPage, which also mark the pages for reset.
CScPage* NewPage(CScScore* score)
{
    return qobject_cast<CScPage*>(CreateScObject(&CScPage::staticMetaObject, score->GetPageList()));
}

void CopyPageGeometry(CScPage* target, CScPage* model)
{
    target->SetLeftMargin(model->GetLeftMargin());
    target->SetRightMargin(model->GetRightMargin());
    target->SetTopMargin(model->GetTopMargin());
    target->SetBottomMargin(model->GetBottomMargin());
    target->SetWidth(model->GetWidth());
    target->SetHeight(model->GetHeight());
}

// The column of the last bar a page shows; -1 for a page without systems.
int LastBarOfPage(CScPage* page)
{
    // Without systems this asks for index -1 and counts on getting null, which then gives the -1
    // result.
    CScSystem* last = page ? page->GetSystemAt(page->GetSystemCount() - 1) : nullptr;
    // A last system that starts at bar 12 and holds 4 bars gives 12 + 4 - 1 = 15.
    return last ? last->GetFirstBarNo() + last->GetBarCount() - 1 : -1;
}

// A column index addresses the guide bar and the bar of every staff alike. Both sides therefore
// get the same count at the same index; changing one alone would pair guide bars with the wrong
// bars.
void InsertColumns(CScPartList* partList, int index, int count)
{
    partList->GetGuideStaff()->InsertGuideBars(index, count, false);
    for (int s = 0; s < partList->GetStaffCount(); ++s)
        partList->GetStaffAt(s)->InsertBars(index, count, false);
}

// A break cuts a new system out of its system or lets a system that had none of the names take the first
// bars of a line: the systems from the page on show the names their places call for.
void NameReflowedSystems(CScPage* page)
{
    // The second argument is a page count, not a last page: from page number 2 of 5 pages it is 3,
    // which covers pages 2, 3 and 4.
    CScScore* score = page ? page->GetScore() : nullptr;
    if (score)
        score->UpdateSystemStaffNames(page->GetPageNo(), score->GetPageCount() - page->GetPageNo(), false, false);
}

} // namespace

// ---- pages
// -----------------------------------------------------------------------------------------------------

void CScScore::InsertEmptyPages(int index, int count, CScPage* model)
{
    // Read once before the loop, so the choice between inserting and appending stays the same for
    // the whole run although the page count grows with each page.
    const int before = GetPageCount();
    for (int i = 0; i < count; ++i) {
        CScPage* page = NewPage(this);
        if (!page)
            return;
        InitPage(page, true, 0);
        // The flag is what MarkBreaksBeforeEmptyPages looks for after the loop, and RefitPages
        // leaves flagged pages alone.
        page->SetUserEmptyPage(true);
        if (index < before)
            InsertPageAt(index, page);
        else
            AddPage(page);
        // The model's margins and size are written after InitPage, so they have the last word on
        // the new page.
        if (model)
            CopyPageGeometry(page, model);
    }
    MarkBreaksBeforeEmptyPages();
}

// Puts a page break on the last bar of each page that has systems and is followed by a page the
// user inserted empty. In a run of music, empty, empty, music only the first page gets the mark,
// as the empty ones have no bar to carry it.
void CScScore::MarkBreaksBeforeEmptyPages()
{
    CScPartList* partList = GetPartList();
    if (!partList || !partList->GetGuideStaff())
        return;
    for (int p = 0; p + 1 < GetPageCount(); ++p) {
        CScPage* page = GetPage(p);
        CScPage* next = GetPage(p + 1);
        if (!page || !next || page->GetSystemCount() == 0 || !next->IsUserEmptyPage())
            continue;
        if (CScGuideBar* column = partList->GetGuideBarAt(LastBarOfPage(page)))
            column->SetLayoutMarkKind(kPageBreak);
    }
}

// Tries to copy the page before the insertion point. Where that can't be done, at the front or
// behind a page without bars, one page is built from fresh bars and the others are copied from it:
// 3 pages at index 0 become one built page and two copies.
void CScScore::InsertPages(int index, int count)
{
    if (count <= 0)
        return;
    // Only pages appended at the end move the final bar line. The old last bar has to be noted
    // now, because the insertion changes the bar count; -1 means the bar lines stay as they are.
    const int last = index == GetPageCount() ? GetBarCount() - 1 : -1;
    if (!InsertPagesLikePrevious(index, count)) {
        InsertPageWithBars(index, 1);
        if (count > 1 && !InsertPagesLikePrevious(index + 1, count - 1))
            InsertPageWithBars(index + 1, count - 1);
    }
    CScStaff* staff0 = GetStaffAt(0);
    // Staff 0 decides for the whole score whether there is a final bar line to move; then every
    // staff gets a single line at the old end and the final one at its new last bar.
    if (last >= 0 && staff0 && staff0->GetBarAt(last) && staff0->GetBarAt(last)->GetEndBarLineKind() == kFinalBarLine) {
        for (int s = 0; s < GetStaffCount(); ++s) {
            CScStaff* staff = GetStaffAt(s);
            if (CScBar* old = staff->GetBarAt(last))
                old->SetEndBarLineKind(kSingleBarLine);
            if (CScBar* end = staff->GetBarAt(staff->GetBarCount() - 1))
                end->SetEndBarLineKind(kFinalBarLine);
        }
    }
    int pages = count;
    CScSystem* first = GetFirstSystem();
    if (first && first->GetPage() && first->GetPage()->GetPageNo() >= index && index + count + 1 < GetPageCount())
        pages = count + 1;
    SetPagesReset(true);
    UpdateSystemStaffNames(index, pages, true, true);
}

// Inserts the bars first and then builds pages and systems over them. For a model page showing
// bars 0 to 11 and a count of 2, c0 is 11, d is 12 and e is 24; f starts at 12 and moves on by
// each system's bars until it reaches 36.
bool CScScore::InsertPagesLikePrevious(int index, int count)
{
    CScPartList* partList = GetPartList();
    // Both refusals come before anything is changed, so InsertPages can still take the other way
    // after a false.
    if (!partList || !partList->GetGuideStaff() || index < 1 || count <= 0)
        return false;
    CScPage* model = GetPage(index - 1);
    if (!model || model->GetBarCount() == 0)
        return false;
    // Has to be read before the first page goes in, as the growing page count would turn an append
    // into an insertion.
    const bool inserting = index < GetPageCount();
    const int c0 = LastBarOfPage(model);
    const int d = c0 + 1;
    const int e = count * model->GetBarCount();
    InsertColumns(partList, d, e);
    int f = d;
    CScPage* previous = model;
    for (int made = 0; made < count; ++made) {
        CScPage* page = NewPage(this);
        if (!page)
            break;
        InitPage(page, true, 0);
        CopyPageGeometry(page, previous);
        if (inserting)
            InsertPageAt(index + made, page);
        else
            AddPage(page);
        for (int i = 0; i < previous->GetSystemCount(); ++i) {
            CScSystem* source = previous->GetSystemAt(i);
            auto* system = qobject_cast<CScSystem*>(CreateScObject(&CScSystem::staticMetaObject, page));
            if (!system)
                continue;
            system->SetPosX(source->GetPosX());
            // The system joins the page before its bars are set up and it is placed; the bar range
            // follows once it has a place, and UpdateStaffBars then brings the staves in line with
            // that range.
            page->AddSubObject(system);
            system->InitBars(0);
            page->PlaceSystem(system);
            system->SetFirstBarNo(f, true, false);
            system->SetBarCount(source->GetBarCount(), true, false);
            system->ChangeWidth(static_cast<short>(source->GetWidth()), false, false);
            system->UpdateStaffBars(true, true);
            system->SetAboveSpaceDeltaY(source->GetAboveSpaceDeltaY());
            system->SetBelowSpaceDeltaY(source->GetBelowSpaceDeltaY());
            // The new system may have another number of staves than its source, so only the staves
            // both of them have are copied.
            for (int k = 0; k < std::min(system->GetSystemStaffCount(), source->GetSystemStaffCount()); ++k) {
                CScSystemStaff* to = system->GetSystemStaffAt(k);
                CScSystemStaff* from = source->GetSystemStaffAt(k);
                to->SetVisible(from->IsVisible());
                to->SetPosY(from->GetPosY());
                to->SetAboveSpaceDeltaY(from->GetAboveSpaceDeltaY());
            }
            f += source->GetBarCount();
        }
        // The first page's systems start lower; a copy of it starts at the top gap of any other page.
        if (made == 0 && model->GetFirstBarNo() == 0 && page->GetSystemAt(0)) {
            page->GetSystemAt(0)->SetPosY(page->GetFirstSystemTop());
            page->ArrangeSystemsVertically();
        }
        // The next copy follows the page just made, not the model, so a first system moved up to
        // the top gap on the first copy is carried over to the later ones.
        previous = page;
    }
    // The bars behind the insertion moved right by e, so the first system found after the new
    // pages is told its new first bar. Pages without systems are stepped over on the way to it.
    for (int p = index + count; p < GetPageCount(); ++p) {
        CScPage* page = GetPage(p);
        if (CScSystem* system = page ? page->GetSystemAt(0) : nullptr) {
            system->SetFirstBarNo(f, false, true);
            break;
        }
    }
    // The model page now ends in a page break. The new pages get one behind their last bar only if
    // other pages follow; in the example above that is column 12 + 24 - 1 = 35.
    if (CScGuideBar* column = partList->GetGuideBarAt(c0))
        column->SetLayoutMarkKind(kPageBreak);
    if (inserting) {
        if (CScGuideBar* column = partList->GetGuideBarAt(d + e - 1))
            column->SetLayoutMarkKind(kPageBreak);
    }
    // f is still d when no system could be made, and then there is no bar range to lay out.
    if (f - 1 >= d)
        RelayoutSystemsOverBars(d, f - 1, false, true);
    return true;
}

// Builds pages from one long system of fresh bars: the bars are cut into lines, the lines are
// spread over pages, and then bars are added or surplus pages removed until the count fits.
void CScScore::InsertPageWithBars(int index, int count)
{
    CScPartList* partList = GetPartList();
    if (!partList || !partList->GetGuideStaff() || count <= 0)
        return;
    CScPage* q = index > 0 ? GetPage(index - 1) : nullptr;
    int c0 = -1;
    // Walks back over pages without systems until one shows a bar. If none does, c0 stays -1 and
    // the new bars start at column 0.
    for (CScPage* page = q; page && c0 < 0; page = page->GetPrevPage())
        c0 = LastBarOfPage(page);
    const int d = index == 0 ? 0 : c0 + 1;
    const int p0 = GetPageCount();
    int bars = GetBarCount();
    // The average number of bars per page, rounded to the nearest: 50 bars on 4 pages give (50 +
    // 2) / 4 = 13. The result is then raised to the minimum if it falls short of it.
    if (p0 > 0)
        bars = (bars + p0 / 2) / p0;
    bars = std::max(bars, kMinimumBarsPerNewPage);

    CScPage* page = NewPage(this);
    if (!page)
        return;
    InitPage(page, true, 0);
    // The model is looked up before the new page enters the list; afterwards GetPage(0) could be
    // the new page itself. A score without pages has no model, and InitPage's values stay.
    if (CScPage* model = q ? q : GetPage(0))
        CopyPageGeometry(page, model);
    if (index < p0)
        InsertPageAt(index, page);
    else
        AddPage(page);
    // One page's worth more than asked for, so that the fitting has enough bars to fill the pages:
    // 13 bars per page and a count of 1 give 26.
    bars *= count + 1;
    InsertColumns(partList, d, bars);
    auto* system = qobject_cast<CScSystem*>(CreateScObject(&CScSystem::staticMetaObject, page));
    if (!system)
        return;
    system->SetPosX(page->GetLeftMargin());
    page->AddSubObject(system);
    system->InitBars(0);
    page->PlaceSystem(system);
    system->SetFirstBarNo(d, false, false);
    system->SetBarCount(bars, false, false);
    system->UpdateStaffBars(true, true);
    system->CopyStaffLayoutFromPrevious();
    if (CScGuideBar* column = partList->GetGuideBarAt(c0))
        column->SetLayoutMarkKind(kPageBreak);
    if (index < p0) {
        if (CScGuideBar* column = partList->GetGuideBarAt(d + bars - 1))
            column->SetLayoutMarkKind(kPageBreak);
    }
    // The fitting may delete the page. The guarded pointer turns null in that case, and the rounds
    // below then pass null instead of a dangling pointer.
    QPointer<CScPage> guard = page;
    ReflowSystems(page, system, 1, 1, false, -1, false);
    FitPagesFrom(page, true, -1, true, true, true);
    int added = GetPageCount() - p0;
    // Turns the total into a rough number of bars per page, leaving out the last page, which may
    // be only partly filled. With a count of 4, 65 bars that made 4 pages give 65 / 3 = 21, and
    // the first round then adds 21 * (4 + 2 - 4) = 42 bars.
    if (added > 2)
        bars /= added - 1;
    // Each round adds bars at the new page; one that adds no page ends the rounds.
    for (int round = 0; added < count + 1 && round < kMaximumBarRounds; ++round) {
        const int before = GetPageCount();
        // Column d + 2 lies inside the fresh bars, of which there are at least 20 from d on, so
        // the added ones join them and not the music on either side.
        partList->InsertBars(d + 2, bars * (count + 2 - added), true, false);
        FitPagesFrom(guard ? guard.data() : nullptr, true, -1, true, true, true);
        added = GetPageCount() - p0;
        if (GetPageCount() == before)
            break;
    }
    // A page beyond the asked count goes with its bars: a page deleted alone would leave bars no system
    // shows.
    while (added > count) {
        // The page behind the last one asked for: with index 2 and count 1 that is page 3. Its bar
        // range is read before the deletion, and the guarded pointer tells afterwards whether the
        // page is still there.
        QPointer<CScPage> surplus = GetPage(index + count);
        const int first = surplus ? surplus->GetFirstBarNo() : -1;
        const int bars = surplus ? surplus->GetBarCount() : 0;
        if (first < 0 || bars <= 0)
            break;
        DeleteBars(partList, first, bars, false, true);
        DeleteEmptyPages();
        // A page its bars left without a system goes too: kept, it would stand blank before the music.
        if (surplus && surplus->GetSystemCount() == 0) {
            surplus->Invalidate();
            surplus->Delete(true);
            SetPagesReset(true);
        }
        // Each round has to lower the page count; otherwise the same page would be tried forever.
        if (GetPageCount() - p0 >= added)
            break;
        added = GetPageCount() - p0;
    }
}

// Lays out system after system from the one holding firstBar until the bars up to lastBar are
// covered. It does nothing if firstBar lies in no system.
void CScScore::RelayoutSystemsOverBars(int firstBar, int lastBar, bool fillByWidth, bool widthsMayChange)
{
    CScStaff* staff0 = GetStaffAt(0);
    CScBar* bar = staff0 ? staff0->GetBarAt(firstBar) : nullptr;
    CScSystem* system = SystemOfBar(bar);
    if (!system)
        return;
    // An ossia system is laid out by itself over its own bars and doesn't pass bars on to other
    // systems.
    if (system->IsKindOf(ScKind::kOssiaSystem)) {
        system->AutoLayout(false, widthsMayChange, system->GetFirstBarNo());
        return;
    }
    UpdateLeftLayoutMarks(nullptr);
    const int total = GetBarCount();
    int x = system->GetFirstBarNo();
    while (system) {
        if (CScPage* page = system->GetPage())
            page->Invalidate();
        system->AutoLayout(fillByWidth, widthsMayChange, x);
        // AutoLayout can change how many bars the system holds, so the start of the next one is
        // worked out only afterwards.
        x = system->GetFirstBarNo() + system->GetBarCount();
        if (x >= total || x > lastBar)
            break;
        CScSystem* next = system->GetNextSystem();
        // Bars left over behind the last system get a new one that starts with at most 4 of them:
        // with 38 bars and x at 36 it gets 2. The next turn of the loop lays it out.
        if (!next && system->GetPage())
            next = system->GetPage()->InsertSystemAfter(system, x, std::min(4, total - x));
        system = next;
    }
    // Runs over every system of the score, not only those laid out above, since bars may have
    // moved across the end of the range.
    for (CScSystem* each = GetFirstSystem(); each; each = each->GetNextSystem())
        each->UpdateStaffBars(false, true);
}

// ---- breaks, spacing, re-layout
// ------------------------------------------------------------------------------------

bool CScScore::SetLayoutMarkAtBar(int bar, int kind, bool relayout)
{
    // Returns false when the mark can't be set or cleared, and true once it is written, with or
    // without a re-layout.
    CScPartList* partList = GetPartList();
    CScStaff* staff0 = GetStaffAt(0);
    if (!partList || !partList->GetGuideStaff() || !staff0)
        return false;
    // Taking a break away works on every column, the first and the last system's too: deleting a layout
    // mark object relies on it.
    if (kind == 0) {
        CScGuideBar* column = partList->GetGuideBarAt(bar);
        if (!column)
            return false;
        column->SetLayoutMarkKind(0);
        CScSystem* system = SystemOfBar(staff0->GetBarAt(bar));
        CScPage* page = system ? system->GetPage() : nullptr;
        if (page) {
            page->Invalidate();
            // Only a mark at the end of its system can have held the following bars back, so only
            // then are the systems flowed again.
            if (relayout && bar == system->GetFirstBarNo() + system->GetBarCount() - 1) {
                ReflowSystems(page, system, -1, -1, false, -1, false);
                NameReflowedSystems(page);
            }
        }
        return true;
    }
    if (bar <= 0)
        return false;
    CScGuideBar* column = partList->GetGuideBarAt(bar);
    CScSystem* system = SystemOfBar(staff0->GetBarAt(bar));
    CScPage* page = system ? system->GetPage() : nullptr;
    // A new break needs a column and a system behind it. The test comes before the mark is
    // written, so a refused call leaves the column as it was.
    if (!column || !partList->GetGuideBarAt(bar + 1) || !page || !system->GetNextSystem())
        return false;
    column->SetLayoutMarkKind(static_cast<unsigned char>(kind));
    page->Invalidate();
    CScSystem* next = system->GetNextSystem();
    // The next system may stand on another page, which then has to be drawn again too.
    if (next->GetPage() && next->GetPage() != page)
        next->GetPage()->Invalidate();
    if (!relayout)
        return true;
    // Taken before the system is shortened, because the number of bars cut off is counted from
    // this old end.
    const int systemLast = system->GetFirstBarNo() + system->GetBarCount() - 1;
    bool refit = false;
    if (bar == systemLast) {
        // The system already ends at the break, so its bars stay. Pages are fitted again only for
        // a page break that isn't at the foot of its page yet.
        if (kind == kPageBreak && bar != LastBarOfPage(page))
            refit = true;
        else if (kind == 0)
            ReflowSystems(page, system, -1, -1, false, -1, false);
    } else if (bar < systemLast) {
        // A system with bars 8 to 13 and a break after bar 10 keeps 10 - 8 + 1 = 3 bars, and the
        // new system takes rest = 3 bars from bar 11 on. The old one is shortened first, so that
        // no bar belongs to both.
        const int rest = systemLast - bar;
        system->SetBarCount(bar - system->GetFirstBarNo() + 1, true, true);
        system->UpdateStaffBars(true, true);
        CScSystem* inserted = page->InsertSystemAfter(system, bar + 1, rest);
        // The new system keeps the bars the break cut off; the systems after it flow on behind them.
        if (inserted)
            ReflowSystems(page, inserted, 0, 1, false, -1, false);
        refit = true;
    }
    if (refit)
        FitPagesFrom(system, false, -1, false, false, true);
    // The page is asked for again because the fitting may have moved the system to another one.
    NameReflowedSystems(system->GetPage());
    return true;
}

// Mode 0 resets the space above each system, mode 1 the space above each staff in them, and mode 2
// the left edge of the systems. The systems are those touched by the selection or, without one,
// the system of the current bar.
void CScScore::ResetSystemSpacing(int mode)
{
    CScStaff* staff0 = GetStaffAt(0);
    if (!staff0)
        return;
    int startBar = -1;
    int endBar = -1;
    CScSelect* selection = GetSelect();
    // A selection that is neither everything nor a range, or whose range lies in another part
    // list, ends the call; the current bar is not used in its place.
    if (selection && selection->IsAnySelected()) {
        if (!selection->IsAllSelectMode() && !selection->IsRangeSelectMode())
            return;
        CScPartList* range = selection->GetSelectRange(&startBar, &endBar, nullptr, nullptr, nullptr);
        if (!range || range != GetPartList())
            return;
    } else {
        CScBar* current = GetCurrentBar(false);
        CScSystem* system = SystemOfBar(current);
        if (!current || (system && system->IsKindOf(ScKind::kOssiaSystem)))
            return;
        startBar = endBar = current->GetBarNo();
    }
    CScSystem* first = SystemOfBar(staff0->GetBarAt(startBar));
    if (!first || first->IsKindOf(ScKind::kOssiaSystem))
        return;
    for (CScSystem* system = first; system && system->GetFirstBarNo() <= endBar; system = system->GetNextSystem()) {
        if (mode == 0) {
            system->SetAboveSpaceDeltaY(-1);
        } else if (mode == 1) {
            for (int i = 0; i < system->GetSystemStaffCount(); ++i)
                system->GetSystemStaffAt(i)->SetAboveSpaceDeltaY(-1);
        } else if (mode == 2) {
            CScPage* page = system->GetPage();
            // Moves the left edge while the right one stays. With a margin of 100 and an indent of
            // 50, left is 150; a system at 200 with width 1000 ends at 1200 and becomes 1050 wide.
            // If no width would remain, the system is left alone.
            const int left = system->GetLeftIndent() + (page ? page->GetLeftMargin() : 0);
            const int width = system->GetWidth() + system->GetPosX() - left;
            if (width > 0) {
                system->SetPosX(left);
                system->ChangeWidth(static_cast<short>(width), false, true);
                if (page)
                    page->Invalidate();
            }
        }
    }
    // Mode 2 changes only horizontal measures, so the pages need no new vertical fitting.
    if (mode == 2)
        return;
    // True when the range stays within the first system of its page. For mode 0 the pages are then
    // not fitted again.
    const bool insideFirst = first->GetIndexInPage() == 0 &&
                             endBar < first->GetFirstBarNo() + first->GetBarCount();
    if (mode == 0 && insideFirst)
        return;
    // The first system behind the range, or null if the range reaches the last one; the page
    // fitting below takes it as its argument.
    CScSystem* after = first;
    while (after && after->GetFirstBarNo() <= endBar)
        after = after->GetNextSystem();
    // Goes on past the range to later pages, as a changed height on one page can move systems on
    // the pages behind it.
    for (CScPage* page = first->GetPage(); page;) {
        page->Invalidate();
        QPointer<CScPage> current = page;
        CScPage* next = FitSystems(page, after, 0, -1, 0, -1);
        DeleteEmptyPages();
        // When the fitting names no page to go on with, the walk takes the one behind the current
        // page, provided that page survived the deletion of empty ones.
        if (!next)
            next = current ? current->GetNextPage() : nullptr;
        while (next && next->GetSystemCount() == 0)
            next = next->GetNextPage();
        page = next;
    }
}

// Works from the inside out: notes in their bars, then column spacing, then bars in systems, then
// systems on pages. Each stage relies on the measures of the one before, so the order must stay.
void CScScore::RelayoutAllBars(bool notesToo)
{
    CScStaff* staff0 = GetStaffAt(0);
    if (!staff0)
        return;
    // Staff 0 serves as the list of columns. The inner loop starts with its bar and goes down
    // through the staves, so a column's spacing is worked out after all its bars are laid out.
    for (CScBar* bar = staff0->GetBarAt(0); bar; bar = bar->GetNextBar()) {
        if (notesToo) {
            for (CScBar* each = bar; each; each = each->GetBarInNextStaff())
                each->UpdateLayout(0, false);
        }
        if (CScGuideBar* column = bar->GetSuperGuideBar())
            column->RecalcSpacing();
    }
    CScSystem* first = GetFirstSystem();
    if (first && first->GetPage())
        ReflowSystems(first->GetPage(), first, 1, 1, true, -1, false);
    FitPagesFrom(nullptr, true, -1, true, true, true);
    Invalidate();
}
