/*
 * Draws, hit-tests, drags and streams a rectangle with one more number, the corner radius in
 * m_nOvalX, and leaves the rest to CScRectMsg. A radius drag starts in MouseDown, which notes the
 * pointer's x, and goes on in DragOtherHandle, which adds each step to the radius through
 * SetOvalX. Part number 5 ties HitHandle, CursorForPart and DragOtherHandle together and must stay
 * the same in all three.
 */
#include "score/graphics/CScRoundRectMsg.h"

#include "foundation/core/CMBrush.h"
#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/SelectionFeedback.h"
#include "score/selection/CScSelectItem.h"
#include "score/structure/TaggedValue.h"

#include <QBrush>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kCursorPointingHand = 13;

} // namespace

CScRoundRectMsg::CScRoundRectMsg(CScObject* superObject) : CScRectMsg(superObject)
{
    SetObjectKind(ScKind::kRoundRect);
}

void CScRoundRectMsg::SetOvalX(short radius)
{
    ChangeMember<short>(this, kPropOvalX, m_nOvalX, radius);
}

// Width and height can be negative, so their absolute values count: -60 by 41 gives min(60, 41) /
// 2 = 20.
int CScRoundRectMsg::MaximumRadius() const
{
    return std::min(std::abs(int(m_nWidth)), std::abs(int(m_nHeight))) / 2;
}

void CScRoundRectMsg::DrawShape(CMDC* dc, CScScore* score)
{
    CMRect shape(0, 0, m_nWidth, m_nHeight);
    shape.NormalizeRect();
    const CMPoint corner(m_nOvalX, m_nOvalX);
    {
        CMDCState state(dc);
        if (IsFilled()) {
            const CMBrush fill(FillInk(), false);
            dc->SelectBrush(&fill);
            dc->setPen(QPen(Qt::NoPen));
            dc->RoundRect(shape, corner, true);
        }
        SelectOutlinePen(dc, score);
        dc->RoundRect(shape, corner, false);
    }
    DrawHandleFrame(dc, score, shape);
    // These corners keep the raw signs of width and height, unlike the normalised shape, so the
    // first one stays at the start point whichever way the rectangle extends.
    const CMPoint corners[] = {{0, 0}, {m_nWidth, m_nHeight}, {0, m_nHeight}, {m_nWidth, 0}};
    DrawHandles(dc, score, corners, 4);
    // The radius handle has its own colour, and hides while a corner is dragged.
    const short part = GetHitPartID();
    if (IsDrawnWithHandles(dc, score) && !(IsEditStarted() && part >= 1 && part <= 4))
        DrawCtrlPoint(dc, m_nOvalX, m_nOvalX, gColorBrown);
    SetCachedRect(GetBoundRect());
}

short CScRoundRectMsg::HitHandle(CMPoint point, int tolerance)
{
    // Handles are grabbed only where they are shown; elsewhere the shape is a body to move.
    if (!AreHandlesShown())
        return -1;
    const short corner = CScRectMsg::HitHandle(point, tolerance);
    // The corners before the radius, except the start corner, which a small radius would hide.
    if (corner > 0 && corner != 1)
        return corner;
    // With radius 3 and tolerance 5, a click at (2, 2) matches both the start corner and this
    // handle and gives 5; with radius 20 the same click falls through to corner 1.
    if (std::abs(point.x() - m_nOvalX) <= tolerance && std::abs(point.y() - m_nOvalX) <= tolerance)
        return 5;
    return corner;
}

void CScRoundRectMsg::OnHandleDragEnd()
{
    // A corner dragged inwards leaves no radius wider than the shape it rounds.
    if (m_nOvalX > MaximumRadius())
        SetOvalX(static_cast<short>(MaximumRadius()));
}

int CScRoundRectMsg::CursorForPart(short part)
{
    return part == 5 ? kCursorPointingHand : CScRectMsg::CursorForPart(part);
}

void CScRoundRectMsg::ScaleBy(int percent)
{
    CScRectMsg::ScaleBy(percent);
    // The division truncates: radius 25 at 50 percent becomes 12.
    SetOvalX(static_cast<short>(m_nOvalX * percent / 100));
}

void CScRoundRectMsg::OnInsertionStep()
{
    const int w = std::abs(int(m_nWidth));
    const int h = std::abs(int(m_nHeight));
    const int side = w < h ? w : h;
    // A shape of 100 by 60 gets 30, one of 400 by 300 stops at 80.
    SetOvalX(static_cast<short>(std::min(side / 2, kMaximumInsertedRadius)));
}

void CScRoundRectMsg::ResetPrototype()
{
    CScRectMsg::ResetPrototype();
    SetOvalX(0);
}

bool CScRoundRectMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    // Kept in page coordinates, to match the absolute point that DragOtherHandle compares it with.
    if (point)
        m_nRadiusDragX = GetPositionOnPages(this).x() + point->x();
    return CScRectMsg::MouseDown(dc, point, modifiers);
}

void CScRoundRectMsg::DragOtherHandle(short part, CMPoint, CMPoint absolute)
{
    if (part != 5)
        return;
    // The radius follows the pointer's way across since the last step, so a handle grabbed off its centre
    // does not jump under the pointer; at either limit it waits there.
    const int radius = std::clamp(m_nOvalX + absolute.x() - m_nRadiusDragX, 0, MaximumRadius());
    // Moved on even when the limit cut the step, so turning back acts at once: with a maximum of
    // 30, going 20 units right from radius 20 stops at 30, and 5 units back give 25.
    m_nRadiusDragX = absolute.x();
    SetOvalX(static_cast<short>(radius));
}

void CScRoundRectMsg::CopyData(CScObject* other)
{
    CScRectMsg::CopyData(other);
    if (auto* source = qobject_cast<CScRoundRectMsg*>(other)) {
        m_nOvalX = source->m_nOvalX;
        m_nOvalY = source->m_nOvalY;
    }
}

void CScRoundRectMsg::ApplyProperty(int id, const void* value)
{
    if (id == kPropOvalX)
        m_nOvalX = *static_cast<const short*>(value);
    else if (id == kPropOvalY)
        m_nOvalY = *static_cast<const short*>(value);
    else
        CScRectMsg::ApplyProperty(id, value);
}

bool CScRoundRectMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    const int id = static_cast<unsigned char>(tag);
    if (id == kPropOvalX)
        return ScStreamReadValue<qint16>(device, &m_nOvalX);
    if (id == kPropOvalY)
        return ScStreamReadValue<qint16>(device, &m_nOvalY);
    return CScRectMsg::ReadProperty(device, tag, context);
}

bool CScRoundRectMsg::WriteAfterExtent(QIODevice* device)
{
    using ScTagged::Write;
    // Tags 52 and 53 fill the gap that FieldId leaves before the line fields. Zero is skipped, and
    // a new object starts with 0 anyway.
    if (m_nOvalX != 0 && !Write<qint16>(device, kPropOvalX, m_nOvalX))
        return false;
    return m_nOvalY == 0 || Write<qint16>(device, kPropOvalY, m_nOvalY);
}

// Without this, an object taking over a drag would measure its first step from its own old x.
void CScRoundRectMsg::CopyGestureState(CScBaseGraphicMsg* from)
{
    if (auto* round = qobject_cast<CScRoundRectMsg*>(from))
        m_nRadiusDragX = round->m_nRadiusDragX;
}
