#include "recognition/engine/heads/NestedHeads.h"

#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/staff/StaffTable.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr int kSmallKind = 4;

// Open heads and whole-note rings: heads with a hole, whose rim a small head can be read from.
bool IsHollow(int nKind)
{
    return nKind == 1 || nKind == 2 || nKind == 3;
}

// True when the small head lies within the open head's columns, at one of its edges, on the step beside
// its centre. A small head of a chord a second apart stands beside the open head, not inside it. A rim read
// on the head's own step marks the head's place rightly and stays: where a later pass refuses the open head
// (a ledger through its hole), it is all that is left of the head.
bool IsInside(const NoteHead& small, const NoteHead& open)
{
    if (small.nStaff != open.nStaff || std::abs(small.nStep - open.nStep) != 1)
        return false;
    const int nEdge = MaxInt(1, ScaleByStaffSpaceOf(open.nStaff, 10));
    if (small.nLeft < open.nLeft - nEdge || small.nRight > open.nRight + nEdge)
        return false;
    // The rim alone: clearly narrower than the head it belongs to.
    if (4 * (small.nRight - small.nLeft) > 3 * (open.nRight - open.nLeft))
        return false;
    return std::abs(small.nLeft - open.nLeft) <= nEdge || std::abs(small.nRight - open.nRight) <= nEdge;
}

} // namespace

void DropSmallHeadsInsideOpenHeads()
{
    const int nCount = GetNoteCount();
    std::vector<bool> drop(static_cast<size_t>(nCount), false);
    for (int i = 0; i < nCount; ++i) {
        const NoteHead& small = gNoteHeads.pstNote[i];
        if (small.nKind != kSmallKind)
            continue;
        for (int j = 0; j < nCount && !drop[static_cast<size_t>(i)]; ++j) {
            const NoteHead& open = gNoteHeads.pstNote[j];
            drop[static_cast<size_t>(i)] = IsHollow(open.nKind) && IsInside(small, open);
        }
    }
    for (int i = nCount - 1; i >= 0; --i)
        if (drop[static_cast<size_t>(i)])
            RemoveNoteHeadAt(i);
}
