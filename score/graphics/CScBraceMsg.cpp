/*
 * Keeps a bracket as a signed width and height measured from its origin, plus a line width and
 * style, and draws it as one open stroke with a handle at each corner. CScBraceShapeMsg holds the
 * four fields, and the same property ids serve the recorded changes, ApplyProperty and the stream
 * tags, so an id and its value type must agree in those places. The width, height and line width
 * setters drop the cached rectangle, and DrawShape sets it again. CScBraceMsg adds the corner
 * handling, the drawing and the alignment to the page.
 */
#include "score/graphics/CScBraceMsg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMPen.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/selection/CScSelectItem.h"
#include "score/structure/CScPage.h"
#include "score/structure/TaggedValue.h"

#include <QBrush>

#include <algorithm>

namespace {

constexpr int kCursorDiagonalUp = 7;
constexpr int kCursorDiagonalDown = 8;

} // namespace

// ---- the shared fields ------------------------------------------------------------------------------------------

CScBraceShapeMsg::CScBraceShapeMsg(CScObject* superObject) : CScBaseGraphicMsg(superObject) {}

void CScBraceShapeMsg::SetWidth(short width)
{
    if (width == m_nWidth)
        return;
    ChangeMember<short>(this, kPropWidth, m_nWidth, width);
    ResetCachedRect();
}

void CScBraceShapeMsg::SetHeight(short height)
{
    if (height == m_nHeight)
        return;
    ChangeMember<short>(this, kPropHeight, m_nHeight, height);
    ResetCachedRect();
}

void CScBraceShapeMsg::SetLineWidth(unsigned char width)
{
    if (width == m_nLineWidth)
        return;
    ChangeMember<unsigned char>(this, kPropLineWidth, m_nLineWidth, width);
    ResetCachedRect();
}

void CScBraceShapeMsg::SetLineStyle(unsigned char style)
{
    // The style does not enter GetBoundRect, so the cached rectangle stays as it is.
    ChangeMember<unsigned char>(this, kPropLineStyle, m_nLineStyle, style);
}

int CScBraceShapeMsg::SetAttribute(int code, int value, void* data)
{
    if (code == MakeActionCode("BaPl")) {
        // Negating the width mirrors the bracket about its vertical stroke: one reaching from 0 to
        // 12 then reaches from 0 to -12. Invalidate runs on both sides of the change because the
        // two shapes cover different areas.
        Invalidate();
        SetWidth(static_cast<short>(-m_nWidth));
        Invalidate();
        return 0;
    }
    return CScBaseGraphicMsg::SetAttribute(code, value, data);
}

CMRect CScBraceShapeMsg::GetBoundRect()
{
    CMRect rect = ExtentRect();
    // The larger margin counts, so the rectangle leaves room for the handles even around a thin
    // line.
    const int margin = std::max<int>(m_nLineWidth, GetHandleMargin());
    rect.InflateRect(margin, margin);
    return rect;
}

void CScBraceShapeMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScBraceShapeMsg*>(other)) {
        m_nWidth = source->m_nWidth;
        m_nHeight = source->m_nHeight;
        m_nLineWidth = source->m_nLineWidth;
        m_nLineStyle = source->m_nLineStyle;
    }
}

void CScBraceShapeMsg::ApplyProperty(int id, const void* value)
{
    // The id alone tells what value points to: a short for the extents, an unsigned char for the
    // line fields, as the setters pass them to ChangeMember.
    switch (id) {
    case kPropWidth:
        m_nWidth = *static_cast<const short*>(value);
        break;
    case kPropHeight:
        m_nHeight = *static_cast<const short*>(value);
        break;
    case kPropLineWidth:
        m_nLineWidth = *static_cast<const unsigned char*>(value);
        break;
    case kPropLineStyle:
        m_nLineStyle = *static_cast<const unsigned char*>(value);
        break;
    default:
        CScBaseGraphicMsg::ApplyProperty(id, value);
    }
}

bool CScBraceShapeMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    // A plain char may be signed; without the cast a tag above 127 would turn negative and miss
    // its case.
    switch (static_cast<unsigned char>(tag)) {
    case kPropWidth:
        return ScStreamReadValue<qint16>(device, &m_nWidth);
    case kPropHeight:
        return ScStreamReadValue<qint16>(device, &m_nHeight);
    case kPropLineWidth:
        return ScStreamReadValue<quint8>(device, &m_nLineWidth);
    case kPropLineStyle:
        return ScStreamReadValue<quint8>(device, &m_nLineStyle);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScBraceShapeMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // Fields at their default are left out, so a reader must start from an object that still holds
    // the defaults. A failed write ends the method at once.
    if (m_nWidth != 0 && !Write<qint16>(device, kPropWidth, m_nWidth))
        return false;
    if (m_nHeight != 0 && !Write<qint16>(device, kPropHeight, m_nHeight))
        return false;
    if (m_nLineWidth != kDefaultLineWidth && !Write<quint8>(device, kPropLineWidth, m_nLineWidth))
        return false;
    if (m_nLineStyle != 0 && !Write<quint8>(device, kPropLineStyle, m_nLineStyle))
        return false;
    return CScObject::WriteProperties(device, context);
}

// ---- the square bracket -----------------------------------------------------------------------------------------

CScBraceMsg::CScBraceMsg(CScObject* superObject) : CScBraceShapeMsg(superObject)
{
    SetObjectKind(ScKind::kBrace);
}

short CScBraceMsg::HitHandle(CMPoint point, int tolerance)
{
    // On a bracket smaller than twice the tolerance the origin wins.
    const struct
    {
        short part;
        int x;
        int y;
    } corners[] = {{1, 0, 0}, {2, m_nWidth, m_nHeight}, {4, 0, m_nHeight}, {3, m_nWidth, 0}};
    // The first match wins, so the table order matters. With width 6, height 40 and tolerance 4,
    // the point (3, 40) lies within reach of parts 2 and 4 and gives 2.
    for (const auto& corner : corners) {
        if (std::abs(point.x() - corner.x) <= tolerance && std::abs(point.y() - corner.y) <= tolerance)
            return corner.part;
    }
    return -1;
}

int CScBraceMsg::CursorForPart(short part)
{
    // Equal signs put part 2 below and right, or above and left, of part 1: 10 by 20 gives 200 and
    // falls, -10 by 20 gives -200 and rises. Parts 3 and 4 lie on the other diagonal. A zero
    // extent counts as rising.
    const bool falling = int(m_nWidth) * int(m_nHeight) > 0;
    if (part == 1 || part == 2)
        return falling ? kCursorDiagonalDown : kCursorDiagonalUp;
    if (part == 3 || part == 4)
        return falling ? kCursorDiagonalUp : kCursorDiagonalDown;
    return CScBaseGraphicMsg::CursorForPart(part);
}

void CScBraceMsg::DragOtherHandle(short part, CMPoint inOwner, CMPoint absolute)
{
    // The corner opposite the grabbed one stays where it is; the extents keep their signs.
    const CMPoint origin = GetPositionOnPages(this);
    // Both points are taken before SetOffsetPoint moves the bracket. With the origin at (100, 100)
    // and extents 20 by 50, far is (120, 150); dragging part 1 to (90, 110) gives 30 by 40.
    const CMPoint far(origin.x() + m_nWidth, origin.y() + m_nHeight);
    switch (part) {
    case 1:
        SetOffsetPoint(inOwner);
        SetWidth(static_cast<short>(far.x() - absolute.x()));
        SetHeight(static_cast<short>(far.y() - absolute.y()));
        break;
    case 3:
        SetOffsetPoint(GetPosX(), inOwner.y());
        // The position is read again because the origin has just moved vertically. Its x has not
        // changed, so the width can still be measured from the old origin.
        SetHeight(static_cast<short>(far.y() - GetPositionOnPages(this).y()));
        SetWidth(static_cast<short>(absolute.x() - origin.x()));
        break;
    case 4:
        SetOffsetPoint(inOwner.x(), GetPosY());
        // Here the origin moved sideways, so the width needs the new position while the old y
        // still serves for the height.
        SetWidth(static_cast<short>(far.x() - GetPositionOnPages(this).x()));
        SetHeight(static_cast<short>(absolute.y() - origin.y()));
        break;
    default:
        break;
    }
}

void CScBraceMsg::DrawShape(CMDC* dc, CScScore* score)
{
    {
        CMDCState state(dc);
        CMPen pen(m_nLineStyle, m_nLineWidth, OutlineColor(dc, score));
        dc->SelectPen(&pen);
        // Straight strokes stay sharp whatever the view's setting.
        const bool antialiasing = dc->SetAntialiasing(false);
        // The stroke runs along one arm, down the vertical at x 0 and out along the other arm,
        // leaving the side at m_nWidth open. A negative width opens it to the left.
        const CMPoint points[] = {{m_nWidth, 0}, {0, 0}, {0, m_nHeight}, {m_nWidth, m_nHeight}};
        dc->Polyline(points, 4);
        dc->SetAntialiasing(antialiasing);
    }
    // These are the corners HitHandle tests; the two lists must stay in step.
    const CMPoint corners[] = {{m_nWidth, m_nHeight}, {m_nWidth, 0}, {0, m_nHeight}, {0, 0}};
    DrawHandles(dc, score, corners, 4);
    SetCachedRect(GetBoundRect());
}

int CScBraceMsg::SetAttribute(int code, int value, void* data)
{
    // Without data there is no colour to read, and the code goes on to the base class.
    if (code == MakeActionCode("SetC") && data) {
        // Recorded, so that a recolouring is undone with the step it belongs to.
        Invalidate();
        SetColor(*static_cast<const CMColorRef*>(data), true);
        Invalidate();
        return 0;
    }
    return CScBraceShapeMsg::SetAttribute(code, value, data);
}

int CScBraceMsg::AlignedPosX(int code, CScPage* page)
{
    // The vertical stroke sits on the margin, not its centre line: half a line width inwards on its side.
    const CMRect r = ExtentRect();
    const int lw = m_nLineWidth;
    const bool strokeLeft = m_nWidth >= 0;
    const int centre = page->GetLeftMargin() + (page->GetWidth() - page->GetLeftMargin() - page->GetRightMargin()) / 2;
    // With a left margin of 50, line width 4 and an extent from 0 to 20, this gives 52, so the
    // stroke's outer edge meets the margin. With a negative width the arms' ends face the left
    // margin and nothing is added.
    if (code == MakeActionCode("FixL"))
        return page->GetLeftMargin() - r.left() + (strokeLeft ? lw / 2 : 0);
    if (code == MakeActionCode("FixR"))
        return page->GetWidth() - page->GetRightMargin() - r.right() - (strokeLeft ? 0 : lw / 2);
    // Other codes centre the bracket. The stroke sticks out by half a line width on one side,
    // which shifts the middle by a quarter: for a centre of 400 and the same bracket, 400 - 10 + 1
    // = 391.
    return centre - (r.left() + r.right()) / 2 + (strokeLeft ? lw / 4 : -lw / 4);
}
