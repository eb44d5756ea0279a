// Moving an object to a place on the pages and anchoring it again: into the bar under the place (its x then
// follows the time there) or onto the page. The selection drives these during a drag; nudges and the switch
// between page and bar anchoring use them too.
#include "score/core/CScObject.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/core/VRObjectClassTable.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/placement/MarkPlacement.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"

#include <QPoint>

#include <cstdlib>

namespace {

// Target points end at least this far inside the page.
constexpr int kPageMargin = 12;
// The shortcut layer's rule for the axis lock (Shift or Ctrl alone).
constexpr int kAxisLockModifierKind = 13;

constexpr unsigned char kMoveFree = 0;
constexpr unsigned char kMoveHorizontal = 1;
constexpr unsigned char kMoveVertical = 2;

bool IsClosedToStem(CScObject* object)
{
    if (auto* dynamic = object->IsKindOf(ScKind::kDynamic) ? qobject_cast<CScDynamicMsg*>(object) : nullptr)
        return dynamic->GetClosedToStem();
    if (auto* mark = object->IsKindOf(ScKind::kNoteMark) ? qobject_cast<CScNoteMarkMsg*>(object) : nullptr)
        return mark->GetClosedToStem();
    return false;
}

CScPage* PageOf(CScObject* object)
{
    return qobject_cast<CScPage*>(object->GetSuperObjectOfKind(ScKind::kPage));
}

CMPoint PositionOnPagesOf(CScObject* owner)
{
    if (auto* bar = qobject_cast<CScBar*>(owner))
        return bar->GetPositionOnPages();
    return GetPositionOnPages(owner);
}

void Unlink(CScObject* object)
{
    if (auto* list = qobject_cast<CScObjectList*>(object->GetSuperObject()))
        list->RemoveSubObject(object, false);
}

// Puts an object into a list at a point of the list's frame: linked first, so that the point finds its time
// in a bar, then inserted, so that a bar keeps its chain in time order.
void InsertAt(CScObject* object, CScObjectList* list, CMPoint point)
{
    Unlink(object);
    object->SetSuperObject(list);
    object->SetOffsetPoint(point);
    list->AddSubObject(object);
}

} // namespace

void ClampPointToPage(CScObject* page, CMPoint* point, int margin)
{
    auto* sheet = qobject_cast<CScPage*>(page);
    if (!sheet || !point)
        return;
    const CMPoint origin = sheet->GetAbsolutePos();
    const int width = sheet->GetWidth();
    const int height = sheet->GetHeight();
    if (point->x() - origin.x() < margin)
        point->setX(origin.x() + margin);
    if (point->y() - origin.y() < margin)
        point->setY(origin.y() + margin);
    if (point->x() - origin.x() > width - margin)
        point->setX(origin.x() + width - margin);
    if (point->y() - origin.y() > height - margin)
        point->setY(origin.y() + height - margin);
}

bool CScObject::IsBarBoundWhileDragged()
{
    if (IsClosedToStem(this))
        return true;
    CScScore* score = GetScore();
    if (!score || !score->IsPartScore())
        return false;
    const int kind = GetObjectKind();
    if (kind == ScKind::kText) {
        auto* text = qobject_cast<CScTextMsg*>(this);
        return text && text->GetKind() == 2;
    }
    return kind == ScKind::kLyric || kind == ScKind::kArpeggio || kind == ScKind::kNoteMark ||
           kind == ScKind::kMIDIEvent || kind == ScKind::kMeasReprize || kind == ScKind::kDynamic;
}

void CScObject::DragMoveTo(CScScore* score, CMPoint target, int modifiers, int mode)
{
    MoveAndAnchor(score, target, modifiers, mode, true);
}

void CScObject::MoveToPoint(CScScore* score, CMPoint target, int modifiers, int mode)
{
    MoveAndAnchor(score, target, modifiers, mode == 1 ? 0 : mode, false);
}

void CScObject::MoveAndAnchor(CScScore* score, CMPoint target, int modifiers, int mode, bool link)
{
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select || !select->IsAnySelected() || select->IsRangeSelectMode())
        return;
    // A placed mark the user moves keeps the place the user gives it: the mark placement no longer moves it.
    if (MarkPlacement::IsPlacedKind(this))
        TakePlacementIntoHand();
    // Where the object stood when the drag began.
    const CMPoint reference = select->GetDragStartPos() - select->GetMouseDownPos();
    if (CShortKeyPress::CheckModifierKind(modifiers, kAxisLockModifierKind)) {
        const CMPoint distance = target - reference;
        if (select->GetObjectMoveStatus() == kMoveFree)
            select->SetObjectMoveStatus(std::abs(distance.x()) > std::abs(distance.y()) ? kMoveHorizontal
                                                                                        : kMoveVertical);
    } else {
        select->SetObjectMoveStatus(kMoveFree);
    }
    // A mark taken from its note moves only up and down.
    if (IsKindOf(ScKind::kNoteMark) && IsClosedToStem(this))
        select->SetObjectMoveStatus(kMoveVertical);
    if (select->GetObjectMoveStatus() == kMoveHorizontal)
        target.setY(reference.y());
    else if (select->GetObjectMoveStatus() == kMoveVertical)
        target.setX(reference.x());

    CScPage* page = PageOf(this);
    if (IsBarBoundWhileDragged()) {
        if (!page)
            return;
        ClampPointToPage(page, &target, kPageMargin);
        auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
        if (!bar) {
            SetOffsetPoint(target - page->GetAbsolutePos());
            return;
        }
        // Only the offsets change: the object keeps its time (and so its place in the bar's chain).
        const short before = GetTimeSliceOffsetX();
        const CMPoint inBar = target - bar->GetPositionOnPages();
        SetTimeSliceOffsetX(static_cast<short>(before + inBar.x() - GetPosX()));
        SetStaffStepOffsetY(static_cast<short>(GetStaffStepOffsetY() + inBar.y() - GetPosY()));
        const int time = GetTimePosition();
        const short after = GetTimeSliceOffsetX();
        SetPosX(GetPosX() + after - before);
        SetTimePosition(time);
        SetTimeSliceOffsetX(after);
        return;
    }

    int oldPageNo = page ? page->GetPageNo() : -1;
    QPoint at(target.x(), target.y());
    QPoint local;
    if (!page || mode == 0)
        page = score->GetNearestPageCentre(&at, &local, false);
    ClampPointToPage(page, &target, kPageMargin);
    at = QPoint(target.x(), target.y());
    page = score->GetPageAtPoint(&at, &local);
    if (!page)
        return;
    const int newPageNo = page->GetPageNo();
    if (oldPageNo == -1)
        oldPageNo = newPageNo;
    CMPoint onPage(local.x(), local.y());
    CMPoint inBar;
    // On its own page the object's own rule says which bar under the point takes it (words written under a
    // staff belong to the staff below, a pedal mark high over one to the staff above). Carried onto another
    // page it takes the staff under the point there, or that page when none is near: the live drag brings it
    // onto that page first, and the rule holds from the next move on.
    CScBar* found = nullptr;
    if (page == PageOf(this)) {
        CScObject* dropTarget = nullptr;
        if (FindDropTarget(page, onPage, &dropTarget, &inBar))
            found = qobject_cast<CScBar*>(dropTarget);
    } else {
        found = page->FindStaffAtPoint(&onPage, &inBar);
    }
    if (found && IsBarAnchored()) {
        if (link)
            Unlink(this);
        SetSuperObject(found);
        SetOffsetPoint(inBar);
        // While the drag goes on the object follows the bar under the pointer without joining its chain.
        if (mode == 1)
            found->AddSubObject(this);
        return;
    }
    if (oldPageNo != newPageNo) {
        if (link)
            Unlink(this);
        SetSuperObject(page);
        if (link)
            page->AddSubObject(this);
    }
    // The object keeps the place on the page: relative to the page itself, or to the owner it stays in.
    CScObject* owner = GetSuperObject();
    if (!owner || owner == page) {
        SetOffsetPoint(onPage);
        return;
    }
    SetOffsetPoint(target - PositionOnPagesOf(owner));
    // A live drag that went on past every staff left the object linked to the last bar it followed but outside
    // that bar's chain: released there, it joins the chain, or it would be neither drawn nor saved.
    if (mode == 1)
        if (auto* list = qobject_cast<CScObjectList*>(owner); list && list->GetSubObjectIndex(this) < 0)
            list->AddSubObject(this);
}

bool CScObject::FindDropTarget(CScPage* page, CMPoint point, CScObject** found, CMPoint* local)
{
    if (!page || !found)
        return false;
    if (page == PageOf(this)) {
        page->SetTempSystemStaff(
            IsPageAnchored() ? nullptr
                             : qobject_cast<CScSystemStaff*>(GetSuperObjectOfKind(ScKind::kSystemStaff)));
        *found = page->FindStaffAtPoint(&point, local);
    } else {
        *found = page->FindBarAtPoint(&point, local, true, false);
    }
    return *found != nullptr;
}

void CScObject::MoveByX(int dx)
{
    CScPage* page = PageOf(this);
    const CMPoint position = GetPositionOnPages(this);
    CMPoint target(position.x() + dx, position.y());
    ClampPointToPage(page, &target, kPageMargin);
    if (target.x() == position.x())
        return; // at the page edge already
    if (auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar)); bar && page)
        page->SetTempSystemStaff(bar->GetSuperSystemStaff());
    DragMoveTo(GetScore(), target, 0, 1);
}

void CScObject::MoveByY(int dy)
{
    CScPage* page = PageOf(this);
    const CMPoint position = GetPositionOnPages(this);
    CMPoint target(position.x(), position.y() + dy);
    ClampPointToPage(page, &target, kPageMargin);
    if (target.y() == position.y())
        return;
    if (auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar)); bar && page)
        page->SetTempSystemStaff(bar->GetSuperSystemStaff());
    DragMoveTo(GetScore(), target, 0, 1);
}

void CScObject::MoveBy(CMPoint vector, int mode)
{
    if (vector.x() == 0 && vector.y() == 0)
        return;
    DragMoveTo(GetScore(), GetPositionOnPages(this) + vector, 0, mode);
}

void CScObject::SetPageAnchored(bool toPage)
{
    CScPage* page = PageOf(this);
    if (!page || !GetSuperObjectOfKind(ScKind::kBar))
        return;
    const CMPoint onPage = GetPositionOnPages(this) - page->GetAbsolutePos();
    if (toPage) {
        if (!IsBarAnchored())
            return;
        // Without its holder bar the page cannot take the object: it stays where it is.
        CScBar* holder = page->GetAuxiSystemFirstBar();
        if (!holder)
            return;
        InsertAt(this, holder, onPage - CScPage::GetBarOriginOnPage(holder));
        return;
    }
    if (!IsPageAnchored())
        return;
    CMPoint at = onPage;
    CMPoint local;
    if (CScBar* bar = page->FindBarAtPoint(&at, &local, true, false))
        InsertAt(this, bar, local);
}

void CScObject::RelocateByStep(void* request, bool horizontal, bool nearestPage)
{
    auto* move = static_cast<CScMoveRequest*>(request);
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!move || !select)
        return;
    const int locator = AddObjectLocator(this);
    CMPoint position = GetPositionOnPages(this);
    CScPage* page = PageOf(this);
    if (auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar)); bar && page)
        page->SetTempSystemStaff(bar->GetSuperSystemStaff());
    if (move->ptStep.x() != 0 || move->ptStep.y() != 0)
        position += move->ptStep;
    else if (horizontal)
        position.setX(position.x() + move->nStep);
    else
        position.setY(position.y() + move->nStep);
    if (nearestPage) {
        QPoint at(position.x(), position.y());
        QPoint local;
        page = score->GetNearestPageCentre(&at, &local, false);
    }
    if (!page)
        return;
    ClampPointToPage(page, &position, kPageMargin);
    CMPoint onPage = position - page->GetAbsolutePos();
    CMPoint inBar;
    CScBar* target = page->FindBarAtPoint(&onPage, &inBar, true, true);
    if (!target) {
        target = page->GetAuxiSystemFirstBar();
        if (target)
            inBar = onPage - CScPage::GetBarOriginOnPage(target);
    }
    if (!target)
        return;
    CScObject* copy = CreateScObject(metaObject(), target);
    if (!copy)
        return;
    copy->CopyData(this);
    copy->SetOffsetPoint(inBar);
    target->AddSubObject(copy);
    select->RemoveSelectObject(this, false);
    Delete(false);
    if (move->pResults)
        move->pResults->Add(new CScMoveResult{target, copy, locator});
}

namespace {

CScBar* BarNearestTo(CScScore* score, CMPoint point)
{
    QPoint at(point.x(), point.y());
    QPoint unused;
    CScPage* page = score->GetNearestPageCentre(&at, &unused, false);
    if (!page)
        return nullptr;
    CMPoint onPage = point - page->GetAbsolutePos();
    CMPoint local;
    return page->FindBarAtPoint(&onPage, &local, true, true);
}

} // namespace

bool CScObject::IsCarriedOverAnotherBar(CMPoint offset)
{
    CScScore* score = GetScore();
    auto* bar = qobject_cast<CScBar*>(GetSuperObject());
    if (!score || !bar)
        return false;
    const CMPoint from = GetPositionOnPages(this);
    CScBar* target = BarNearestTo(score, from + offset);
    return target && target != bar && target != BarNearestTo(score, from);
}

CScObject* CScObject::MoveWithGroup(void* request)
{
    auto* move = static_cast<CScMoveRequest*>(request);
    if (!move || (move->ptStep.x() == 0 && move->ptStep.y() == 0))
        return nullptr;
    Invalidate();
    if (!IsCarriedOverAnotherBar(move->ptStep)) {
        SetOffsetPoint(GetPosX() + move->ptStep.x(), GetPosY() + move->ptStep.y());
        Invalidate();
        return nullptr;
    }
    const int before = move->pResults ? move->pResults->GetSize() : 0;
    RelocateByStep(request, true, true);
    if (!move->pResults || move->pResults->GetSize() <= before)
        return nullptr;
    return static_cast<CScMoveResult*>(move->pResults->GetAt(before))->pNewObject;
}
