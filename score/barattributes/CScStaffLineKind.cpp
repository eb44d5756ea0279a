/*
 * Carries a change of staff-line kind from its bar into the bars that follow, and takes it back
 * when the change goes away. PropagateLineKind does the walking: it rewrites each following bar's
 * own kind and removes changes that have become redundant. OnDelete reuses it by first giving this
 * object the kind in force before it. Hit testing, dragging and the frame are left to BarMarker,
 * and a click in edit status places a copy through BarMarkPlacement.
 */
#include "score/barattributes/CScStaffLineKind.h"

#include "foundation/strings/CMStringList.h"
#include "score/barattributes/BarMarker.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/dynamics/BarMarkPlacement.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/TaggedValue.h"

namespace {

constexpr int kCursorCross = 2;
constexpr int kMessageTable = 5;
constexpr int kNoBarMessage = 80;

} // namespace

CScStaffLineKind::CScStaffLineKind(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kStaffLineKind);
}

void CScStaffLineKind::SetStaffLineKind(unsigned char kind)
{
    ChangeMember<unsigned char>(this, kPropStaffLineKind, m_nStaffLineKind, kind);
}

// With fromChange false the given bar itself is rewritten first; with true its start kind stays,
// because the change applies only from its own place in the sub-object order.
void CScStaffLineKind::PropagateLineKind(CScBar* bar, bool fromChange)
{
    if (!bar)
        return;
    const unsigned char kind = m_nStaffLineKind;
    // The bar's clef type holds at its start, so a clef standing before this change replaces it.
    // Following bars are compared with the clef that rules at the change.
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
                // Either way the walk ends here: a change of another kind governs what follows,
                // and one of the same kind was already carrying this kind onward.
                return;
            }
            if (qobject_cast<CScClefMsg*>(sub))
                return;
        }
    }
    for (CScBar* next = fromChange ? bar->GetNextBar() : bar; next; next = next->GetNextBar()) {
        if (next->GetClefType() != clefInForce)
            return;
        // Set before the bar's changes are examined, so a redundant change deleted below finds its
        // own kind already in force and its OnDelete starts no second walk.
        next->SetStaffLineKind(kind);
        bool stop = false;
        for (CScObject* sub = next->GetFirstSubObject(); sub;) {
            // Fetched before a possible Delete, after which sub can no longer be asked for its
            // neighbour.
            CScObject* following = sub->GetNextObject();
            if (auto* change = qobject_cast<CScStaffLineKind*>(sub)) {
                if (change->GetStaffLineKind() == kind) {
                    change->Delete(true);
                    sub = following;
                    // A redundant change does not end the walk. With kind 2 spreading, a bar
                    // holding a change to 2 loses it and the next bar is still visited; a change
                    // to 3 stays and stops the walk after this bar.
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
        // Comes before the stop test because the last bar reached has a new start kind too and
        // must be repainted.
        next->Invalidate();
        if (stop)
            return;
    }
}

void CScStaffLineKind::CopyLineKind(CScStaffLineKind* other)
{
    if (!other || other == this)
        return;
    // The base data and the kind are written directly, without ChangeMember.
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
    // Leaving the default out works because a new object starts with kind 6, so a stream without
    // the tag reads back as 6.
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
    // Finds the kind that would rule here without this change: the bar's start kind, replaced by
    // each change or clef in front of it. In a bar starting with 6 that holds a change to 2 before
    // this one, the result is 2.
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
    // PropagateLineKind spreads the object's own kind, so the earlier kind must be stored first.
    // It also has to run while the change is still linked in the bar, since the walk starts from
    // its place there.
    SetStaffLineKind(before);
    PropagateLineKind(bar, true);
    return CScObject::OnDelete(invalidate);
}

CMRect CScStaffLineKind::GetBoundRect()
{
    return BarMarker::GetRect(this);
}

void CScStaffLineKind::Draw(CMDC* dc, CScScore*)
{
    BarMarker::Draw(this, dc);
}

short CScStaffLineKind::HitPart(CMDC*, QPoint* point)
{
    return BarMarker::HitPart(this, point);
}

bool CScStaffLineKind::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    return BarMarker::SetMouseCursor(this, dc, point, modifiers, kCursorCross);
}

bool CScStaffLineKind::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus())
        return BarMarker::MouseDown(this, dc, point, modifiers);
    // The palette's change stays with the editor for the next click; a copy of it goes into the bar at the
    // clicked x on the staff's bottom line, as one step the part scores repeat.
    BarMarkPlacement::PlaceAtPoint(
        this, point, LoadTableString(kMessageTable, kNoBarMessage), BarMarkPlacement::Owner::kBarUnderClick,
        [this](CScBar*, CMPoint* local) { SetOffsetPoint(local->x(), 0); }, QString(),
        BarMarkPlacement::Notice::kInformation);
    return true;
}

bool CScStaffLineKind::MouseMove(CMDC*, QPoint* point, int)
{
    return BarMarker::MouseMove(this, point);
}

bool CScStaffLineKind::MouseUp(CMDC*, QPoint*, int)
{
    return BarMarker::MouseUp(this);
}
