/*
 * Draws and edits a group of parallel lines: a base line from the origin by (width, height), and
 * copies of it shifted sideways when it is steep and downwards otherwise. IsSteep alone decides
 * that direction, and hit testing, cursors, dragging, bounds and drawing all ask it, so they agree
 * on where the copies lie. A drag of the gap spans several calls: MouseDown notes the press point
 * and the gap, DragOtherHandle works from these two, and CopyGestureState carries them to another
 * object. Members change through recorded setters, except when read from a stream or set by
 * ApplyProperty.
 */
#include "score/graphics/CScMultiLineMsg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMPen.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/graphics/CScLineMsg.h"
#include "score/selection/CScSelectItem.h"
#include "score/structure/CScPage.h"
#include "score/structure/TaggedValue.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kCursorSizeVertical = 5;
constexpr int kCursorSizeHorizontal = 6;
constexpr int kCursorDiagonalUp = 7;
constexpr int kCursorDiagonalDown = 8;
constexpr int kCursorPointingHand = 13;

} // namespace

CScMultiLineMsg::CScMultiLineMsg(CScObject* superObject) : CScBaseGraphicMsg(superObject)
{
    SetObjectKind(ScKind::kMultiLine);
}

void CScMultiLineMsg::SetWidth(short width)
{
    if (width == m_nWidth)
        return;
    ChangeMember<short>(this, kPropWidth, m_nWidth, width);
    ResetCachedRect();
}

void CScMultiLineMsg::SetHeight(short height)
{
    if (height == m_nHeight)
        return;
    ChangeMember<short>(this, kPropHeight, m_nHeight, height);
    ResetCachedRect();
}

// The gap takes part in the covered area, so a new one drops the cached rectangle; an equal one
// returns without a change entry.
void CScMultiLineMsg::SetGapLine(short gap)
{
    if (gap == m_nGap)
        return;
    ChangeMember<short>(this, kPropGap, m_nGap, gap);
    ResetCachedRect();
}

void CScMultiLineMsg::SetLineWidth(unsigned char width)
{
    if (width == m_nLineWidth)
        return;
    ChangeMember<unsigned char>(this, kPropLineWidth, m_nLineWidth, width);
    ResetCachedRect();
}

// The style does not enter GetBoundRect, so the cached rectangle stays valid.
void CScMultiLineMsg::SetLineStyle(unsigned char style)
{
    ChangeMember<unsigned char>(this, kPropLineStyle, m_nLineStyle, style);
}

// The comparison is strict: an exact diagonal, or a line of no length, is not steep and has its
// copies below it. Dragging an end across the diagonal moves the copies from one side to the
// other.
bool CScMultiLineMsg::IsSteep() const
{
    return std::abs(int(m_nWidth)) < std::abs(int(m_nHeight));
}

// Uses the single line's snap. A line snapped to a diagonal has equal sides, so its copies then
// lie below it.
void CScMultiLineMsg::ConstrainExtent()
{
    int w = m_nWidth;
    int h = m_nHeight;
    CScLineMsg::SnapToAngle(&w, &h);
    SetWidth(static_cast<short>(w));
    SetHeight(static_cast<short>(h));
}

// Each product is computed as int and the division drops the fraction: at 50 percent a gap of 45
// becomes 22 and a line width of 3 becomes 1.
void CScMultiLineMsg::ScaleBy(int percent)
{
    SetWidth(static_cast<short>(m_nWidth * percent / 100));
    SetHeight(static_cast<short>(m_nHeight * percent / 100));
    SetGapLine(static_cast<short>(m_nGap * percent / 100));
    SetLineWidth(static_cast<unsigned char>(m_nLineWidth * percent / 100));
}

short CScMultiLineMsg::HitHandle(CMPoint point, int tolerance)
{
    // The distance from the base line to the last one. With q = 60 a flat line of (400, 0) has its
    // gap handles at (0, 60) and (400, 60).
    const int q = GetExtraLineCount() * GetLineStep();
    const CMPoint offset = IsSteep() ? CMPoint(q, 0) : CMPoint(0, q);
    auto near = [&](CMPoint handle) {
        return std::abs(point.x() - handle.x()) <= tolerance && std::abs(point.y() - handle.y()) <= tolerance;
    };
    // Either end of the last line is the gap handle, and it wins over the base line's ends.
    if (near(offset) || near(CMPoint(m_nWidth, m_nHeight) + offset))
        return 3;
    // The start is tested before the end, so a base line shorter than the tolerance is grabbed at
    // its start.
    if (near(CMPoint(0, 0)))
        return 1;
    if (near(CMPoint(m_nWidth, m_nHeight)))
        return 2;
    return -1;
}

int CScMultiLineMsg::CursorForPart(short part)
{
    // The gap handle moves across the lines: sideways for steep ones, up and down for the others.
    if (part == 3)
        return IsSteep() ? kCursorSizeHorizontal : kCursorSizeVertical;
    if (part == 1 || part == 2)
        return int(m_nWidth) * int(m_nHeight) < 0 ? kCursorDiagonalUp : kCursorDiagonalDown;
    return CScBaseGraphicMsg::CursorForPart(part);
}

int CScMultiLineMsg::AlignedPosX(int code, CScPage* page)
{
    // Every line counts, not the base line alone; only a steep line's stroke reaches half its width past the
    // ends of its extent.
    const CMRect r = LinesRect();
    const int halfLine = IsSteep() ? m_nLineWidth / 2 : 0;
    if (code == MakeActionCode("FixL"))
        return page->GetLeftMargin() - r.left() + halfLine;
    // The last line of a steep group is the one to meet the right margin. With a page width of
    // 6000, a margin of 500, a right edge of 40 and line width 2 the result is 6000 - 500 - 40 - 1
    // = 5459, which puts the outer edge of the ink at 5500.
    if (code == MakeActionCode("FixR"))
        return page->GetWidth() - page->GetRightMargin() - r.right() - halfLine;
    return CScBaseGraphicMsg::AlignedPosX(code, page);
}

bool CScMultiLineMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    if (point) {
        // The point is relative to the object, so the page position is added to make it comparable
        // with the absolute point that DragOtherHandle receives. A null point leaves the previous
        // press data in place.
        m_gapGrab = GetPositionOnPages(this) + CMPoint(point->x(), point->y());
        m_nGapAtGrab = m_nGap;
    }
    return CScBaseGraphicMsg::MouseDown(dc, point, modifiers);
}

void CScMultiLineMsg::DragOtherHandle(short part, CMPoint inOwner, CMPoint absolute)
{
    const CMPoint origin = GetPositionOnPages(this);
    if (part == 1) {
        // The start moves, the end stays; the snap modifier turns the line about the end.
        const CMPoint end(origin.x() + m_nWidth, origin.y() + m_nHeight);
        // The end was taken from the old origin; from here on GetPositionOnPages gives the moved
        // start.
        SetOffsetPoint(inOwner);
        const CMPoint start = GetPositionOnPages(this);
        int w = end.x() - start.x();
        int h = end.y() - start.y();
        if (IsProportionalDrag())
            CScLineMsg::SnapToAngle(&w, &h);
        // Shifts the start by what the snap removed, which keeps the end fixed. With the start at
        // (20, 0) and the end at (0, 200) the vector (-20, 200) snaps to (0, 200), and the start
        // moves to (0, 0).
        SetOffsetPoint(inOwner + CMPoint(end.x() - w - start.x(), end.y() - h - start.y()));
        SetWidth(static_cast<short>(w));
        SetHeight(static_cast<short>(h));
        return;
    }
    if (part != 3)
        return;
    // The pointer's way across the lines since the press, shared out over the gaps: the handle does not jump
    // to the pointer wherever in its reach it was taken.
    const CMPoint moved = absolute - m_gapGrab;
    // Only the movement at right angles to the shift's other axis counts: x for a steep group, y
    // otherwise.
    const int across = IsSteep() ? moved.x() : moved.y();
    // Starts from the gap at the press and not from the current one, so rounding does not build up
    // over many moves. With a gap of 32, three lines and 21 units of movement it is 32 + 21 / 2 =
    // 42. The number of extra lines must not be zero.
    const int gap = m_nGapAtGrab + across / GetExtraLineCount();
    // Clamped while still an int, so a long drag cannot wrap round in the cast to short.
    SetGapLine(static_cast<short>(std::clamp<int>(gap, kMinimumGap, kMaximumGap)));
}

int CScMultiLineMsg::InsertionCursor() const
{
    return kCursorPointingHand;
}

void CScMultiLineMsg::ResetPrototype()
{
    CScBaseGraphicMsg::ResetPrototype();
    SetGapLine(kDefaultGap);
}

int CScMultiLineMsg::SetAttribute(int code, int value, void* data)
{
    if (code == MakeActionCode("ChKn")) {
        // Two lines or three.
        Invalidate();
        // The first Invalidate has to run while the old number of lines still holds, and the
        // second after the cached rectangle is dropped, so that both areas are repainted. The
        // value and data arguments are not used for this code.
        SetTriped(!IsTriped());
        ResetCachedRect();
        Invalidate();
        return 0;
    }
    return CScBaseGraphicMsg::SetAttribute(code, value, data);
}

void CScMultiLineMsg::DrawShape(CMDC* dc, CScScore* score)
{
    const int step = GetLineStep();
    const int k = GetExtraLineCount();
    const bool steep = IsSteep();
    {
        CMDCState state(dc);
        CMPen pen(m_nLineStyle, m_nLineWidth, OutlineColor(dc, score));
        dc->SelectPen(&pen);
        dc->MoveTo(0, 0);
        dc->LineTo(m_nWidth, m_nHeight);
        // Starts at 1 because the base line is already drawn; copy i lies i steps away from it.
        for (int i = 1; i <= k; ++i) {
            if (steep) {
                dc->MoveTo(i * step, 0);
                dc->LineTo(m_nWidth + i * step, m_nHeight);
            } else {
                dc->MoveTo(0, i * step);
                dc->LineTo(m_nWidth, m_nHeight + i * step);
            }
        }
    }
    const int q = k * step;
    // The order is start, end, then both ends of the last line. HitHandle reports the last two as
    // the same part, 3.
    const CMPoint handles[] = {{0, 0},
                               {m_nWidth, m_nHeight},
                               steep ? CMPoint(q, 0) : CMPoint(0, q),
                               steep ? CMPoint(m_nWidth + q, m_nHeight) : CMPoint(m_nWidth, m_nHeight + q)};
    DrawHandles(dc, score, handles, 4);
    SetCachedRect(GetBoundRect());
}

// The copies lie to the right or below, so only that edge moves out. A flat extent of (300, 100)
// with a distance of 40 to the last line gives a rectangle from (0, 0) to (300, 140).
CMRect CScMultiLineMsg::LinesRect() const
{
    CMRect rect = ExtentRect();
    const int q = GetExtraLineCount() * GetLineStep();
    if (IsSteep())
        rect.SetRect(rect.left(), rect.top(), rect.right() + q, rect.bottom());
    else
        rect.SetRect(rect.left(), rect.top(), rect.right(), rect.bottom() + q);
    rect.NormalizeRect();
    return rect;
}

CMRect CScMultiLineMsg::GetBoundRect()
{
    CMRect rect = LinesRect();
    // Takes the larger of half the stroke and half the handle margin, plus 8. Line width 2 with a
    // handle margin of 24 would give 12 + 8 = 20.
    const int margin = std::max<int>(m_nLineWidth / 2, GetHandleMargin() / 2) + 8;
    rect.InflateRect(margin, margin);
    return rect;
}

void CScMultiLineMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    // Through the setters, so that a copy made inside an open step is undone with it; the number of lines
    // comes with the flags.
    if (auto* source = qobject_cast<CScMultiLineMsg*>(other)) {
        SetLineStyle(source->m_nLineStyle);
        SetLineWidth(source->m_nLineWidth);
        SetWidth(source->m_nWidth);
        SetHeight(source->m_nHeight);
        SetGapLine(source->m_nGap);
    }
}

// The types read here must match those the setters give ChangeMember for the same id.
void CScMultiLineMsg::ApplyProperty(int id, const void* value)
{
    switch (id) {
    case kPropWidth:
        m_nWidth = *static_cast<const short*>(value);
        break;
    case kPropHeight:
        m_nHeight = *static_cast<const short*>(value);
        break;
    case kPropGap:
        m_nGap = *static_cast<const short*>(value);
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

bool CScMultiLineMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    // The tag is made unsigned first, because a plain char can be negative for values above 127.
    switch (static_cast<unsigned char>(tag)) {
    case kPropWidth:
        return ScStreamReadValue<qint16>(device, &m_nWidth);
    case kPropHeight:
        return ScStreamReadValue<qint16>(device, &m_nHeight);
    case kPropGap:
        return ScStreamReadValue<qint16>(device, &m_nGap);
    case kPropLineWidth:
        return ScStreamReadValue<quint8>(device, &m_nLineWidth);
    case kPropLineStyle:
        return ScStreamReadValue<quint8>(device, &m_nLineStyle);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

// Writes only what differs from the defaults. A missing tag leaves the initial value on reading,
// so changing kDefaultGap or kDefaultLineWidth would alter stored objects that rely on it.
bool CScMultiLineMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if (m_nWidth != 0 && !Write<qint16>(device, kPropWidth, m_nWidth))
        return false;
    if (m_nHeight != 0 && !Write<qint16>(device, kPropHeight, m_nHeight))
        return false;
    if (m_nGap != kDefaultGap && !Write<qint16>(device, kPropGap, m_nGap))
        return false;
    if (m_nLineWidth != kDefaultLineWidth && !Write<quint8>(device, kPropLineWidth, m_nLineWidth))
        return false;
    if (m_nLineStyle != 0 && !Write<quint8>(device, kPropLineStyle, m_nLineStyle))
        return false;
    return CScObject::WriteProperties(device, context);
}

// Hands over a gap drag in progress. Without it the receiver would measure the movement from its
// own older press point and gap. A null source or one of another kind changes nothing.
void CScMultiLineMsg::CopyGestureState(CScBaseGraphicMsg* from)
{
    auto* line = qobject_cast<CScMultiLineMsg*>(from);
    if (!line)
        return;
    m_gapGrab = line->m_gapGrab;
    m_nGapAtGrab = line->m_nGapAtGrab;
}
