/*
 * Draws and edits a pedal line with a vertical hook at each outer end, one pointing up and the
 * other down. DrawSegment builds the shape from the segment's kind and the inversed flag, which
 * swaps the two directions. MouseDown stores where the line was begun, and ExtendCreationTo needs
 * that anchor to let the line grow either way. When creation or a handle drag turns the line
 * round, the flag is flipped with it so that the hooks keep their directions on the page.
 */
#include "score/spanners/CScHalfPedal1Msg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMPen.h"
#include "score/core/CScTypedChangeAction.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/core/KindCode.h"
#include "score/core/SelectionFeedback.h"
#include "score/root/CScScore.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/structure/CScBar.h"
#include "score/structure/TaggedValue.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

CScHalfPedal1Msg::CScHalfPedal1Msg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kHalfPedal1);
}

void CScHalfPedal1Msg::SetLineStyle(unsigned char style)
{
    ChangeMember<unsigned char>(this, kPropLineStyle, m_nLineStyle, style);
}

int CScHalfPedal1Msg::SetAttribute(int code, int value, void* data)
{
    auto intOf = [&] { return data ? *static_cast<const int*>(data) : value; };
    switch (code) {
    case MakeActionCode("LSty"):
        SetLineStyle(static_cast<unsigned char>(intOf() & 0xff));
        return 0;
    case MakeActionCode("BaPl"):
        Invalidate();
        SetInversed(!IsInversed());
        Invalidate();
        return 0;
    // Answered as handled without any change, and kept from the base class.
    case MakeActionCode("CgSu"):
        return 0;
    default:
        return CScMultiBarMsg::SetAttribute(code, value, data);
    }
}

void CScHalfPedal1Msg::DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind)
{
    if (!dc || !alias || kind >= SegmentNone)
        return;
    CMPoint s;
    CMPoint e;
    GetSegmentPoints(alias, &s, &e, kind);
    const int space = GetLineSpace();
    // Y grows downwards, so a positive h takes the start hook up and the end hook down. With a
    // space of 10 and a line from (0, 50) to (100, 50), the points are (0, 40), (0, 50), (100,
    // 50), (100, 60); inversed, the hooks end at 60 and 40.
    const int h = IsInversed() ? -space : space;
    // Only the outer ends of the line carry hooks. A middle segment is a bare line of two points.
    const bool startHook = kind == SegmentWhole || kind == SegmentFirst;
    const bool endHook = kind == SegmentWhole || kind == SegmentLast;
    std::vector<CMPoint> line;
    if (startHook)
        line.emplace_back(s.x(), s.y() - h);
    line.push_back(s);
    line.push_back(e);
    if (endHook)
        line.emplace_back(e.x(), e.y() + h);
    const int width = GetLineWidth(dc);
    CMPen pen(m_nLineStyle, width, GetSegmentColor(dc, alias));
    QPen* old = dc->SelectPen(&pen);
    dc->Polyline(line.data(), static_cast<int>(line.size()));
    dc->SelectPen(old);
    CMRect rect(s.x(), s.y(), e.x(), e.y());
    rect.NormalizeRect();
    // The hooks' ends widen the area the piece covers.
    for (const CMPoint& p : line) {
        rect.setTop(std::min(rect.top(), p.y()));
        rect.setBottom(std::max(rect.bottom(), p.y()));
    }
    // Half the pen width, rounded up for odd widths: 3 gives 2.
    const int margin = std::max(static_cast<int>(width / 2.0 + 0.5), GetHandleMargin());
    rect.InflateRect(margin, margin);
    alias->SetCachedRect(rect);
    CScMultiBarMsg::DrawSegment(dc, score, alias, kind);
}

// The base class handles the press first, and the anchor is taken from the bar and position the
// line has afterwards. Clearing the drag flag makes each such press start as not turned over.
bool CScHalfPedal1Msg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    const bool taken = CScMultiBarMsg::MouseDown(dc, point, modifiers);
    CScScore* score = GetScore();
    if (taken && score && score->IsEditStatus()) {
        m_pAnchorBar = GetStartBar();
        m_ptAnchor = CMPoint(GetPosX(), GetPosY());
        SetDragFlipped(false);
    }
    return taken;
}

bool CScHalfPedal1Msg::ExtendCreationTo(CScBar* bar, CMPoint point, int modifiers)
{
    CScBar* anchor = m_pAnchorBar.data();
    // Without a recorded press there is no fixed point to turn the line around, so the base class
    // extends it.
    if (!bar || !anchor)
        return CScMultiBarMsg::ExtendCreationTo(bar, point, modifiers);
    bool reversed = false;
    const bool done = ExtendCreationEitherWay(anchor, m_ptAnchor, bar, point, modifiers, &reversed);
    // Turned over once while the line runs backwards, so the hook at the press keeps its direction.
    if (reversed != GetFlag(kFlagDragFlipped)) {
        SetFlag(kFlagInversed, !IsInversed(), true);
        SetDragFlipped(reversed);
    }
    return done;
}

CScMultiBarMsg* CScHalfPedal1Msg::DragStartHandle(CScBar* bar, CMPoint point, int modifiers)
{
    // Read before the swap, so the copy gets the opposite of the state the line had when the drag
    // step began. The ends trade places in a swap, and without the flip each hook would point the
    // other way. A null result means no swap took place, and the base class moves the handle.
    const bool inversed = IsInversed();
    CScMultiBarMsg* moved = SwapStartPastEnd(bar, point, modifiers,
                                             [&](CScMultiBarMsg* copy) { copy->SetFlag(kFlagInversed, !inversed, true); });
    return moved ? moved : CScMultiBarMsg::DragStartHandle(bar, point, modifiers);
}

CScMultiBarMsg* CScHalfPedal1Msg::DragEndHandle(CScBar* bar, CMPoint point, int modifiers)
{
    // The same flip for the end handle when it is dragged past the start.
    const bool inversed = IsInversed();
    CScMultiBarMsg* moved = SwapEndPastStart(bar, point, modifiers,
                                             [&](CScMultiBarMsg* copy) { copy->SetFlag(kFlagInversed, !inversed, true); });
    return moved ? moved : CScMultiBarMsg::DragEndHandle(bar, point, modifiers);
}

// Only the line style is added to what the base class copies; the press anchor belongs to the
// mouse action on this object and is left alone.
void CScHalfPedal1Msg::CopyData(CScObject* other)
{
    CScMultiBarMsg::CopyData(other);
    if (auto* source = qobject_cast<CScHalfPedal1Msg*>(other))
        m_nLineStyle = static_cast<unsigned char>(source->GetLineStyle());
}

void CScHalfPedal1Msg::SetProperty(int id, const void* value)
{
    if (id == kPropLineStyle)
        m_nLineStyle = *static_cast<const unsigned char*>(value);
    else
        CScMultiBarMsg::SetProperty(id, value);
}

bool CScHalfPedal1Msg::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) == kPropLineStyle)
        return ScStreamReadValue<quint8>(device, &m_nLineStyle);
    return CScMultiBarMsg::ReadProperty(device, tag, context);
}

bool CScHalfPedal1Msg::WriteProperties(QIODevice* device, void* context)
{
    // Style 0 is not written, so a stream without the tag leaves the reader's line style as it
    // was.
    if (m_nLineStyle != 0 && !ScTagged::Write<quint8>(device, kPropLineStyle, m_nLineStyle))
        return false;
    return CScMultiBarMsg::WriteProperties(device, context);
}
