#include "score/graphics/CScBezierBraceMsg.h"

#include "foundation/core/CMBrush.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMPen.h"
#include "score/core/KindCode.h"
#include "score/selection/CScSelectItem.h"
#include "score/structure/CScPage.h"

#include <cstdlib>

namespace {

constexpr int kCursorSizeHorizontal = 6;
constexpr int kCursorDiagonalUp = 7;
constexpr int kCursorDiagonalDown = 8;

} // namespace

CScBezierBraceMsg::CScBezierBraceMsg(CScObject* superObject) : CScBraceShapeMsg(superObject)
{
    SetObjectKind(ScKind::kBezierBrace);
}

void CScBezierBraceMsg::OuterCurve(CMPoint* points, int shift) const
{
    const int w = m_nWidth;
    const int h = m_nHeight;
    // The controls overshoot the box by half a width on both sides: that gives each half its S.
    const int a = w * 3 / 2;
    const int e = h / 24;
    const int mid = h / 2;
    points[0] = CMPoint(w, 0);
    points[1] = CMPoint(w - a - shift, e);
    points[2] = CMPoint(a - shift, mid - e);
    points[3] = CMPoint(0, mid);
    // The lower half mirrors the upper about the middle.
    points[4] = CMPoint(a - shift, h - (mid - e));
    points[5] = CMPoint(w - a - shift, h - e);
    points[6] = CMPoint(w, h);
}

short CScBezierBraceMsg::HitHandle(CMPoint point, int tolerance)
{
    const struct
    {
        short part;
        int x;
        int y;
    } handles[] = {{1, 0, m_nHeight / 2}, {2, m_nWidth, 0}, {3, m_nWidth, m_nHeight}};
    for (const auto& handle : handles) {
        if (std::abs(point.x() - handle.x) <= tolerance && std::abs(point.y() - handle.y) <= tolerance)
            return handle.part;
    }
    return -1;
}

int CScBezierBraceMsg::CursorForPart(short part)
{
    const bool falling = int(m_nWidth) * int(m_nHeight) > 0;
    switch (part) {
    case 1:
        return kCursorSizeHorizontal;
    case 2:
        return falling ? kCursorDiagonalUp : kCursorDiagonalDown;
    case 3:
        return falling ? kCursorDiagonalDown : kCursorDiagonalUp;
    default:
        return CScBaseGraphicMsg::CursorForPart(part);
    }
}

void CScBezierBraceMsg::DragOtherHandle(short part, CMPoint inOwner, CMPoint absolute)
{
    const CMPoint origin = GetPositionOnPages(this);
    const CMPoint far(origin.x() + m_nWidth, origin.y() + m_nHeight);
    if (part == 1) {
        // The tip follows the mouse horizontally; the ends stay.
        SetOffsetPoint(inOwner.x(), GetPosY());
        SetWidth(static_cast<short>(far.x() - GetPositionOnPages(this).x()));
    } else if (part == 2) {
        // The top end follows the mouse; the bottom end keeps its height.
        SetOffsetPoint(GetPosX(), inOwner.y());
        SetHeight(static_cast<short>(far.y() - GetPositionOnPages(this).y()));
        SetWidth(static_cast<short>(absolute.x() - origin.x()));
    }
}

void CScBezierBraceMsg::DrawShape(CMDC* dc, CScScore* score)
{
    const CMColorRef color = OutlineColor(dc, score);
    const int lw = m_nLineWidth;
    {
        CMDCState state(dc);
        CMPoint outer[7];
        OuterCurve(outer);
        if (m_nLineStyle != 0) {
            CMPen pen(m_nLineStyle, lw, color);
            dc->SelectPen(&pen);
            dc->DrawCurve(outer, 7, 0);
        } else {
            // The band: the outer curve down, then back up along the inner one, whose controls lie a line
            // width towards the tip.
            CMPoint inner[7];
            OuterCurve(inner, lw);
            CMPoint band[13];
            for (int i = 0; i < 7; ++i)
                band[i] = outer[i];
            for (int i = 0; i < 6; ++i)
                band[7 + i] = inner[5 - i];
            const CMBrush fill(color, false);
            dc->SelectBrush(&fill);
            // The outline in the band's own colour, one model unit thin, so that a thin band stays visible.
            CMPen outline(0, 1, color);
            dc->SelectPen(&outline);
            dc->DrawCurve(band, 13, 1);
            if (!dc->IsPrinting()) {
                // A hairline along the middle keeps the brace visible when zoomed far out.
                CMPoint middle[7];
                OuterCurve(middle, lw / 2);
                dc->DrawCurve(middle, 7, 0);
            }
        }
    }
    const CMPoint handles[] = {{0, m_nHeight / 2}, {m_nWidth, 0}, {m_nWidth, m_nHeight}};
    DrawHandles(dc, score, handles, 3);
    SetCachedRect(GetBoundRect());
}

int CScBezierBraceMsg::AlignedPosX(int code, CScPage* page)
{
    const CMRect r = ExtentRect();
    if (code == MakeActionCode("FixL"))
        return page->GetLeftMargin() - r.left();
    if (code == MakeActionCode("FixR"))
        return page->GetWidth() - page->GetRightMargin() - r.right();
    return page->GetLeftMargin() + (page->GetWidth() - page->GetLeftMargin() - page->GetRightMargin()) / 2 -
           (r.left() + r.right()) / 2;
}
