#include "score/barattributes/CScStaffLineKind.h"

#include "score/barattributes/CScClefMsg.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/TaggedValue.h"

CScStaffLineKind::CScStaffLineKind(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kStaffLineKind);
}

void CScStaffLineKind::SetStaffLineKind(unsigned char kind)
{
    ChangeMember<unsigned char>(this, kPropStaffLineKind, m_nStaffLineKind, kind);
}

void CScStaffLineKind::PropagateLineKind(CScBar* bar, bool fromChange)
{
    if (!bar)
        return;
    const unsigned char kind = m_nStaffLineKind;
    unsigned char clefInForce = bar->GetClefType();
    if (fromChange) {
        for (CScObject* sub = bar->GetFirstSubObject(); sub && sub != this; sub = sub->GetNextObject()) {
            if (auto* clef = qobject_cast<CScClefMsg*>(sub))
                clefInForce = clef->GetClefType();
        }
        // Inside its own bar the change reaches as far as the next change or clef.
        for (CScObject* sub = GetNextObject(); sub; sub = sub->GetNextObject()) {
            if (auto* change = qobject_cast<CScStaffLineKind*>(sub)) {
                if (change->GetStaffLineKind() == kind)
                    change->Delete(true);
                return;
            }
            if (qobject_cast<CScClefMsg*>(sub))
                return;
        }
    }
    for (CScBar* next = fromChange ? bar->GetNextBar() : bar; next; next = next->GetNextBar()) {
        if (next->GetClefType() != clefInForce)
            return;
        next->SetStaffLineKind(kind);
        bool stop = false;
        for (CScObject* sub = next->GetFirstSubObject(); sub;) {
            CScObject* following = sub->GetNextObject();
            if (auto* change = qobject_cast<CScStaffLineKind*>(sub)) {
                if (change->GetStaffLineKind() == kind) {
                    change->Delete(true);
                    sub = following;
                    continue;
                }
                stop = true;
                break;
            }
            if (qobject_cast<CScClefMsg*>(sub)) {
                stop = true;
                break;
            }
            sub = following;
        }
        next->Invalidate();
        if (stop)
            return;
    }
}

void CScStaffLineKind::CopyLineKind(CScStaffLineKind* other)
{
    if (!other || other == this)
        return;
    CScObject::CopyBaseData(other);
    m_nStaffLineKind = other->m_nStaffLineKind;
}

void CScStaffLineKind::CopyData(CScObject* other)
{
    CopyLineKind(qobject_cast<CScStaffLineKind*>(other));
}

void CScStaffLineKind::CopyFrom(CScObject* other)
{
    CopyData(other);
}

void CScStaffLineKind::SetProperty(int id, const void* value)
{
    if (id == kPropStaffLineKind)
        m_nStaffLineKind = *static_cast<const unsigned char*>(value);
    else
        CScObject::SetProperty(id, value);
}

bool CScStaffLineKind::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) == kPropStaffLineKind)
        return ScStreamReadValue<quint8>(device, &m_nStaffLineKind);
    return CScObject::ReadProperty(device, tag, context);
}

bool CScStaffLineKind::WriteProperties(QIODevice* device, void* context)
{
    if (m_nStaffLineKind != kDefaultKind &&
        !ScTagged::Write<quint8>(device, kPropStaffLineKind, m_nStaffLineKind))
        return false;
    return CScObject::WriteProperties(device, context);
}

bool CScStaffLineKind::OnDelete(bool invalidate)
{
    auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
    if (!bar)
        return CScObject::OnDelete(invalidate);
    unsigned char before = bar->GetStaffLineKind();
    for (CScObject* sub = bar->GetFirstSubObject(); sub && sub != this; sub = sub->GetNextObject()) {
        if (auto* change = qobject_cast<CScStaffLineKind*>(sub))
            before = change->GetStaffLineKind();
        else if (auto* clef = qobject_cast<CScClefMsg*>(sub))
            before = clef->GetStaffLineKind();
    }
    if (before == m_nStaffLineKind)
        return CScObject::OnDelete(invalidate);
    if (invalidate)
        bar->Invalidate();
    SetStaffLineKind(before);
    PropagateLineKind(bar, true);
    return CScObject::OnDelete(invalidate);
}

CMRect CScStaffLineKind::GetBoundRect()
{
    auto* staff = qobject_cast<CScStaff*>(GetSuperObjectOfKind(ScKind::kStaff));
    if (!staff)
        return CMRect();
    const int v = staff->GetStaffHeightPt(-1);
    CMRect rect(-v, -4 * v - v / 2, v, v / 2);
    rect.InflateRect(4, 4);
    return rect;
}
