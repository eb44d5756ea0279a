// Drawing of the curves: whole in page coordinates or relative to the note that draws them, in every line
// kind, with the handles of a selected curve; their bounding rectangles and dividing points.

#include "score/connectors/CScBaseTieSlur.h"

#include "foundation/containers/CMRectArray.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "score/core/KindCode.h"
#include "score/core/SelectionFeedback.h"
#include "score/notes/CScNoteHead.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadSpacing.h"

#include <QBrush>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Turns a curve's stored end points and vectors into ink on a CMDC. Draw works in page coordinates
// and DrawAtAnchor relative to m_pAnchor, which SetAnchorObject has to set beforehand; both hand
// each piece to DrawCurvePiece, which picks a drawing routine by m_lineKind. A curve broken over
// two systems is two pieces, from the start to the virtual end and from the virtual start to the
// end. GetBoundRect covers the same points, and Invalidate uses the larger GetUpdateRect to ask
// for a repaint. While m_bHitTestDraw is set, the same drawing path serves mouse hit testing with
// thicker strokes.
const CMColorRef kSelectionColor(28, 100, 224);
const CMColorRef kHiddenColor(160, 160, 160);
const CMColorRef kControlLineColor(100, 100, 100);
const CMColorRef kControlPointColor(132, 74, 0);
const CMColorRef kEndPointColor(34, 40, 159);

// The angle in radians of the line from p1 to p2 with y pointing upwards; a vertical line gives +-pi/2.
float GetLineAngle(CMPoint p1, CMPoint p2)
{
    const float dx = static_cast<float>(p2.x() - p1.x());
    const float up = static_cast<float>(p1.y() - p2.y());
    if (std::fabs(dx) <= 0.001f)
        return up >= 0 ? static_cast<float>(M_PI / 2) : static_cast<float>(-M_PI / 2);
    return std::atan2(up, dx);
}

// A point pushed across the chord of the curve (angle a with y upwards) by h; negative h pushes inwards.
CMPoint Push(CMPoint p, float angle, int h)
{
    // A level chord from left to right has angle 0, so h = 4 adds 4 to y and leaves x alone; a
    // chord from right to left is pushed the other way.
    return CMPoint(static_cast<int>(p.x() + h * std::sin(angle)),
                   static_cast<int>(p.y() + h * std::cos(angle)));
}

void SelectSolid(CMDC* dc, const CMColorRef& color, int width, bool fill)
{
    QPen pen(color, std::max(width, 1));
    pen.setStyle(Qt::SolidLine);
    dc->SelectPen(&pen);
    QBrush brush(color, fill ? Qt::SolidPattern : Qt::NoBrush);
    dc->SelectBrush(&brush);
}

void DrawHairline(CMDC* dc, CMPoint p[4], const CMColorRef& color)
{
    SelectSolid(dc, color, 1, false);
    dc->DrawCurve(p, 4, 0);
}

// The lens between the cubic pushed out by hi and the cubic pushed in by lo, filled.
void DrawLens(CMDC* dc, CMPoint p[4], int hi, int lo)
{
    // The ends stay put, so the lens tapers at both. The inner points of a cubic weigh 3/4 at its
    // middle, so hi = lo = 4 makes a lens about 6 units thick there, not 8.
    const float angle = GetLineAngle(p[0], p[3]);
    CMPoint lens[7] = {p[0], Push(p[1], angle, hi),  Push(p[2], angle, hi),
                       p[3], Push(p[2], angle, -lo), Push(p[1], angle, -lo),
                       p[0]};
    dc->DrawCurve(lens, 7, 1);
}

} // namespace

// The curve's own m_tieSlurThick wins over the score's head spacing, which wins over the default
// width; 0 means the curve has no value of its own. The width counts tenths of the staff size and
// is multiplied before the division: staff size 24 and width 3 give 72 / 10 = 7.
int CScBaseTieSlur::GetThickness()
{
    int width = CScScoreHeadSpacing::GetDefaultTieSlurWidth();
    CScScore* score = GetScore();
    if (score && score->GetHeadSpacing())
        width = score->GetHeadSpacing()->GetTieSlurWidth();
    if (m_tieSlurThick != 0)
        width = m_tieSlurThick;
    return GetStaffSize() * width / 10;
}

// True for a curve that is the single selection on screen; it decides whether handles are drawn.
// In a multiple selection the curve still gets the selection colour, but no handles.
bool CScBaseTieSlur::IsHighlighted(CMDC* dc, CScScore* score)
{
    if (!IsSelected() || dc->IsPrinting())
        return false;
    CScSelect* select = score ? score->GetSelect() : nullptr;
    return !(select && select->IsMultiSelected());
}

// A hidden curve is left out of print altogether. On screen it appears when the preference for
// hidden objects is on and the score is not locked; a null score counts as unlocked.
bool CScBaseTieSlur::IsHiddenSuppressed(CMDC* dc, CScScore* score)
{
    if (IsVisible())
        return false;
    if (dc->IsPrinting())
        return true;
    return !(ScPreferenceStates::Get()->GetState_HidenObjectVisible() && !(score && score->IsScoreLocked()));
}

void CScBaseTieSlur::Invalidate()
{
    // The curve's points lie in its notes' absolute frame, the refresh area on the pages: its rectangle is
    // moved there through each end note (the two ends may stand on different pages).
    CScObject* ends[] = {GetStartNoteObject(), GetEndNoteObject()};
    CScScore* score = GetScore();
    if (score && score->IsAbleToRefresh()) {
        const CMRect rect = GetUpdateRect();
        for (CScObject* note : ends) {
            // A note that is this curve itself is passed over here and in the loop below, where
            // calling its Invalidate would recurse without end.
            if (!note || note == this || rect.IsRectEmpty())
                continue;
            CMRect onPages = rect;
            onPages.OffsetRect(GetPositionOnPages(note) - note->GetAbsolutePos());
            score->AddRefreshRect(onPages);
        }
    }
    CScObject::Invalidate();
    // Its own rectangle marks no bar: the notes that draw it mark theirs.
    for (CScObject* note : ends) {
        if (note && note != this)
            note->Invalidate();
    }
}

// Draws both pieces of a broken curve in one call. PixelHit calls this method too, so a change to
// what is drawn here also changes what the mouse can hit.
void CScBaseTieSlur::Draw(CMDC* dc, CScScore* score)
{
    if (!dc || IsHiddenSuppressed(dc, score))
        return;
    CMColorRef color = GetColor();
    const bool highlight = IsHighlighted(dc, score);
    if (IsSelected() && !dc->IsPrinting())
        color = kSelectionColor;
    const int thickness = GetThickness();
    CMPoint start = GetStartPoint();
    CMPoint end = GetEndPoint();
    CMPoint startVector = GetStartVector();
    CMPoint endVector = GetEndVector();
    if (!IsCrossSystem()) {
        if (IsSelected() && !IsStartPageVisible())
            return;
        DrawCurvePiece(dc, &start, &startVector, &end, &endVector, color, highlight, thickness);
        if (highlight)
            DrawSelectionMarks(dc, score);
        return;
    }
    if (!(IsSelected() && !IsStartPageVisible())) {
        CMPoint virEnd = GetVirEndPoint();
        CMPoint virEndVector = GetVirEndVectorOrDefault();
        DrawCurvePiece(dc, &start, &startVector, &virEnd, &virEndVector, color, highlight, thickness);
        if (highlight)
            DrawSelectionMarks(dc, score);
    }
    if (!(IsSelected() && !IsEndPageVisible())) {
        CMPoint virStart = GetVirStartPoint();
        CMPoint virStartVector = GetVirStartVectorOrDefault();
        DrawCurvePiece(dc, &virStart, &virStartVector, &end, &endVector, color, highlight, thickness);
        if (highlight)
            DrawSelectionMarks(dc, score);
    }
}

// Draws the piece that belongs to the note in m_pAnchor, relative to that note; fromStart tells
// whether it is the start or the end note. Without an anchor nothing is drawn.
void CScBaseTieSlur::DrawAtAnchor(CMDC* dc, CScScore* score, bool fromStart)
{
    if (!dc || !m_pAnchor || IsHiddenSuppressed(dc, score))
        return;
    CMColorRef color = GetColor();
    const bool highlight = IsHighlighted(dc, score);
    if (IsSelected() && !dc->IsPrinting())
        color = kSelectionColor;
    if (!IsVisible() || !IsInActiveVoice())
        color = kHiddenColor;
    const int thickness = GetThickness();
    // Vectors are offsets from their own end points, so they hold in any frame; the points
    // themselves have to be converted.
    CMPoint startVector = GetStartVector();
    CMPoint endVector = GetEndVector();
    if (!IsCrossSystem()) {
        // The end note draws nothing: the curve is drawn once, by its start.
        if (!fromStart)
            return;
        CMPoint start = ToAnchorPoint(GetStartPoint());
        CMPoint end = ToAnchorPoint(GetEndPoint());
        DrawCurvePiece(dc, &start, &startVector, &end, &endVector, color, highlight, thickness);
    } else if (fromStart) {
        CMPoint start = ToAnchorPoint(GetStartPoint());
        CMPoint virEnd = ToAnchorPoint(GetVirEndPoint());
        CMPoint virEndVector = GetVirEndVectorOrDefault();
        DrawCurvePiece(dc, &start, &startVector, &virEnd, &virEndVector, color, highlight, thickness);
        // Each half of a broken curve uses up the anchor, so the other half needs a
        // SetAnchorObject call of its own.
        m_pAnchor = nullptr;
    } else {
        CMPoint virStart = ToAnchorPoint(GetVirStartPoint());
        CMPoint end = ToAnchorPoint(GetEndPoint());
        CMPoint virStartVector = GetVirStartVectorOrDefault();
        DrawCurvePiece(dc, &virStart, &virStartVector, &end, &endVector, color, highlight, thickness);
        m_pAnchor = nullptr;
    }
    if (highlight)
        DrawSelectionMarks(dc, score);
}

// Stems and rests are measured from their absolute position, note heads from their view position.
// With no anchor the point comes back unchanged, in page coordinates.
CMPoint CScBaseTieSlur::ToAnchorPoint(CMPoint point)
{
    CScObject* anchor = m_pAnchor.data();
    if (!anchor)
        return point;
    if (anchor->IsKindOf(ScKind::kStem) || anchor->IsKindOf(ScKind::kRest))
        return point - anchor->GetAbsolutePos();
    if (auto* head = qobject_cast<CScNoteHead*>(anchor))
        return point - head->GetViewPos();
    return CMPoint();
}

void CScBaseTieSlur::SetAnchorObject(CScObject* object)
{
    if (object && (object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest) ||
                   object->IsKindOf(ScKind::kNoteHead) || object->IsKindOf(ScKind::kSystem)))
        m_pAnchor = object;
    else
        m_pAnchor = nullptr;
}

// Draws one unbroken piece. startVector is an offset from *start and endVector one from *end,
// except in kinds 2 and 3: there startVector is the offset of the apex from the middle of the
// chord and endVector is not used.
void CScBaseTieSlur::DrawCurvePiece(CMDC* dc, CMPoint* start, CMPoint* startVector, CMPoint* end,
                                    CMPoint* endVector, CMColorRef color, bool highlight, int thickness)
{
    if (!dc || !start || !startVector || !end || !endVector)
        return;
    if (m_bHitTestDraw)
        thickness += 2;
    // A piece less than 4 units wide gets no stroke, however tall it is. A kind above 6 has no
    // drawing routine.
    if (std::abs(start->x() - end->x()) < 4 || m_lineKind > 6)
        return;
    CMPoint p[4] = {*start, *start + *startVector, *end + *endVector, *end};
    switch (m_lineKind) {
    case 0:
        DrawTieSlurBezier(dc, p, color, highlight, thickness);
        break;
    case 1:
    case 5:
    case 6:
        // For hit testing the dashes become one solid curve, so a click in a gap still finds it.
        // Otherwise kind 1 is passed on as mode 0, kind 5 as 1 and kind 6 as 2.
        if (m_bHitTestDraw)
            DrawTieSlurBezier(dc, p, color, highlight, thickness);
        else
            DrawDottedCurve(dc, p, color, highlight, thickness, m_lineKind == 1 ? 0 : m_lineKind - 4);
        break;
    case 2:
    case 3:
        DrawThreePointCurve(dc, *start, *startVector, *end, color, thickness, m_lineKind == 3);
        break;
    case 4:
        DrawFermataArc(dc, p, color, highlight, thickness * 3 / 2);
        DrawFermataDot(dc, *start, *startVector, *end, color, thickness * 5 / 4);
        break;
    default:
        break;
    }
}

void CScBaseTieSlur::DrawControls(CMDC* dc, CMPoint p[4], bool both)
{
    dc->DrawLine(p[0], p[1], 1, kControlLineColor);
    if (both)
        dc->DrawLine(p[2], p[3], 1, kControlLineColor);
    DrawCtrlPoint(dc, p[1], kControlPointColor);
    if (both)
        DrawCtrlPoint(dc, p[2], kControlPointColor);
    DrawCtrlPoint(dc, p[0], kEndPointColor);
    DrawCtrlPoint(dc, p[3], kEndPointColor);
}

void CScBaseTieSlur::DrawTieSlurBezier(CMDC* dc, CMPoint p[4], CMColorRef color, bool highlight,
                                       int thickness)
{
    CMDCState state(dc);
    if (!dc->IsPrinting())
        DrawHairline(dc, p, color);
    SelectSolid(dc, color, 1, true);
    // Half the thickness to either side, rounded down: 5 gives 2. At thickness 1 this is 0, so the
    // lens has no area and the ink comes from the pen of width 1.
    const int h = static_cast<int>(thickness / 2.0);
    DrawLens(dc, p, h, h);
    if (highlight && ScPreferenceStates::Get()->GetState_CtrlPointVisible())
        DrawControls(dc, p, true);
}

// Draws the full lens through a clip region of vertical stripes, so the dashes keep the tapered
// shape. The dividing points split the width into sections that switch between dotted and solid;
// mode 2 begins solid, modes 0 and 1 begin dotted.
void CScBaseTieSlur::DrawDottedCurve(CMDC* dc, CMPoint p[4], CMColorRef color, bool highlight, int thickness,
                                     int mode)
{
    CMRect box(p[0].x(), p[0].y(), p[0].x() + 1, p[0].y() + 1);
    for (int i = 1; i < 4; ++i)
        box.IncludePoint(p[i]);
    const int width = box.right() - box.left();
    // A dash of at least one unit, or the stripe loop would never advance.
    const int dash = std::max(GetScore() ? GetStaffSize() * 8 / 10 : 2 * thickness, 1);
    CMRectArray stripes;
    auto addStripe = [&stripes, &box](int left, int right) {
        if (left < right) {
            CMRect stripe;
            stripe.SetRect(left, box.top(), right, box.bottom());
            stripes.Add(stripe);
        }
    };
    bool dotted = mode != 2;
    int x0 = box.left();
    const int count = std::clamp<int>(m_centerCtrlCount, 0, kMaxStoredCenterCtrl);
    for (int i = 0; i <= count; ++i) {
        // A ratio runs from -50 at the left edge to 50 at the right. With a width of 200, -25
        // gives left + 200 * 25 / 100 = left + 50. The last section ends at the right edge.
        const int x1 = i < count ? box.left() + width * (m_centerCtrlXRatio[i] + 50) / 100 : box.right();
        if (dotted) {
            // A dotted section after the first follows a solid one, so it starts with a gap;
            // otherwise its first dash would merge with the solid part.
            if (i != 0)
                x0 += dash;
            // With dash = 8 the stripes run from x0 to x0 + 7, then from x0 + 16 to x0 + 23, the
            // last one cut off at the section's end.
            while (x1 >= x0) {
                addStripe(x0, std::min(x0 + dash - 1, x1));
                x0 += 2 * dash;
            }
        } else {
            addStripe(x0, x1);
        }
        dotted = !dotted;
        x0 = x1;
    }
    {
        // The clip lasts for this block, so the handles drawn further down are not cut into
        // stripes.
        CMDCState state(dc);
        if (!stripes.isEmpty())
            state.IntersectClipRects(&stripes);
        SelectSolid(dc, color, thickness, true);
        DrawLens(dc, p, static_cast<int>(thickness / 2.0 + 0.5), static_cast<int>(thickness / 2.0 - 0.5));
        if (!dc->IsPrinting())
            DrawHairline(dc, p, color);
    }
    if (highlight && ScPreferenceStates::Get()->GetState_CtrlPointVisible()) {
        DrawControls(dc, p, true);
        if (mode == 1 || mode == 2) {
            CMPoint startVector = p[1] - p[0];
            CMPoint endVector = p[2] - p[3];
            for (int i = 0; i < count; ++i) {
                CMPoint point;
                GetCenterCtrlPoint(i, &p[0], &startVector, &p[3], &endVector, &point);
                DrawCtrlPoint(dc, point, kEndPointColor);
            }
        }
    }
}

// Draws a curve given by its two ends and an apex. DrawBezierCurve fills seven points, two cubics
// that meet at index 3; the solid form does this for an apex pushed to either side and fills the
// space between.
void CScBaseTieSlur::DrawThreePointCurve(CMDC* dc, CMPoint start, CMPoint apexOffset, CMPoint end,
                                         CMColorRef color, int thickness, bool dotted)
{
    CMDCState state(dc);
    const CMPoint apex((start.x() + end.x()) / 2 + apexOffset.x(),
                       (start.y() + end.y()) / 2 + apexOffset.y());
    const int t3 = 3 * thickness;
    if (dotted) {
        QPen pen(color, std::max(t3 / 8, 1));
        pen.setDashPattern({5, 3, 5, 3});
        dc->SelectPen(&pen);
        QBrush brush(Qt::NoBrush);
        dc->SelectBrush(&brush);
        CMPoint curve[7];
        dc->DrawBezierCurve(start, apex, end, curve);
        dc->DrawCurve(curve, 7, 0);
        return;
    }
    SelectSolid(dc, color, t3 / 4, true);
    // Thickness 8 gives t3 = 24, a pen of 6 and g = 3, so the apex moves 3 one way and 2 the
    // other.
    const double g = (t3 / 4) / 2.0;
    const float angle = GetLineAngle(start, end);
    const CMPoint upper = Push(apex, angle, static_cast<int>(g + 0.5));
    const CMPoint lower = Push(apex, angle, -static_cast<int>(g - 0.5));
    CMPoint u[7];
    CMPoint l[7];
    dc->DrawBezierCurve(start, upper, end, u);
    dc->DrawBezierCurve(start, lower, end, l);
    // Out along u and back along l, which makes four cubics in 13 points. Index 7 is l[5], next to
    // the end, and index 11 is l[1], next to the start.
    CMPoint outline[13] = {u[0], u[1], u[2], u[3], u[4], u[5], u[6], l[5], l[4], l[3], l[2], l[1], l[0]};
    // Positive where q lies more sideways than up or down from r, negative where the line is
    // steeper than 45 degrees. Apexes at (20, 18) and (20, 22) from an end give 2 and -2, and the
    // negative product shows the difference.
    auto slant = [](CMPoint q, CMPoint r) { return std::abs(q.x() - r.x()) - std::abs(q.y() - r.y()); };
    // Where the two apexes lean to opposite sides of an end, the thin side would cross over: follow U there.
    if (slant(u[3], start) * slant(l[3], start) < 0)
        outline[11] = u[1];
    if (slant(u[3], end) * slant(l[3], end) < 0)
        outline[7] = u[5];
    if (!dc->IsPrinting()) {
        SelectSolid(dc, color, 1, false);
        dc->DrawCurve(u, 7, 0);
        SelectSolid(dc, color, t3 / 4, true);
    }
    dc->DrawCurve(outline, 13, 1);
}

void CScBaseTieSlur::DrawFermataArc(CMDC* dc, CMPoint p[4], CMColorRef color, bool highlight, int thickness)
{
    CMDCState state(dc);
    SelectSolid(dc, color, thickness, true);
    DrawLens(dc, p, static_cast<int>(thickness / 2.0 + 0.5), static_cast<int>(thickness / 2.0 - 0.5));
    if (!dc->IsPrinting())
        DrawHairline(dc, p, color);
    if (highlight && ScPreferenceStates::Get()->GetState_CtrlPointVisible())
        DrawControls(dc, p, false);
}

// The dot has the diameter size and touches the chord's middle on the side the start vector points
// to. With middle (100, 50), size 10 and a negative y it spans x 95 to 105 and y 40 to 50.
void CScBaseTieSlur::DrawFermataDot(CMDC* dc, CMPoint start, CMPoint startVector, CMPoint end,
                                    CMColorRef color, int size)
{
    CMDCState state(dc);
    SelectSolid(dc, color, 1, true);
    const CMPoint middle((start.x() + end.x()) / 2, (start.y() + end.y()) / 2);
    // Between the chord's middle and the arc.
    if (startVector.y() < 0)
        dc->Ellipse(middle.x() - size / 2, middle.y() - size, middle.x() + size / 2, middle.y(), true);
    else
        dc->Ellipse(middle.x() - size / 2, middle.y(), middle.x() + size / 2, middle.y() + size, true);
}

void CScBaseTieSlur::GetCenterCtrlPoint(int index, CMPoint* start, CMPoint* startVector, CMPoint* end,
                                        CMPoint* endVector, CMPoint* out)
{
    if (!start || !startVector || !end || !endVector || !out)
        return;
    const CMPoint p0 = *start;
    const CMPoint p1 = *start + *startVector;
    const CMPoint p2 = *end + *endVector;
    const CMPoint p3 = *end;
    const int target = p0.x() + (p3.x() - p0.x()) * (GetCenterCtrlXRatio(index) + 50) / 100;
    auto cubic = [](double u, int a, int b, int c, int d) {
        return a + 3 * u * (b - a) + 3 * u * u * (a - 2 * b + c) + u * u * u * (d - a + 3 * b - 3 * c);
    };
    double lo = 0;
    double hi = 1;
    double u = 0.5;
    // Bisection on the curve parameter; at most seven halvings bring the interval from 1 down to
    // 1/128. It needs x to grow from start to end, so it relies on the ends standing left to right
    // and on the control points staying between them, which KeepVectorsInRange sees to.
    while (hi - lo > 0.01) {
        u = (lo + hi) / 2;
        const int x = static_cast<int>(cubic(u, p0.x(), p1.x(), p2.x(), p3.x()));
        if (target < x)
            hi = u;
        else if (target > x)
            lo = u;
        else
            break;
    }
    *out = CMPoint(target, static_cast<int>(cubic(u, p0.y(), p1.y(), p2.y(), p3.y())));
}

// One rectangle for the whole curve, including the space between the pieces of a broken one. For
// the cubic kinds it takes in the control points, because a cubic cannot leave the hull of its
// four points.
CMRect CScBaseTieSlur::GetBoundRect()
{
    const CMPoint start = GetStartPoint();
    const CMPoint end = GetEndPoint();
    CMRect rect;
    rect.SetRect(std::min(start.x(), end.x()), std::min(start.y(), end.y()), std::max(start.x(), end.x()),
                 std::max(start.y(), end.y()));
    if (rect.right() == rect.left())
        rect.setRight(rect.left() + 1);
    if (rect.bottom() == rect.top())
        rect.setBottom(rect.top() + 1);
    auto includeSquare = [&rect](CMPoint p, int half) {
        rect.IncludePoint(CMPoint(p.x() - half, p.y() - half));
        rect.IncludePoint(CMPoint(p.x() + half, p.y() + half));
    };
    const bool broken = IsCrossSystem();
    if (m_lineKind == 2 || m_lineKind == 3) {
        int width = CScScoreHeadSpacing::GetDefaultTieSlurWidth();
        if (CScScore* score = GetScore(); score && score->GetHeadSpacing())
            width = score->GetHeadSpacing()->GetTieSlurWidth();
        const int r = (GetStaffSize() * width / 10 + 2) / 2 + 1;
        const CMPoint startVector = GetStartVector();
        if (!broken) {
            includeSquare(CMPoint((start.x() + end.x()) / 2 + startVector.x(),
                                  (start.y() + end.y()) / 2 + startVector.y()),
                          r);
        } else {
            const CMPoint virEnd = GetVirEndPoint();
            const CMPoint virStart = GetVirStartPoint();
            const CMPoint virStartVector = GetVirStartVectorOrDefault();
            rect.IncludePoint(virEnd);
            rect.IncludePoint(virStart);
            includeSquare(CMPoint((start.x() + virEnd.x()) / 2 + startVector.x(),
                                  (start.y() + virEnd.y()) / 2 + startVector.y()),
                          r);
            includeSquare(CMPoint((virStart.x() + end.x()) / 2 + virStartVector.x(),
                                  (virStart.y() + end.y()) / 2 + virStartVector.y()),
                          r);
        }
    } else {
        includeSquare(start + GetStartVector(), 5);
        includeSquare(end + GetEndVector(), 5);
        if (broken) {
            const CMPoint virEnd = GetVirEndPoint();
            const CMPoint virStart = GetVirStartPoint();
            rect.IncludePoint(virEnd);
            rect.IncludePoint(virStart);
            includeSquare(virEnd + GetVirEndVectorOrDefault(), 5);
            includeSquare(virStart + GetVirStartVectorOrDefault(), 5);
        }
    }
    rect.InflateRect(5, 5);
    return rect;
}

// The repaint area reaches 12 units beyond the bounding rectangle, which itself was grown by 5,
// leaving room for ink outside the points.
CMRect CScBaseTieSlur::GetUpdateRect()
{
    CMRect rect = GetBoundRect();
    rect.InflateRect(12, 12);
    return rect;
}
