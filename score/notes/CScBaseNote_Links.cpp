/*
 * Carries a note's selection state and bounding box out to the tuplets, beam and fermata it is
 * linked to. SetSelected and GetTotalBoundRect both let the base list deal with the note's own
 * children first, then walk a link list built afresh for that call. The head and selection
 * rectangles given here are empty, so the bracket step adds nothing for a note that keeps this
 * version of GetSelectionRect.
 */
#include "score/notes/CScBaseNote.h"

#include "score/connectors/CScBeam.h"
#include "score/connectors/CScMultiFermata.h"
#include "score/connectors/CScTuplet.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"

#include <QVector>

namespace {

// The linked objects a note reaches outside itself: its tuplets, its beam and its fermata.
QVector<CScObject*> LinkedObjects(CScBaseNote* note)
{
    QVector<CScObject*> links;
    for (int i = 0; i < note->GetTupletCount(); ++i) {
        if (CScTuplet* tuplet = note->GetTuplet(static_cast<short>(i)))
            links.append(tuplet);
    }
    if (CScBeam* beam = note->GetBeam())
        links.append(beam);
    if (CScMultiFermata* fermata = note->GetMultiFermata())
        links.append(fermata);
    return links;
}

} // namespace

void CScBaseNote::SetSelected(bool on)
{
    CScObjectList::SetSelected(on);
    CScSelect* selection = GetSelect();
    // In these two modes the links keep their own state, so picking one note does not select its
    // whole beam or tuplet.
    if (selection && (selection->IsObjectSelectMode() || selection->IsRectSelectMode()))
        return;
    for (CScObject* link : LinkedObjects(this))
        link->SetSelected(on);
}

CMRect CScBaseNote::GetTotalBoundRect()
{
    CMRect total = CScObjectList::GetTotalBoundRect();
    const CMPoint origin = GetAbsolutePos();
    auto unite = [&](CMRect rect) {
        if (rect.IsRectEmpty())
            return;
        CMRect united;
        united.UnionRect(&total, &rect, false);
        total = united;
    };
    for (CScObject* link : LinkedObjects(this)) {
        CMRect rect = link->GetAbsoluteRect();
        // Links answer in absolute coordinates, while the total is in the note's frame.
        rect.OffsetRect(-origin.x(), -origin.y());
        unite(rect);
    }
    if (GetBracketKind() != 0) {
        CMRect brackets = GetSelectionRect();
        if (!brackets.IsRectEmpty()) {
            const int half = brackets.Height() / 2;
            // Staff size 10 and a box 40 high: 20 plus 5 on each side, 5 above and below.
            brackets.InflateRect(half, 0);
            brackets.InflateRect(GetStaffSize() / 2, GetStaffSize() / 2);
            unite(brackets);
        }
    }
    return total;
}

CMRect CScBaseNote::GetHeadRect()
{
    return CMRect(0, 0, 0, 0);
}

CMRect CScBaseNote::GetSelectionRect()
{
    return CMRect(0, 0, 0, 0);
}
