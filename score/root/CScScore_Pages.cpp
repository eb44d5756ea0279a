/*
 * Puts pages into the score's page list, finds pages and systems by point, bar or number, and runs
 * updates over them. Adding, inserting or deleting a page marks the pages for reset, so the list
 * should be changed through these methods. Lookups by point skip hidden pages and can also return
 * the point in the coordinates of the page found. Fitting pages again may append pages or delete
 * them, so the loop doing it walks by index and guards its page pointer.
 */
#include "score/root/CScScore.h"

#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/ScorePageLayout.h"
#include "score/services/ScPreferenceStates.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QPoint>
#include <cmath>

namespace {

bool IsUsablePage(CScPage* page)
{
    return page && page->IsVisible();
}

// The page under a point of the drawing plane; out is the point in the page's coordinates.
bool PageTakesPoint(CScPage* page, const QPoint& point, QPoint* out)
{
    // The out point is written only on a hit, so a miss leaves the value the caller put there.
    CMPoint local;
    if (!page->HitTestLocal(CMPoint(point), &local))
        return false;
    if (out)
        *out = local;
    return true;
}

// Every normal system of the score in page order.
template <typename Visit> void ForEachSystem(CScScore* score, Visit visit)
{
    // The visitor returns false to end the whole walk, not only the current page. The next system
    // is read from the current one after the visit, so a visitor must not delete the system it is
    // given.
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        if (!page)
            continue;
        for (CScSystem* system = page->GetSystemAt(0); system; system = system->GetNextSystemInPage()) {
            if (!visit(system))
                return;
        }
    }
}

} // namespace

// ---- adding pages
// ---------------------------------------------------------------------------------------------

void CScScore::AddPage(CScPage* page)
{
    if (!page)
        return;
    GetPageList()->AddSubObject(page);
    SetPagesReset(true);
}

// Pages from this index on move back by one, so page indexes a caller kept from before no longer
// fit.
void CScScore::InsertPageAt(int index, CScPage* page)
{
    if (!page)
        return;
    GetPageList()->InsertSubObjectAt(index, page);
    SetPagesReset(true);
}

void CScScore::InsertPageBefore(CScPage* page, CScPage* newPage)
{
    if (!newPage)
        return;
    // Without a page to stand before, the new one goes to the front; InsertPageAfter without a
    // reference page appends instead.
    if (page)
        GetPageList()->InsertSubObjectBefore(page, newPage);
    else
        GetPageList()->InsertSubObjectAt(0, newPage);
    SetPagesReset(true);
}

void CScScore::InsertPageAfter(CScPage* page, CScPage* newPage)
{
    if (!newPage)
        return;
    if (page)
        GetPageList()->InsertSubObjectAfter(page, newPage);
    else
        GetPageList()->AddSubObject(newPage);
    SetPagesReset(true);
}

// ---- finding pages
// --------------------------------------------------------------------------------------------

CScPage* CScScore::GetPageAtPoint(QPoint* point, QPoint* out)
{
    if (!point)
        return nullptr;
    // Set before the search, so a point that hits no page comes back unchanged in plane
    // coordinates. If pages overlap, the first one in page order is taken.
    if (out)
        *out = *point;
    for (int i = 0; i < GetPageCount(); ++i) {
        CScPage* page = GetPage(i);
        if (IsUsablePage(page) && PageTakesPoint(page, *point, out))
            return page;
    }
    return nullptr;
}

// A page under the point wins at once, even if an earlier page was already noted as near.
// Otherwise the page whose centre is closest is taken; without a visible page the result is null
// and out stays as passed.
CScPage* CScScore::GetNearestPage(QPoint* point, QPoint* out)
{
    if (!point)
        return nullptr;
    CScPage* nearest = nullptr;
    int nearestDistance = 0;
    for (int i = 0; i < GetPageCount(); ++i) {
        CScPage* page = GetPage(i);
        if (!IsUsablePage(page))
            continue;
        if (PageTakesPoint(page, *point, out))
            return page;
        // Distances in tenths keep the squares far from overflow on large drawing planes.
        const int dx = (page->GetPosX() + page->GetWidth() / 2 - point->x()) / 10;
        const int dy = (page->GetPosY() + page->GetHeight() / 2 - point->y()) / 10;
        const int distance = static_cast<int>(std::sqrt(double(dx) * dx + double(dy) * dy));
        if (nearest && distance >= nearestDistance)
            continue;
        nearest = page;
        nearestDistance = distance;
        // Counted from the page's top left corner. As the point lies off the page, a coordinate
        // may be negative or larger than the page.
        if (out)
            *out = *point - QPoint(page->GetPosX(), page->GetPosY());
    }
    return nearest;
}

// Compares centres only and makes no hit test, so a point near the edge of a large page can give
// the neighbour whose centre is closer.
CScPage* CScScore::GetNearestPageCentre(QPoint* point, QPoint* out, bool skipEmpty)
{
    if (!point)
        return nullptr;
    CScPage* nearest = nullptr;
    double nearestDistance = 0;
    for (int i = 0; i < GetPageCount(); ++i) {
        CScPage* page = GetPage(i);
        if (!IsUsablePage(page))
            continue;
        if (skipEmpty && (page->IsUserEmptyPage() || page->IsAuxiSystemUsed()))
            continue;
        const double dx = page->GetPosX() + page->GetWidth() / 2 - point->x();
        const double dy = page->GetPosY() + page->GetHeight() / 2 - point->y();
        // The fraction is cut off before comparing: 100.9 and 100.2 both count as 100, and the
        // earlier page stays.
        const int distance = static_cast<int>(std::sqrt(dx * dx + dy * dy));
        if (nearest && distance >= nearestDistance)
            continue;
        nearest = page;
        nearestDistance = distance;
    }
    // Written once after the search, so out is untouched when no page qualifies.
    if (nearest && out)
        *out = *point - QPoint(nearest->GetPosX(), nearest->GetPosY());
    return nearest;
}

CScPage* CScScore::GetFirstPageWithSystem()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        CScPage* page = GetPage(i);
        if (page && page->GetSystemCount() > 0)
            return page;
    }
    return nullptr;
}

// Climbs from the bar in staff 0 through its system staff to the page, and returns that page's
// index in the page list. A link that is absent on the way, such as a bar in no system, gives -1.
int CScScore::GetPageIndexOfBar(int barIndex)
{
    CScStaff* staff = GetStaffAt(0);
    CScBar* bar = staff ? staff->GetBarAt(barIndex) : nullptr;
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    CScObject* page = systemStaff ? systemStaff->GetSuperObjectOfKind(ScKind::kPage) : nullptr;
    return page ? GetPageList()->GetSubObjectIndex(page) : -1;
}

int CScScore::GetPrintWidth()
{
    CScPage* first = GetPage(0);
    // A score without pages gives 1, not 0, so in that case the result can still be used as a
    // divisor.
    return first ? first->GetPrintWidth() : 1;
}

// ---- systems and system staves
// --------------------------------------------------------------------------------

CScSystem* CScScore::GetSystemWithMostStaves()
{
    CScSystem* most = nullptr;
    int mostStaves = -1;
    ForEachSystem(this, [&](CScSystem* system) {
        const int staves = system->GetVisibleSystemStaffCount();
        // Only a larger number replaces the current choice, so the first of several equal systems
        // is returned. Starting from -1 lets a system with no visible staff count as well; null
        // means there is no system at all.
        if (staves > mostStaves) {
            most = system;
            mostStaves = staves;
        }
        return true;
    });
    return most;
}

CScSystem* CScScore::GetSystemByNo(int number)
{
    CScSystem* found = nullptr;
    ForEachSystem(this, [&](CScSystem* system) {
        // Both numbers are compared as 16-bit values, so 65537 matches the same system as 1.
        if (static_cast<short>(system->GetSystemNoInScore()) == static_cast<short>(number))
            found = system;
        return found == nullptr;
    });
    return found;
}

// Hidden system staves don't count; -1 means no visible one was found.
int CScScore::GetMaxStaffId()
{
    short most = -1;
    ForEachSystem(this, [&](CScSystem* system) {
        for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
            if (systemStaff && systemStaff->IsVisible() && systemStaff->GetStaffNo() > most)
                most = systemStaff->GetStaffNo();
        }
        return true;
    });
    return most;
}

// Starts at the given system and follows the chain to the end of the score, so systems before it
// are left out. A null system gives an empty list.
std::vector<CScSystemStaff*> CScScore::CollectSystemStavesWithId(CScSystem* system, int staffNo)
{
    std::vector<CScSystemStaff*> found;
    for (; system; system = system->GetNextSystem()) {
        for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
            if (systemStaff && systemStaff->IsVisible() && systemStaff->GetStaffNo() == staffNo)
                found.push_back(systemStaff);
        }
    }
    return found;
}

void CScScore::ShiftSystemStaves(bool up)
{
    ForEachSystem(this, [&](CScSystem* system) {
        for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
            const int height = systemStaff->GetStaffHeight();
            // Each staff moves by its own height: one at 100 with height 40 goes to 60 when moved
            // up and to 140 when moved down.
            systemStaff->SetPosY(systemStaff->GetPosY() + (up ? -height : height));
        }
        return true;
    });
}

// ---- updates over all pages
// -----------------------------------------------------------------------------------

void CScScore::DeleteEmptyPages()
{
    bool deleted = false;
    for (CScPage* page = GetPage(0); page;) {
        // Fetched before the page may be deleted, as a deleted page can't be asked for its
        // neighbour.
        CScPage* next = page->GetNextPage();
        if (page->IsAuxiSystemUsed()) {
            page->Invalidate();
            page->Delete(true);
            deleted = true;
        }
        page = next;
    }
    // A deletion changes the place of the pages behind it, so the flipped margins are applied
    // again; without one nothing is touched.
    if (deleted) {
        ApplyFlippedMargins();
        SetPagesReset(true);
    }
}

// Fits each page from firstPage to the end of the score, not only to lastPage. Up to lastPage the
// given number of systems applies, and pages after it get -1. A range outside the present pages
// does nothing.
void CScScore::RefitPages(int systemsPerPage, int firstPage, int lastPage)
{
    const int count = GetPageCount();
    if (firstPage < 0 || firstPage >= count || lastPage < 0 || lastPage >= count)
        return;
    // Pages appended by the fitting itself are fitted too; the list is walked by index as it grows and
    // shrinks.
    for (int i = firstPage; i < GetPageCount(); ++i) {
        CScPage* page = GetPage(i);
        if (!page || page->IsUserEmptyPage())
            continue;
        FitSystems(page, nullptr, 0, -1, 0, i <= lastPage ? systemsPerPage : -1);
        QPointer<CScPage> current = page;
        DeleteEmptyPages();
        // If page 3 was deleted, the old page 4 now has index 3; stepping back makes the loop
        // visit it instead of skipping it.
        if (!current)
            --i;
    }
}

// Systems are only ever moved down: one that already starts at or below the required top keeps its
// place. The others on the page are arranged again after a move.
void CScScore::KeepFirstSystemsBelowHeaders()
{
    int firstMoved = -1;
    for (int i = 0; i < GetPageCount(); ++i) {
        CScPage* page = GetPage(i);
        CScSystem* first = page ? page->GetSystemAt(0) : nullptr;
        if (!first)
            continue;
        const int top = page->GetFirstSystemTop();
        if (first->GetPosY() >= top)
            continue;
        first->SetPosY(top);
        page->ArrangeSystemsVertically();
        if (firstMoved < 0)
            firstMoved = i;
    }
    // Lower first systems may push later ones off the page, so fitting starts at the first page
    // changed and runs to the end. If nothing moved, it is left out.
    if (firstMoved >= 0)
        RefitPages(-1, firstMoved, GetPageCount() - 1);
}

void CScScore::CalcViewBarCounts(CScSystem* system)
{
    // Null stands for the whole score, beginning at the first system there is; a score without
    // systems leaves the loop with nothing to do.
    if (!system) {
        if (CScPage* page = GetFirstPageWithSystem())
            system = page->GetSystemAt(0);
    }
    for (; system; system = system->GetNextSystem())
        system->CalcViewBarCount();
}

// Gives each system a copy of the mark on the column just before its first bar. It has to run
// again after marks or system starts change, as RelayoutSystemsOverBars does before laying out.
void CScScore::UpdateLeftLayoutMarks(CScObject* start)
{
    CScPage* page = start ? qobject_cast<CScPage*>(start->GetSuperObjectOfKind(ScKind::kPage)) : GetPage(0);
    CScPartList* partList = GetPartList();
    for (; page; page = page->GetNextPage()) {
        for (CScSystem* system = page->GetSystemAt(0); system; system = system->GetNextSystemInPage()) {
            // A system starting at bar 12 takes the mark of column 11. The very first system asks
            // for column -1 and counts on null, which gives mark 0.
            CScGuideBar* before = partList ? partList->GetGuideBarAt(system->GetFirstBarNo() - 1) : nullptr;
            system->SetViewLayoutMark_Left(before ? before->GetLayoutMarkKind() : 0);
        }
    }
}

// The value -1 leaves a margin as it is, so one side can be changed without knowing the other
// three.
void CScScore::SetPageMargins(bool currentOnly, int left, int top, int right, int bottom)
{
    auto apply = [&](CScPage* page) {
        if (left != -1)
            page->ChangeLeftMargin(left);
        if (top != -1)
            page->ChangeTopMargin(top);
        if (right != -1)
            page->ChangeRightMargin(right);
        if (bottom != -1)
            page->ChangeBottomMargin(bottom);
    };
    if (currentOnly) {
        // Without a current page there is nothing to change.
        if (CScPage* page = GetCurrentPage(false))
            apply(page);
        return;
    }
    for (int i = 0; i < GetPageCount(); ++i) {
        if (CScPage* page = GetPage(i))
            apply(page);
    }
}

bool CScScore::IsMagneticStaffPos()
{
    return ScPreferenceStates::Get()->GetState_MagneticStaffPos();
}

// The page gets the point in its own coordinates, not those of the drawing plane. Hidden pages are
// never hit, and a point beside the pages gives null.
CScObject* CScScore::HitTest(CMDC* dc, QPoint* point)
{
    QPoint local;
    CScPage* page = GetPageAtPoint(point, &local);
    return page ? page->HitTest(dc, &local) : nullptr;
}
