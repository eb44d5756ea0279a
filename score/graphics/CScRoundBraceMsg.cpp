/*
 * Shapes, draws, hit-tests and drags a parenthesis-like curve whose geometry comes from the
 * origin, a signed width and a signed height. CurvePoints turns these into four cubic points, and
 * the box, the drawing and the handle marks are derived from them. The cursor code stores the part
 * under the mouse, and the press and move handlers read it back to choose between an ordinary drag
 * and a bulge drag. A bulge drag runs from MouseDown, which sets the flag, through the first
 * MouseMove, which opens the undo step, to MouseUp, which closes it.
 */
#include "score/graphics/CScRoundBraceMsg.h"

#include "foundation/core/CMBrush.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMPen.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/selection/CScSelectItem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/structure/CScPage.h"

#include <QPoint>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kEditActionNames = 4;
// Ctrl without Shift and Alt.
constexpr int kDirCtrlModifier = 14;
constexpr int kCursorSizeHorizontal = 6;
constexpr int kCursorDiagonalUp = 7;
constexpr int kCursorDiagonalDown = 8;
constexpr int kCursorSizeAll = 9;
constexpr int kCursorPointingHand = 13;

// Needs at least one point, since the first one seeds all four edges. A cubic stays inside the
// hull of its control points, so their box also encloses the curve.
CMRect BoxOf(const CMPoint* points, int count)
{
    int left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x());
        right = std::max(right, points[i].x());
        top = std::min(top, points[i].y());
        bottom = std::max(bottom, points[i].y());
    }
    CMRect box;
    box.SetRect(left, top, right, bottom);
    return box;
}

} // namespace

CScRoundBraceMsg::CScRoundBraceMsg(CScObject* superObject) : CScBraceShapeMsg(superObject)
{
    SetObjectKind(ScKind::kRoundBrace);
}

void CScRoundBraceMsg::CurvePoints(CMPoint* points) const
{
    // Height 100 puts the controls at y 20 and 80; height -100 puts them at -20 and -80, so an
    // upward brace needs no special case.
    const int h = m_nHeight;
    points[0] = CMPoint(0, 0);
    points[1] = CMPoint(m_nWidth, static_cast<int>(h * 0.2));
    points[2] = CMPoint(m_nWidth, static_cast<int>(h + h * -0.2));
    points[3] = CMPoint(0, h);
}

namespace {

// The crescent of line style 0: to the second end through the controls moved away from the bulge by the
// larger half of the line width, back through them moved towards it by the smaller half.
void CrescentPoints(const CMPoint* curve, int lineWidth, CMPoint* out)
{
    // Line width 5 gives 3 and 2, width 4 gives 2 and 1, width 1 gives 1 and 0. Only the controls
    // shift, so the crescent tapers to nothing at both ends.
    const int s1 = (lineWidth + 1) / 2;
    const int s2 = (lineWidth - 1) / 2;
    out[0] = curve[0];
    out[1] = CMPoint(curve[1].x() - s1, curve[1].y());
    out[2] = CMPoint(curve[2].x() - s1, curve[2].y());
    out[3] = curve[3];
    out[4] = CMPoint(curve[2].x() + s2, curve[2].y());
    out[5] = CMPoint(curve[1].x() + s2, curve[1].y());
    out[6] = curve[0];
}

} // namespace

// The box reaches out to the controls, while the curve itself bulges only to three quarters of the
// width.
CMRect CScRoundBraceMsg::GetShapeRect() const
{
    CMPoint curve[4];
    CurvePoints(curve);
    if (m_nLineStyle != 0)
        return BoxOf(curve, 4);
    CMPoint crescent[7];
    CrescentPoints(curve, m_nLineWidth, crescent);
    return BoxOf(crescent, 7);
}

CMRect CScRoundBraceMsg::BandRect()
{
    CMRect rect = GetShapeRect();
    rect.NormalizeRect();
    return rect;
}

// The point is relative to the origin. On a brace so short that both ends lie within tolerance,
// the first end wins: with height 4 and tolerance 3, a point at (0, 2) gives 1. A miss is -1
// because 0 stands for the body.
short CScRoundBraceMsg::HitHandle(CMPoint point, int tolerance)
{
    if (std::abs(point.x()) <= tolerance && std::abs(point.y()) <= tolerance)
        return 1;
    if (std::abs(point.x()) <= tolerance && std::abs(point.y() - m_nHeight) <= tolerance)
        return 2;
    return -1;
}

int CScRoundBraceMsg::CursorForPart(short part)
{
    // Width and height of equal sign count as falling; a zero in either counts as not falling. The
    // two ends get opposite diagonals.
    const bool falling = int(m_nWidth) * int(m_nHeight) > 0;
    if (part == 1)
        return falling ? kCursorDiagonalDown : kCursorDiagonalUp;
    if (part == 2)
        return falling ? kCursorDiagonalUp : kCursorDiagonalDown;
    return kCursorPointingHand;
}

bool CScRoundBraceMsg::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus()) {
        ScEditorHost::Get()->SetBusyCursor(kCursorPointingHand);
        return true;
    }
    const short part = HitPart(dc, point);
    SetHitPartID(part);
    if (part < 0)
        return false;
    int shape = CursorForPart(part);
    // With Ctrl held, or during a bulge drag, the body shows the horizontal cursor, because only
    // the width will change.
    if (part == 0)
        shape = CShortKeyPress::CheckModifierKind(modifiers, kDirCtrlModifier) || IsDirCtrl() ? kCursorSizeHorizontal
                                                                                            : kCursorSizeAll;
    ScEditorHost::Get()->SetBusyCursor(shape);
    return true;
}

void CScRoundBraceMsg::DragOtherHandle(short part, CMPoint inOwner, CMPoint absolute)
{
    const CMPoint origin = GetPositionOnPages(this);
    // Taken before the origin moves, since both branches measure from the old position. With
    // origin (100, 100), width 20 and height 200, dragging the first end to (110, 130) leaves
    // width 10 and height 170.
    const CMPoint far(origin.x() + m_nWidth, origin.y() + m_nHeight);
    if (part == 1) {
        // The first end follows the mouse; the bulge's x and the second end's height stay.
        SetOffsetPoint(inOwner);
        SetWidth(static_cast<short>(far.x() - absolute.x()));
        SetHeight(static_cast<short>(far.y() - absolute.y()));
    } else if (part == 2) {
        SetOffsetPoint(inOwner.x(), GetPosY());
        // The position is read again after the move: an origin going from x 100 to x 90 turns
        // width 20 into 30, so the bulge stays at 120.
        SetWidth(static_cast<short>(far.x() - GetPositionOnPages(this).x()));
        SetHeight(static_cast<short>(absolute.y() - origin.y()));
    }
}

void CScRoundBraceMsg::OnInsertionStep()
{
    // The drag gave the extent to the mouse from the origin; the ends go to the mouse's x and the bulge
    // stays at the pressed x.
    const int mouseX = GetPosX() + m_nWidth;
    // Pressed at x 50 and dragged to 80, the ends land on 80 and the width becomes -30. The mouse
    // x must be computed first, because both calls change what it is built from.
    SetOffsetPoint(mouseX, GetPosY());
    SetWidth(static_cast<short>(m_nInsertX - mouseX));
}

bool CScRoundBraceMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    const bool inserting = score && score->IsEditStatus() && score->GetEdit()->GetEditObject() == this;
    m_bBulgeDrag = false;
    if (!CScBraceShapeMsg::MouseDown(dc, point, modifiers))
        return false;
    // The flag alone opens no step; that waits for the first move, so a Ctrl click without
    // movement records no bulge change.
    if (inserting)
        m_nInsertX = GetPosX();
    else if (GetHitPartID() == 0 && CShortKeyPress::CheckModifierKind(modifiers, kDirCtrlModifier))
        SetDirCtrl(true);
    return true;
}

bool CScRoundBraceMsg::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    // Once the bulge follows the mouse it goes on doing so, whatever the cursor's hit tests say meanwhile.
    if (!score || !point || score->IsEditStatus() || !IsDirCtrl() || (!m_bBulgeDrag && GetHitPartID() != 0) ||
        CScObject::GetCurrentEditObject() != this)
        return CScBraceShapeMsg::MouseMove(dc, point, modifiers);
    // Direction control: the bulge follows the mouse horizontally, the ends stay.
    const CMPoint origin = GetPositionOnPages(this);
    // Converted to the drawing plane, the coordinates in which the last mouse point is kept.
    const CMPoint mouse(origin.x() + point->x(), origin.y() + point->y());
    if (!m_bBulgeDrag) {
        CMString name = LoadTableString(kEditActionNames, DragActionName(true));
        m_bBulgeStepOpen = CScActionProcess::StartProcess(MakeActionCode("MgMv"), score, &name, true);
        m_bBulgeDrag = true;
        CScSelect* select = score->GetSelect();
        // Starting from the drag's start point counts the distance covered before this first move:
        // start 200 and mouse 206 widen the brace by 6 at once.
        m_lastMouse = select ? select->GetDragStartPos() : mouse;
    }
    const int dx = mouse.x() - m_lastMouse.x();
    m_lastMouse = mouse;
    if (dx != 0) {
        // Invalidated before and after the change, so both the old and the new outline are
        // repainted.
        Invalidate();
        SetWidth(static_cast<short>(m_nWidth + dx));
        Invalidate();
        ScEditorHost::Get()->SetProjectChanged();
    }
    return true;
}

bool CScRoundBraceMsg::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    // Cleared on every release outside insertion, so the next plain drag moves the brace again.
    if (score && !score->IsEditStatus())
        SetDirCtrl(false);
    if (!m_bBulgeDrag)
        return CScBraceShapeMsg::MouseUp(dc, point, modifiers);
    m_bBulgeDrag = false;
    Invalidate();
    // Ends the step only if StartProcess reported one as opened.
    if (m_bBulgeStepOpen)
        CScActionProcess::EndProcess(true, score, nullptr, true);
    m_bBulgeStepOpen = false;
    return true;
}

void CScRoundBraceMsg::DrawShape(CMDC* dc, CScScore* score)
{
    const CMColorRef color = OutlineColor(dc, score);
    CMPoint curve[4];
    CurvePoints(curve);
    {
        CMDCState state(dc);
        if (m_nLineStyle != 0) {
            CMPen pen(m_nLineStyle, m_nLineWidth, color);
            dc->SelectPen(&pen);
            dc->DrawCurve(curve, 4, 0);
        } else {
            CMPoint crescent[7];
            CrescentPoints(curve, m_nLineWidth, crescent);
            const CMBrush fill(color, false);
            dc->SelectBrush(&fill);
            CMPen hairline(0, 1, color);
            dc->SelectPen(&hairline);
            // Seven points make two cubics that share the second end, out and back to the first.
            dc->DrawCurve(crescent, 7, 1);
            // The middle line keeps a thin crescent visible on screen when zoomed far out.
            if (!dc->IsPrinting())
                dc->DrawCurve(curve, 4, 0);
        }
    }
    const CMPoint ends[] = {curve[0], curve[3]};
    DrawHandles(dc, score, ends, 2);
    SetCachedRect(GetBoundRect());
}

int CScRoundBraceMsg::AlignedPosX(int code, CScPage* page)
{
    // Aligns the drawn box, not the origin. With page width 1000, margins 100 and 50, and a box
    // from -3 to 20, the results are 103 for left, 930 for right and 517 for any other code, which
    // centres.
    CMRect r = GetShapeRect();
    r.NormalizeRect();
    if (code == MakeActionCode("FixL"))
        return page->GetLeftMargin() - r.left();
    if (code == MakeActionCode("FixR"))
        return page->GetWidth() - page->GetRightMargin() - r.right();
    return page->GetLeftMargin() + (page->GetWidth() - page->GetLeftMargin() - page->GetRightMargin()) / 2 -
           (r.left() + r.right()) / 2;
}
