/*
 * Draws a straight line spanner piece by piece in its own pen style and handles its insertion
 * drag, attributes, copying and tagged stream. The press stores the start bar and point, and each
 * later drag step extends the line from that stored place. User edits of the style go through a
 * change action, while loading and copying write the byte directly. Whatever is not about the
 * style or the insertion point is left to the base spanner.
 */
#include "score/spanners/CScStaffGraphicLineMsg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMPen.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/structure/TaggedValue.h"

#include <algorithm>

CScStaffGraphicLineMsg::CScStaffGraphicLineMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kStaffGraphicLine);
}

void CScStaffGraphicLineMsg::SetLineStyle(unsigned char style)
{
    ChangeMember<unsigned char>(this, kPropLineStyle, m_nLineStyle, style);
}

int CScStaffGraphicLineMsg::SetAttribute(int code, int value, void* data)
{
    switch (code) {
    case MakeActionCode("LSty"):
        // A data pointer takes precedence over value, and only the low byte is kept: 0x102 becomes
        // style 2.
        SetLineStyle(static_cast<unsigned char>((data ? *static_cast<const int*>(data) : value) & 0xff));
        return 0;
    case MakeActionCode("CgSu"):
        return 0;
    default:
        return CScMultiBarMsg::SetAttribute(code, value, data);
    }
}

void CScStaffGraphicLineMsg::DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind)
{
    if (!dc || !alias || kind >= SegmentNone)
        return;
    CMPoint s;
    CMPoint e;
    GetSegmentPoints(alias, &s, &e, kind);
    const int width = GetLineWidth(dc);
    CMPen pen(m_nLineStyle, width, GetSegmentColor(dc, alias));
    QPen* old = dc->SelectPen(&pen);
    const CMPoint line[] = {s, e};
    dc->Polyline(line, 2);
    dc->SelectPen(old);
    // The end may lie left of or above the start. Without normalizing, the inflation below would
    // shrink such a rectangle instead of growing it.
    CMRect rect(s.x(), s.y(), e.x(), e.y());
    rect.NormalizeRect();
    // Half the pen width, rounded to the nearest pixel (width 5 gives 3), but never less than the
    // handle margin.
    const int margin = std::max(static_cast<int>(width / 2.0 + 0.5), GetHandleMargin());
    rect.InflateRect(margin, margin);
    alias->SetCachedRect(rect);
    CScMultiBarMsg::DrawSegment(dc, score, alias, kind);
}

bool CScStaffGraphicLineMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    const bool taken = CScMultiBarMsg::MouseDown(dc, point, modifiers);
    CScScore* score = GetScore();
    // The place is taken after the base has handled the press, and only while the score is in edit
    // status, so other presses leave the stored start alone.
    if (taken && score && score->IsEditStatus()) {
        m_pInsertBar = GetStartBar();
        m_ptInsert = CMPoint(GetPosX(), GetPosY());
    }
    return taken;
}

bool CScStaffGraphicLineMsg::ExtendCreationTo(CScBar* bar, CMPoint point, int modifiers)
{
    // A move before any press has nothing to extend.
    if (!m_pInsertBar)
        return true;
    // The guarded pointer turns null when the bar is destroyed, so a drag after that also ends at
    // the check above.
    return ExtendCreationEitherWay(m_pInsertBar.data(), m_ptInsert, bar, point, modifiers, nullptr);
}

void CScStaffGraphicLineMsg::CopyData(CScObject* other)
{
    CScMultiBarMsg::CopyData(other);
    // Cast to the base class, not to this one, so the style carries over from other kinds of line
    // spanner too.
    if (auto* source = qobject_cast<CScMultiBarMsg*>(other))
        m_nLineStyle = static_cast<unsigned char>(source->GetLineStyle());
}

void CScStaffGraphicLineMsg::SetProperty(int id, const void* value)
{
    if (id == kPropLineStyle)
        m_nLineStyle = *static_cast<const unsigned char*>(value);
    else
        CScMultiBarMsg::SetProperty(id, value);
}

bool CScStaffGraphicLineMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) == kPropLineStyle)
        return ScStreamReadValue<quint8>(device, &m_nLineStyle);
    return CScMultiBarMsg::ReadProperty(device, tag, context);
}

bool CScStaffGraphicLineMsg::WriteProperties(QIODevice* device, void* context)
{
    // Style 0 is not written; a newly made object already holds 0 when the tag is absent.
    if (m_nLineStyle != 0 && !ScTagged::Write<quint8>(device, kPropLineStyle, m_nLineStyle))
        return false;
    return CScMultiBarMsg::WriteProperties(device, context);
}
