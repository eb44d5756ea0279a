// Lines, bands, rectangles, ellipses, polygons, handle marks and curves of the drawing context.

#include "foundation/core/CMBrush.h"
#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMPen.h"

#include <QPainterPath>
#include <QPointF>
#include <QVector>
#include <algorithm>
#include <cmath>

namespace {

// Switches antialiasing off for one drawing call and puts the previous state back.
class AntialiasingOff
{
public:
    // Needs a named local that lives until the drawing is done; a temporary would switch the hint
    // back at once. While printing SetAntialiasing is ignored, so the guard then changes nothing.
    explicit AntialiasingOff(CMDC* pDC) : m_pDC(pDC), m_bWasOn(pDC->SetAntialiasing(false)) {}
    ~AntialiasingOff() { m_pDC->SetAntialiasing(m_bWasOn); }

private:
    CMDC* m_pDC;
    bool m_bWasOn;
};

// The smallest rectangle holding all points (edges inclusive).
CMRect BoxOfPoints(const CMPoint* pPoints, int n)
{
    CMRect box;
    if (!pPoints || n <= 0)
        return box;
    // The box starts at the first point, not at an empty rectangle, so that the origin is not
    // drawn into it.
    box.SetRect(pPoints[0].x(), pPoints[0].y(), pPoints[0].x(), pPoints[0].y());
    for (int i = 1; i < n; ++i)
        box.IncludePoint(pPoints[i]);
    return box;
}

// The rectangle spanned by two points, edges inclusive.
CMRect SpannedRect(CMPoint pt1, CMPoint pt2)
{
    CMRect r;
    r.SetRect(pt1.x(), pt1.y(), pt2.x(), pt2.y());
    return r;
}

} // namespace

// Equal logical sizes give equal device sizes wherever the rectangle lies. At a scale of 0.3 with
// zero origins, left 11 and width 11 give left 3 and right 3 + 3 = 6, while an edge at 22 mapped
// by itself would land on 7. LPtoDP of a single number scales without the origins, which is what a
// size needs.
CMRect CMDC::SizedDeviceRect(const CMRect& rect) const
{
    // The device size follows the logical size, so neighbouring rectangles do not overlap or leave gaps
    // through rounding of both edges.
    CMRect r = rect;
    LPtoDP(&r);
    r.setRight(r.left() + LPtoDP(rect.Width()));
    r.setBottom(r.top() + LPtoDP(rect.Height()));
    return r;
}

// ---------------------------------------------------------------------------------------------------------
// Lines

void CMDC::LineTo(int x, int y)
{
    const CMPoint ptTo(x, y);
    if (isActive() && RectVisible(CMRect(m_ptCurrent.x(), m_ptCurrent.y(), x, y)))
        drawLine(LPtoDPF(m_ptCurrent), LPtoDPF(ptTo));
    // The current point moves even when the segment is culled or no painter is active; otherwise
    // the next segment of a path would start from a stale point.
    m_ptCurrent = ptTo;
}

// Draws the segment as a filled four-cornered band when the pen's brush is not a solid one, and
// falls back to LineTo otherwise. The width is the one GetPenWidthF gives for a logical width of
// 0, not that of the selected pen, so it is the 4 extra pixels of hit-draw mode that lift it over
// the limit of 2.
void CMDC::BandLineTo(int x, int y)
{
    const float w = GetPenWidthF(0);
    if (w < 2.0f || pen().brush().style() == Qt::SolidPattern) {
        LineTo(x, y);
        return;
    }
    const CMPoint ptTo(x, y);
    if (isActive() && RectVisible(SpannedRect(m_ptCurrent, ptTo))) {
        const CMPoint C = LPtoDPF(m_ptCurrent);
        const CMPoint P = LPtoDPF(ptTo);
        const int dx = std::abs(x - m_ptCurrent.x());
        const int dy = std::abs(y - m_ptCurrent.y());
        // Each step is truncated on its own: first the start edge, then the far edge from it.
        auto startEdge = [w](int c) { return static_cast<int>(c - w / 2); };
        // With w = 4.25 and a coordinate of 10, the start edge is int(7.875) = 7 and the far edge
        // int(11.25) = 11.
        auto farEdge = [w](int start) { return static_cast<int>(start + w); };
        QPoint corners[4];
        // A steep segment is widened in x and a flat one in y. Widening along the segment's own
        // direction would collapse the band: a vertical segment widened in y has no area.
        if (dx < dy) {
            corners[0] = QPoint(startEdge(C.x()), C.y());
            corners[1] = QPoint(farEdge(startEdge(C.x())), C.y());
            corners[2] = QPoint(farEdge(startEdge(P.x())), P.y());
            corners[3] = QPoint(startEdge(P.x()), P.y());
        } else {
            corners[0] = QPoint(C.x(), startEdge(C.y()));
            corners[1] = QPoint(C.x(), farEdge(startEdge(C.y())));
            corners[2] = QPoint(P.x(), farEdge(startEdge(P.y())));
            corners[3] = QPoint(P.x(), startEdge(P.y()));
        }
        const QBrush brushOld = brush();
        const CMBrush brushBand(CMColorRef(pen().color()), false);
        SelectBrush(&brushBand);
        drawPolygon(corners, 4);
        setBrush(brushOld);
    }
    m_ptCurrent = ptTo;
}

// Works on its own points only; the current point is neither used nor moved. A single point draws
// nothing.
void CMDC::Polyline(const CMPoint* pPoints, int n)
{
    if (!pPoints || n <= 1 || !isActive() || !RectVisible(BoxOfPoints(pPoints, n)))
        return;
    QVector<QPoint> points(n);
    for (int i = 0; i < n; ++i)
        points[i] = LPtoDPF(pPoints[i]);
    drawPolyline(points.constData(), n);
}

// The line is dotted and its width is in device pixels, so the pen is set directly and not through
// SelectPen, which would scale it. The current point moves only when the line passes the
// visibility test, so a following LineTo that must not depend on culling needs its own MoveTo.
void CMDC::DrawLine(CMPoint pt1, CMPoint pt2, int nDeviceWidth, const CMColorRef& color)
{
    if (!isActive() || !RectVisible(SpannedRect(pt1, pt2)))
        return;
    const QPen penOld = pen();
    QPen penDotted(color, nDeviceWidth, Qt::DotLine);
    setPen(penDotted);
    drawLine(LPtoDPF(pt1), LPtoDPF(pt2));
    setPen(penOld);
    m_ptCurrent = pt2;
}

void CMDC::DrawHLine(int x1, int x2, int y, int nWidth, const CMColorRef& color)
{
    if (!isActive() || !RectVisible(CMRect(x1, y - nWidth, x2, y + nWidth)))
        return;
    const QPen penOld = pen();
    // The logical width is rounded to whole pixels. At a scale of 0.25 a width of 1 becomes 0,
    // which Qt draws as a one-pixel line, so a thin line never vanishes.
    setPen(QPen(color, LPtoDP(nWidth), Qt::SolidLine));
    drawLine(LPtoDP(CMPoint(x1, y)), LPtoDP(CMPoint(x2, y)));
    setPen(penOld);
    m_ptCurrent.SetPoint(x2, y);
}

void CMDC::DrawVLine(int x, int y1, int y2, int nWidth, const CMColorRef& color)
{
    if (!isActive() || !RectVisible(CMRect(x - nWidth, y1, x + nWidth, y2)))
        return;
    const QPen penOld = pen();
    setPen(QPen(color, LPtoDP(nWidth), Qt::SolidLine));
    drawLine(LPtoDP(CMPoint(x, y1)), LPtoDP(CMPoint(x, y2)));
    setPen(penOld);
    m_ptCurrent.SetPoint(x, y2);
}

void CMDC::DrawDottedHLine(int x1, int x2, int y, int nDeviceWidth)
{
    if (!isActive() || !RectVisible(CMRect(x1, y - nDeviceWidth, x2, y + nDeviceWidth)))
        return;
    const QPen penOld = pen();
    setPen(QPen(QColor(0, 0, 0), nDeviceWidth, Qt::DotLine));
    // Scaled without the origins: the rubber band of the views works in unscrolled coordinates.
    drawLine(LPtoDP(x1), LPtoDP(y), LPtoDP(x2), LPtoDP(y));
    setPen(penOld);
    m_ptCurrent.SetPoint(x2, y);
}

void CMDC::DrawDottedVLine(int x, int y1, int y2, int nDeviceWidth)
{
    if (!isActive() || !RectVisible(CMRect(x - nDeviceWidth, y1, x + nDeviceWidth, y2)))
        return;
    const QPen penOld = pen();
    setPen(QPen(QColor(0, 0, 0), nDeviceWidth, Qt::DotLine));
    drawLine(LPtoDP(x), LPtoDP(y1), LPtoDP(x), LPtoDP(y2));
    setPen(penOld);
    m_ptCurrent.SetPoint(x, y2);
}

// ---------------------------------------------------------------------------------------------------------
// Bands and thick lines

void CMDC::DrawBand(int x1, int y1, int x2, int y2, double fThickness, int bAcrossX)
{
    const CMPoint P1 = LPtoDPF(CMPoint(x1, y1));
    const CMPoint P2 = LPtoDPF(CMPoint(x2, y2));
    // Only the far side is moved, and the sum is then truncated: an edge at 10 with a thickness of
    // 2.75 gets its far side at 12. A negative thickness puts the band on the other side, 10 -
    // 2.75 giving 7.
    auto grown = [&](const CMPoint& p) {
        return bAcrossX ? QPoint(static_cast<int>(p.x() + fThickness), p.y())
                        : QPoint(p.x(), static_cast<int>(p.y() + fThickness));
    };
    // The corners go around the band; listing both far corners in the order of the near ones would
    // cross the outline and leave a bow-tie. Outline and fill come from the pen and brush the
    // caller has selected.
    const QPoint corners[4] = {P1, grown(P1), grown(P2), P2};
    drawPolygon(corners, 4, Qt::OddEvenFill);
}

namespace {

CMRect BandBounds(int x1, int y1, int x2, int y2, int nThickness, int bAcrossX)
{
    CMRect r(x1, y1, x2, y2);
    r.NormalizeRect();
    // The box grows on both sides because a negative thickness puts the band on the other one. The
    // extra unit gives the box some extent even for a level line of thickness 0.
    const int nReach = std::abs(nThickness) + 1;
    if (bAcrossX)
        r.InflateRect(nReach, 0);
    else
        r.InflateRect(0, nReach);
    return r;
}

} // namespace

void CMDC::DrawThickLine(int x1, int y1, int x2, int y2, int nThickness, int bAcrossX)
{
    // While printing, the fractional thickness is kept and antialiasing is left alone, so the
    // whole job goes to DrawParallelogram.
    if (m_bPrinting) {
        DrawParallelogram(x1, y1, x2, y2, nThickness, bAcrossX);
        return;
    }
    if (!isActive() || !RectVisible(BandBounds(x1, y1, x2, y2, nThickness, bAcrossX)))
        return;
    // On screen the band is a whole number of pixels thick, at least one.
    float t = LPtoDPF(static_cast<float>(nThickness));
    // The comparison with zero is exact because the screen path yields whole numbers. At a scale
    // of 0.25 a thickness of 1 rounds to 0 and is drawn as 1 pixel.
    if (t == 0.0f)
        t = 1.0f;
    AntialiasingOff aaOff(this);
    DrawBand(x1, y1, x2, y2, t, bAcrossX);
}

void CMDC::DrawParallelogram(int x1, int y1, int x2, int y2, int nThickness, int bAcrossX)
{
    if (!isActive() || !RectVisible(BandBounds(x1, y1, x2, y2, nThickness, bAcrossX)))
        return;
    float t = static_cast<float>(LPtoDPD(nThickness));
    // The thickness is held at a quarter pixel or more in magnitude. The sign has to survive,
    // since it decides on which side of the line the band lies; zero counts as positive.
    if (t >= 0.0f && t < 0.25f)
        t = 0.25f;
    else if (t < 0.0f && t > -0.25f)
        t = -0.25f;
    DrawBand(x1, y1, x2, y2, t, bAcrossX);
}

// Pen and brush stay selected afterwards, so a caller that needs its own back wraps the call in a
// CMDCState, as DrawClippedBand does for itself.
void CMDC::DrawArrow(int x1, int x2, int nThickness, const CMColorRef& color, double y1, double y2)
{
    // Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3; a bare cast would cut both
    // towards zero.
    const int ny1 = static_cast<int>(y1 >= 0 ? y1 + 0.5 : y1 - 0.5);
    const int ny2 = static_cast<int>(y2 >= 0 ? y2 + 0.5 : y2 - 0.5);
    const CMPen penBand(0, 1, color);
    SelectPen(&penBand);
    if (std::abs(nThickness) > 1) {
        const CMBrush brushBand(color, false);
        SelectBrush(&brushBand);
        DrawParallelogram(x1, ny1, x2, ny2, nThickness, 0);
    } else {
        MoveTo(x1, ny1);
        LineTo(x2, ny2);
    }
}

void CMDC::DrawClippedBand(int x1, int y1, int x2, int y2, int nClipLeft, int nClipRight, int nThickness,
                           const CMColorRef& color)
{
    CMRect rectClip;
    rectClip.SetRect(std::min(nClipLeft, nClipRight), std::min(y1, y2) - 2 * nThickness,
                     std::max(nClipLeft, nClipRight), std::max(y1, y2) + 2 * nThickness);

    // Extend the band along its slope to the clip range; the clip then cuts it there.
    const int a = nClipLeft;
    const int b = nClipRight;
    // The extension treats x1 as the left end and x2 as the right one. It only lengthens the band;
    // an end already beyond the range stays where it is and is left to the clip. With ends (100,
    // 50) and (200, 70) and a left limit of 40, y1 moves by 20 * -60 / 100 = -12, giving (40, 38).
    if (a < x1) {
        // A band with no horizontal extent has no slope to follow, and dividing by x2 - x1 would
        // fail.
        if (x2 == x1)
            x2 = b;
        else
            y1 += static_cast<int>(static_cast<qint64>(y2 - y1) * (a - x1) / (x2 - x1));
        x1 = a;
    }
    // Works from the start point as moved above, which lies on the same line up to truncation.
    // Continuing the example with a right limit of 240, y2 becomes 32 * 200 / 160 + 38 = 78. The
    // product is formed in 64 bits because two large coordinate differences can overflow an int.
    if (x2 < b) {
        if (x2 != x1)
            y2 = static_cast<int>(static_cast<qint64>(y2 - y1) * (b - x1) / (x2 - x1) + y1);
        x2 = b;
    }

    // Must exist before the clip, pen and brush are changed, since its destructor puts back what
    // it finds here.
    CMDCState state(this);
    state.IntersectClipRect(rectClip);
    const CMPen penBand(0, 1, color);
    SelectPen(&penBand);
    if (std::abs(nThickness) > 1) {
        const CMBrush brushBand(color, false);
        SelectBrush(&brushBand);
        DrawParallelogram(x1, y1, x2, y2, nThickness, 0);
    } else {
        MoveTo(x1, y1);
        LineTo(x2, y2);
    }
}

void CMDC::DrawDashedThickLine(int x1, int x2, int y, int nDash, int nGap, int nThickness)
{
    if (x1 == x2)
        return;
    // The ends may come in either order; dashes are laid from the smaller x.
    const int nEnd = std::max(x1, x2);
    int g = std::min(x1, x2);
    // A dash and gap that do not advance would never reach the end.
    if (nDash + nGap <= 0)
        return;
    // Only dashes that end before the line does are drawn here; the last one is cut to fit below.
    // From 0 to 100 with dash 30 and gap 10 the loop draws 0-30 and 40-70, and the rest is 80-100.
    // If the line ended at 75, inside the gap, g would be 80 and nothing more would be drawn.
    while (g + nDash < nEnd) {
        DrawThickLine(g, y, g + nDash, y, nThickness, 0);
        g += nDash + nGap;
    }
    if (g < nEnd)
        DrawThickLine(g, y, nEnd, y, nThickness, 0);
}

// ---------------------------------------------------------------------------------------------------------
// Rectangles and ellipses

void CMDC::FillRect(const CMRect& rect, const CMColorRef& color)
{
    FillRect(rect, CMBrush(color, false));
}

void CMDC::FillRect(const CMRect& rect, const CMBrush& brushFill)
{
    if (!isActive() || !RectVisible(rect))
        return;
    CMRect r = rect;
    r.NormalizeRect();
    LPtoDP(&r);
    QPainter::fillRect(r, brushFill);
}

void CMDC::FillSolidRect(const CMRect& rect, const CMColorRef& color)
{
    if (!isActive() || !RectVisible(rect))
        return;
    // Sized from the logical width and height, whereas FillRect maps each edge, so the two can
    // differ by a pixel for the same rectangle.
    CMRect r = SizedDeviceRect(rect);
    r.NormalizeRect();
    QPainter::fillRect(r, QColor(color));
}

void CMDC::FrameRect(const CMRect& rect)
{
    if (!isActive() || !RectVisible(rect))
        return;
    CMRect r = rect;
    r.NormalizeRect();
    // Uses the selected pen and brush as they are, so a selected brush also fills the inside.
    drawRect(LPtoDPF(r));
}

void CMDC::FrameRect(const CMRect& rect, int nDeviceWidth, const CMColorRef& color)
{
    if (!isActive() || !RectVisible(rect))
        return;
    CMRect r = SizedDeviceRect(rect);
    r.NormalizeRect();
    AntialiasingOff aaOff(this);
    const QPen penOld = pen();
    setPen(QPen(color, nDeviceWidth, Qt::SolidLine));
    // Only the pen is replaced; the selected brush still fills the inside. DrawRectFrame is the
    // variant that leaves the inside untouched.
    drawRect(r);
    setPen(penOld);
}

void CMDC::DrawRectFrame(const CMRect& rect, const CMColorRef& color, int nDeviceWidth)
{
    if (!isActive() || !RectVisible(rect))
        return;
    CMRect r = rect;
    LPtoDP(&r);
    if (nDeviceWidth == 1) {
        r.setRight(r.right() + 1);
        r.setBottom(r.bottom() + 1);
    }
    AntialiasingOff aaOff(this);
    const QPen penOld = pen();
    const QBrush brushOld = brush();
    setPen(CMPen(0, nDeviceWidth, color));
    setBrush(Qt::NoBrush);
    drawRect(r);
    setPen(penOld);
    setBrush(brushOld);
}

void CMDC::DrawDottedRect(const CMRect& rect)
{
    if (!isActive() || !RectVisible(rect))
        return;
    const CMRect r = SizedDeviceRect(rect);
    const QPen penOld = pen();
    const QBrush brushOld = brush();
    setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
    setBrush(Qt::NoBrush);
    drawRect(r);
    setPen(penOld);
    setBrush(brushOld);
}

void CMDC::RoundRect(const CMRect& rect, CMPoint ptRound, bool bFill)
{
    if (!isActive() || !RectVisible(rect))
        return;
    const QBrush brushOld = brush();
    // Without bFill only the outline is drawn; with it the selected brush fills the shape. Ellipse
    // follows the same rule.
    if (!bFill)
        setBrush(Qt::NoBrush);
    drawRoundedRect(LPtoDPF(rect), static_cast<int>(LPtoDPD(ptRound.x())),
                    static_cast<int>(LPtoDPD(ptRound.y())), Qt::RelativeSize);
    setBrush(brushOld);
}

void CMDC::Ellipse(const CMRect& rect, bool bFill)
{
    if (!isActive() || !RectVisible(rect))
        return;
    CMRect r = SizedDeviceRect(rect);
    r.NormalizeRect();
    const QBrush brushOld = brush();
    if (!bFill)
        setBrush(Qt::NoBrush);
    drawEllipse(r);
    setBrush(brushOld);
}

void CMDC::Ellipse(int l, int t, int r, int b, bool bFill)
{
    Ellipse(CMRect(l, t, r, b), bFill);
}

void CMDC::DrawQuarterArc(const CMRect& rect, int nKind)
{
    if (!isActive() || !RectVisible(rect))
        return;
    // Start angles counter-clockwise from three o'clock: upper-left, upper-right, lower-right, lower-left.
    static const int kStartDegrees[4] = {90, 0, 270, 180};
    if (nKind < 1 || nKind > 4)
        return;
    CMRect r = rect;
    LPtoDP(&r);
    // Qt counts arc angles in sixteenths of a degree: kind 3 starts at 270 * 16 = 4320 and spans
    // 1440. The rectangle bounds the whole ellipse, so the arc touches just one quadrant of it.
    drawArc(r, kStartDegrees[nKind - 1] * 16, 90 * 16);
}

// ---------------------------------------------------------------------------------------------------------
// Polygons, marks and curves

void CMDC::FillPolygon(const CMPoint* pPoints, int n, int nFill)
{
    if (!pPoints || n < 1 || !isActive() || !RectVisible(BoxOfPoints(pPoints, n)))
        return;
    QVector<QPoint> points(n);
    for (int i = 0; i < n; ++i)
        points[i] = LPtoDPF(pPoints[i]);
    const QBrush brushOld = brush();
    // Zero draws the outline alone; any other value fills with the selected brush. Under the
    // odd-even rule, areas the outline encloses twice stay open.
    if (nFill == 0)
        setBrush(Qt::NoBrush);
    drawPolygon(points.constData(), n, Qt::OddEvenFill);
    setBrush(brushOld);
}

void CMDC::DrawMark(const QPoint& P, int nSize, const CMColorRef& color, int nKind)
{
    // The size is in device pixels, so marks look the same at every zoom. Halving drops the
    // remainder: sizes 4 and 5 both reach 2 pixels to each side of the point.
    const int h = nSize / 2;
    // The caller's pen and brush come back afterwards: a mark's colour left selected would fill the next path
    // drawn (the anchor line of a selected symbol, drawn after its handles) in that colour.
    const QPen penOld = pen();
    const QBrush brushOld = brush();
    if (nKind == 1) {
        const CMBrush brushMark(color, false);
        SelectBrush(&brushMark);
        const QPoint corners[4] = {QPoint(P.x() - h, P.y() - h), QPoint(P.x() + h, P.y() - h),
                                   QPoint(P.x() + h, P.y() + h), QPoint(P.x() - h, P.y() + h)};
        drawPolygon(corners, 4);
    } else {
        // Through SelectPen, so the outline is hittable (4 pixels wider) in hit-draw mode.
        const CMPen penMark(0, 0, color);
        SelectPen(&penMark);
        setBrush(Qt::NoBrush);
        drawRect(P.x() - h, P.y() - h, 2 * h, 2 * h);
    }
    setPen(penOld);
    setBrush(brushOld);
}

// Makes no RectVisible test, unlike FillPolygon. A mark extends a fixed number of pixels around
// its point, so it can reach into an update rectangle that does not contain the point itself.
void CMDC::Polygon(const CMPoint* pPoint, int nSize, const CMColorRef& color, int nKind)
{
    if (!pPoint || !isActive())
        return;
    AntialiasingOff aaOff(this);
    DrawMark(LPtoDPF(*pPoint), nSize, color, nKind);
}

void CMDC::DrawRectMarks(const CMRect& rect, int nSize, const CMColorRef& color, int nKind)
{
    if (!isActive())
        return;
    AntialiasingOff aaOff(this);
    const CMRect r = LPtoDPF(rect);
    DrawMark(QPoint(r.left(), r.top()), nSize, color, nKind);
    DrawMark(QPoint(r.left(), r.bottom()), nSize, color, nKind);
    DrawMark(QPoint(r.right(), r.top()), nSize, color, nKind);
    DrawMark(QPoint(r.right(), r.bottom()), nSize, color, nKind);
}

// Takes device points and does no culling; DrawCurve maps and tests before calling it.
// Neighbouring segments share a point: n = 7 gives segments 0-3 and 3-6, while n = 6 gives only
// the first.
void CMDC::PolyBezier(const CMPoint* pPoints, int n, int nFill)
{
    if (!pPoints || !isActive())
        return;
    QPainterPath path;
    bool bAny = false;
    // Each segment starts a sub-path at its first point; a short tail that is not a whole segment is
    // left out rather than read past the array.
    for (int i = 0; i + 3 < n; i += 3) {
        path.moveTo(pPoints[i]);
        path.cubicTo(pPoints[i + 1], pPoints[i + 2], pPoints[i + 3]);
        bAny = true;
    }
    if (!bAny)
        return;
    // The fill comes second and so covers the inner half of the stroke. Since each segment is its
    // own sub-path, each is filled separately up to the chord between its ends. Values of nFill
    // other than 1 only stroke.
    strokePath(path, pen());
    if (nFill == 1)
        fillPath(path, brush());
}

CMRect CMDC::DrawCurve(const CMPoint* pPoints, int n, int nFill)
{
    if (!pPoints || n < 1)
        return CMRect();
    // A cubic segment stays within the hull of its control points, so their box is enough for the
    // visibility test. The box is returned in logical units; a culled curve returns the default
    // rectangle instead.
    const CMRect box = BoxOfPoints(pPoints, n);
    if (!isActive() || !RectVisible(box))
        return CMRect();
    QVector<CMPoint> points(n);
    for (int i = 0; i < n; ++i)
        points[i] = LPtoDPF(pPoints[i]);
    const QBrush brushOld = brush();
    if (nFill == 0)
        setBrush(Qt::NoBrush);
    PolyBezier(points.constData(), n, nFill);
    setBrush(brushOld);
    return box;
}

namespace {

// Which sides of the quarter's rectangle its two ends sit on; gives the quarter kind 1 upper-right,
// 2 lower-right, 3 lower-left, 4 upper-left.
int QuarterKind(bool bVerticalEndOnLeft, bool bHorizontalEndOnTop)
{
    // These kinds are numbered differently from those of DrawQuarterArc, where 1 is the upper-left
    // quarter, so the two must not be mixed.
    if (bHorizontalEndOnTop)
        return bVerticalEndOnLeft ? 4 : 1;
    return bVerticalEndOnLeft ? 3 : 2;
}

// Four control points of one quarter of the ellipse inscribed in r, from s to e (or a straight piece when
// the quarter is too small to bend).
void QuarterControlPoints(const CMRect& r, CMPoint s, CMPoint e, int nKind, CMPoint out[4])
{
    const int L = r.left();
    const int T = r.top();
    const int Rt = r.right();
    const int Bm = r.bottom();
    // Doubling each end as its own control point makes the cubic a straight line from s to e.
    // Below 2 units the halved sides leave no room for a curve.
    if (std::abs(L - Rt) < 2 || std::abs(T - Bm) < 2 || std::abs(s.x() - e.x()) < 2 ||
        std::abs(s.y() - e.y()) < 2) {
        out[0] = s;
        out[1] = s;
        out[2] = e;
        out[3] = e;
        return;
    }
    const float hw = static_cast<float>((Rt - L + 1) / 2);
    const float hh = static_cast<float>((Bm - T + 1) / 2);
    // 0.5625 of the half side: close to the 0.5523 of a true circle and a little fuller.
    const float kx = (hw + 1) / 2 + (hw + 1) / 16;
    const float ky = (hh + 1) / 2 + (hh + 1) / 16;
    // A wide flat curve leaves its ends at an angle instead of vertically.
    const float f = (Bm - T < Rt - L) ? static_cast<float>((Rt - L) / 2) / 5.5f : 0.0f;
    QPointF q[4];
    // A bent quarter takes its ends from the midpoints of the rectangle's sides, not from s and e,
    // and runs clockwise on screen. f shifts only the control point next to the vertical side:
    // with sides of 220 and 100 it is 110 / 5.5 = 20.
    switch (nKind) {
    case 1:
        q[0] = QPointF(L + hw, T);
        q[1] = QPointF(L + hw + kx, T);
        q[2] = QPointF(Rt - f, T + hh - ky);
        q[3] = QPointF(Rt, T + hh);
        break;
    case 2:
        q[0] = QPointF(Rt, T + hh);
        q[1] = QPointF(Rt - f, T + hh + ky);
        q[2] = QPointF(L + hw + kx, Bm);
        q[3] = QPointF(L + hw, Bm);
        break;
    case 3:
        q[0] = QPointF(L + hw, Bm);
        q[1] = QPointF(L + hw - kx, Bm);
        q[2] = QPointF(L + f, T + hh + ky);
        q[3] = QPointF(L, T + hh);
        break;
    default:
        q[0] = QPointF(L, T + hh);
        q[1] = QPointF(L + f, T + hh - ky);
        q[2] = QPointF(L + hw - kx, T);
        q[3] = QPointF(L + hw, T);
        break;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = q[i].toPoint();
}

} // namespace

// Computes points without drawing any; pOut must have room for seven. They have the 1 + 3k form
// that DrawCurve accepts.
void CMDC::DrawBezierCurve(CMPoint A, CMPoint B, CMPoint C, CMPoint* pOut)
{
    if (!pOut)
        return;
    // Rectangle 1 has A in the middle of a vertical side and B in the middle of a horizontal side;
    // rectangle 2 likewise for C and B.
    CMRect r1;
    // Mirroring A about B's x and B about A's y gives the rectangle. A (100, 200) and B (160, 140)
    // give left 100, top 140, right 220, bottom 260. The upper-left quarter then runs (100, 200),
    // (100, 166), (126, 140), (160, 140).
    r1.SetRect(A.x(), B.y(), 2 * B.x() - A.x(), 2 * A.y() - B.y());
    r1.NormalizeRect();
    CMRect r2;
    r2.SetRect(C.x(), B.y(), 2 * B.x() - C.x(), 2 * C.y() - B.y());
    r2.NormalizeRect();

    // The order of s and e matters only for a quarter drawn straight; a bent one sets its own
    // direction.
    CMPoint s1, e1;
    if (A.y() > B.y()) {
        s1 = A.x() <= B.x() ? B : A;
        e1 = A.x() <= B.x() ? A : B;
    } else {
        s1 = A.x() <= B.x() ? A : B;
        e1 = A.x() <= B.x() ? B : A;
    }
    CMPoint s2, e2;
    if (B.y() > C.y()) {
        s2 = B.x() <= C.x() ? B : C;
        e2 = B.x() <= C.x() ? C : B;
    } else {
        s2 = B.x() <= C.x() ? C : B;
        e2 = B.x() <= C.x() ? B : C;
    }

    CMPoint q1[4];
    CMPoint q2[4];
    QuarterControlPoints(r1, s1, e1, QuarterKind(A.x() == r1.left(), B.y() == r1.top()), q1);
    QuarterControlPoints(r2, s2, e2, QuarterKind(C.x() == r2.left(), B.y() == r2.top()), q2);

    // The quarter may run either way, so it is turned to begin at the end nearer to A.
    if (q1[0].DistanceSquared(A) <= q1[3].DistanceSquared(A)) {
        for (int i = 0; i < 4; ++i)
            pOut[i] = q1[i];
    } else {
        for (int i = 0; i < 4; ++i)
            pOut[i] = q1[3 - i];
    }
    // The second quarter's point at B is left out because pOut[3] already holds that joint;
    // storing it again would shift the segments.
    if (q2[0].DistanceSquared(B) <= q2[3].DistanceSquared(B)) {
        pOut[4] = q2[1];
        pOut[5] = q2[2];
        pOut[6] = q2[3];
    } else {
        pOut[4] = q2[2];
        pOut[5] = q2[1];
        pOut[6] = q2[0];
    }
}

CMColorRef CMDC::GetBlendColor(int nLogicalWidth, const CMColorRef& color)
{
    float d = static_cast<float>(LPtoDPD(nLogicalWidth));
    // From 0.9 pixels up f is 0 and the colour stays as it is, apart from the black case below. A
    // width of 0.25 pixels gives f = 0.65, which turns a component of 0 into 165 and leaves 255
    // unchanged.
    if (d > 0.9f)
        d = 0.9f;
    const float f = 0.9f - d;
    // The upper limit takes effect only for a negative width, where f can exceed 1 and push the
    // sum past 255.
    auto blend = [f](int v) { return static_cast<int>(std::min(f * (255 - v) + v, 255.0f)); };
    int nRed = blend(color.red());
    const int nGreen = blend(color.green());
    const int nBlue = blend(color.blue());
    // Pure black is kept for other uses; a blended line never comes out as (0, 0, 0).
    if (nRed == 0 && nGreen == 0 && nBlue == 0)
        nRed = 1;
    return CMColorRef(nRed, nGreen, nBlue);
}
