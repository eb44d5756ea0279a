#include "score/spanners/CScMultiBarMsg.h"

#include "score/core/KindCode.h"
#include "score/notes/CScStem.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

namespace {

// The chord of the bar that sounds last among those whose time passes the test: the latest time, and of two
// chords at one time the later in the bar (the bar keeps its voices one after the other, not in time order).
template <typename TimeTest> CScStem* LatestChordOf(CScBar* bar, TimeTest accepts)
{
    CScStem* latest = nullptr;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* chord = qobject_cast<CScStem*>(sub);
        if (!chord || chord->IsDeleted())
            continue;
        const int time = chord->GetTimePosition();
        if (accepts(time) && (!latest || time >= latest->GetTimePosition()))
            latest = chord;
    }
    return latest;
}

} // namespace

bool CScMultiBarMsg::IsNoteInRange(CScObject* note)
{
    if (note && note->IsKindOf(ScKind::kNoteHead))
        note = note->GetSuperObjectOfKind(ScKind::kStem);
    CScBar* start = GetStartBar();
    CScBar* end = GetEndBar();
    auto* bar = note ? qobject_cast<CScBar*>(note->GetSuperObjectOfKind(ScKind::kBar)) : nullptr;
    if (!start || !end || !bar)
        return false;
    // The bar numbers count within one staff: a note of another staff is never under the line.
    if (bar->GetStaff() != start->GetStaff())
        return false;
    const int first = start->GetBarNo();
    const int last = end->GetBarNo();
    const int number = bar->GetBarNo();
    if (number < first || number > last)
        return false;
    const int time = note->GetTimePosition();
    if (number == first && time < GetTimePosition())
        return false;
    if (number == last && time > GetEndTimeSlice())
        return false;
    return true;
}

CScStem* CScMultiBarMsg::GetLastCoveredStem()
{
    CScBar* start = GetStartBar();
    CScBar* end = GetEndBar();
    if (!start || !end)
        return nullptr;
    const int from = GetTimePosition();
    const int to = GetEndTimeSlice();
    if (start == end)
        return LatestChordOf(start, [&](int time) { return time >= from && time <= to; });
    if (CScStem* chord = LatestChordOf(end, [&](int time) { return time <= to; }))
        return chord;
    CScStaff* staff = start->GetStaff();
    for (int number = end->GetBarNo() - 1; staff && number > start->GetBarNo(); --number) {
        if (CScStem* chord = LatestChordOf(staff->GetBarAt(number), [](int) { return true; }))
            return chord;
    }
    return LatestChordOf(start, [&](int time) { return time >= from; });
}
