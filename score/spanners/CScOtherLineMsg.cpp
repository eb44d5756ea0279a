/*
 * Draws and edits a spanner line that can carry an upright stick at its start, its end or both.
 * Three values shape it: the stick height, a kind that picks the sticks, and a line style.
 * GetSticks turns height and kind into stick tips for one piece of the line, and drawing and
 * hit-testing both use it, so handles are grabbed where they are shown. A hit on a tip becomes the
 * hit part that the cursor and mouse methods check; whatever concerns neither stick goes to
 * CScMultiBarMsg. The setters go through ChangeMember, while copying, reading and SetProperty
 * write the members directly.
 */
#include "score/spanners/CScOtherLineMsg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMPen.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/SelectionFeedback.h"
#include "score/root/CScScore.h"
#include "score/services/ScEditorHost.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/structure/TaggedValue.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

CScOtherLineMsg::CScOtherLineMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kOtherLine);
    // Without a usable line space 24 stands in, which gives a height of 1.25 * 24 = 30.
    const int space = GetLineSpace() > 0 ? GetLineSpace() : 24;
    m_nStickHeight = static_cast<short>(1.25 * space);
}

void CScOtherLineMsg::SetStickHeight(short height)
{
    ChangeMember<short>(this, kPropStickHeight, m_nStickHeight, height);
}

void CScOtherLineMsg::SetKind(unsigned char kind)
{
    ChangeMember<unsigned char>(this, kPropKind, m_nKind, kind);
}

void CScOtherLineMsg::SetLineStyle(unsigned char style)
{
    ChangeMember<unsigned char>(this, kPropLineStyle, m_nLineStyle, style);
}

int CScOtherLineMsg::SetAttribute(int code, int value, void* data)
{
    auto intOf = [&] { return data ? *static_cast<const int*>(data) : value; };
    switch (code) {
    case MakeActionCode("ChKn"): {
        // 5 -> 4 -> 0 -> 2 -> 1 -> 3 -> 5.
        static const unsigned char next[] = {2, 3, 1, 5, 0, 4};
        // Invalidated before and after, because the old and the new kind can cover different
        // areas.
        Invalidate();
        // A kind above 5 lies outside the table and enters the cycle at 5.
        SetKind(m_nKind <= 5 ? next[m_nKind] : 5);
        Invalidate();
        return 0;
    }
    case MakeActionCode("LSty"):
        SetLineStyle(static_cast<unsigned char>(intOf() & 0xff));
        return 0;
    case MakeActionCode("ChSS"): {
        short stick = m_nStickHeight;
        // Scales a copy, so that the member itself changes only through SetStickHeight. The base
        // gets the same code afterwards for its own sizes.
        if (ScaleBySizeChange(intOf(), &stick))
            SetStickHeight(stick);
        return CScMultiBarMsg::SetAttribute(code, value, data);
    }
    // Answered here without any change, so the base never sees this code.
    case MakeActionCode("CgSu"):
        return 0;
    default:
        return CScMultiBarMsg::SetAttribute(code, value, data);
    }
}

void CScOtherLineMsg::CompleteAction(int code, void* data)
{
    // The data is a pointer to a short holding the new height; without data the code goes to the
    // base.
    if (code == MakeActionCode("ChMP") && data) {
        SetStickHeight(*static_cast<const short*>(data));
        Invalidate();
        return;
    }
    CScMultiBarMsg::CompleteAction(code, data);
}

CScOtherLineMsg::Sticks CScOtherLineMsg::GetSticks(CScMultiBarMsgAlias* alias, int kind)
{
    Sticks sticks;
    CMPoint s;
    CMPoint e;
    GetSegmentPoints(alias, &s, &e, kind);
    // A kind this program does not give (from a file written elsewhere) shows the start's stick up within
    // one system, as kind 0, and a plain line in pieces.
    const int type = m_nKind <= 5 ? m_nKind : kind == SegmentWhole ? 0 : -1;
    // y grows downwards: with height 30, a line at y 100 has its stick tip at 70 when up and at
    // 130 when down.
    const int lift = IsUp() ? -m_nStickHeight : m_nStickHeight;
    // The start's stick stands in the first piece, the end's in the last.
    sticks.hasStart = (kind == SegmentWhole || kind == SegmentFirst) && (type == 0 || type == 2 || type == 3 || type == 5);
    sticks.hasEnd = (kind == SegmentWhole || kind == SegmentLast) && (type == 1 || type == 2 || type == 4 || type == 5);
    // Both tips are filled in whatever the flags say, so callers must test hasStart and hasEnd
    // first.
    sticks.start = CMPoint(s.x(), s.y() + lift);
    sticks.end = CMPoint(e.x(), e.y() + lift);
    return sticks;
}

void CScOtherLineMsg::DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind)
{
    if (!dc || !alias || kind >= SegmentNone)
        return;
    CMPoint s;
    CMPoint e;
    GetSegmentPoints(alias, &s, &e, kind);
    const int h = m_nStickHeight;
    const Sticks sticks = GetSticks(alias, kind);
    // Tip, start, end, tip in this order make one connected stroke; a missing stick just drops its
    // point.
    std::vector<CMPoint> line;
    if (sticks.hasStart)
        line.push_back(sticks.start);
    line.push_back(s);
    line.push_back(e);
    if (sticks.hasEnd)
        line.push_back(sticks.end);
    const int width = GetLineWidth(dc);
    CMPen pen(m_nLineStyle, width, GetSegmentColor(dc, alias));
    QPen* old = dc->SelectPen(&pen);
    dc->Polyline(line.data(), static_cast<int>(line.size()));
    // The pen is local, so the previous one must be selected again before this function returns.
    dc->SelectPen(old);
    const bool handles = score && IsShowHandles(dc, score, alias);
    if (handles) {
        if (sticks.hasStart)
            DrawCtrlPoint(dc, sticks.start, CMColorRef(34, 40, 159));
        if (sticks.hasEnd)
            DrawCtrlPoint(dc, sticks.end, CMColorRef(34, 40, 159));
    }
    // Normalized first, since the end may stand higher than the start and the stick height must be
    // added to the true top or bottom. Up with height 30, a line from y 0 to y 10 gives -30 to 10,
    // which holds both tips.
    CMRect rect(s.x(), s.y(), e.x(), e.y());
    rect.NormalizeRect();
    if (sticks.hasStart || sticks.hasEnd) {
        if (IsUp())
            rect.setTop(rect.top() - h);
        else
            rect.setBottom(rect.bottom() + h);
    }
    rect.NormalizeRect();
    // Leaves room for half the pen width or for the handles, whichever needs more.
    const int margin = std::max(width / 2 + 1, GetHandleMargin());
    rect.InflateRect(margin, margin);
    alias->SetCachedRect(rect);
    CScMultiBarMsg::DrawSegment(dc, score, alias, kind);
}

short CScOtherLineMsg::AliasHitPart(CMDC* dc, CMPoint* point, CScMultiBarMsgAlias* alias)
{
    if (!point || !alias || !IsDrawable() || !alias->IsDrawable())
        return -1;
    const int kind = GetSegmentKind(alias);
    // A line of one piece whose end has no piece of its own is left to the base.
    if (kind < SegmentNone && (kind != SegmentWhole || GetEndAlias())) {
        const Sticks sticks = GetSticks(alias, kind);
        // Three device pixels in logical units, but at least 1, so that rounding cannot shrink the
        // target to nothing.
        const int tolerance = dc ? std::max(1, dc->DPtoLP(3)) : 3;
        auto near = [&](CMPoint p) {
            return std::abs(point->x() - p.x()) <= tolerance && std::abs(point->y() - p.y()) <= tolerance;
        };
        // The end is tested first and wins where both tips lie within reach.
        if (sticks.hasEnd && near(sticks.end))
            return kHitEndStick;
        if (sticks.hasStart && near(sticks.start))
            return kHitStartStick;
    }
    return CScMultiBarMsg::AliasHitPart(dc, point, alias);
}

bool CScOtherLineMsg::SetHandleCursor()
{
    const short part = GetHitPartID();
    if (part != kHitStartStick && part != kHitEndStick)
        return false;
    ScEditorHost::Get()->SetBusyCursor(Qt::SizeVerCursor);
    return true;
}

bool CScOtherLineMsg::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = qobject_cast<CScScore*>(GetScore());
    const short part = GetHitPartID();
    if (!point || !score || score->IsEditStatus() || (part != kHitStartStick && part != kHitEndStick))
        return CScMultiBarMsg::MouseMove(dc, point, modifiers);
    if (IsSpannerDragCancelled())
        return true; // taken back with Escape until the release
    BeginOwnHandleDrag(score);
    const CMPoint at(point->x(), point->y());
    const int below = part == kHitStartStick ? HeightBelowStart(at) : HeightBelowEnd(at);
    Invalidate();
    // The height is measured away from the line on the stick's own side and stops at 0: for an up
    // stick, a pointer 40 above gives 40, one 10 below gives 0. Dragging across the line therefore
    // never flips the sticks.
    SetStickHeight(static_cast<short>(std::max(0, IsUp() ? -below : below)));
    Invalidate();
    // Left out of the score's picture while dragged: the view shows the sticks as they are now.
    if (dc && dc->isActive())
        DrawDragPreview(dc, score, *point);
    return true;
}

bool CScOtherLineMsg::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = qobject_cast<CScScore*>(GetScore());
    const short part = GetHitPartID();
    // The same test as in MouseMove, so a drag begun there is also ended here.
    if (!point || !score || score->IsEditStatus() || (part != kHitStartStick && part != kHitEndStick))
        return CScMultiBarMsg::MouseUp(dc, point, modifiers);
    EndOwnHandleDrag(score);
    return true;
}

void CScOtherLineMsg::CopyData(CScObject* other)
{
    // PlaceMovedCopy builds the moved spanner through this method, so a member left out here would
    // be lost whenever the line is nudged to another bar.
    CScMultiBarMsg::CopyData(other);
    if (auto* source = qobject_cast<CScOtherLineMsg*>(other)) {
        m_nStickHeight = source->m_nStickHeight;
        m_nKind = source->m_nKind;
        m_nLineStyle = source->m_nLineStyle;
    }
}

void CScOtherLineMsg::SetProperty(int id, const void* value)
{
    // Each id must be read with the type its setter gives ChangeMember: short for the height,
    // unsigned char for the other two.
    switch (id) {
    case kPropStickHeight:
        m_nStickHeight = *static_cast<const short*>(value);
        break;
    case kPropKind:
        m_nKind = *static_cast<const unsigned char*>(value);
        break;
    case kPropLineStyle:
        m_nLineStyle = *static_cast<const unsigned char*>(value);
        break;
    default:
        CScMultiBarMsg::SetProperty(id, value);
    }
}

bool CScOtherLineMsg::ReadObject(QIODevice* device, int length, void* context)
{
    // Clears the constructor's height, so a stream without that tag yields 0.
    m_nStickHeight = 0;
    return CScMultiBarMsg::ReadObject(device, length, context);
}

bool CScOtherLineMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    // The property ids double as stream tags; the cast keeps tags above 127 from turning negative
    // where char is signed.
    switch (static_cast<unsigned char>(tag)) {
    case kPropStickHeight:
        return ScStreamReadValue<qint16>(device, &m_nStickHeight);
    case kPropKind:
        return ScStreamReadValue<quint8>(device, &m_nKind);
    case kPropLineStyle:
        return ScStreamReadValue<quint8>(device, &m_nLineStyle);
    default:
        return CScMultiBarMsg::ReadProperty(device, tag, context);
    }
}

bool CScOtherLineMsg::WriteProperties(QIODevice* device, void* context)
{
    // Style 0 and kind 5 are left out of the stream, and ReadObject does not reset them, so an
    // object must hold these values before it is read. The height is always written.
    if (m_nLineStyle != 0 && !ScTagged::Write<quint8>(device, kPropLineStyle, m_nLineStyle))
        return false;
    if (m_nKind != 5 && !ScTagged::Write<quint8>(device, kPropKind, m_nKind))
        return false;
    if (!ScTagged::Write<qint16>(device, kPropStickHeight, m_nStickHeight))
        return false;
    return CScMultiBarMsg::WriteProperties(device, context);
}
