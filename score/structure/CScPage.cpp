/*
 * Lays out the systems of one page and keeps its size, its margins and its auxiliary system.
 * ArrangeSystemsVertically stacks the systems from the top, and JustifySystems may then spread the
 * free room over the gaps; it notes on the staves how far it moved them, so that the next stacking
 * can take the moves back. The plain setters change a value only, while ChangeWidth and the
 * methods for the left, right and top margin adjust the systems too. The hit tests turn a point of
 * the page into a staff and a bar and remember the staff found. Reading and copying fill a new
 * auxiliary system before it replaces the present one.
 */
#include "score/structure/CScPage.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/headers/CScHeaderFooter.h"
#include "score/placement/MarkPlacement.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScOssiaSystem.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"
#include "score/texts/CScTextMsg.h"

#include <QIODevice>

#include <algorithm>

CScPage::CScPage(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kPage);
    CreateAuxiSystem();
}

CScPage::~CScPage()
{
    // The auxiliary system is held by its own pointer and not added as a sub-object, so the page
    // deletes it here. A null pointer is fine for delete.
    delete m_pAuxiSystem.data();
}

namespace {

// Gives 0 when the system shows no staff, the same value that CheckSystemPositions takes as "no
// height recorded yet".
int FirstStaffHeightOf(CScSystem* system)
{
    CScSystemStaff* first = system->GetFirstVisibleSystemStaff();
    return first ? first->GetStaffHeight() : 0;
}

// The staves go back up by what a justification of the page moved them down: stacked systems stand with
// their staves at their own distances, whatever page spread them before. A spreading leaves the moves growing
// down the shown staves, a hidden staff with the move of the shown one above it; a system whose staves were
// moved since without their moves kept (a staff hidden and its room closed) no longer fits that pattern and
// keeps its staves where they stand rather than running them into each other.
void TakeBackJustifyShifts(CScSystem* system)
{
    // First pass, which only checks. Shown staves with moves 0, 10, 20 fit the pattern, and a
    // hidden staff after the 10 must carry 10 too. With 0, 10, 5 the third move is smaller than
    // the one above it, and the function returns before it has touched a staff.
    int above = 0;
    for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
        CScSystemStaff* staff = system->GetSystemStaffAt(i);
        if (!staff)
            continue;
        const int shift = staff->GetJustifyShiftY();
        if (staff->IsVisible() ? shift < above : shift != above)
            return;
        above = shift;
    }
    for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
        CScSystemStaff* staff = system->GetSystemStaffAt(i);
        const int shift = staff ? staff->GetJustifyShiftY() : 0;
        if (shift == 0)
            continue;
        staff->SetPosY(staff->GetPosY() - shift);
        // Clearing the noted move makes a second call harmless: it finds 0 and leaves the staff
        // alone.
        staff->SetJustifyShiftY(0);
    }
}

} // namespace

void CScPage::CreateAuxiSystem()
{
    auto* system = new CScOssiaSystem(this);
    // This width remains only if CreateStaffWithBars makes no part or finds no page; otherwise it
    // sets the width from the page's right margin.
    system->SetWidth(GetPrintWidth());
    system->CreateStaffWithBars(1, 0);
    auto* systemStaff = system->GetSystemStaffAt(0);
    // There is no system staff, and so no bar to flag, when the part could not be created.
    if (CScBar* holder = systemStaff ? systemStaff->GetFirstBar() : nullptr)
        holder->SetFlag(CScBar::kFlagAuxiliaryBar, true, false);
    m_pAuxiSystem = system;
}

// Takes ownership of the system and deletes the former one, so pointers to that one are dead
// afterwards. Passing the present system must return early, or it would be deleted and then kept.
// Null leaves the page without an auxiliary system.
void CScPage::SetAuxiSystem(CScSystem* system)
{
    if (m_pAuxiSystem.data() == system)
        return;
    delete m_pAuxiSystem.data();
    m_pAuxiSystem = system;
}

// ---- navigation
// ----------------------------------------------------------------------------------------------------

int CScPage::GetPageNo()
{
    auto* list = qobject_cast<CScObjectList*>(GetSuperObject());
    return list ? list->GetSubObjectIndex(this) : -1;
}

CScPage* CScPage::GetNextPage()
{
    // Siblings of other kinds are stepped over, so the next page need not be the direct neighbour.
    for (CScObject* next = GetNextObject(); next; next = next->GetNextObject()) {
        if (next->IsKindOf(ScKind::kPage))
            return qobject_cast<CScPage*>(next);
    }
    return nullptr;
}

CScPage* CScPage::GetPrevPage()
{
    for (CScObject* prev = GetPrevObject(); prev; prev = prev->GetPrevObject()) {
        if (prev->IsKindOf(ScKind::kPage))
            return qobject_cast<CScPage*>(prev);
    }
    return nullptr;
}

// ---- systems
// -------------------------------------------------------------------------------------------------------

int CScPage::GetSystemCount()
{
    int count = 0;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject())
        count += sub->IsKindOf(ScKind::kSystem) ? 1 : 0;
    return count;
}

CScSystem* CScPage::GetSystemAt(int index)
{
    return qobject_cast<CScSystem*>(GetSubObjectOfKindAt(index, ScKind::kSystem));
}

CScOssiaSystem* CScPage::GetOssiaSystemAt(int index)
{
    return qobject_cast<CScOssiaSystem*>(GetSubObjectOfKindAt(index, ScKind::kOssiaSystem));
}

CScBar* CScPage::GetAuxiSystemFirstBar()
{
    CScSystem* system = m_pAuxiSystem.data();
    if (!system)
        return nullptr;
    auto* systemStaff = qobject_cast<CScSystemStaff*>(system->FindSubObject(ScKind::kSystemStaff));
    return systemStaff ? systemStaff->GetFirstBar() : nullptr;
}

bool CScPage::IsAuxiSystemUsed()
{
    if (!m_pAuxiSystem || IsUserEmptyPage() || !IsEmpty())
        return false;
    CScBar* holder = GetAuxiSystemFirstBar();
    return !holder || holder->IsEmpty();
}

int CScPage::GetFirstBarNo()
{
    // -1 tells a page without systems from one that starts at bar 0.
    CScSystem* first = GetSystemAt(0);
    return first ? first->GetFirstBarNo() : -1;
}

int CScPage::GetBarCount()
{
    int count = 0;
    for (CScSystem* system = GetSystemAt(0); system; system = system->GetNextSystemInPage())
        count += system->GetBarCount();
    return count;
}

int CScPage::GetFirstSystemY()
{
    CScSystem* first = GetSystemAt(0);
    return first ? first->GetPosY() : 0;
}

// ---- size and margins
// ----------------------------------------------------------------------------------------------

void CScPage::SetWidth(int width)
{
    // The member has 16 bits, so the value is bounded before the cast: -5 becomes 0, and 70000
    // becomes 65535 instead of wrapping round to 4464.
    ChangeMember<unsigned short>(this, kPropWidth, m_nWidth,
                                 static_cast<unsigned short>(qBound(0, width, 0xFFFF)));
}

void CScPage::SetHeight(int height)
{
    ChangeMember<unsigned short>(this, kPropHeight, m_nHeight,
                                 static_cast<unsigned short>(qBound(0, height, 0xFFFF)));
}

void CScPage::SetLeftMargin(int margin)
{
    // Margins are handed on unbounded, unlike width and height. The id is the one under which
    // SetProperty writes the same member.
    ChangeMember<int>(this, kPropLeftMargin, m_nLeftMargin, margin);
}

void CScPage::SetRightMargin(int margin)
{
    ChangeMember<int>(this, kPropRightMargin, m_nRightMargin, margin);
}

void CScPage::SetTopMargin(int margin)
{
    ChangeMember<int>(this, kPropTopMargin, m_nTopMargin, margin);
}

void CScPage::SetBottomMargin(int margin)
{
    ChangeMember<int>(this, kPropBottomMargin, m_nBottomMargin, margin);
}

CMRect CScPage::GetPageRect() const
{
    // Lies at the page's base position, whereas GetBoundRect gives the same size with its corner
    // at 0, 0.
    return CMRect(GetBasePosX(), GetBasePosY(), GetBasePosX() + m_nWidth, GetBasePosY() + m_nHeight);
}

CMSize CScPage::GetRecognizedPageSize() const
{
    return CMSize(m_nRecognizedWidth, m_nRecognizedHeight);
}

void CScPage::ChangeWidth(int width)
{
    // Must be taken before SetWidth changes m_nWidth. From 2000 to 2100 the difference is 100,
    // which each system's width gains, so the distance to the right edge of the paper stays the
    // same.
    const int delta = width - m_nWidth;
    SetWidth(width);
    for (CScSystem* system = GetSystemAt(0); system; system = system->GetNextSystemInPage())
        system->ChangeWidth(static_cast<short>(system->GetWidth() + delta), true, true);
}

void CScPage::ChangeLeftMargin(int margin)
{
    // The systems move by the difference instead of being set to the margin, which keeps their
    // indents: from margin 100 to 150 a system at 120 goes to 170. Widths do not change, so the
    // right ends move along.
    const int delta = margin - m_nLeftMargin;
    SetLeftMargin(margin);
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kSystem) || sub->IsKindOf(ScKind::kOssiaSystem))
            sub->SetPosX(sub->GetPosX() + delta);
    }
}

void CScPage::ChangeRightMargin(int margin)
{
    // A larger margin makes the systems narrower, hence the subtraction below: from 100 to 130, a
    // width of 1900 becomes 1870.
    const int delta = margin - m_nRightMargin;
    SetRightMargin(margin);
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // The cast lets ossia systems through as well, since their class derives from CScSystem.
        if (auto* system = qobject_cast<CScSystem*>(sub))
            system->ChangeWidth(static_cast<short>(system->GetWidth() - delta), false, true);
    }
    // The loop over the sub-objects does not reach the auxiliary system, so it is adjusted
    // separately.
    if (CScSystem* auxiliary = m_pAuxiSystem.data())
        auxiliary->ChangeWidth(static_cast<short>(auxiliary->GetWidth() - delta), false, true);
}

void CScPage::ChangeTopMargin(int margin)
{
    // The systems shift as a block and are not stacked anew, so the distances between them stay as
    // they are.
    const int delta = margin - m_nTopMargin;
    SetTopMargin(margin);
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kSystem) || sub->IsKindOf(ScKind::kOssiaSystem))
            sub->SetPosY(sub->GetPosY() + delta);
    }
}

void CScPage::ChangeBottomMargin(int margin)
{
    // The systems hang from the top margin: a new bottom margin only changes the room left below them.
    SetBottomMargin(margin);
}

// ---- vertical arrangement
// ------------------------------------------------------------------------------------------

int CScPage::GetFirstSystemTop()
{
    const int headerBottom = GetHeaderBottom();
    // A bottom of 0 means that no header takes up room on this page.
    if (headerBottom == 0)
        return m_nTopMargin;
    CScScore* score = GetScore();
    const int staffHeight = score && score->GetHeadSize() ? 4 * score->GetHeadSize()->GetStaffHeightPt() : 0;
    // Keeps one staff height clear below the header, but never rises above the margin: margin 200,
    // header bottom 180 and staff height 80 give 260, while a header bottom of 100 gives 200.
    return std::max(m_nTopMargin, headerBottom + staffHeight);
}

int CScPage::GetHeaderBottom()
{
    CScScore* score = GetScore();
    if (!score)
        return 0;
    const int index = score->GetPageList() ? score->GetPageList()->GetSubObjectIndex(this) : -1;
    // The header measures itself against these values, so the result follows the page's present
    // size and margins.
    CScHeaderFooter::PageFrame frame;
    frame.nWidth = m_nWidth;
    frame.nHeight = m_nHeight;
    frame.nLeftMargin = m_nLeftMargin;
    frame.nRightMargin = m_nRightMargin;
    frame.nTopMargin = m_nTopMargin;
    frame.nBottomMargin = m_nBottomMargin;
    // The lower of the two headers counts. Starting from 0 also turns a negative bottom into "no
    // header".
    int headerBottom = 0;
    for (int identity : {CScHeaderFooter::kHeader1, CScHeaderFooter::kHeader2}) {
        if (const CScHeaderFooter* header = score->GetHeaderFooter(identity))
            headerBottom = std::max(headerBottom, header->GetBottomOnPage(index, frame));
    }
    return headerBottom;
}

void CScPage::PlaceSystem(CScSystem* system)
{
    if (!system)
        return;
    // Looks for the last system of the page other than the given one, which may already be in the
    // list, as it is when InsertSystemAfter calls. The search does not stop at the given system,
    // so one in the middle of the list still goes below the last.
    CScSystem* last = nullptr;
    for (CScSystem* other = GetSystemAt(0); other; other = other->GetNextSystemInPage()) {
        if (other != system)
            last = other;
    }
    if (last)
        system->SetOffsetPoint(m_nLeftMargin,
                               last->GetPosY() + last->GetHeight() + system->GetStackingSpaceAfter(last));
    else
        system->SetOffsetPoint(m_nLeftMargin, GetFirstSystemTop());
    // Recorded for CheckSystemPositions, which compares it with the height found later.
    system->SetPlacedFirstStaffHeight(FirstStaffHeightOf(system));
}

int CScPage::GetSystemTopGap()
{
    CScScore* score = GetScore();
    if (!score)
        return 0;
    // Earlier pages count only if they hold systems: behind an empty title page, the first page
    // with music still gets the gap for the first page.
    bool earlier = false;
    for (CScPage* p = GetPrevPage(); p && !earlier; p = p->GetPrevPage())
        earlier = p->GetSystemCount() > 0;
    CScScoreHeadSize* size = score->GetHeadSize();
    return score->ConvertMMToUnits(earlier ? size->GetSystemSecondTopGapMM() : size->GetSystemFirstTopGapMM());
}

int CScPage::GetSystemBottomGap()
{
    CScScore* score = GetScore();
    return score ? score->ConvertMMToUnits(score->GetHeadSize()->GetSystemBottomGapMM()) : 0;
}

void CScPage::ArrangeSystemsVertically()
{
    CScSystem* prev = GetSystemAt(0);
    if (!prev)
        return;
    // The moves come off before anything is measured. Otherwise a page that is justified, stacked
    // and justified again would add the new moves to the old ones.
    for (CScSystem* system = prev; system; system = system->GetNextSystemInPage())
        TakeBackJustifyShifts(system);
    // The first system's staves make room for their marks too; the others do while their space is measured.
    const MarkPlacement::StackingScope scope;
    // The scope above lives to the end of the function and so covers the stacking spaces measured
    // in the loop as well. The first system has no system before it to be measured against, which
    // is why its marks are placed here.
    MarkPlacement::PlaceSystem(prev, true);
    // Its highest marks stay on the paper, below the top margin and below a header the page shows: the
    // system comes down as far as they need.
    const int limit = std::max(m_nTopMargin, GetHeaderBottom());
    const int markTop = prev->GetPosY() - prev->GetMarksReachAbove();
    // At position 200 with marks reaching 70 above, the highest mark stands at 130; with a limit
    // of 150 the system goes down by 20 to 220. It is never moved up.
    if (prev->GetMarksReachAbove() > 0 && markTop < limit)
        prev->SetPosY(prev->GetPosY() + limit - markTop);
    prev->SetPlacedFirstStaffHeight(FirstStaffHeightOf(prev));
    for (CScSystem* system = prev->GetNextSystemInPage(); system; system = system->GetNextSystemInPage()) {
        // Works from the top down, because a system's place depends on the final position and
        // height of the one before it. With that one at 500, height 300 and space 120, this one
        // stands at 920.
        system->SetPosY(prev->GetPosY() + prev->GetHeight() + system->GetStackingSpaceAfter(prev));
        system->SetPlacedFirstStaffHeight(FirstStaffHeightOf(system));
        prev = system;
    }
}

void CScPage::CheckSystemPositions()
{
    bool changed = false;
    for (CScSystem* system = GetSystemAt(0); system; system = system->GetNextSystemInPage()) {
        const int height = FirstStaffHeightOf(system);
        // No height recorded yet: the present one is taken over without stacking, so the first
        // check leaves the systems where they stand.
        if (system->GetPlacedFirstStaffHeight() == 0)
            system->SetPlacedFirstStaffHeight(height);
        else if (system->GetPlacedFirstStaffHeight() != height)
            changed = true;
    }
    if (!changed)
        return;
    // One changed system is enough to stack the whole page. This also records the present heights,
    // so a second check with the same staves finds no difference.
    ArrangeSystemsVertically();
    Invalidate();
}

int CScPage::GetAddableSystemCount()
{
    const int count = GetSystemCount();
    // Without a system there is nothing to take an average from, and the division below would be
    // by zero.
    if (count == 0)
        return 0;
    int total = 0;
    for (int s = 0; s < count; ++s) {
        CScSystem* system = GetSystemAt(s);
        total += system->GetHeight() + system->GetAboveSpace();
    }
    // Systems of height 300 with 100 above them need 400 on average; 1000 units free below the
    // last one then make room for 2 more, as the division rounds down.
    const int average = total / count;
    CScSystem* last = GetSystemAt(count - 1);
    const int free = m_nHeight - m_nBottomMargin - (last->GetPosY() + last->GetHeight());
    return average > 0 && free > 0 ? free / average : 0;
}

void CScPage::JustifySystems(bool force)
{
    const int count = GetSystemCount();
    if (count == 0)
        return;
    CScSystem* last = GetSystemAt(count - 1);
    const int room = m_nHeight - m_nBottomMargin - (last->GetPosY() + last->GetHeight());
    // Unless forced, a page with more than a quarter of its usable height left is stacked and not
    // stretched. Height 3000 with margins of 200 at top and bottom leaves 2600, so more than 650
    // units of room ends here.
    if (!force && room * 4 > m_nHeight - m_nTopMargin - m_nBottomMargin) {
        ArrangeSystemsVertically();
        return;
    }
    // The last system's own space below, where it has one, keeps the music off the bottom; else the paper's
    // bottom gap does.
    const int bottomGap = last->GetBelowSpaceDeltaY() != -1 ? last->GetBelowSpaceDeltaY() : GetSystemBottomGap();
    // Can be negative when the last system already stands in the bottom gap; the page is then left
    // as it is.
    const int free = room - bottomGap;
    // The gaps that take a share: between two systems, and between two shown staves of a system.
    int gaps = count - 1;
    // Three systems with two shown staves each have 2 + 3 = 5 gaps. The lower bound keeps a system
    // without shown staves from counting as -1.
    for (int s = 0; s < count; ++s)
        gaps += std::max(0, GetSystemAt(s)->GetVisibleSystemStaffCount() - 1);
    // A single system with one shown staff has no gap, and the return also prevents a division by
    // zero.
    if (free <= 0 || gaps == 0)
        return;
    // Counts the gaps above the current object. Shares are worked out from this count and not
    // summed from rounded steps, so no remainder is lost: 100 units over 3 gaps give total moves
    // of 33, 66 and 100.
    int passed = 0;
    for (int s = 0; s < count; ++s) {
        CScSystem* system = GetSystemAt(s);
        if (s > 0)
            ++passed;
        // The product is formed in a wider type, so that a large room times many gaps does not
        // overflow.
        const int systemShift = static_cast<int>(static_cast<long long>(free) * passed / gaps);
        system->SetPosY(system->GetPosY() + systemShift);
        CScSystemStaff* first = system->GetFirstVisibleSystemStaff();
        bool afterFirst = false;
        // A hidden staff moves with the shown staff above it, so that it comes back in its place.
        for (int i = 0; first && i < system->GetSystemStaffCount(); ++i) {
            CScSystemStaff* staff = system->GetSystemStaffAt(i);
            // The first shown staff, and hidden ones before it, keep their place inside the
            // system; the move of the system carries them.
            if (staff == first) {
                afterFirst = true;
                continue;
            }
            if (!afterFirst)
                continue;
            if (staff->IsVisible())
                ++passed;
            // Staff positions are relative to the system, so the part that the system has already
            // moved is taken off. With a total of 66 and a system move of 33, the staff itself
            // moves 33.
            const int staffShift = static_cast<int>(static_cast<long long>(free) * passed / gaps) - systemShift;
            staff->SetPosY(staff->GetPosY() + staffShift);
            // Added to the noted move, not put in its place: after two justifications without a
            // stacking between them, TakeBackJustifyShifts has to undo the sum.
            staff->SetJustifyShiftY(staff->GetJustifyShiftY() + staffShift);
        }
    }
    Invalidate();
}

void CScPage::SetSystemsAboveSpace(CScSystem* start, int space, bool resetStaves)
{
    // Runs from start to the end of the page; null means from the first system. A space of -2
    // leaves the systems' own values alone, for a call that only resets the staves. Nothing is
    // stacked here.
    for (CScSystem* system = start ? start : GetSystemAt(0); system; system = system->GetNextSystemInPage()) {
        if (space != -2)
            system->SetAboveSpaceDeltaY(space);
        if (resetStaves) {
            for (int i = 0; i < system->GetSystemStaffCount(); ++i)
                system->GetSystemStaffAt(i)->SetAboveSpaceDeltaY(-1);
        }
    }
    Invalidate();
}

CScSystem* CScPage::InsertSystemAfter(CScSystem* system, int firstBar, int count)
{
    auto* inserted = static_cast<CScSystem*>(CreateScObject(&CScSystem::staticMetaObject, this));
    InsertSubObjectAfter(system, inserted);
    inserted->SetFirstBarNo(firstBar, true, false);
    inserted->InitBars(0);
    inserted->SetFirstBarNo(firstBar, true, false);
    inserted->SetBarCount(count, true, false);
    if (system) {
        // Staves are matched by index. If the model has fewer staves, the loop ends and the
        // remaining new ones keep the visibility they have.
        for (int i = 0; i < inserted->GetSystemStaffCount(); ++i) {
            CScSystemStaff* model = system->GetSystemStaffAt(i);
            if (!model)
                break;
            inserted->GetSystemStaffAt(i)->SetVisible(model->IsVisible());
        }
        inserted->SetAboveSpaceDeltaY(system->GetAboveSpaceDeltaY());
        // Goes directly below the given system, where PlaceSystem would use the last system of the
        // page. Systems further down are not moved, so the new one may overlap them until the page
        // is stacked.
        inserted->SetOffsetPoint(system->GetPosX(), system->GetPosY() + system->GetHeight() +
                                                        inserted->GetStackingSpaceAfter(system));
    } else {
        PlaceSystem(inserted);
    }
    // Measured from the system's left edge, so the position must be set before.
    inserted->SetWidth(m_nWidth - m_nRightMargin - inserted->GetPosX());
    inserted->UpdateStaffBars(true, true);
    return inserted;
}

// ---- hit tests
// -----------------------------------------------------------------------------------------------------

CScSystemStaff* CScPage::FindNearestSystemStaff(CMPoint point, bool below)
{
    // With below set, the search is for staves that the point lies below; otherwise for staves
    // that it lies above. For a staff from 100 to 140 and a point at 170, the distance is 30 with
    // below and -70 without, which rules the staff out. Null if no staff qualifies.
    CScSystemStaff* best = nullptr;
    int bestDistance = 0;
    for (CScSystem* system = GetSystemAt(0); system; system = system->GetNextSystemInPage()) {
        for (CScSystemStaff* staff = system->GetFirstVisibleSystemStaff(); staff;
             staff = staff->GetNextVisibleSystemStaff()) {
            const int left = system->GetPosX() + staff->GetPosX();
            const int top = system->GetPosY() + staff->GetPosY();
            const int bottom = top + staff->GetStaffHeight();
            const int right = left + system->GetWidth();
            // A point inside a staff settles the search in either direction. Only this test looks
            // at x; the distances are purely vertical.
            if (point.x() >= left && point.x() <= right && point.y() >= top && point.y() <= bottom)
                return staff;
            const int distance = below ? point.y() - bottom : top - point.y();
            if (distance > 0 && (!best || distance < bestDistance)) {
                best = staff;
                bestDistance = distance;
            }
        }
    }
    return best;
}

// Chooses a staff first and then a bar on it. The staff remembered from an earlier call wins over
// a nearer one while the point is within one staff height of it, so a point between two staves
// stays with the staff last used.
CScBar* CScPage::FindStaffAtPoint(CMPoint* point, CMPoint* local)
{
    if (!point)
        return nullptr;
    CScSystemStaff* preferred = GetTempSystemStaff();
    CScSystemStaff* best = nullptr;
    int bestDistance = 0;
    bool preferredNear = false;
    for (CScSystem* system = GetSystemAt(0); system; system = system->GetNextSystemInPage()) {
        const int left = system->GetPosX();
        if (point->x() < left || point->x() > left + system->GetWidth())
            continue;
        for (CScSystemStaff* staff = system->GetFirstVisibleSystemStaff(); staff;
             staff = staff->GetNextVisibleSystemStaff()) {
            // The vertical place is taken from the first bar, so a staff without one cannot be
            // hit.
            CScBar* first = staff->GetBarAt(0);
            if (!first)
                continue;
            // Bars stand on the staff's bottom line; the staff reaches four line spaces up.
            const int bottom = GetBarOriginOnPage(first).y();
            const int height = staff->GetStaffHeight();
            const int top = bottom - height;
            const int distance = point->y() < top      ? top - point->y()
                                 : point->y() > bottom ? point->y() - bottom
                                                       : 0;
            // With a staff height of 40, points up to 80 units above or below still count, but the
            // remembered staff gets its preference only up to 40.
            if (distance > 2 * height)
                continue;
            if (staff == preferred && distance <= height)
                preferredNear = true;
            if (!best || distance < bestDistance) {
                best = staff;
                bestDistance = distance;
            }
        }
    }
    if (preferredNear)
        best = preferred;
    if (!best)
        return nullptr;
    // Remembered even if no bar is found below.
    SetTempSystemStaff(best);
    CScBar* bar = nullptr;
    int barDistance = 0;
    // Looks at horizontal distance only and has no limit: a point left of the first bar or right
    // of the last one still gets the nearest bar.
    for (int i = 0; i < best->GetBarCount(); ++i) {
        CScBar* each = best->GetBarAt(i);
        if (!each)
            continue;
        const int left = GetBarOriginOnPage(each).x();
        const int right = left + std::max(0, each->GetBarRealWidth());
        const int distance = point->x() < left    ? left - point->x()
                             : point->x() > right ? point->x() - right
                                                  : 0;
        // A later bar wins ties: at a shared edge the point belongs to the bar that starts there.
        if (!bar || distance <= barDistance) {
            bar = each;
            barDistance = distance;
        }
    }
    // Written only when a bar is found. The origin is on the bottom line and y grows downwards, so
    // points higher up get a negative y.
    if (bar && local)
        *local = *point - GetBarOriginOnPage(bar);
    return bar;
}

void CScPage::SetTempSystemStaff(CScSystemStaff* systemStaff)
{
    m_pTempSystemStaff = systemStaff;
}

CScSystemStaff* CScPage::GetTempSystemStaff() const
{
    return qobject_cast<CScSystemStaff*>(m_pTempSystemStaff.data());
}

// ---- copying, properties, stream
// -----------------------------------------------------------------------------------

void CScPage::CopyData(CScObject* other)
{
    auto* source = qobject_cast<CScPage*>(other);
    if (source && source != this) {
        CopyBaseData(source);
        m_nWidth = source->m_nWidth;
        m_nHeight = source->m_nHeight;
        m_nLeftMargin = source->m_nLeftMargin;
        m_nRightMargin = source->m_nRightMargin;
        m_nTopMargin = source->m_nTopMargin;
        m_nBottomMargin = source->m_nBottomMargin;
        m_nSemDpi = source->m_nSemDpi;
        m_fSemZoom = source->m_fSemZoom;
        m_nRecognizedWidth = source->m_nRecognizedWidth;
        m_nRecognizedHeight = source->m_nRecognizedHeight;
        m_nMaxSystemCountForInsert = source->m_nMaxSystemCountForInsert;
        // If the source has no auxiliary system, this page keeps its own.
        if (source->m_pAuxiSystem) {
            auto* auxiliary = new CScOssiaSystem(this);
            auxiliary->CopyData(source->m_pAuxiSystem);
            SetAuxiSystem(auxiliary);
        }
    }
    CScObjectList::CopyData(other);
}

void CScPage::SetProperty(int id, const void* value)
{
    // The cases below read through the pointer, so null must be sent to the base class before
    // them.
    if (!value) {
        CScObjectList::SetProperty(id, value);
        return;
    }
    // Values are stored directly, without the bounds of SetWidth and SetHeight. The pointer must
    // match the member's type: unsigned short for the size, int for the margins.
    switch (id) {
    case kPropWidth:
        m_nWidth = *static_cast<const unsigned short*>(value);
        return;
    case kPropHeight:
        m_nHeight = *static_cast<const unsigned short*>(value);
        return;
    case kPropLeftMargin:
        m_nLeftMargin = *static_cast<const int*>(value);
        return;
    case kPropRightMargin:
        m_nRightMargin = *static_cast<const int*>(value);
        return;
    case kPropTopMargin:
        m_nTopMargin = *static_cast<const int*>(value);
        return;
    case kPropBottomMargin:
        m_nBottomMargin = *static_cast<const int*>(value);
        return;
    default:
        CScObjectList::SetProperty(id, value);
    }
}

bool CScPage::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if (!Write<quint16>(device, kPropWidth, m_nWidth) || !Write<quint16>(device, kPropHeight, m_nHeight) ||
        !Write<qint32>(device, kPropLeftMargin, m_nLeftMargin) ||
        !Write<qint32>(device, kPropRightMargin, m_nRightMargin) ||
        !Write<qint32>(device, kPropTopMargin, m_nTopMargin) ||
        !Write<qint32>(device, kPropBottomMargin, m_nBottomMargin))
        return false;
    // From here on a value is written only when set; 0, or -1 for the system count, is left out of
    // the stream.
    if (m_nSemDpi != 0 && !Write<qint32>(device, kPropSemDpi, m_nSemDpi))
        return false;
    if (m_fSemZoom != 0.0f && !Write<float>(device, kPropSemZoom, m_fSemZoom))
        return false;
    if (m_nRecognizedWidth != 0 && !Write<quint16>(device, kPropRecognizedWidth, m_nRecognizedWidth))
        return false;
    if (m_nRecognizedHeight != 0 && !Write<quint16>(device, kPropRecognizedHeight, m_nRecognizedHeight))
        return false;
    if (m_nMaxSystemCountForInsert != -1 &&
        !Write<qint32>(device, kPropMaxSystemCountForInsert, m_nMaxSystemCountForInsert))
        return false;
    // The tag is followed by a whole object record with kind and length, which ReadProperty reads
    // in the same order.
    if (CScSystem* auxiliary = m_pAuxiSystem.data()) {
        if (!device->putChar(static_cast<char>(kPropAuxiSystem)) || !auxiliary->WriteObject(device, context))
            return false;
    }
    return CScObjectList::WriteProperties(device, context);
}

bool CScPage::ReadProperty(QIODevice* device, char tag, void* context)
{
    // A plain char may be signed; without the cast, tags from 128 up would turn negative and match
    // no case.
    switch (static_cast<unsigned char>(tag)) {
    case kPropWidth:
        return ScStreamReadValue<quint16>(device, &m_nWidth);
    case kPropHeight:
        return ScStreamReadValue<quint16>(device, &m_nHeight);
    case kPropLeftMargin:
        return ScStreamReadValue<qint32>(device, &m_nLeftMargin);
    case kPropRightMargin:
        return ScStreamReadValue<qint32>(device, &m_nRightMargin);
    case kPropTopMargin:
        return ScStreamReadValue<qint32>(device, &m_nTopMargin);
    case kPropBottomMargin:
        return ScStreamReadValue<qint32>(device, &m_nBottomMargin);
    case kPropSemDpi:
        return ScStreamReadValue<qint32>(device, &m_nSemDpi);
    case kPropSemZoom: {
        float zoom = 0.0f;
        if (!ScStreamReadValue<float>(device, &zoom))
            return false;
        // NaN or infinity would poison every scaled coordinate of the page: read as "no zoom".
        m_fSemZoom = qIsFinite(zoom) ? zoom : 0.0f;
        return true;
    }
    case kPropRecognizedWidth:
        return ScStreamReadValue<quint16>(device, &m_nRecognizedWidth);
    case kPropRecognizedHeight:
        return ScStreamReadValue<quint16>(device, &m_nRecognizedHeight);
    case kPropMaxSystemCountForInsert:
        return ScStreamReadValue<qint32>(device, &m_nMaxSystemCountForInsert);
    case kPropAuxiSystem: {
        // The kind must be that of an ossia system, and the length must fit into what is left of
        // the stream. Both are checked before an object is created, so a damaged record fails
        // without a change to the page.
        const int kind = ReadObjectKind(device, context);
        qint32 length = 0;
        if (kind != ScKind::kOssiaSystem || !ScStreamReadValue<qint32>(device, &length) || length < 0 ||
            length > ScStreamBytesLeft(device))
            return false;
        // Read into a bare system (no part of its own yet); it replaces the one the constructor made only
        // when it reads whole.
        auto* auxiliary = new CScOssiaSystem(this);
        if (!auxiliary->ReadObject(device, length, context)) {
            delete auxiliary;
            return false;
        }
        SetAuxiSystem(auxiliary);
        return true;
    }
    default:
        return CScObjectList::ReadProperty(device, tag, context);
    }
}

bool CScPage::OnDelete(bool invalidate)
{
    CScScore* score = GetScore();
    // The selection lets go of the page's items first, while the page is still in place. Without a
    // score or a selection there is nothing to release.
    if (CScSelect* select = score ? score->GetSelect() : nullptr)
        select->RemovePageItems(this, false);
    return CScObjectList::OnDelete(invalidate);
}

CMRect CScPage::GetBoundRect()
{
    CMRect rect;
    rect.SetRect(0, 0, GetWidth(), GetHeight());
    return rect;
}

void CScPage::PlaceHeaderTextsAbove(CScBar* firstBar, const std::vector<std::pair<CScTextMsg*, int>>& tops,
                                    int bottom)
{
    CScSystemStaff* systemStaff = firstBar ? firstBar->GetSuperSystemStaff() : nullptr;
    CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr;
    CScScore* score = system ? system->GetScore() : nullptr;
    if (!score || tops.empty())
        return;
    // The top line has to stand two staff heights below the texts: bottom 300 and staff height 40
    // ask for 380. A top line at 350 sends the system down by 30; one at 400 leaves it alone.
    const int wanted = bottom + 2 * systemStaff->GetStaffHeight();
    const int topLine = GetBarOriginOnPage(firstBar).y() - systemStaff->GetStaffHeight();
    if (topLine < wanted) {
        system->SetPosY(system->GetPosY() + wanted - topLine);
        // Only needed after a move, since the lowered system takes room from those that follow.
        score->FitPagesFrom(system, true, -1, true, true, true);
    }
    // The texts stand in the first system's column: from their places on the page to places relative to its
    // first bar.
    const int origin = GetBarOriginOnPage(firstBar).y();
    // The origin was read again after the move, so the texts keep their place on the page although
    // the system has gone down. A top of 100 with the origin at 420 gives -320.
    for (const auto& [text, top] : tops)
        text->SetPosY(top - origin);
}
