/*
 * Edits, hit-tests, draws and stores a straight line kept as a signed width and height from its
 * origin, so the signs carry its direction. The setters pass a change to ChangeMember under the
 * same property ids that ApplyProperty and the two stream methods use, so one id stands for one
 * member throughout. A setter whose value affects the covered area also drops the cached
 * rectangle, which DrawShape fills again. CopyData and ReadProperty go round the setters and write
 * the members straight.
 */
#include "score/graphics/CScLineMsg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMPen.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/selection/CScSelectItem.h"
#include "score/structure/CScPage.h"
#include "score/structure/TaggedValue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kCursorDiagonalUp = 7;
constexpr int kCursorDiagonalDown = 8;

int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

CScLineMsg::CScLineMsg(CScObject* superObject) : CScBaseGraphicMsg(superObject)
{
    SetObjectKind(ScKind::kLine);
}

// An unchanged value returns before ChangeMember, so it makes no change entry and the cached
// rectangle survives.
void CScLineMsg::SetWidth(short width)
{
    if (width == m_nWidth)
        return;
    ChangeMember<short>(this, kPropWidth, m_nWidth, width);
    ResetCachedRect();
}

void CScLineMsg::SetHeight(short height)
{
    if (height == m_nHeight)
        return;
    ChangeMember<short>(this, kPropHeight, m_nHeight, height);
    ResetCachedRect();
}

void CScLineMsg::SetLineWidth(unsigned char width)
{
    if (width == m_nLineWidth)
        return;
    ChangeMember<unsigned char>(this, kPropLineWidth, m_nLineWidth, width);
    ResetCachedRect();
}

// Leaves the cached rectangle alone, since GetBoundRect does not depend on the style.
void CScLineMsg::SetLineStyle(unsigned char style)
{
    ChangeMember<unsigned char>(this, kPropLineStyle, m_nLineStyle, style);
}

// The cached rectangle must go because GetBoundRect allows extra room as soon as the kind is not
// 0.
void CScLineMsg::SetArrowKind(unsigned char kind)
{
    ChangeMember<unsigned char>(this, kPropArrowKind, m_nArrowKind, kind);
    ResetCachedRect();
}

// Works on copies because the snap needs both old sides at once. It never lengthens a side, so the
// casts back to short lose nothing.
void CScLineMsg::ConstrainExtent()
{
    int w = m_nWidth;
    int h = m_nHeight;
    SnapToAngle(&w, &h);
    SetWidth(static_cast<short>(w));
    SetHeight(static_cast<short>(h));
}

void CScLineMsg::SnapToAngle(int* w, int* h)
{
    // The angle with y pointing up.
    const double angle = std::abs(*w) <= 0 ? (*h > 0 ? -M_PI / 2 : M_PI / 2) : std::atan2(-double(*h), double(*w));
    // Only the size of the angle matters here; the signs of w and h survive in the branches below.
    // For example (100, 30) is about 17 degrees and becomes (100, 0), while (-100, 60) is about
    // 149 degrees and becomes (-60, 60). A vector of (0, 0) counts as vertical and stays (0, 0).
    const double a = std::abs(angle);
    if (a <= M_PI / 8 || a >= 7 * M_PI / 8)
        *h = 0;
    else if (a >= 3 * M_PI / 8 && a <= 5 * M_PI / 8)
        *w = 0;
    else if (std::abs(*w) < std::abs(*h))
        *h = std::abs(*w) * Sign(*h);
    else
        *w = std::abs(*h) * Sign(*w);
}

// The point is measured from the line's start, so the start handle lies at (0, 0) and the end
// handle at (width, height). The result is the part number, or -1 when neither is within reach.
short CScLineMsg::HitHandle(CMPoint point, int tolerance)
{
    // A line shorter than the tolerance is grabbed at its end.
    if (std::abs(point.x() - m_nWidth) <= tolerance && std::abs(point.y() - m_nHeight) <= tolerance)
        return 2;
    if (std::abs(point.x()) <= tolerance && std::abs(point.y()) <= tolerance)
        return 1;
    return -1;
}

int CScLineMsg::CursorForPart(short part)
{
    // With y growing downwards, sides of opposite sign make a line that rises to the right: (50,
    // -30) gives a negative product. A horizontal or vertical line gives 0 and takes the downward
    // diagonal.
    if (part == 1 || part == 2)
        return int(m_nWidth) * int(m_nHeight) < 0 ? kCursorDiagonalUp : kCursorDiagonalDown;
    return CScBaseGraphicMsg::CursorForPart(part);
}

void CScLineMsg::DragOtherHandle(short part, CMPoint inOwner, CMPoint)
{
    if (part != 1)
        return;
    // The start moves and the end stays: the line keeps its direction and its heads their ends.
    const CMPoint origin = GetPositionOnPages(this);
    // The end has to be worked out before the offset changes, since it is derived from the old
    // origin.
    const CMPoint end(origin.x() + m_nWidth, origin.y() + m_nHeight);
    SetOffsetPoint(inOwner);
    const CMPoint start = GetPositionOnPages(this);
    int w = end.x() - start.x();
    int h = end.y() - start.y();
    // With the snap modifier the line turns about the end that stays, as the end handle turns it about the start.
    if (IsProportionalDrag())
        SnapToAngle(&w, &h);
    // Moves the start by whatever the snap took off, so that the end does not move. With the start
    // at (0, 0) and the end at (100, 30), the snap gives (100, 0) and the start goes to (0, 30).
    // Without a snap the correction is zero.
    SetOffsetPoint(inOwner + CMPoint(end.x() - w - start.x(), end.y() - h - start.y()));
    SetWidth(static_cast<short>(w));
    SetHeight(static_cast<short>(h));
}

int CScLineMsg::AlignedPosX(int code, CScPage* page)
{
    // Only a steep line's stroke reaches half its width past the ends of its extent.
    const CMRect r = ExtentRect();
    const int halfLine = std::abs(int(m_nWidth)) < std::abs(int(m_nHeight)) ? m_nLineWidth / 2 : 0;
    if (code == MakeActionCode("FixL"))
        return page->GetLeftMargin() - r.left() + halfLine;
    if (code == MakeActionCode("FixR"))
        return page->GetWidth() - page->GetRightMargin() - r.right() - halfLine;
    return CScBaseGraphicMsg::AlignedPosX(code, page);
}

int CScLineMsg::SetAttribute(int code, int value, void* data)
{
    if (code == MakeActionCode("ASty")) {
        // A data pointer wins over the plain value, and must point to an int. Only the low byte is
        // kept.
        const int kind = data ? *static_cast<const int*>(data) : value;
        // Invalidated before and after the change, because the old and the new heads can cover
        // different areas.
        Invalidate();
        SetArrowKind(static_cast<unsigned char>(kind & 0xFF));
        Invalidate();
        return 0;
    }
    return CScBaseGraphicMsg::SetAttribute(code, value, data);
}

void CScLineMsg::DrawShape(CMDC* dc, CScScore* score)
{
    {
        CMDCState state(dc);
        const CMColorRef color = OutlineColor(dc, score);
        CMPen pen(m_nLineStyle, m_nLineWidth, color);
        dc->SelectPen(&pen);
        const CMColorRef oldText = dc->SetTextColor(color);
        const CMPoint end(m_nWidth, m_nHeight);
        // A width of -1 means no head was drawn, and the test further down then leaves the stroke
        // at full length.
        CMSize head(-1, -1);
        // The second point is the tip: kind 2 points at the end, kind 1 at the start. With both
        // heads the size of the later one shortens both ends.
        if (m_nArrowKind == 2 || m_nArrowKind == 3)
            head = dc->DrawArrowHead(CMPoint(0, 0), end);
        if (m_nArrowKind == 1 || m_nArrowKind == 3)
            head = dc->DrawArrowHead(end, CMPoint(0, 0));
        CMPoint a(0, 0);
        CMPoint b = end;
        const double length = std::sqrt(double(m_nWidth) * m_nWidth + double(m_nHeight) * m_nHeight);
        // The stroke stops short of each head by the head's width; a line of no length has nothing to shorten.
        if (m_nArrowKind != 0 && length > 0.0 && head.Width() > 0) {
            // Splits the head's width along the line's direction. For an extent of (300, 400) the
            // length is 500, so a head 50 wide gives (30, 40), and a head at the end stops the
            // stroke at (270, 360).
            const int ox = static_cast<int>(head.Width() * m_nWidth / length);
            const int oy = static_cast<int>(head.Width() * m_nHeight / length);
            if (m_nArrowKind == 2 || m_nArrowKind == 3)
                b = CMPoint(m_nWidth - ox, m_nHeight - oy);
            if (m_nArrowKind == 1 || m_nArrowKind == 3)
                a = CMPoint(ox, oy);
        }
        dc->MoveTo(a);
        dc->LineTo(b);
        dc->SetTextColor(oldText);
    }
    const CMPoint ends[] = {{m_nWidth, m_nHeight}, {0, 0}};
    DrawHandles(dc, score, ends, 2);
    CMRect cached = GetBoundRect();
    cached.InflateRect(4, 4);
    SetCachedRect(cached);
}

CMRect CScLineMsg::GetBoundRect()
{
    CMRect rect = ExtentRect();
    if (m_nArrowKind != 0) {
        // The allowance for heads is 48 at line width 2 (8 + 40) and 84 at width 1 (4 + 80). Width
        // 0 is handled apart to avoid dividing by zero.
        const int head = m_nLineWidth == 0 ? 0 : 4 * m_nLineWidth + 80 / m_nLineWidth;
        rect.InflateRect(head, head);
    }
    const int margin = std::max<int>(m_nLineWidth / 2, GetHandleMargin());
    rect.InflateRect(margin, margin);
    return rect;
}

void CScLineMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    // For a source of another kind the cast gives null, and only the base data is copied.
    if (auto* source = qobject_cast<CScLineMsg*>(other)) {
        m_nWidth = source->m_nWidth;
        m_nHeight = source->m_nHeight;
        m_nLineWidth = source->m_nLineWidth;
        m_nLineStyle = source->m_nLineStyle;
        m_nArrowKind = source->m_nArrowKind;
    }
}

// The value must point to the type that the setter of the same id names in ChangeMember; reading a
// byte member as a short would run past it.
void CScLineMsg::ApplyProperty(int id, const void* value)
{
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
    case kPropArrowKind:
        m_nArrowKind = *static_cast<const unsigned char*>(value);
        break;
    default:
        CScBaseGraphicMsg::ApplyProperty(id, value);
    }
}

bool CScLineMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropWidth:
        return ScStreamReadValue<qint16>(device, &m_nWidth);
    case kPropHeight:
        return ScStreamReadValue<qint16>(device, &m_nHeight);
    case kPropLineWidth:
        return ScStreamReadValue<quint8>(device, &m_nLineWidth);
    case kPropLineStyle:
        return ScStreamReadValue<quint8>(device, &m_nLineStyle);
    case kPropArrowKind:
        return ScStreamReadValue<quint8>(device, &m_nArrowKind);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

// A member left out keeps its initial value when read back, so each default tested here must equal
// the member's initializer. Changing kDefaultLineWidth would therefore change the width of stored
// lines that carry no tag 52. The first failed write ends the method.
bool CScLineMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if (m_nWidth != 0 && !Write<qint16>(device, kPropWidth, m_nWidth))
        return false;
    if (m_nHeight != 0 && !Write<qint16>(device, kPropHeight, m_nHeight))
        return false;
    if (m_nLineWidth != kDefaultLineWidth && !Write<quint8>(device, kPropLineWidth, m_nLineWidth))
        return false;
    if (m_nLineStyle != 0 && !Write<quint8>(device, kPropLineStyle, m_nLineStyle))
        return false;
    if (m_nArrowKind != 0 && !Write<quint8>(device, kPropArrowKind, m_nArrowKind))
        return false;
    return CScObject::WriteProperties(device, context);
}
