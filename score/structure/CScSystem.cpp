/*
 * Holds a run of consecutive bars, given by a first bar number and a count, and shows it on a
 * stack of system staves. Bar widths live in the guide staff's columns, which the staves share:
 * UpdateStaffBars links bars to staves and columns, then UpdateBarPositions sums the widths into x
 * positions. Changing the first number or the count can renumber the systems that follow, across
 * pages. Adding, removing or swapping staves keeps their y and the page's justify shift in step.
 * After a stream read, system staves are matched to the score's staves by order.
 */
#include "score/structure/CScSystem.h"

#include <algorithm>

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/placement/MarkPlacement.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameAliasMsg.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScIdManager.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

namespace {

// Used while the stored space above is -1: with a line space of 12 it gives 120.
constexpr int kDefaultAboveSpaceLines = 10;
// A fixed distance, not a number of line spaces: unlike the space above, it does not follow the
// staff size.
constexpr int kDefaultBelowSpace = 113;
// Vertical gap between two system staves, and the first staff's distance from the system top, in line spaces.
constexpr int kStaffGapLines = 6;
constexpr int kFirstStaffLines = 4;

bool IsNormalSystem(CScObject* object)
{
    return object && object->IsKindOf(ScKind::kSystem);
}

// With last set, it walks the chain backwards and gives the page's last system, despite the name.
// Children of other kinds are passed over.
CScSystem* FirstSystemOf(CScObject* page, bool last)
{
    auto* list = qobject_cast<CScObjectList*>(page);
    if (!list)
        return nullptr;
    for (CScObject* sub = last ? list->GetLastSubObject() : list->GetFirstSubObject(); sub;
         sub = last ? sub->GetPrevObject() : sub->GetNextObject()) {
        if (IsNormalSystem(sub))
            return static_cast<CScSystem*>(sub);
    }
    return nullptr;
}

// Steps over siblings that are not pages, so callers may cast the result to CScPage without
// another check.
CScObject* NeighbourPage(CScObject* page, bool forward)
{
    for (CScObject* other = forward ? page->GetNextObject() : page->GetPrevObject(); other;
         other = forward ? other->GetNextObject() : other->GetPrevObject()) {
        if (other->IsKindOf(ScKind::kPage))
            return other;
    }
    return nullptr;
}

// The first system (forward) or the last system (backward) of the nearest page beyond the given one that has
// systems. With stopAtUserEmpty a page the user keeps empty ends the search: bars never flow across it.
CScSystem* SystemOnNeighbourPages(CScObject* page, bool forward, bool stopAtUserEmpty)
{
    for (CScObject* other = page ? NeighbourPage(page, forward) : nullptr; other;
         other = NeighbourPage(other, forward)) {
        if (stopAtUserEmpty && static_cast<CScPage*>(other)->IsUserEmptyPage())
            return nullptr;
        if (CScSystem* system = FirstSystemOf(other, !forward))
            return system;
    }
    return nullptr;
}

} // namespace

CScSystem::CScSystem(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kSystem);
}

CScPage* CScSystem::GetPage() const
{
    return qobject_cast<CScPage*>(GetSuperObject());
}

CScPartList* CScSystem::GetPartList()
{
    CScScore* score = GetScore();
    return score ? score->GetPartList() : nullptr;
}

CScObjectList* CScSystem::GetGuideStaff()
{
    CScPartList* partList = GetPartList();
    return partList ? partList->GetGuideStaff() : nullptr;
}

// Goes through the parts in chain order and through the staves inside each. InitBars creates
// system staves in this order and RelinkSystemStaves matches them by it, so changing it affects
// both.
QVector<CScStaff*> CScSystem::CollectStaves()
{
    QVector<CScStaff*> staves;
    CScPartList* partList = GetPartList();
    if (!partList)
        return staves;
    for (CScObject* part = partList->GetFirstSubObject(); part; part = part->GetNextObject()) {
        auto* list = qobject_cast<CScObjectList*>(part);
        if (!list || !part->IsKindOf(ScKind::kPart))
            continue;
        for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* staff = qobject_cast<CScStaff*>(sub))
                staves.append(staff);
        }
    }
    return staves;
}

// The unit of the default space above. The first visible staff decides, so hiding or resizing the
// top staff changes that space too; without a visible staff the score's size settings answer, then
// a constant.
int CScSystem::LineSpace()
{
    if (CScSystemStaff* first = GetFirstVisibleSystemStaff())
        return first->GetStaffHeightPt();
    CScScore* score = GetScore();
    return score && score->GetHeadSize() ? score->GetHeadSize()->GetStaffHeightPt()
                                         : CScScoreHeadSize::kDefaultStaffHeightPt;
}

// ---- bars
// ----------------------------------------------------------------------------------------------------------

void CScSystem::SetFirstBarNo(int number, bool onlyThis, bool update)
{
    // This return also ends the renumbering: once a later system already starts at the right bar,
    // the systems after it are left alone.
    if (number == m_nFirstBarNo)
        return;
    ChangeMember<int>(this, kPropFirstBarNo, m_nFirstBarNo, number);
    if (onlyThis)
        return;
    if (update)
        UpdateStaffBars(false, true);
    // Each system passes on its own first number plus its own count. With counts 4, 5 and 3,
    // starting the first system at 2 makes the next two start at 6 and 11.
    if (CScSystem* next = GetNextSystem())
        next->SetFirstBarNo(number + m_nBarCount, false, update);
}

// Limits the count to the guide columns left from the first bar on, so the first bar number has to
// be right before the call. With 20 columns and a first number of 16, asking for 8 gives 4; a
// first number past the end gives 0.
void CScSystem::SetBarCount(int count, bool onlyThis, bool update)
{
    count = qMax(0, count);
    if (CScObjectList* guide = GetGuideStaff())
        count = qMin(count, qMax(0, guide->GetSubObjectCount() - m_nFirstBarNo));
    // The member is an unsigned short; a larger count would wrap in the cast.
    count = qMin(count, 0xFFFF);
    ChangeMember<unsigned short>(this, kPropBarCount, m_nBarCount, static_cast<unsigned short>(count));
    if (onlyThis)
        return;
    if (update)
        UpdateStaffBars(false, true);
    if (CScSystem* next = GetNextSystem())
        next->SetFirstBarNo(m_nFirstBarNo + m_nBarCount, false, update);
}

// Turns the number of shown bars into a number of real bars: hidden columns are counted but do not
// use up the quota. With 3 to show and columns shown, hidden, shown, shown, the result is 4.
int CScSystem::CountBarsForViewBarCount()
{
    CScSystemStaff* systemStaff = GetSystemStaffAt(0);
    CScStaff* staff = systemStaff ? systemStaff->GetStaff() : nullptr;
    CScPartList* partList = GetPartList();
    if (m_nViewBarCount == 0 || !staff || !partList)
        return 0;
    int count = 0;
    int shown = 0;
    for (int barNo = m_nFirstBarNo; shown < m_nViewBarCount; ++barNo) {
        // A missing staff bar or column ends the count early, so the result can cover fewer shown
        // bars than asked for.
        CScGuideBar* column = staff->GetBarAt(barNo) ? partList->GetGuideBarAt(barNo) : nullptr;
        if (!column)
            break;
        ++count;
        if (column->IsVisible())
            ++shown;
    }
    return count;
}

void CScSystem::CalcViewBarCount()
{
    // A long rest shows its bars as one.
    int shown = 0;
    for (int i = 0; i < GetBarCount(); ++i) {
        ++shown;
        CScGuideBar* column = GetBarColumn(i);
        // Skips the other bars the long rest covers: 8 bars with a long rest of 4 at index 2 count
        // as 5. The lower limit of 0 matters, as a rest count of 0 would otherwise move i back and
        // repeat the same bar forever.
        if (column && column->IsLongRestBar())
            i += std::max(0, column->GetLongRestBarCount() - 1);
    }
    SetViewBarCount(static_cast<unsigned short>(shown));
}

CScGuideBar* CScSystem::GetBarColumn(int index)
{
    CScObjectList* guide = GetGuideStaff();
    if (!guide || index < 0 || index >= m_nBarCount)
        return nullptr;
    // The guide staff's column array answers without walking the chain when the chain holds nothing else.
    if (guide->IsKindOf(ScKind::kGuideStaff)) {
        auto* guideStaff = static_cast<CScGuideStaff*>(guide);
        // With other children in the chain, the same index could mean different columns in the
        // array and in the chain, so the array is used only when the sizes agree.
        if (guideStaff->GetGuideBarCount() == guide->GetSubObjectCount())
            return guideStaff->GetGuideBarAt(m_nFirstBarNo + index);
    }
    return qobject_cast<CScGuideBar*>(guide->GetSubObjectAt(m_nFirstBarNo + index));
}

// Widths come from the shared columns, so a bar gets the same x on each staff. Widths of 300, 0
// and 250 put the bars at 0, 300 and 300. A staff that lacks a bar still advances x.
void CScSystem::UpdateBarPositions()
{
    for (CScSystemStaff* systemStaff = GetSystemStaffAt(0); systemStaff;
         systemStaff = systemStaff->GetNextSystemStaff()) {
        int x = 0;
        for (int i = 0; i < m_nBarCount; ++i) {
            CScGuideBar* column = GetBarColumn(i);
            if (CScBar* bar = systemStaff->GetBarAt(i))
                bar->SetBasePosX(x);
            x += column ? column->GetViewWidth() : 0;
        }
    }
}

void CScSystem::UpdateStaffBars(bool justify, bool place)
{
    if (justify && m_nWidth > 0) {
        // Hidden columns (width 0) keep their width; the visible ones share the system width in proportion
        // to their present widths, and the last visible one takes what rounding leaves.
        QVector<CScGuideBar*> visible;
        qint64 total = 0;
        for (int i = 0; i < m_nBarCount; ++i) {
            CScGuideBar* column = GetBarColumn(i);
            if (column && column->GetViewWidth() > 0) {
                visible.append(column);
                total += column->GetViewWidth();
            }
        }
        if (total > 0) {
            int used = 0;
            for (int i = 0; i < visible.size(); ++i) {
                // Widths 100, 200 and 300 in a system 1000 wide become 166, 333 and 501, the last
                // being 1000 - 499. The product is taken in 64 bits so that it cannot overflow
                // int.
                const int width =
                    i + 1 < visible.size()
                        ? static_cast<int>(visible[i]->GetViewWidth() * qint64(m_nWidth) / total)
                        : m_nWidth - used;
                // A visible column must not drop to 0: the next call would take it for a hidden
                // one and give it no share.
                visible[i]->SetViewWidth(qMax(1, width));
                used += width;
            }
        }
    }
    for (CScSystemStaff* systemStaff = GetSystemStaffAt(0); systemStaff;
         systemStaff = systemStaff->GetNextSystemStaff()) {
        for (int i = 0; i < m_nBarCount; ++i) {
            CScBar* bar = systemStaff->GetBarAt(i);
            if (!bar)
                continue;
            bar->SetSystemStaff(systemStaff);
            if (CScGuideBar* column = GetBarColumn(i))
                bar->SetGuideBar(column);
        }
    }
    // Placing comes last because it reads the column widths the justify step may have changed.
    if (place)
        UpdateBarPositions();
}

// Sets the system up to follow the one before it, or to start at bar 0 when there is none. Both
// setters run with onlyThis, so later systems are not renumbered here.
void CScSystem::InitBars(int count)
{
    CScSystem* prev = GetPrevSystem();
    SetFirstBarNo(prev ? prev->GetFirstBarNo() + prev->GetBarCount() : 0, true, false);
    // Has to come after the first bar number is set, because the limit on the count depends on it.
    SetBarCount(count, true, false);
    if (GetSystemStaffCount() == 0) {
        for (CScStaff* staff : CollectStaves())
            AddSystemStaff(staff, true);
    }
    // The width has to be known before the justify step below shares it among the columns.
    if (CScPage* page = GetPage())
        SetWidth(page->GetWidth() - page->GetRightMargin() - GetPosX());
    if (count > 0)
        UpdateStaffBars(true, true);
}

// ---- width and spaces
// ----------------------------------------------------------------------------------------------

void CScSystem::SetWidth(int width)
{
    // The member is a signed 16-bit value: a negative width becomes 0 and one that is too large
    // becomes 32767.
    ChangeMember<short>(this, kPropWidth, m_nWidth, static_cast<short>(qBound(0, width, 0x7FFF)));
}

void CScSystem::ChangeWidth(short width, bool justify, bool place)
{
    int limited = width;
    // Keeps the system inside the right margin: on a page 2381 wide with a margin of 113, a system
    // at x 113 gets at most 2155.
    if (CScPage* page = GetPage())
        limited = qMin(limited, page->GetWidth() - page->GetRightMargin() - GetPosX());
    SetWidth(limited);
    UpdateStaffBars(justify, place);
}

// -1 stands for the default, worked out on each call so that it follows the staff size. Other
// stored values are used as they are.
int CScSystem::GetAboveSpace()
{
    return m_nAboveSpaceDeltaY != -1 ? m_nAboveSpaceDeltaY : kDefaultAboveSpaceLines * LineSpace();
}

// Gives the system's own space above, or more when marks between the two systems need it. With an
// own space of 120, reaches of 80 and 60 and a line space of 12, the result is 152.
int CScSystem::GetStackingSpaceAfter(CScSystem* prev)
{
    const int own = GetAboveSpace();
    if (!prev)
        return own;
    // Marks of both systems are placed before their reaches are read, so this call is not a pure
    // query: it can change the layout of marks.
    MarkPlacement::PlaceSystem(prev, true);
    MarkPlacement::PlaceSystem(this, true);
    const int needed = prev->GetMarksReachBelow() + GetMarksReachAbove() + LineSpace();
    return std::max(own, needed);
}

void CScSystem::SetAboveSpaceDeltaY(int space)
{
    ChangeMember<int>(this, kPropAboveSpaceDeltaY, m_nAboveSpaceDeltaY, space);
}

int CScSystem::GetBelowSpace()
{
    return m_nBelowSpaceDeltaY != -1 ? m_nBelowSpaceDeltaY : kDefaultBelowSpace;
}

void CScSystem::SetBelowSpaceDeltaY(int space)
{
    ChangeMember<int>(this, kPropBelowSpaceDeltaY, m_nBelowSpaceDeltaY, space);
}

int CScSystem::GetLastVisibleStaffY()
{
    CScSystemStaff* last = GetLastVisibleSystemStaff();
    return last ? last->GetPosY() : 0;
}

// Counted from the system's origin to the last visible staff's y plus its height. Hidden staves
// after that one add nothing, and without a visible staff the height is 0.
int CScSystem::GetHeight()
{
    CScSystemStaff* last = GetLastVisibleSystemStaff();
    return last ? last->GetPosY() + last->GetStaffHeight() : 0;
}

// ---- navigation
// ----------------------------------------------------------------------------------------------------

CScSystem* CScSystem::GetNextSystemInPage()
{
    // Navigation starts and ends on normal systems only; a system of another kind, such as an
    // ossia system, has no neighbours.
    if (!IsNormalSystem(this))
        return nullptr;
    for (CScObject* next = GetNextObject(); next; next = next->GetNextObject()) {
        if (IsNormalSystem(next))
            return static_cast<CScSystem*>(next);
    }
    return nullptr;
}

CScSystem* CScSystem::GetPrevSystemInPage()
{
    if (!IsNormalSystem(this))
        return nullptr;
    for (CScObject* prev = GetPrevObject(); prev; prev = prev->GetPrevObject()) {
        if (IsNormalSystem(prev))
            return static_cast<CScSystem*>(prev);
    }
    return nullptr;
}

// After the page's last system it goes on to the nearest later page that has one, passing pages
// without systems.
CScSystem* CScSystem::GetNextSystem()
{
    if (!IsNormalSystem(this))
        return nullptr;
    if (CScSystem* next = GetNextSystemInPage())
        return next;
    return SystemOnNeighbourPages(GetPage(), true, false);
}

CScSystem* CScSystem::GetPrevSystem()
{
    if (!IsNormalSystem(this))
        return nullptr;
    if (CScSystem* prev = GetPrevSystemInPage())
        return prev;
    return SystemOnNeighbourPages(GetPage(), false, false);
}

// Unlike GetNextSystem, it gives null when a page the user keeps empty comes before the next
// system.
CScSystem* CScSystem::GetNextFlowSystem()
{
    if (!IsNormalSystem(this))
        return nullptr;
    if (CScSystem* next = GetNextSystemInPage())
        return next;
    return SystemOnNeighbourPages(GetPage(), true, true);
}

int CScSystem::GetIndexInPage()
{
    CScPage* page = GetPage();
    if (!page || !IsNormalSystem(this))
        return -1;
    return page->GetSubObjectIndexOfKind(this);
}

// The number is 0-based: index 2 on a page that follows pages with 3 and 4 systems gives 2 + 3 + 4
// = 9. Without a page, or for a system that is not a normal one, it is -1.
int CScSystem::GetSystemNoInScore()
{
    const int index = GetIndexInPage();
    if (index < 0)
        return -1;
    int number = index;
    for (CScObject* other = NeighbourPage(GetPage(), false); other; other = NeighbourPage(other, false))
        number += static_cast<CScPage*>(other)->GetSystemCount();
    return number;
}

// ---- system staves
// -------------------------------------------------------------------------------------------------

int CScSystem::GetSystemStaffCount()
{
    int count = 0;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject())
        count += sub->IsKindOf(ScKind::kSystemStaff) ? 1 : 0;
    return count;
}

CScSystemStaff* CScSystem::GetSystemStaffAt(int index)
{
    return qobject_cast<CScSystemStaff*>(GetSubObjectOfKindAt(index, ScKind::kSystemStaff));
}

int CScSystem::GetVisibleSystemStaffCount()
{
    int count = 0;
    for (CScSystemStaff* systemStaff = GetSystemStaffAt(0); systemStaff;
         systemStaff = systemStaff->GetNextSystemStaff())
        count += systemStaff->IsVisible() ? 1 : 0;
    return count;
}

CScSystemStaff* CScSystem::GetVisibleSystemStaffAt(int index)
{
    for (CScSystemStaff* systemStaff = GetSystemStaffAt(0); systemStaff;
         systemStaff = systemStaff->GetNextSystemStaff()) {
        // Visibility is tested first, so a hidden staff does not use up the index: with staves
        // shown, hidden, shown, index 1 gives the third.
        if (systemStaff->IsVisible() && index-- == 0)
            return systemStaff;
    }
    return nullptr;
}

CScSystemStaff* CScSystem::GetFirstVisibleSystemStaff()
{
    return GetVisibleSystemStaffAt(0);
}

CScSystemStaff* CScSystem::GetLastVisibleSystemStaff()
{
    CScSystemStaff* last = nullptr;
    for (CScSystemStaff* systemStaff = GetSystemStaffAt(0); systemStaff;
         systemStaff = systemStaff->GetNextSystemStaff()) {
        if (systemStaff->IsVisible())
            last = systemStaff;
    }
    return last;
}

CScSystemStaff* CScSystem::FindSystemStaff(CScStaff* staff)
{
    if (!staff)
        return nullptr;
    for (CScSystemStaff* systemStaff = GetSystemStaffAt(0); systemStaff;
         systemStaff = systemStaff->GetNextSystemStaff()) {
        if (systemStaff->GetStaff() == staff)
            return systemStaff;
    }
    return nullptr;
}

// Staves of one part can share a number, since NumberSystemStaff uses the part's ID; the first
// match in chain order wins.
CScSystemStaff* CScSystem::FindSystemStaffByNo(int number, bool visibleOnly)
{
    for (CScSystemStaff* systemStaff = GetSystemStaffAt(0); systemStaff;
         systemStaff = systemStaff->GetNextSystemStaff()) {
        if (systemStaff->GetStaffNo() == number && (!visibleOnly || systemStaff->IsVisible()))
            return systemStaff;
    }
    return nullptr;
}

// The new staff is not in the chain yet: the callers set its y and visibility, add it and then
// number it.
CScSystemStaff* CScSystem::NewSystemStaff(CScStaff* staff)
{
    auto* systemStaff = static_cast<CScSystemStaff*>(CreateScObject(&CScSystemStaff::staticMetaObject, this));
    systemStaff->SetStaff(staff);
    systemStaff->SetPart(staff ? staff->GetPart() : nullptr);
    return systemStaff;
}

namespace {

// The number of a new system staff: its part's ID; a part without one draws the next number of the system
// from the part list's id register.
void NumberSystemStaff(CScSystem* system, CScSystemStaff* systemStaff)
{
    CScPart* part = systemStaff->GetPart();
    if (part && part->GetPartID() >= 0) {
        systemStaff->SetStaffNo(part->GetPartID());
        return;
    }
    CScPartList* partList = system->GetPartList();
    if (CScIdManager* ids = partList ? partList->GetIdManager() : nullptr)
        systemStaff->SetStaffNo(ids->AssignSystemStaffID(systemStaff));
}

// Measures the new staff itself rather than asking LineSpace, so that its gaps follow its own size
// and not that of the system's top staff.
int StaffLineSpace(CScStaff* staff)
{
    return staff ? staff->GetStaffHeightPt(-1) : CScScoreHeadSize::kDefaultStaffHeightPt;
}

} // namespace

// With a line space of 12 the first staff goes to y 48. Below a staff at 48 that is 48 high, the
// next goes to 48 + 48 + 72 = 168. Without placeBelow, a further staff shares the last one's y and
// is hidden.
CScSystemStaff* CScSystem::AddSystemStaff(CScStaff* staff, bool placeBelow)
{
    CScSystemStaff* last = qobject_cast<CScSystemStaff*>(FindLastSubObject(ScKind::kSystemStaff));
    CScSystemStaff* systemStaff = NewSystemStaff(staff);
    const int lineSpace = StaffLineSpace(staff);
    int y = kFirstStaffLines * lineSpace;
    // The first staff is shown whatever placeBelow says, so the system does not start with nothing
    // visible.
    bool visible = true;
    if (last) {
        y = placeBelow ? last->GetPosY() + last->GetStaffHeight() + kStaffGapLines * lineSpace
                       : last->GetPosY();
        visible = placeBelow;
        // Placed from the staff above, it has moved with it when the page spread that staff.
        systemStaff->SetJustifyShiftY(last->GetJustifyShiftY());
    }
    systemStaff->SetOffsetPoint(0, y);
    systemStaff->SetVisible(visible);
    AddSubObject(systemStaff);
    NumberSystemStaff(this, systemStaff);
    UpdateStaffBars(false, true);
    return systemStaff;
}

// Inserts before the staff at index; an index at or past the end appends, and a negative one
// counts as 0.
CScSystemStaff* CScSystem::InsertSystemStaff(int index, CScStaff* staff, bool placeBelow)
{
    const int count = GetSystemStaffCount();
    if (index >= count)
        return AddSystemStaff(staff, placeBelow);
    index = qMax(0, index);
    CScSystemStaff* prev = GetSystemStaffAt(index - 1);
    CScSystemStaff* at = GetSystemStaffAt(index);
    CScSystemStaff* systemStaff = NewSystemStaff(staff);
    const int lineSpace = StaffLineSpace(staff);
    int y = at ? at->GetPosY() : kFirstStaffLines * lineSpace;
    CScSystemStaff* placedFrom = at;
    if (prev) {
        y = placeBelow ? prev->GetPosY() + prev->GetStaffHeight() + kStaffGapLines * lineSpace
                       : prev->GetPosY();
        placedFrom = prev;
    }
    // Placed from a staff the page spread, it has moved with that staff.
    if (placedFrom)
        systemStaff->SetJustifyShiftY(placedFrom->GetJustifyShiftY());
    systemStaff->SetOffsetPoint(0, y);
    systemStaff->SetVisible(placeBelow);
    InsertSubObjectBefore(at, systemStaff);
    if (placeBelow) {
        // Makes room for the new staff and one gap. If it lands at 168, is 48 high and has a line
        // space of 12, the staff that was at 168 moves to 168 + 48 + 72 = 288. Hidden staves below
        // move too, while a staff inserted hidden moves nothing.
        const int shift = systemStaff->GetStaffHeight() + kStaffGapLines * lineSpace;
        for (CScSystemStaff* next = systemStaff->GetNextSystemStaff(); next;
             next = next->GetNextSystemStaff())
            next->SetPosY(next->GetPosY() + shift);
    }
    NumberSystemStaff(this, systemStaff);
    UpdateStaffBars(false, true);
    return systemStaff;
}

// Closes the space the staff leaves. A hidden staff or the last visible one leaves no gap between
// visible staves, so nothing moves for it.
void CScSystem::RemoveSystemStaff(CScStaff* staff)
{
    CScSystemStaff* systemStaff = FindSystemStaff(staff);
    if (!systemStaff)
        return;
    if (systemStaff->IsVisible()) {
        if (CScSystemStaff* nextVisible = systemStaff->GetNextVisibleSystemStaff()) {
            // Both differences are taken before the loop, which changes the staff they are read
            // from. A staff at 168 with the next visible one at 288 gives 120, and the staves
            // below, hidden ones included, move up by that.
            const int shift = nextVisible->GetPosY() - systemStaff->GetPosY();
            // The staves below take the place, and so the spreading, of the one that goes.
            const int spread = nextVisible->GetJustifyShiftY() - systemStaff->GetJustifyShiftY();
            for (CScSystemStaff* next = systemStaff->GetNextSystemStaff(); next;
                 next = next->GetNextSystemStaff()) {
                next->SetPosY(next->GetPosY() - shift);
                next->SetJustifyShiftY(next->GetJustifyShiftY() - spread);
            }
        }
    }
    RemoveSubObject(systemStaff, true);
    // Keeps one staff shown as long as the system has any, since its height and line space are
    // read from visible staves.
    if (GetVisibleSystemStaffCount() == 0) {
        if (CScSystemStaff* first = GetSystemStaffAt(0)) {
            first->SetVisible(true);
            first->SetOffsetPoint(0, 0);
        }
    }
}

// Trades places with the visible staff above. Nothing happens for the top visible staff, a hidden
// one or a staff the system does not have.
void CScSystem::MoveSystemStaffUp(CScStaff* staff)
{
    CScSystemStaff* moving = FindSystemStaff(staff);
    if (!moving || !moving->IsVisible())
        return;
    CScSystemStaff* above = moving->GetPrevVisibleSystemStaff();
    if (!above)
        return;
    CScSystemStaff* below = moving->GetNextVisibleSystemStaff();
    // These values are read before the first write, because both staves change below.
    const int movingY = moving->GetPosY();
    const int aboveY = above->GetPosY();
    const int movingSpread = moving->GetJustifyShiftY();
    const int aboveSpread = above->GetJustifyShiftY();
    // The moved staff takes the upper place; the other keeps the gap the moved one had to the staff below.
    // Each takes the page's spreading of the place it goes to.
    moving->SetPosY(aboveY);
    moving->SetJustifyShiftY(aboveSpread);
    // With staves at 48, 168 and 300, moving the middle one up puts it at 48 and the other at 48 +
    // (300 - 168) = 180, so the staff at 300 can stay. With no visible staff below, the two just
    // exchange their y.
    above->SetPosY(below ? aboveY + (below->GetPosY() - movingY) : movingY);
    above->SetJustifyShiftY(below ? aboveSpread + (below->GetJustifyShiftY() - movingSpread) : movingSpread);
    // The chain has to follow the new y order, because the searches for the first, last and
    // neighbouring staff go by the chain.
    SwapSubObjects(moving, above);
}

void CScSystem::MoveSystemStaffDown(CScStaff* staff)
{
    CScSystemStaff* moving = FindSystemStaff(staff);
    if (!moving || !moving->IsVisible())
        return;
    CScSystemStaff* below = moving->GetNextVisibleSystemStaff();
    // Moving down is the same swap seen from the staff below, which keeps the position rules in
    // one method.
    if (below)
        MoveSystemStaffUp(below->GetStaff());
}

// Pairs staves by index, so both systems need the same staff order; staves beyond the previous
// system's count keep their settings. Visibility and space above are copied, but not a staff's y.
void CScSystem::CopyStaffLayoutFromPrevious()
{
    CScSystem* prev = GetPrevSystem();
    if (!prev)
        return;
    for (int i = 0; i < GetSystemStaffCount(); ++i) {
        CScSystemStaff* own = GetSystemStaffAt(i);
        CScSystemStaff* model = prev->GetSystemStaffAt(i);
        if (!model)
            break;
        own->SetVisible(model->IsVisible());
        own->SetAboveSpaceDeltaY(model->GetAboveSpaceDeltaY());
    }
    CScPage* page = GetPage();
    // As the only system on its page, it has its predecessor on an earlier page, so taking over
    // that y cannot put one on top of the other.
    if (page && page->GetSystemCount() == 1)
        SetPosY(prev->GetPosY());
}

void CScSystem::ResetStaffNames(bool show, bool fullNames)
{
    // With this flag off, the system keeps the names it has.
    if (!m_bStaffNameReset)
        return;
    for (CScSystemStaff* systemStaff = GetSystemStaffAt(0); systemStaff;
         systemStaff = systemStaff->GetNextSystemStaff()) {
        CScStaff* staff = systemStaff->GetStaff();
        CScStaffNameMsg* first = staff ? staff->GetStaffNameAt(0) : nullptr;
        if (!show || !first) {
            systemStaff->SetStaffNameAlias(nullptr);
            continue;
        }
        if (fullNames) {
            systemStaff->SetStaffNameAlias(first);
            // The alias has to be set first, because the text mode is stored on the alias that
            // GetStaffNameAlias returns.
            systemStaff->GetStaffNameAlias()->SetShownText(CScStaffNameAliasMsg::kShowFullName);
            continue;
        }
        // Later systems: the staff's own second name, else what the first name's extra-name mode asks for.
        if (CScStaffNameMsg* later = staff->GetStaffNameAt(1)) {
            systemStaff->SetStaffNameAlias(later);
            systemStaff->GetStaffNameAlias()->SetShownText(CScStaffNameAliasMsg::kShowFullName);
        } else if (first->GetExtraNameMode() == 1) {
            systemStaff->SetStaffNameAlias(first);
            systemStaff->GetStaffNameAlias()->SetShownText(CScStaffNameAliasMsg::kShowFullName);
        } else if (first->GetExtraNameMode() == 2 && !first->GetAbbrevName().isEmpty()) {
            systemStaff->SetStaffNameAlias(first);
            systemStaff->GetStaffNameAlias()->SetShownText(CScStaffNameAliasMsg::kShowAbbreviation);
        } else {
            // Reached for other modes and for mode 2 with an empty abbreviation: the staff then
            // shows no name.
            systemStaff->SetStaffNameAlias(nullptr);
        }
    }
}

// ---- copying, properties, stream
// -----------------------------------------------------------------------------------

void CScSystem::CopyData(CScObject* other)
{
    auto* source = qobject_cast<CScSystem*>(other);
    // Members are copied directly, not through the setters, so no later system is renumbered and
    // no bar is placed. A source of another type, or the system itself, skips this block but still
    // reaches the base class.
    if (source && source != this) {
        CopyBaseData(source);
        m_nFirstBarNo = source->m_nFirstBarNo;
        m_nBarCount = source->m_nBarCount;
        m_nWidth = source->m_nWidth;
        m_nAboveSpaceDeltaY = source->m_nAboveSpaceDeltaY;
        m_nBelowSpaceDeltaY = source->m_nBelowSpaceDeltaY;
        m_nViewBarCount = source->m_nViewBarCount;
        m_nViewLayoutMarkLeft = source->m_nViewLayoutMarkLeft;
        m_nIndent = source->m_nIndent;
    }
    CScObjectList::CopyData(other);
}

void CScSystem::SetProperty(int id, const void* value)
{
    if (!value) {
        CScObjectList::SetProperty(id, value);
        return;
    }
    // The pointer is read as the member's exact type, int, unsigned short or short, so a caller
    // has to pass a value of that type. Only the member changes; bars are not linked or placed
    // again.
    switch (id) {
    case kPropFirstBarNo:
        m_nFirstBarNo = *static_cast<const int*>(value);
        return;
    case kPropBarCount:
        m_nBarCount = *static_cast<const unsigned short*>(value);
        return;
    case kPropWidth:
        m_nWidth = *static_cast<const short*>(value);
        return;
    case kPropAboveSpaceDeltaY:
        m_nAboveSpaceDeltaY = *static_cast<const int*>(value);
        return;
    case kPropBelowSpaceDeltaY:
        m_nBelowSpaceDeltaY = *static_cast<const int*>(value);
        return;
    case kPropIndent:
        m_nIndent = *static_cast<const short*>(value);
        return;
    default:
        CScObjectList::SetProperty(id, value);
    }
}

void CScSystem::SetIndent(int indent)
{
    ChangeMember<short>(this, kPropIndent, m_nIndent, static_cast<short>(std::clamp(indent, 0, 0x7FFF)));
}

bool CScSystem::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if (!Write<qint32>(device, kPropFirstBarNo, m_nFirstBarNo) ||
        !Write<quint16>(device, kPropBarCount, m_nBarCount) || !Write<qint16>(device, kPropWidth, m_nWidth))
        return false;
    // From here on, tags are left out at their default value. Reading then leaves the member
    // alone, so the value tested has to equal the one a new system starts with.
    if (m_nAboveSpaceDeltaY != -1 && !Write<qint32>(device, kPropAboveSpaceDeltaY, m_nAboveSpaceDeltaY))
        return false;
    if (m_nBelowSpaceDeltaY != -1 && !Write<qint32>(device, kPropBelowSpaceDeltaY, m_nBelowSpaceDeltaY))
        return false;
    if (m_nViewBarCount != 0 && !Write<quint16>(device, kPropViewBarCount, m_nViewBarCount))
        return false;
    if (m_nViewLayoutMarkLeft != 0 && !Write<quint8>(device, kPropViewLayoutMarkLeft, m_nViewLayoutMarkLeft))
        return false;
    if (m_nIndent != 0 && !Write<qint16>(device, kPropIndent, m_nIndent))
        return false;
    return CScObjectList::WriteProperties(device, context);
}

bool CScSystem::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropFirstBarNo: {
        qint32 first = 0;
        // Read into a local first, so a failed read or a negative number leaves the member
        // unchanged.
        if (!ScStreamReadValue<qint32>(device, &first))
            return false;
        // A bar number indexes every staff's bars: a negative one belongs to no score.
        if (first < 0)
            return false;
        m_nFirstBarNo = first;
        return true;
    }
    case kPropBarCount:
        return ScStreamReadValue<quint16>(device, &m_nBarCount);
    case kPropWidth:
        return ScStreamReadValue<qint16>(device, &m_nWidth);
    case kPropAboveSpaceDeltaY:
        return ScStreamReadValue<qint32>(device, &m_nAboveSpaceDeltaY);
    case kPropBelowSpaceDeltaY:
        return ScStreamReadValue<qint32>(device, &m_nBelowSpaceDeltaY);
    case kPropViewBarCount:
        return ScStreamReadValue<quint16>(device, &m_nViewBarCount);
    case kPropViewLayoutMarkLeft: {
        quint8 mark = 0;
        if (!ScStreamReadValue<quint8>(device, &mark))
            return false;
        // A mark above 2 is not an error: it is read as 0 and loading goes on.
        m_nViewLayoutMarkLeft = mark <= 2 ? mark : 0;
        return true;
    }
    case kPropIndent:
        return ScStreamReadValue<qint16>(device, &m_nIndent);
    default:
        return CScObjectList::ReadProperty(device, tag, context);
    }
}

bool CScSystem::ReadSubObject(QIODevice* device, int kind, int length, void* context)
{
    // An object of another kind is passed over by its length, so reading can go on with the next
    // one.
    if (kind != ScKind::kSystemStaff)
        return ScTagged::Skip(device, length);
    return CScObjectList::ReadSubObject(device, kind, length, context);
}

bool CScSystem::ReadObject(QIODevice* device, int length, void* context)
{
    if (!CScObjectList::ReadObject(device, length, context))
        return false;
    // Has to wait for the base read, which brings in the system staves to be linked.
    RelinkSystemStaves();
    return true;
}

// System staff k belongs to staff k of CollectStaves, so both orders must match and the parts must
// be loaded before this runs. A system staff past the end of that list gets a null staff.
void CScSystem::RelinkSystemStaves()
{
    const QVector<CScStaff*> staves = CollectStaves();
    CScPartList* partList = GetPartList();
    int k = 0;
    for (CScSystemStaff* systemStaff = GetSystemStaffAt(0); systemStaff;
         systemStaff = systemStaff->GetNextSystemStaff(), ++k) {
        CScStaff* staff = k < staves.size() ? staves.at(k) : nullptr;
        systemStaff->SetStaff(staff);
        CScPart* part = nullptr;
        // The stored part ID is tried first; the staff's own part is used when no part carries
        // that ID. If neither is found, the part stays as it was.
        if (partList && systemStaff->GetStoredPartID() >= 0) {
            for (CScObject* sub = partList->GetFirstSubObject(); sub && !part; sub = sub->GetNextObject()) {
                auto* candidate = qobject_cast<CScPart*>(sub);
                if (candidate && candidate->GetPartID() == systemStaff->GetStoredPartID())
                    part = candidate;
            }
        }
        if (!part && staff)
            part = staff->GetPart();
        if (part)
            systemStaff->SetPart(part);
        systemStaff->RelinkStaffNameAlias();
    }
    // Links bars to their staves and columns but leaves widths and x positions alone; placing them
    // takes a later UpdateBarPositions.
    UpdateStaffBars(false, false);
}
