/*
 * Draws and edits one freely placed cubic curve, held as four points relative to the symbol's
 * origin: 0 and 3 the ends, 1 and 2 the control points. Drawing with the tool goes through the
 * extent setters, which rebuild the whole arch, while handle drags move single points and then
 * clamp the inner ones. The setters for points and pen go through ChangeMember, and ApplyProperty
 * writes such a value back by the same ids. A curve of the old form reads the same array
 * differently (two ends, then a point on the curve), so drawing, hit testing and the first press
 * check IsOlded before they use the points. Reading accepts two stream layouts, writing produces
 * the newer one.
 */
#include "score/graphics/CScBezierMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMPen.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "foundation/strings/CMStringList.h"
#include "score/connectors/CScSlur.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/SelectionFeedback.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScPreferenceStates.h"
#include "score/structure/CScPage.h"
#include "score/structure/TaggedValue.h"

#include <QBrush>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Numbers of Qt::CursorShape, passed on as plain ints: 7 is the diagonal rising to the right, 8
// the one falling to the right.
constexpr int kCursorDiagonalUp = 7;
constexpr int kCursorDiagonalDown = 8;
constexpr int kCursorPointingHand = 13;
constexpr int kCursorSizeVertical = 5;
// Control alone, without Shift and Alt.
constexpr int kControlAloneKind = 14;

} // namespace

CScBezierMsg::CScBezierMsg(CScObject* superObject) : CScBaseGraphicMsg(superObject)
{
    SetObjectKind(ScKind::kBezier);
}

CMPoint CScBezierMsg::GetBezPos(int index) const
{
    // An index out of range gives a default point instead of reading beyond the array.
    if (index < 0 || index >= kPointCount)
        return CMPoint();
    return CMPoint(m_points[index][0], m_points[index][1]);
}

void CScBezierMsg::SetLineWidth(unsigned char width)
{
    if (width == m_nLineWidth)
        return;
    // The width enters GetBoundRect through its margin, so the cached rectangle has to go; the
    // style does not, which is why SetLineStyle leaves it alone.
    ChangeMember<unsigned char>(this, kPropLineWidth, m_nLineWidth, width);
    ResetCachedRect();
}

void CScBezierMsg::SetLineStyle(unsigned char style)
{
    ChangeMember<unsigned char>(this, kPropLineStyle, m_nLineStyle, style);
}

// Each coordinate is a property of its own: point 2 has the ids kPropFirstPoint + 4 for x and + 5
// for y, the numbering ApplyProperty takes apart again. An unchanged point makes no change at all,
// so callers may set points freely. Coordinates are stored as short.
void CScBezierMsg::SetBezPos(int index, CMPoint point)
{
    if (index < 0 || index >= kPointCount || point == GetBezPos(index))
        return;
    ChangeMember<short>(this, kPropFirstPoint + 2 * index, m_points[index][0], static_cast<short>(point.x()));
    ChangeMember<short>(this, kPropFirstPoint + 2 * index + 1, m_points[index][1],
                        static_cast<short>(point.y()));
    ResetCachedRect();
}

// Lays a fresh slur-like arch from the origin to the given end, replacing both control points and
// with them any bend made by hand. The second vector comes relative to the end, hence the
// addition; the first is used as it is because the start is (0, 0).
void CScBezierMsg::ArchTo(CMPoint end)
{
    CMPoint c1;
    CMPoint c2;
    CalcSlurVectors(CMPoint(0, 0), end, m_bDownward ? 2 : 1, &c1, &c2, 0);
    SetBezPos(0, CMPoint(0, 0));
    SetBezPos(1, c1);
    SetBezPos(2, end + c2);
    SetBezPos(3, end);
}

void CScBezierMsg::SetExtentX(short x)
{
    // The other coordinate of the end is kept, so setting x and then y runs ArchTo twice and the
    // second run, with both values in place, decides the shape.
    ArchTo(CMPoint(x, m_points[3][1]));
}

void CScBezierMsg::SetExtentY(short y)
{
    ArchTo(CMPoint(m_points[3][0], y));
}

bool CScBezierMsg::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    // Ctrl alone bends the arch downwards while it is drawn.
    m_bDownward = CShortKeyPress::CheckModifierKind(modifiers, kControlAloneKind);
    // The base reads Ctrl alone as its proportional modifier. Passing 0 keeps that constraint from
    // acting on the extent while the key only chooses the side of the arch.
    return CScBaseGraphicMsg::MouseMove(dc, point, m_bDownward ? 0 : modifiers);
}

// Part numbers do not follow point numbers: the ends 0 and 3 are parts 1 and 2, the control points
// 1 and 2 are parts 3 and 4. DragOtherHandle and CursorForPart rely on the same mapping.
short CScBezierMsg::HitHandle(CMPoint point, int tolerance)
{
    // A curve of the old form has no handles: the first press on it converts it.
    if (IsOlded())
        return -1;
    // The hit area is a square, not a circle: both distances are compared separately, edges
    // included.
    auto near = [&](int index) {
        return std::abs(point.x() - m_points[index][0]) <= tolerance &&
               std::abs(point.y() - m_points[index][1]) <= tolerance;
    };
    // The inner control points are handles only while they are shown: the curve selected alone with the
    // control points on. They are tested first, as they lie over the curve's body.
    if (AreInnerPointsShown()) {
        if (near(1))
            return 3;
        if (near(2))
            return 4;
    }
    if (near(0))
        return 1;
    if (near(3))
        return 2;
    return -1;
}

// Shared by hit testing and drawing, so that an inner point can be grabbed exactly when this
// condition also lets it be drawn. Without a score or a selection the answer is false.
bool CScBezierMsg::AreInnerPointsShown()
{
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    return IsSelected() && select && !select->IsMultiSelected() &&
           ScPreferenceStates::Get()->GetState_CtrlPointVisible();
}

int CScBezierMsg::CursorForPart(short part)
{
    switch (part) {
    case 1:
    case 2:
        // y grows downwards, so a start with the smaller y lies higher and the curve falls to the
        // right. Ends at equal height get the rising cursor.
        return m_points[0][1] < m_points[3][1] ? kCursorDiagonalDown : kCursorDiagonalUp;
    case 3:
    case 4:
        return kCursorPointingHand;
    default:
        return CScBaseGraphicMsg::CursorForPart(part);
    }
}

void CScBezierMsg::ClampCtrlPoints()
{
    // The inner control points stay horizontally between the ends, so the curve never loops back.
    const int low = std::min(m_points[0][0], m_points[3][0]);
    // Only x is limited, y stays free. With ends at 0 and 100 a control point at x 120 goes back
    // to 100; one at 60 is unchanged and records nothing.
    const int high = std::max(m_points[0][0], m_points[3][0]);
    for (int i = 1; i <= 2; ++i)
        SetBezPos(i, CMPoint(std::clamp<int>(m_points[i][0], low, high), m_points[i][1]));
}

void CScBezierMsg::DragEndHandle(CMPoint origin, CMPoint p)
{
    // The end's control point moves along with the end.
    const CMPoint tangent = GetBezPos(2) - GetBezPos(3);
    // The distance from end to control point had to be taken before this line overwrites the end.
    // With the end at (100, 0) and its control at (70, -20), a drag to (140, 10) puts the control
    // at (110, -10).
    SetBezPos(3, p - origin);
    SetBezPos(2, GetBezPos(3) + tangent);
    ClampCtrlPoints();
}

void CScBezierMsg::DragOtherHandle(short part, CMPoint inOwner, CMPoint absolute)
{
    const CMPoint origin = GetPositionOnPages(this);
    if (part == 1) {
        // The start follows the pointer and takes its control point along; the end and its control point
        // stay where they are.
        const CMPoint endControl = origin + GetBezPos(2);
        const CMPoint end = origin + GetBezPos(3);
        // Moving the origin carries all four points along, since they are relative to it. That is
        // wanted for the start and its control point; the other two were noted on the drawing
        // plane beforehand and are converted back below.
        SetOffsetPoint(inOwner - GetBezPos(0));
        // The position has to be read again after the move. With the origin going from x 100 to
        // 110, an end at 180 on the drawing plane changes from 80 to 70 in the symbol's frame.
        const CMPoint moved = GetPositionOnPages(this);
        SetBezPos(2, endControl - moved);
        SetBezPos(3, end - moved);
    } else if (part == 3 || part == 4) {
        // Part 3 is point 1 and part 4 is point 2.
        SetBezPos(part - 2, absolute - origin);
    } else if (part == kInnerPointsPart) {
        // Both inner points by the pointer's travel since the last move; where one would pass an end, both go
        // back by the overshoot, so the bend keeps its shape.
        const CMPoint travel = absolute - m_ptLastDrag;
        // The pointer is noted before any overshoot is taken back, so the bend follows at once
        // when the pointer turns round. Each move counts from the one before, so the moves must be
        // repeated in the same order to give the same shape.
        m_ptLastDrag = absolute;
        SetBezPos(1, GetBezPos(1) + travel);
        SetBezPos(2, GetBezPos(2) + travel);
        const int low = std::min(m_points[0][0], m_points[3][0]);
        const int high = std::max(m_points[0][0], m_points[3][0]);
        // Signed: positive past the right end, negative past the left. With ends at 0 and 100,
        // inner points at 30 and 70 and a travel of 50, the points reach 80 and 120; the overshoot
        // of 20 brings them to 60 and 100, still 40 apart.
        int over = 0;
        for (int i = 1; i <= 2; ++i) {
            if (m_points[i][0] > high)
                over = std::max(over, m_points[i][0] - high);
            else if (m_points[i][0] < low)
                over = std::min(over, m_points[i][0] - low);
        }
        if (over != 0) {
            SetBezPos(1, GetBezPos(1) - CMPoint(over, 0));
            SetBezPos(2, GetBezPos(2) - CMPoint(over, 0));
        }
    } else {
        return;
    }
    ClampCtrlPoints();
}

bool CScBezierMsg::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    // While the inner points are dragged by the body the cursor stays, and so does the part being dragged.
    if (m_bDirCtrl && GetHitPartID() == kInnerPointsPart) {
        ScEditorHost::Get()->SetBusyCursor(kCursorSizeVertical);
        return true;
    }
    CScScore* score = GetScore();
    if (!CScBaseGraphicMsg::SetMouseCursor(dc, point, modifiers))
        return false;
    // The hit part is read after the base call has dealt with the pointer. Over the body Control
    // announces the bending that a press would start.
    if (score && !score->IsEditStatus() && GetHitPartID() == 0 &&
        CShortKeyPress::CheckModifierKind(modifiers, kControlAloneKind))
        ScEditorHost::Get()->SetBusyCursor(kCursorSizeVertical);
    return true;
}

bool CScBezierMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    // Noted before the base handles the press. A press of the insertion tool must neither convert
    // a curve nor start bending one.
    const bool inserting = score && score->IsEditStatus();
    if (!CScBaseGraphicMsg::MouseDown(dc, point, modifiers))
        return false;
    // The first press on a curve of the old form turns it into the four-point form, one step of its own.
    if (!inserting && IsOlded())
        ConvertFromOldForm(score);
    // Control alone on the body bends the curve: the inner points follow the pointer, the ends stay.
    if (!inserting && point && GetHitPartID() == 0 &&
        CShortKeyPress::CheckModifierKind(modifiers, kControlAloneKind)) {
        m_bDirCtrl = true;
        // The press point is relative to the symbol's origin; adding the position gives the
        // drawing plane, the frame in which DragOtherHandle receives its absolute point.
        m_ptLastDrag = GetPositionOnPages(this) + CMPoint(point->x(), point->y());
        // With the body part 0 the drag would move the whole symbol. This part number sends it
        // through the handle path to the third branch of DragOtherHandle.
        SetHitPartID(kInnerPointsPart);
    }
    return true;
}

bool CScBezierMsg::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    m_bDirCtrl = false;
    // A curve drawn from right to left starts at its left end afterwards (a dragged one at the end of its
    // reshaping, inside the drag's step).
    CScScore* score = GetScore();
    if (IsEditStarted() && score && score->IsEditStatus())
        StartAtLeftEnd();
    // The base creates the placed symbol from the prototype here and picks the bar under its
    // origin, so the origin must already be at the left end.
    return CScBaseGraphicMsg::MouseUp(dc, point, modifiers);
}

void CScBezierMsg::OnHandleDragEnd()
{
    StartAtLeftEnd();
}

// Reverses the point order and moves the origin to the former end, which leaves the visible curve
// unchanged. An end at (-100, 20) shifts the origin by that amount, and the former start becomes
// the end at (100, -20). A vertical curve keeps its direction.
void CScBezierMsg::StartAtLeftEnd()
{
    if (m_points[3][0] >= m_points[0][0])
        return;
    const CMPoint end = GetBezPos(3);
    // A separate copy is needed because the loop below writes the points in reverse order over the
    // ones it would still have to read.
    CMPoint points[kPointCount];
    for (int i = 0; i < kPointCount; ++i)
        points[i] = GetBezPos(i) - end;
    SetOffsetPoint(GetPosX() + end.x(), GetPosY() + end.y());
    for (int i = 0; i < kPointCount; ++i)
        SetBezPos(i, points[kPointCount - 1 - i]);
}

void CScBezierMsg::ScaleBy(int percent)
{
    // Integer division cuts towards zero: 25 at 150 percent gives 37, and -25 gives -37. A line
    // width of 1 at 50 percent becomes 0, which DrawShape still strokes with a pen of 1.
    for (int i = 0; i < kPointCount; ++i)
        SetBezPos(i, CMPoint(m_points[i][0] * percent / 100, m_points[i][1] * percent / 100));
    SetLineWidth(static_cast<unsigned char>(m_nLineWidth * percent / 100));
}

void CScBezierMsg::DrawShape(CMDC* dc, CScScore* score)
{
    if (!dc || (!IsVisible() && !IsSelected() && !score))
        return;
    if (IsOlded()) {
        // The old form is drawn without handles, in keeping with HitHandle, which reports none for
        // it.
        DrawOldShape(dc, score);
        return;
    }
    CMPoint points[kPointCount];
    for (int i = 0; i < kPointCount; ++i)
        points[i] = GetBezPos(i);
    const CMColorRef color = OutlineColor(dc, score);
    {
        CMDCState state(dc);
        CMPen pen(m_nLineStyle, std::max<int>(m_nLineWidth, 1), color);
        dc->SelectPen(&pen);
        QBrush none(Qt::NoBrush);
        dc->SelectBrush(&none);
        if (m_nLineStyle != 0) {
            dc->DrawCurve(points, kPointCount, 0);
        } else {
            // A slur's band: the inner points pushed apart across the chord by the line width, the ends
            // shared, the space between the two curves filled.
            // The chord's angle with y counted upwards; a vertical chord counts as pointing up.
            const int dx = points[3].x() - points[0].x();
            const int dy = points[0].y() - points[3].y();
            const float angle =
                dx == 0 ? (dy >= 0 ? float(M_PI / 2) : float(-M_PI / 2)) : std::atan2(float(dy), float(dx));
            const float s = std::sin(angle);
            const float k = std::cos(angle);
            // The two offsets add up to the line width: 1.5 and 2.5 for a width of 4. A control
            // point at y -20 over a level chord drawn to the right goes to -18 and -22. As a cubic
            // passes its middle with three quarters of its control points' shift, the band is
            // about 3 thick there before the pen adds to it.
            const float r1 = m_nLineWidth / 2.0f - 0.5f;
            const float r2 = m_nLineWidth / 2.0f + 0.5f;
            // Sine for x and cosine for y form the normal of the chord, because the angle counts y
            // upwards while the points count it downwards.
            auto shifted = [](CMPoint p, float r, float sx, float kx) {
                return CMPoint(static_cast<int>(p.x() + r * sx), static_cast<int>(p.y() + r * kx));
            };
            // Two cubic pieces in one closed run: from start to end along one edge, then back
            // along the other with its control points in reverse order.
            const CMPoint outline[] = {
                points[0], shifted(points[1], r1, s, k),  shifted(points[2], r1, s, k),
                points[3], shifted(points[2], -r2, s, k), shifted(points[1], -r2, s, k),
                points[0]};
            if (!dc->IsPrinting()) {
                CMPen hairline(0, 1, color);
                dc->SelectPen(&hairline);
                dc->DrawCurve(points, kPointCount, 0);
                // The hairline was drawn with the thin pen and no fill; the outline below needs
                // the curve's own pen again.
                dc->SelectPen(&pen);
            }
            QBrush solid(color);
            dc->SelectBrush(&solid);
            dc->DrawCurve(outline, 7, 1);
        }
    }
    const CMPoint ends[] = {points[0], points[3]};
    DrawHandles(dc, score, ends, 2);
    // The inner points with their tangents, where they can be grabbed.
    if (IsDrawnWithHandles(dc, score) && AreInnerPointsShown() && !(IsEditStarted() && GetHitPartID() == 0)) {
        // A body move (part 0 under way) hides the inner points, whereas bending with Control
        // keeps them in view because it runs under kInnerPointsPart.
        CMDCState state(dc);
        CMPen tangent(0, 1, gColorSelection);
        dc->SelectPen(&tangent);
        dc->MoveTo(points[0].x(), points[0].y());
        dc->LineTo(points[1].x(), points[1].y());
        dc->MoveTo(points[3].x(), points[3].y());
        dc->LineTo(points[2].x(), points[2].y());
        DrawCtrlPoint(dc, points[1], gColorBrown);
        DrawCtrlPoint(dc, points[2], gColorBrown);
    }
    SetCachedRect(GetBoundRect());
}

void CScBezierMsg::DrawOldShape(CMDC* dc, CScScore* score)
{
    // Points 0 and 1 are the ends and point 2 a point on the curve; two cubic pieces meet there.
    const CMPoint a = GetBezPos(0);
    const CMPoint b = GetBezPos(1);
    const CMPoint m = GetBezPos(2);
    const CMColorRef color = OutlineColor(dc, score);
    // Here the displaced point lies on the curve itself, not at a control point, so three quarters
    // of the line width give about the same thickness as the four-point form has in its middle.
    const int w3 = m_nLineWidth * 3 / 4;
    CMDCState state(dc);
    // Style 1 alone is stroked in this form; the others are filled as a band.
    if (m_nLineStyle == 1) {
        CMPen pen(1, std::max(w3, 1), color);
        dc->SelectPen(&pen);
        QBrush none(Qt::NoBrush);
        dc->SelectBrush(&none);
        CMPoint curve[7];
        dc->DrawBezierCurve(a, m, b, curve);
        dc->DrawCurve(curve, 7, 0);
    } else {
        CMPen pen(0, std::max(w3, 1), color);
        dc->SelectPen(&pen);
        QBrush solid(color);
        dc->SelectBrush(&solid);
        const int dx = b.x() - a.x();
        const int dy = a.y() - b.y();
        const float angle =
            dx == 0 ? (dy >= 0 ? float(M_PI / 2) : float(-M_PI / 2)) : std::atan2(float(dy), float(dx));
        const float s = std::sin(angle);
        const float k = std::cos(angle);
        const float h = w3 / 2.0f;
        // The halves are cut to whole units. A line width of 4 gives w3 = 3 and h = 1.5, so lo is
        // 1 and hi is 2, together 3 again. With w3 = 0 both are 0 and the two edges coincide.
        const int lo = static_cast<int>(h - 0.5f);
        const int hi = static_cast<int>(h + 0.5f);
        const CMPoint above(static_cast<int>(m.x() + hi * s), static_cast<int>(m.y() + hi * k));
        const CMPoint below(static_cast<int>(m.x() - lo * s), static_cast<int>(m.y() - lo * k));
        CMPoint upper[7];
        CMPoint lower[7];
        dc->DrawBezierCurve(a, above, b, upper);
        dc->DrawBezierCurve(a, below, b, lower);
        // Thirteen points make four cubic pieces: the seven of the first edge, then six of the
        // second backwards. Its last point is left out, as both edges share the end b. Index 7 is
        // thus the control next to b and index 11 the one next to a.
        CMPoint outline[13];
        for (int i = 0; i < 7; ++i)
            outline[i] = upper[i];
        for (int i = 0; i < 6; ++i)
            outline[7 + i] = lower[5 - i];
        // Where the two curves leave an end on opposite sides of its diagonal the band would twist there.
        auto lean = [](CMPoint q, CMPoint r) { return std::abs(q.x() - r.x()) - std::abs(q.y() - r.y()); };
        // The lean is positive when the middle lies further sideways than vertically from the end.
        // Offsets of (10, 9) and (9, 10) give 1 and -1, a negative product, and the second edge
        // then takes over the first one's control point at that end. A product of 0 changes
        // nothing.
        if (lean(upper[3], upper[0]) * lean(lower[3], upper[0]) < 0)
            outline[11] = upper[1];
        if (lean(upper[3], upper[6]) * lean(lower[3], upper[6]) < 0)
            outline[7] = upper[5];
        if (!dc->IsPrinting()) {
            CMPen hairline(0, 1, color);
            dc->SelectPen(&hairline);
            dc->DrawCurve(upper, 7, 0);
            dc->SelectPen(&pen);
        }
        dc->DrawCurve(outline, 13, 1);
    }
    SetCachedRect(GetBoundRect());
}

// Finds the control points for a curve with ends a and e that passes near m. Ends at (0, 0) and
// (100, 0) with m at (40, -30) first give (8, -30) and (72, -30), and the last step turns these
// into (10, -40) and (63, -40). The middle of that cubic is at y -30 again, since level control
// points count there with three quarters of their height.
void CScBezierMsg::ConvertOldCurve(CMPoint a, CMPoint m, CMPoint e, CMPoint* c1, CMPoint* c2)
{
    c1->setY(m.y());
    c2->setY(m.y());
    const int da = std::abs(m.x() - a.x());
    const int de = std::abs(m.x() - e.x());
    float fa = 0.0f;
    float fe = 0.0f;
    // The nearer end gets the factor 0.8 and the farther one a smaller share, so both points end
    // up equally far from m. With distances 40 and 60 the factors are 0.8 and about 0.53, and both
    // give 32. The divisor cannot be 0: here da exceeds de, and the other branch tests de.
    if (da > de) {
        fe = 0.8f;
        fa = 0.8f * de / da;
    } else {
        fa = 0.8f;
        if (de != 0)
            fe = 0.8f * da / de;
    }
    if (m.x() != a.x())
        c1->setX(m.y() != a.y() ? static_cast<int>(m.x() + fa * (a.x() - m.x())) : 2 * m.x() - a.x());
    if (m.x() != e.x())
        c2->setX(m.y() != e.y() ? static_cast<int>(m.x() + fe * (e.x() - m.x())) : 2 * m.x() - e.x());
    // From the points the curve passes through to the control points that draw it.
    *c1 = CMPoint(c1->x() - (a.x() - c1->x()) / 3, c1->y() - (a.y() - c1->y()) / 3);
    *c2 = CMPoint(c2->x() - (e.x() - c2->x()) / 3, c2->y() - (e.y() - c2->y()) / 3);
}

void CScBezierMsg::ConvertFromOldForm(CScScore* score)
{
    // All three points are read before anything is written, because index 1 means the end here but
    // a control point afterwards.
    const CMPoint start = GetBezPos(0);
    const CMPoint end = GetBezPos(1);
    const CMPoint onCurve = GetBezPos(2);
    CMString name = LoadTableString(4, 140);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("MOFS"), score, &name, true);
    // Called before and after the change, so that the area of the old shape is repainted as well
    // as that of the new one.
    Invalidate();
    // From here on the array counts as four-point form, so the flag and all four points have to
    // change within the same step.
    SetOlded(false);
    CMPoint c1;
    CMPoint c2;
    ConvertOldCurve(start, onCurve, end, &c1, &c2);
    SetBezPos(0, start);
    SetBezPos(3, end);
    SetBezPos(1, c1);
    SetBezPos(2, c2);
    // Comes last because the limits are read from the ends that were just set.
    ClampCtrlPoints();
    Invalidate();
    // Closes the step only when this call opened it.
    if (opened)
        CScActionProcess::EndProcess(false, nullptr, nullptr, false);
}

CMRect CScBezierMsg::GetBoundRect()
{
    // Starts as a single unit at the start point and grows over the others. A cubic never leaves
    // the hull of its four points, so including the control points covers the whole curve.
    CMRect rect(m_points[0][0], m_points[0][1], m_points[0][0] + 1, m_points[0][1] + 1);
    for (int i = 1; i < kPointCount; ++i)
        rect.IncludePoint(GetBezPos(i));
    // Room for the stroke on both sides: 3 units for a line width of 4.
    rect.InflateRect(m_nLineWidth / 2 + 1, m_nLineWidth / 2 + 1);
    return rect;
}

// The plain box of all four points, without the margin for the line. The control points count too,
// so a bent curve is aligned by a box that can reach beyond its visible arch.
CMRect CScBezierMsg::AlignmentRect()
{
    int left = m_points[0][0];
    int right = left;
    int top = m_points[0][1];
    int bottom = top;
    for (int i = 1; i < kPointCount; ++i) {
        left = std::min<int>(left, m_points[i][0]);
        right = std::max<int>(right, m_points[i][0]);
        top = std::min<int>(top, m_points[i][1]);
        bottom = std::max<int>(bottom, m_points[i][1]);
    }
    CMRect rect;
    rect.SetRect(left, top, right, bottom);
    return rect;
}

int CScBezierMsg::AlignedPosX(int code, CScPage* page)
{
    const CMRect r = AlignmentRect();
    // The result is the place of the origin, not of the box. With a left margin of 100 and a box
    // starting at -20 the origin goes to 120, which puts the box's edge on the margin.
    if (code == MakeActionCode("FixL"))
        return page->GetLeftMargin() - r.left();
    if (code == MakeActionCode("FixR"))
        return page->GetWidth() - page->GetRightMargin() - r.right();
    return CScBaseGraphicMsg::AlignedPosX(code, page);
}

void CScBezierMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScBezierMsg*>(other))
        m_bDownward = source->m_bDownward;
    if (auto* source = qobject_cast<CScBezierMsg*>(other)) {
        // The pen through its setters, so that a copy made inside an open step is undone with it.
        SetLineStyle(source->m_nLineStyle);
        SetLineWidth(source->m_nLineWidth);
        // The points are contiguous, so all the coordinates go over as one block; unlike the pen
        // values they bypass the setters.
        std::copy(&source->m_points[0][0], &source->m_points[0][0] + 2 * kPointCount, &m_points[0][0]);
    }
}

// Assigns without recording, as undo and redo need it. The value must point to the type the setter
// passed to ChangeMember: unsigned char for the pen, short for a coordinate.
void CScBezierMsg::ApplyProperty(int id, const void* value)
{
    if (id == kPropLineWidth) {
        m_nLineWidth = *static_cast<const unsigned char*>(value);
        return;
    }
    if (id == kPropLineStyle) {
        m_nLineStyle = *static_cast<const unsigned char*>(value);
        return;
    }
    if (id >= kPropFirstPoint && id < kPropFirstPoint + 2 * kPointCount) {
        const int index = id - kPropFirstPoint;
        // The inverse of the numbering in SetBezPos: an offset of 5 is point 2, y.
        m_points[index / 2][index % 2] = *static_cast<const short*>(value);
        return;
    }
    CScBaseGraphicMsg::ApplyProperty(id, value);
}

namespace {

bool IsPointBlockStream(void* context)
{
    const auto* stream = static_cast<const CScStreamContext*>(context);
    // Without a context the stream counts as one of the newer layout.
    return !stream || stream->nVersion >= CScBezierMsg::kFirstVersionWithPointBlock;
}

} // namespace

bool CScBezierMsg::ReadObject(QIODevice* device, int length, void* context)
{
    // Older streams left out a line width of 0, their default.
    if (!IsPointBlockStream(context))
        m_nLineWidth = 0;
    // The reset above has to precede this call, so that a width present in the stream replaces the
    // 0.
    return CScBaseGraphicMsg::ReadObject(device, length, context);
}

bool CScBezierMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    // The detour over unsigned char keeps ids above 127 positive where char is signed.
    const int id = static_cast<unsigned char>(tag);
    if (id == kPropLineWidth)
        return ScStreamReadValue<quint8>(device, &m_nLineWidth);
    if (!IsPointBlockStream(context)) {
        // In the older layout each coordinate has its own tag, numbered like the property ids.
        if (id >= kPropFirstPoint && id < kPropFirstPoint + 2 * kPointCount) {
            const int index = id - kPropFirstPoint;
            return ScStreamReadValue<qint16>(device, &m_points[index / 2][index % 2]);
        }
        return CScObject::ReadProperty(device, tag, context);
    }
    if (id == kPropLineStyle)
        return ScStreamReadValue<quint8>(device, &m_nLineStyle);
    // In the newer layout one tag introduces a count byte and then that many x, y pairs of 16
    // bits. With fewer than four pairs the remaining points keep their values.
    if (id == kPropFirstPoint) {
        quint8 count = 0;
        if (!ScStreamReadValue<quint8>(device, &count))
            return false;
        // A count beyond the four points is read past, never into anything.
        for (int i = 0; i < count; ++i) {
            qint16 x = 0;
            qint16 y = 0;
            if (!ScStreamReadValue<qint16>(device, &x) || !ScStreamReadValue<qint16>(device, &y))
                return false;
            if (i < kPointCount) {
                m_points[i][0] = x;
                m_points[i][1] = y;
            }
        }
        return true;
    }
    return CScObject::ReadProperty(device, tag, context);
}

bool CScBezierMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // Default values are left out, so a reader has to start from the same defaults; changing
    // kDefaultLineWidth would change how streams without this tag are read.
    if (m_nLineWidth != kDefaultLineWidth && !Write<quint8>(device, kPropLineWidth, m_nLineWidth))
        return false;
    if (m_nLineStyle != 0 && !Write<quint8>(device, kPropLineStyle, m_nLineStyle))
        return false;
    // The point block is written even for untouched points, in the order ReadProperty expects:
    // tag, count, then x before y for each point.
    if (!device->putChar(static_cast<char>(kPropFirstPoint)) || !ScStreamWriteValue<quint8>(device, kPointCount))
        return false;
    for (int i = 0; i < kPointCount; ++i) {
        if (!ScStreamWriteValue<qint16>(device, m_points[i][0]) || !ScStreamWriteValue<qint16>(device, m_points[i][1]))
            return false;
    }
    return CScObject::WriteProperties(device, context);
}

void CScBezierMsg::CopyGestureState(CScBaseGraphicMsg* from)
{
    auto* curve = qobject_cast<CScBezierMsg*>(from);
    if (!curve)
        return;
    m_bDirCtrl = curve->m_bDirCtrl;
    // The drag copy measures its first travel from here. Without the press point the bend would
    // jump at the first move.
    m_ptLastDrag = curve->m_ptLastDrag;
}
