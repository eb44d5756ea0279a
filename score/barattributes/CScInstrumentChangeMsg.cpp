/*
 * Wraps the BarMarker functions as an object that can stand in a bar: drawing, bounds, hit
 * testing, cursor and the three mouse steps all go there with the marker as argument. Only the
 * construction and the copying are done here. A copy runs from CopyFrom through CopyData, which
 * casts the source, to CopyInstrumentChange.
 */
#include "score/barattributes/CScInstrumentChangeMsg.h"

#include "score/barattributes/BarMarker.h"
#include "score/core/KindCode.h"

namespace {

constexpr int kCursorPointingHand = 13;

} // namespace

void CScInstrumentChangeMsg::ResetDragState()
{
    BarMarker::ResetDragState();
}

CScInstrumentChangeMsg::CScInstrumentChangeMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kInstrumentChange);
}

void CScInstrumentChangeMsg::CopyInstrumentChange(CScInstrumentChangeMsg* other)
{
    // A source of another class arrives here as null from the cast in CopyData, so it leaves the
    // marker unchanged, as does copying it onto itself.
    if (other && other != this)
        CopyBaseData(other);
}

void CScInstrumentChangeMsg::CopyData(CScObject* other)
{
    CopyInstrumentChange(qobject_cast<CScInstrumentChangeMsg*>(other));
}

void CScInstrumentChangeMsg::CopyFrom(CScObject* other)
{
    CopyData(other);
}

bool CScInstrumentChangeMsg::OnDelete(bool)
{
    return true;
}

CMRect CScInstrumentChangeMsg::GetBoundRect()
{
    return BarMarker::GetRect(this);
}

void CScInstrumentChangeMsg::Draw(CMDC* dc, CScScore*)
{
    BarMarker::Draw(this, dc);
}

short CScInstrumentChangeMsg::HitPart(CMDC*, QPoint* point)
{
    return BarMarker::HitPart(this, point);
}

bool CScInstrumentChangeMsg::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    return BarMarker::SetMouseCursor(this, dc, point, modifiers, kCursorPointingHand);
}

bool CScInstrumentChangeMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    return BarMarker::MouseDown(this, dc, point, modifiers);
}

bool CScInstrumentChangeMsg::MouseMove(CMDC*, QPoint* point, int)
{
    return BarMarker::MouseMove(this, point);
}

bool CScInstrumentChangeMsg::MouseUp(CMDC*, QPoint*, int)
{
    return BarMarker::MouseUp(this);
}
