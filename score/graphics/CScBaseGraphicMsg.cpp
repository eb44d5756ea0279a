/*
 * Gives graphic symbols with an origin and a signed extent their common drawing, hit testing,
 * mouse handling and attributes; subclasses add the shape itself and may replace single steps. An
 * insertion reshapes the tool's prototype directly, and the release puts a copy of it into a bar.
 * A placed symbol instead stays untouched while a drag copy follows the pointer, and
 * CommitDragCopy carries the result over on release. The hit part set while hovering decides
 * whether a drag moves or reshapes. A reshaping runs BeginShapeChange, then ChangeShapeTo for each
 * step, then EndShapeChange.
 */
#include "score/graphics/CScBaseGraphicMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMOffscreenDraw.h"
#include "foundation/draw/CMPen.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/KeyMoveStep.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/SelectionFeedback.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScPreferenceStates.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <QPoint>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kEditActionNames = 4;
// Shift alone or Ctrl alone, without Alt: squares, kept ratios, snapped angles.
constexpr int kProportionalModifier = 13;
// These are the numbers of Qt's IBeamCursor, SizeBDiagCursor, SizeFDiagCursor and SizeAllCursor.
constexpr int kCursorIBeam = 4;
constexpr int kCursorDiagonalUp = 7;
constexpr int kCursorDiagonalDown = 8;
constexpr int kCursorSizeAll = 9;
// Model units per device pixel at 100 %.
constexpr int kUnitsPerPixel = 4;

// Gives 0 for 0, so a side of no length stays without length when a new size is multiplied by its
// sign.
int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

CScBaseGraphicMsg::CScBaseGraphicMsg(CScObject* superObject) : CScObject(superObject) {}

// Without a context the zoom is unknown, and the tolerance is worked out as at 100 %, four units
// to the pixel.
int CScBaseGraphicMsg::HandleTolerance(CMDC* dc)
{
    return dc ? dc->DPtoLP(kHandleTolerancePixels) : kHandleTolerancePixels * kUnitsPerPixel;
}

int CScBaseGraphicMsg::ToPixels(CMDC* dc, int units)
{
    return dc ? dc->LPtoDP(units) : units / kUnitsPerPixel;
}

CScPage* CScBaseGraphicMsg::GetPage()
{
    return qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
}

// Extents may be negative while a symbol is dragged: -30 by 20 gives left -30, right 0, top 0 and
// bottom 20.
CMRect CScBaseGraphicMsg::ExtentRect() const
{
    CMRect rect;
    rect.SetRect(0, 0, GetExtentX(), GetExtentY());
    rect.NormalizeRect();
    return rect;
}

// The order matters: the first call marks the old area, and the cached rectangle has to be dropped
// before the second call, which is there for the new shape. Subclasses override ApplyProperty
// rather than this, so they get the redraw without doing it themselves.
void CScBaseGraphicMsg::SetProperty(int id, const void* value)
{
    Invalidate();
    ApplyProperty(id, value);
    ResetCachedRect();
    Invalidate();
}

void CScBaseGraphicMsg::ApplyProperty(int id, const void* value)
{
    // The qualified call goes past the override above, which would otherwise call back into this
    // method without end.
    CScObject::SetProperty(id, value);
}

// ---- drawing ------------------------------------------------------------------------------------------------

void CScBaseGraphicMsg::Draw(CMDC* dc, CScScore* score)
{
    // The tests from here on decide whether the symbol shows at all. DrawDragCopy calls DrawShape
    // directly and so isn't held back by them.
    if (!dc)
        return;
    // The tool's prototype shows nothing until its press gives it an origin.
    if (score && score->IsEditStatus() && score->GetEdit()->GetEditObject() == this && !IsEditStarted())
        return;
    // While it is dragged its drag copy is drawn in its stead.
    if (score && !score->IsEditStatus() && IsEditStarted() && score->GetSelect() &&
        score->GetSelect()->GetDragSource() == this)
        return;
    // The anchor line comes second because it widens the cached rectangle, which a subclass's
    // DrawShape may have just set.
    DrawShape(dc, score);
    DrawBarAnchorLine(dc, score);
}

void CScBaseGraphicMsg::DrawBarAnchorLine(CMDC* dc, CScScore* score)
{
    if (IsEditStarted() || !IsDrawnWithHandles(dc, score) || !ShowsAnchorLine())
        return;
    const CMRect arrow = DrawAnchorLineOf(this, dc);
    if (arrow.IsRectEmpty())
        return;
    // The arrow reaches beyond the shape, so the cached rectangle grows by it; an empty arrow
    // leaves the rectangle alone.
    CMRect cached = GetCachedRect();
    cached.UnionRect(&cached, &arrow, false);
    SetCachedRect(cached);
}

CMRect CScBaseGraphicMsg::DrawAnchorLineOf(CScObject* symbol, CMDC* dc)
{
    // A symbol outside any bar has nothing to point to and yields an empty rectangle, which
    // DrawBarAnchorLine takes as nothing drawn.
    auto* bar = qobject_cast<CScBar*>(symbol->GetSuperObjectOfKind(ScKind::kBar));
    if (!dc || !bar)
        return CMRect();
    // The arrow is drawn in the pages' frame; the context stands at the symbol, so step back to the pages'
    // origin for it. Its rectangle comes back in the symbol's own frame.
    const CMPoint at = bar->GetPositionOnPages() + symbol->GetOffsetPoint();
    const CMPoint origin = dc->GetWindowOrg();
    dc->OffsetWindowOrg(CMPoint(-at.x(), -at.y()));
    const CMRect arrow = symbol->DrawAnchorArrow(dc, bar, at, -2);
    dc->SetWindowOrg(origin);
    return arrow;
}

void CScBaseGraphicMsg::DrawShape(CMDC*, CScScore*) {}

// Handles belong to a single selected symbol on the screen: printing, a hit-test drawing and a
// multiple selection all rule them out.
bool CScBaseGraphicMsg::IsDrawnWithHandles(CMDC* dc, CScScore* score)
{
    if (!score || !dc || dc->IsPrinting() || dc->GetHitDraw() || !IsSelected())
        return false;
    CScSelect* select = score->GetSelect();
    return select && !select->IsMultiSelected();
}

// Less strict than IsDrawnWithHandles: symbols in a multiple selection take the selection colour
// too, though they show no handles. On paper the symbol's own colour is used.
CMColorRef CScBaseGraphicMsg::OutlineColor(CMDC* dc, CScScore* score)
{
    if (score && dc && IsSelected() && !dc->IsPrinting())
        return gColorSelection;
    return GetColor();
}

void CScBaseGraphicMsg::DrawHandles(CMDC* dc, CScScore* score, const CMPoint* points, int count)
{
    // Part 0 is the body, so the handles vanish while the whole symbol is being moved and stay
    // visible while one of them is dragged.
    if (!IsDrawnWithHandles(dc, score) || ((m_bHandleDrag || IsEditStarted()) && GetHitPartID() == 0))
        return;
    for (int i = 0; i < count; ++i)
        DrawCtrlPoint(dc, points[i], gColorControlPoint);
}

void CScBaseGraphicMsg::DrawHandleFrame(CMDC* dc, CScScore* score, const CMRect& shape)
{
    if (!IsDrawnWithHandles(dc, score) || !ScPreferenceStates::Get()->GetState_CtrlPointVisible())
        return;
    CMDCState state(dc);
    CMPen pen(0, 0, gColorSelection);
    dc->SelectPen(&pen);
    // The empty brush keeps the inside of the frame unpainted. Antialiasing is off just for the
    // frame and then goes back to the value that SetAntialiasing returned.
    const QBrush hollow(Qt::NoBrush);
    dc->SelectBrush(&hollow);
    const bool antialiasing = dc->SetAntialiasing(false);
    dc->FrameRect(shape);
    dc->SetAntialiasing(antialiasing);
}

// ---- hits and cursor ----------------------------------------------------------------------------------------

short CScBaseGraphicMsg::HitCorner(CMPoint point, int tolerance, int w, int h)
{
    // On a symbol smaller than twice the tolerance the far corner wins.
    const struct
    {
        // Corner 1 is the origin and 2 the one opposite; 3 shares the origin's x and 4 its y.
        // BeginShapeChange relies on this numbering.
        short part;
        int x;
        int y;
    } corners[] = {{2, w, h}, {4, w, 0}, {3, 0, h}, {1, 0, 0}};
    // The table's order is the precedence. With a tolerance of 12 on a symbol of 20 by 20, the
    // point (10, 10) is in reach of all four corners and part 2 is returned.
    for (const auto& corner : corners) {
        if (std::abs(point.x() - corner.x) <= tolerance && std::abs(point.y() - corner.y) <= tolerance)
            return corner.part;
    }
    return -1;
}

short CScBaseGraphicMsg::HitHandle(CMPoint point, int tolerance)
{
    // The corners of the extent.
    return HitCorner(point, tolerance, GetExtentX(), GetExtentY());
}

// Returns a positive number for a handle; otherwise the result is that of the general object test.
// Handles come first because they lie on the edge of the body and would be hidden by it.
short CScBaseGraphicMsg::HitPart(CMDC* dc, QPoint* point)
{
    if (!point || !IsDrawable())
        return -1;
    const short handle = HitHandle(CMPoint(point->x(), point->y()), HandleTolerance(dc));
    if (handle > 0)
        return handle;
    return CScObject::HitPart(dc, point);
}

int CScBaseGraphicMsg::CursorForPart(short part)
{
    // Corners 1 and 2 lie on one diagonal and 3 and 4 on the other, so each pair shares a cursor.
    // The caller has already turned away negative parts.
    switch (part) {
    case 0:
        return kCursorSizeAll;
    case 1:
    case 2:
        return kCursorDiagonalDown;
    default:
        return kCursorDiagonalUp;
    }
}

int CScBaseGraphicMsg::InsertionCursor() const
{
    return kCursorIBeam;
}

bool CScBaseGraphicMsg::SetMouseCursor(CMDC* dc, QPoint* point, int)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus()) {
        ScEditorHost::Get()->SetBusyCursor(InsertionCursor());
        return true;
    }
    const short part = HitPart(dc, point);
    // The part is stored even on a miss. MouseMove reads it later to choose between moving and
    // reshaping, and refuses to drag when it is negative.
    SetHitPartID(part);
    if (part < 0)
        return false;
    ScEditorHost::Get()->SetBusyCursor(CursorForPart(part));
    return true;
}

// ---- mouse --------------------------------------------------------------------------------------------------

bool CScBaseGraphicMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus() && score->GetEdit()->GetEditObject() == this) {
        if (!point)
            return false;
        // The point is on the page that holds the prototype now.
        SetEditStarted(true);
        // The press fixes the origin with an empty extent, and MouseMove then measures the extent
        // from here.
        SetOffsetPoint(point->x(), point->y());
        SetExtentX(0);
        SetExtentY(0);
        return true;
    }
    m_bHandleDrag = false;
    return CScObject::MouseDown(dc, point, modifiers);
}

// 30 by -50 becomes 30 by -30. If one side is 0, the other becomes 0 as well.
void CScBaseGraphicMsg::ConstrainExtent()
{
    // A square of the shorter side, each side keeping its sign.
    const int w = GetExtentX();
    const int h = GetExtentY();
    if (std::abs(w) < std::abs(h))
        SetExtentY(static_cast<short>(std::abs(w) * Sign(h)));
    else
        SetExtentX(static_cast<short>(std::abs(h) * Sign(w)));
}

void CScBaseGraphicMsg::ResetPrototype()
{
    SetExtentX(0);
    SetExtentY(0);
}

// For subclasses with handles besides the end handle. ChangeShapeTo passes the part, the point
// relative to the owner, and the same point on the drawing plane.
void CScBaseGraphicMsg::DragOtherHandle(short, CMPoint, CMPoint) {}

// Reports that nothing was placed: by default a click without a drag inserts no symbol. Subclasses
// such as the arpeggio override this.
bool CScBaseGraphicMsg::PlaceByClick(CScScore*, CScObject*, CMPoint)
{
    return false;
}

bool CScBaseGraphicMsg::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || !point)
        return false;
    const bool proportional = CShortKeyPress::CheckModifierKind(modifiers, kProportionalModifier);
    if (score->IsEditStatus()) {
        if (score->GetEdit()->GetEditObject() != this || !IsEditStarted())
            return false;
        // A started insertion gets the point on the drawing plane.
        CScPage* page = GetPage();
        CMPoint p(point->x(), point->y());
        ClampPointToPage(page, &p, kPageMargin);
        const CMPoint pageOrigin = page ? page->GetAbsolutePos() : CMPoint();
        // The pointer is clamped first, then the page origin and the symbol's offset are taken
        // off: a pointer at 2450 on a page at 2000 with the origin at 300 gives a width of 150.
        SetExtentX(static_cast<short>(p.x() - pageOrigin.x() - GetPosX()));
        SetExtentY(static_cast<short>(p.y() - pageOrigin.y() - GetPosY()));
        if (proportional)
            ConstrainExtent();
        OnInsertionStep();
        ResetCachedRect();
        CScObject::MouseMove(dc, point, modifiers);
        return true;
    }
    // A placed symbol: the gesture moves or reshapes its drag copy, and the symbol stays as it was until the
    // release.
    CScSelect* select = score->GetSelect();
    // Without a hit part, a selection, or the role of current edit object there is no gesture of
    // this symbol to carry on.
    if (GetHitPartID() < 0 || CScObject::GetCurrentEditObject() != this || !select)
        return false;
    // The point is relative to the symbol's origin, which does not move during the gesture.
    const CMPoint mouse = GetPositionOnPages(this) + CMPoint(point->x(), point->y());
    // True on the first move of a gesture. The symbol is selected before the copy is asked for,
    // because DragCopy returns null unless this symbol is the drag source.
    if (select->GetDragSource() != this || !IsEditStarted()) {
        score->SelectObject(this);
        CScBaseGraphicMsg* copy = DragCopy(score);
        if (!copy) {
            // Without a copy the symbol is not hidden for a drag that cannot show it.
            select->DeletePrototype();
            SetEditStarted(false);
            return false;
        }
        // The page is told the staff of the copy's bar for the length of the gesture;
        // PlaceAfterMove clears it again after a move.
        if (auto* bar = qobject_cast<CScBar*>(copy->GetSuperObject())) {
            if (CScPage* page = copy->GetPage())
                page->SetTempSystemStaff(bar->GetSuperSystemStaff());
        }
        // Has to precede BeginShapeChange, which goes by the copy's own hit part.
        copy->CopyGestureState(this);
        if (GetHitPartID() > 0)
            copy->BeginShapeChange();
        // Steps of an earlier gesture would otherwise be replayed on release along with the new
        // ones.
        m_dragSteps.clear();
    }
    CScBaseGraphicMsg* copy = DragCopy(score);
    if (!copy)
        return false;
    if (GetHitPartID() == 0) {
        // The distance handed over is the whole way since the press, not the way since the last
        // move.
        copy->MoveToPoint(score, mouse - select->GetMouseDownPos(), modifiers, 0);
    } else {
        copy->ChangeShapeTo(mouse, proportional);
        // Pointer and modifier state are kept together, since the modifier may change halfway
        // through the drag and the replay has to follow it.
        m_dragSteps.append({mouse, proportional});
    }
    copy->ResetCachedRect();
    DrawDragCopy(dc, score, copy);
    return true;
}

CScBaseGraphicMsg* CScBaseGraphicMsg::DragCopy(CScScore* score)
{
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select || select->GetDragSource() != this)
        return nullptr;
    // Only a copy of the symbol's own class carries its shape.
    CScObject* copy = select->GetPrototype();
    // Equal meta objects mean exactly the same class, which makes the static cast valid; a
    // subclass is turned away as well.
    return copy && copy->metaObject() == metaObject() ? static_cast<CScBaseGraphicMsg*>(copy) : nullptr;
}

void CScBaseGraphicMsg::DrawDragCopy(CMDC* dc, CScScore* score, CScBaseGraphicMsg* copy)
{
    if (!dc || !dc->isActive() || !copy)
        return;
    // The buffer lives until the method returns, so both the shape and the anchor arrow are drawn
    // within its lifetime.
    CMOffscreenDraw buffer(dc, dc->GetGCRect());
    const CMPoint at = GetPositionOnPages(copy);
    const CMPoint origin = dc->GetWindowOrg();
    dc->SetWindowOrg(origin + at);
    copy->DrawShape(dc, score);
    // The origin is put back before the arrow is drawn, because the arrow's point is given on the
    // drawing plane and not in the copy's frame.
    dc->SetWindowOrg(origin);
    // Where the symbol would hang if it were released here.
    copy->DrawAnchorArrowAtPoint(dc, score, at + copy->ExtentRect().TopLeft());
}

void CScBaseGraphicMsg::DragEndHandle(CMPoint origin, CMPoint p)
{
    const bool proportional = IsProportionalDrag();
    SetExtentX(static_cast<short>(p.x() - origin.x()));
    SetExtentY(static_cast<short>(p.y() - origin.y()));
    // The ratio is width over height from the start of the drag, and the height leads. With ratio
    // 2 and a pointer 50 right and 40 down, the width becomes 80. If the page edge then cuts that
    // to 60, the height is worked out again as 30, so the proportion survives the clamping.
    if (proportional && !KeepsDirection()) {
        const int w = GetExtentX();
        const int h = GetExtentY();
        // A side of 0 has no sign to follow, and a ratio of 0 would be divided by below, so the
        // symbol collapses to nothing instead.
        if (w == 0 || h == 0 || m_fAspectRatio == 0.0f) {
            SetExtentX(0);
            SetExtentY(0);
        } else {
            const int width = static_cast<int>(m_fAspectRatio * std::abs(h) * Sign(w));
            CMPoint corner(origin.x() + width, p.y());
            ClampPointToPage(GetPage(), &corner, kPageMargin);
            SetExtentX(static_cast<short>(corner.x() - origin.x()));
            SetExtentY(static_cast<short>(std::abs(GetExtentX()) / m_fAspectRatio * Sign(h)));
        }
    } else if (proportional) {
        ConstrainExtent();
    }
}

CMString CScBaseGraphicMsg::HandleDragActionName()
{
    return LoadTableString(kEditActionNames, DragActionName(true));
}

void CScBaseGraphicMsg::BeginShapeChange()
{
    m_bHandleDrag = true;
    const int w = GetExtentX();
    const int h = GetExtentY();
    if (!KeepsDirection()) {
        // The grabbed corner becomes the end handle, so the opposite corner stays where it is.
        switch (GetHitPartID()) {
        // At (100, 100) with an extent of 50 by 30, grabbing corner 1 moves the origin to (150,
        // 130) and makes the extent -50 by -30. The grabbed corner still lies at (100, 100) but is
        // now the end handle, part 2. Cases 3 and 4 turn round just one axis.
        case 1:
            SetOffsetPoint(GetPosX() + w, GetPosY() + h);
            SetExtentX(static_cast<short>(-w));
            SetExtentY(static_cast<short>(-h));
            SetHitPartID(2);
            break;
        case 3:
            SetOffsetPoint(GetPosX() + w, GetPosY());
            SetExtentX(static_cast<short>(-w));
            SetHitPartID(2);
            break;
        case 4:
            SetOffsetPoint(GetPosX(), GetPosY() + h);
            SetExtentY(static_cast<short>(-h));
            SetHitPartID(2);
            break;
        default:
            break;
        }
    }
    // The ratio ignores signs, so the turning above doesn't affect it. A flat symbol gets 0, which
    // DragEndHandle takes as no usable ratio.
    m_fAspectRatio = h == 0 ? 0.0f : static_cast<float>(std::abs(w)) / static_cast<float>(std::abs(h));
    OnHandleDragStart();
}

void CScBaseGraphicMsg::ChangeShapeTo(CMPoint mouse, bool proportional)
{
    CMPoint p = mouse;
    ClampPointToPage(GetPage(), &p, kPageMargin);
    // Kept as a member because the two drag methods below are not given the modifier state as an
    // argument.
    m_bProportionalDrag = proportional;
    // The end handle is measured from the symbol's own origin on the plane. Other handles get the
    // point relative to the owner, the frame in which the symbol's offset is kept.
    if (GetHitPartID() == EndHandle()) {
        DragEndHandle(GetPositionOnPages(this), p);
    } else {
        const CMPoint owner = GetSuperObject() ? GetPositionOnPages(GetSuperObject()) : CMPoint();
        DragOtherHandle(GetHitPartID(), p - owner, p);
    }
    ResetCachedRect();
}

// Makes the extent positive again after a drag past the fixed corner: an offset of 150 with a
// width of -50 becomes 100 with 50. An axis that is already positive adds 0 to the offset. Symbols
// that keep their direction skip this, since their sign has a meaning.
void CScBaseGraphicMsg::EndShapeChange()
{
    if (!KeepsDirection()) {
        const int w = GetExtentX();
        const int h = GetExtentY();
        if (w < 0 || h < 0) {
            SetOffsetPoint(GetPosX() + std::min(w, 0), GetPosY() + std::min(h, 0));
            SetExtentX(static_cast<short>(std::abs(w)));
            SetExtentY(static_cast<short>(std::abs(h)));
        }
    }
    // The hook sees the final, turned extent, and the drag flag is still set while it runs.
    OnHandleDragEnd();
    m_bHandleDrag = false;
    ResetCachedRect();
}

bool CScBaseGraphicMsg::CommitDragCopy(CScScore* score)
{
    CScBaseGraphicMsg* copy = DragCopy(score);
    CScSelect* select = score->GetSelect();
    SetEditStarted(false);
    // With no copy to take over, the gesture ends without a recorded step. It still returns true,
    // as the release has been dealt with.
    if (!copy) {
        select->DeletePrototype();
        return true;
    }
    // Read before the replay, because BeginShapeChange may change the hit part to 2.
    const short part = GetHitPartID();
    CMString name = part == 0 ? LoadTableString(kEditActionNames, DragActionName(false)) : HandleDragActionName();
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("MgMv"), score, &name, true);
    Invalidate();
    if (part == 0) {
        // Where the copy stands, on any page; the place decides the new owner.
        const CMPoint shift = GetPositionOnPages(copy) - GetPositionOnPages(this);
        SetOffsetPoint(GetPosX() + shift.x(), GetPosY() + shift.y());
        PlaceAfterMove(this, score);
    } else {
        // The gesture's steps, done again on the symbol itself: some handles follow the pointer's way, not
        // only where it ends, so the result is the copy's.
        BeginShapeChange();
        for (const DragStep& step : m_dragSteps)
            ChangeShapeTo(step.mouse, step.proportional);
        EndShapeChange();
        m_dragSteps.clear();
    }
    ResetCachedRect();
    Invalidate();
    if (opened)
        CScActionProcess::EndProcess(true, score, nullptr, true);
    // Deleted last, since a move still needs the copy's position above.
    select->DeletePrototype();
    ScEditorHost::Get()->SetProjectChanged();
    return true;
}

bool CScBaseGraphicMsg::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score)
        return false;
    if (!score->IsEditStatus()) {
        // A press and release without a move leave the symbol as it was.
        if (IsEditStarted() && score->GetSelect() && score->GetSelect()->GetDragSource() == this)
            return CommitDragCopy(score);
        return CScObject::MouseUp(dc, point, modifiers);
    }
    if (score->GetEdit()->GetEditObject() != this || !IsEditStarted())
        return false;
    SetEditStarted(false);
    CScPage* page = GetPage();
    if (!KeepsDirection()) {
        // The rectangle is taken before the extent is overwritten. A drag from (100, 100) up and
        // left by 40 gives the origin (60, 60) and an extent of 40 by 40.
        const CMRect r = ExtentRect();
        SetOffsetPoint(GetPosX() + r.left(), GetPosY() + r.top());
        SetExtentX(static_cast<short>(std::abs(GetExtentX())));
        SetExtentY(static_cast<short>(std::abs(GetExtentY())));
    }
    // One side is enough, so a flat or upright line can be inserted. The size counts in device
    // pixels, which makes the limit depend on the zoom when a context is given.
    const bool bigEnough = ToPixels(dc, std::abs(GetExtentX())) >= kMinimumInsertPixels ||
                           ToPixels(dc, std::abs(GetExtentY())) >= kMinimumInsertPixels;
    if (page && !bigEnough)
        PlaceByClick(score, page, GetOffsetPoint());
    if (page && bigEnough) {
        CMPoint local;
        // A page without a suitable bar gives no container, and then nothing is inserted.
        if (CScObject* container = ContainerAt(page, GetOffsetPoint(), &local))
            CreatePlacedCopy(score, container, local);
    }
    // Runs whether or not something was placed, so the prototype is ready for the next press.
    ResetPrototype();
    ResetCachedRect();
    return true;
}

CScObject* CScBaseGraphicMsg::ContainerAt(CScPage* page, CMPoint onPage, CMPoint* local)
{
    if (!page || !local)
        return nullptr;
    // A copy is passed because the bar search takes a pointer, and the original point is needed
    // again below.
    CMPoint point = onPage;
    if (CScBar* bar = page->FindBarAtPoint(&point, local, false, false))
        return bar;
    // Outside every staff the symbol belongs to the page.
    CScBar* holder = page->GetAuxiSystemFirstBar();
    // The result is null if the page has no such bar, and the local point is then not set here.
    if (holder)
        *local = onPage - CScPage::GetBarOriginOnPage(holder);
    return holder;
}

bool CScBaseGraphicMsg::PlaceAfterMove(CScObject* object, CScScore* score)
{
    const CMPoint absolute = GetPositionOnPages(object);
    QPoint at(absolute.x(), absolute.y());
    QPoint inPage;
    // A point off all pages returns false and leaves the symbol with its old owner.
    CScPage* page = score->GetPageAtPoint(&at, &inPage);
    if (!page)
        return false;
    CMPoint onPage(inPage.x(), inPage.y());
    CMPoint local;
    // Over a staff a bar-anchored symbol joins the bar there; anywhere else, and a page-anchored one always,
    // it belongs to the page.
    CScBar* bar = object->IsBarAnchored() ? page->FindStaffAtPoint(&onPage, &local) : nullptr;
    // Ends the staff hint that MouseMove gave to the page, before the new owner is settled.
    page->SetTempSystemStaff(nullptr);
    if (!bar) {
        bar = page->GetAuxiSystemFirstBar();
        if (!bar)
            return false;
        local = onPage - CScPage::GetBarOriginOnPage(bar);
    }
    object->Invalidate();
    // The symbol leaves its old list before it gets the new owner, so it is not listed twice. It
    // has to survive the removal, as it is added to the bar right after.
    if (auto* owner = qobject_cast<CScObjectList*>(object->GetSuperObject()))
        owner->RemoveSubObject(object, false);
    object->SetSuperObject(bar);
    // The offset counts from the owner's origin, so it is set anew together with the owner. For a
    // symbol outside the staves it is the page point less the bar's origin on the page.
    object->SetOffsetPoint(local);
    bar->AddSubObject(object);
    object->ResetCachedRect();
    object->Invalidate();
    return true;
}

void CScBaseGraphicMsg::CreatePlacedCopy(CScScore* score, CScObject* container, CMPoint local)
{
    auto* list = qobject_cast<CScObjectList*>(container);
    if (!list)
        return;
    CMString name = LoadTableString(kEditActionNames, InsertionActionName());
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("MgCr"), score, &name, true);
    // The runtime class of the prototype decides what is created, so subclasses need no version of
    // their own.
    CScObject* copy = CreateScObject(metaObject(), list);
    if (copy) {
        copy->CopyData(this);
        copy->SetSuperObject(list);
        // Comes after CopyData, so the local point is what remains. The prototype's own offset is
        // a point on the page and would be wrong inside the container.
        copy->SetOffsetPoint(local);
        list->AddSubObject(copy);
        copy->ResetCachedRect();
        copy->Invalidate();
    }
    // The part scores that show the bar make the same copy when the step ends.
    CScContainerActionData record;
    record.pContainer = list;
    record.pTemplate = copy;
    // Ended with false and no record when the object couldn't be created, and left open if this
    // call didn't open the step.
    if (opened)
        CScActionProcess::EndProcess(copy != nullptr, score, copy ? &record : nullptr, true);
    ScEditorHost::Get()->SetProjectChanged();
}

// ---- attributes ---------------------------------------------------------------------------------------------

void CScBaseGraphicMsg::ScaleBy(int percent)
{
    // Integer arithmetic cuts off fractions: 75 at 150 percent becomes 112. A subclass with an
    // empty SetExtentX, such as the arpeggio, is scaled in height alone.
    SetExtentX(static_cast<short>(GetExtentX() * percent / 100));
    SetExtentY(static_cast<short>(GetExtentY() * percent / 100));
    SetStrokeWidth(static_cast<unsigned char>(GetStrokeWidth() * percent / 100));
}

void CScBaseGraphicMsg::AlignOnPage(int code)
{
    CScPage* page = GetPage();
    // Symbols anchored to a bar are left where they are. The vertical place is kept in any case.
    if (!page || !IsPageAnchored())
        return;
    SetOffsetPoint(AlignedPosX(code, page), GetPosY());
}

int CScBaseGraphicMsg::AlignedPosX(int code, CScPage* page)
{
    const CMRect r = AlignmentRect();
    // Half the stroke lies outside the shape's edge, so it counts for the left and right margins.
    // With a left margin of 200, a shape starting at -10 and a stroke of 8, the offset is 214: the
    // edge lies at 204 and the ink begins at 200.
    const int halfLine = GetStrokeWidth() / 2;
    if (code == MakeActionCode("FixL"))
        return page->GetLeftMargin() - r.left() + halfLine;
    if (code == MakeActionCode("FixR"))
        return page->GetWidth() - page->GetRightMargin() - r.right() - halfLine;
    // Used for any other code. The stroke cancels out in the middle: a page 2100 wide with margins
    // of 200 and 100 has its centre at 1100, and a shape from -10 to 50 gets the offset 1080.
    return page->GetLeftMargin() + (page->GetWidth() - page->GetLeftMargin() - page->GetRightMargin()) / 2 -
           (r.left() + r.right()) / 2;
}

void CScBaseGraphicMsg::IntersectsRect(CMRect rect)
{
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    const CMRect shape = BandRect();
    if (!select || shape.IsRectNull())
        return;
    // Touching the band is not enough: two opposite corners must lie inside it, which means the
    // whole shape does.
    if (rect.PtInRect(shape.TopLeft()) && rect.PtInRect(shape.BottomRight()))
        select->AddSelectObject(this, false);
}

int CScBaseGraphicMsg::SetAttribute(int code, int value, void* data)
{
    const int number = data ? *static_cast<const int*>(data) : value;
    switch (code) {
    case MakeActionCode("LWid"):
        Invalidate();
        SetStrokeWidth(static_cast<unsigned char>(number & 0xFF));
        ResetCachedRect();
        Invalidate();
        return 0;
    case MakeActionCode("LSty"):
        // No reset of the cached rectangle here, unlike for the width, which changes how far the
        // stroke reaches.
        SetStrokeStyle(static_cast<unsigned char>(number & 0xFF));
        Invalidate();
        return 0;
    case MakeActionCode("ZomC"):
        Invalidate();
        ScaleBy(number);
        ResetCachedRect();
        Invalidate();
        return 0;
    case MakeActionCode("CgSu"):
        Invalidate();
        SetPageAnchored(number != 0);
        Invalidate();
        return 0;
    case MakeActionCode("FixL"):
    case MakeActionCode("FixC"):
    case MakeActionCode("FixR"):
        Invalidate();
        // The three codes share this case, and AlignedPosX tells them apart.
        AlignOnPage(code);
        Invalidate();
        return 0;
    case MakeActionCode("OffX"):
    case MakeActionCode("OffY"):
        MoveByKeyStep(this, code, data);
        return 0;
    default:
        // Subclasses send the codes they don't know here, and what is unknown here too goes on to
        // the general object.
        return CScObject::SetAttribute(code, value, data);
    }
}
