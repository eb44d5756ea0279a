// What the bars of one column need and where their notes begin: measures the repair of bars squeezed to no
// width uses to give a bar its room back.

#include "score/structure/CScBar.h"

#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/ObjectExtents.h"

#include <algorithm>
#include <climits>

namespace {

bool IsChordOrRest(CScObject* object)
{
    return object && (object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest)) &&
           !object->IsDeleted();
}

// The bar and the bars of its column in the staves below and above it.
QVector<CScBar*> ColumnBars(CScBar* bar)
{
    QVector<CScBar*> bars;
    CScBar* top = bar;
    while (CScBar* above = top->GetBarInPrevStaff())
        top = above;
    for (CScBar* each = top; each; each = each->GetBarInNextStaff())
        bars.append(each);
    if (!bars.contains(bar))
        bars.append(bar);
    return bars;
}

} // namespace

int CScBar::GetColumnNoteOffset()
{
    int leftmost = INT_MAX;
    int noteStart = INT_MIN;
    for (CScBar* each : ColumnBars(this)) {
        if (CScGuideBar* column = each->GetSuperGuideBar())
            noteStart = std::max(noteStart, column->GetNoteStart());
        for (CScObject* sub = each->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (IsChordOrRest(sub))
                leftmost = std::min(leftmost, sub->GetAbsolutePos().x());
        }
    }
    // Without notes the column's music begins at its note start.
    if (leftmost == INT_MAX)
        return 0;
    return leftmost - (noteStart == INT_MIN ? 0 : noteStart);
}

int CScBar::GetColumnNeededWidth()
{
    int widest = 0;
    for (CScBar* each : ColumnBars(this)) {
        // A bar needs room up to the right edge of its last note's ink.
        for (CScObject* sub = each->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (IsChordOrRest(sub))
                widest = std::max(widest, sub->GetPosX() + GetObjectRightExtent(sub));
        }
    }
    return std::max(0, widest);
}
