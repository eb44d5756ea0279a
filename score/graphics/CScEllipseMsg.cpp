/*
 * Draws an ellipse and handles its eight grips, leaving fields, setters, fill and outline to the
 * rectangle class it extends. HitHandle names the grip under a point, CursorForPart picks the
 * cursor for that part, and DragOtherHandle turns a new pointer place into an offset and an
 * extent. DrawShape and HitHandle each compute the grip places from the width and height, so a
 * change to one has to be made in the other.
 */
#include "score/graphics/CScEllipseMsg.h"

#include "foundation/core/CMBrush.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "score/core/KindCode.h"
#include "score/selection/CScSelectItem.h"

#include <QBrush>

#include <cstdlib>

namespace {

constexpr int kCursorVertical = 5;
constexpr int kCursorHorizontal = 6;

} // namespace

CScEllipseMsg::CScEllipseMsg(CScObject* superObject) : CScRectMsg(superObject)
{
    SetObjectKind(ScKind::kEllipse);
}

void CScEllipseMsg::DrawShape(CMDC* dc, CScScore* score)
{
    const CMRect shape(0, 0, m_nWidth, m_nHeight);
    {
        CMDCState state(dc);
        // The fill goes first and without a pen, so that the outline drawn after it lies whole on
        // top.
        if (IsFilled()) {
            const CMBrush fill(FillInk(), false);
            dc->SelectBrush(&fill);
            const QPen none(Qt::NoPen);
            dc->setPen(none);
            dc->Ellipse(shape, true);
        }
        SelectOutlinePen(dc, score);
        dc->Ellipse(shape, false);
    }
    DrawHandleFrame(dc, score, shape);
    // Halves by arithmetic shift, as the handles are hit.
    const int w = m_nWidth;
    const int h = m_nHeight;
    // The corners stand first, then the middles of the left, top, right and bottom edges; the
    // order here does not follow the part numbers.
    const CMPoint handles[] = {{0, 0}, {w, h}, {w, 0}, {0, h}, {0, h >> 1}, {w >> 1, 0}, {w, h >> 1}, {w >> 1, h}};
    DrawHandles(dc, score, handles, 8);
    SetCachedRect(GetBoundRect());
}

short CScEllipseMsg::HitHandle(CMPoint point, int tolerance)
{
    // The corners only where they are shown, the start corner first; the edge middles always.
    if (AreHandlesShown()) {
        const int w = m_nWidth;
        const int h = m_nHeight;
        const struct
        {
            short part;
            int x;
            int y;
        } corners[] = {{1, 0, 0}, {2, w, h}, {4, w, 0}, {3, 0, h}};
        // Corners are tried before edges, so on a small ellipse where the grips overlap a visible
        // corner gets the press.
        for (const auto& corner : corners) {
            if (std::abs(point.x() - corner.x) <= tolerance && std::abs(point.y() - corner.y) <= tolerance)
                return corner.part;
        }
    }
    // The halving must stay the same as in DrawShape: for an extent of -25 the shift gives -13,
    // where a division would give -12.
    const int w = m_nWidth;
    const int h = m_nHeight;
    const struct
    {
        short part;
        int x;
        int y;
    } edges[] = {{5, w >> 1, 0}, {6, 0, h >> 1}, {7, w >> 1, h}, {8, w, h >> 1}};
    for (const auto& edge : edges) {
        if (std::abs(point.x() - edge.x) <= tolerance && std::abs(point.y() - edge.y) <= tolerance)
            return edge.part;
    }
    return -1;
}

int CScEllipseMsg::CursorForPart(short part)
{
    if (part == 5 || part == 7)
        return kCursorVertical;
    if (part == 6 || part == 8)
        return kCursorHorizontal;
    return CScRectMsg::CursorForPart(part);
}

void CScEllipseMsg::DragOtherHandle(short part, CMPoint inOwner, CMPoint absolute)
{
    // The opposite edge stays where it was.
    const CMPoint origin = GetPositionOnPages(this);
    // The far edges are taken before anything moves, because the top and left cases shift the
    // origin.
    const int right = origin.x() + m_nWidth;
    const int bottom = origin.y() + m_nHeight;
    switch (part) {
    case 5:
        SetOffsetPoint(GetPosX(), inOwner.y());
        // The position is read again after the move, since inOwner is in the owner's frame while
        // bottom is on the pages. With the top at 100 and a height of 50, dragging the top to 120
        // leaves the bottom at 150 and a height of 30.
        SetHeight(static_cast<short>(bottom - GetPositionOnPages(this).y()));
        break;
    case 6:
        SetOffsetPoint(inOwner.x(), GetPosY());
        SetWidth(static_cast<short>(right - GetPositionOnPages(this).x()));
        break;
    case 7:
        // The origin stays, so the new extent is just the distance from it to the pointer.
        SetHeight(static_cast<short>(absolute.y() - origin.y()));
        break;
    case 8:
        SetWidth(static_cast<short>(absolute.x() - origin.x()));
        break;
    default:
        break;
    }
}

void CScEllipseMsg::CopyData(CScObject* other)
{
    auto* source = qobject_cast<CScEllipseMsg*>(other);
    // A source that is no ellipse is left to the rectangle's copy.
    if (!source) {
        CScRectMsg::CopyData(other);
        return;
    }
    // Copies only what belongs to every object; the rectangle's own CopyData is passed over in
    // favour of the setters below.
    CScObject::CopyData(other);
    // Through the setters, so that a copy made inside an open step is undone with it.
    m_nLineStyle = source->m_nLineStyle;
    SetLineStyle(source->m_nLineStyle);
    SetLineWidth(source->m_nLineWidth);
    SetFillColor(source->m_fillColor);
    SetPatternIndex(source->m_nPatternIndex);
    SetWidth(source->m_nWidth);
    SetHeight(source->m_nHeight);
}
