#include "score/time/TempoLookup.h"

#include "score/barsymbols/CScSerialTempoMsg.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/spacing/CScGuideBar.h"

#include <climits>
#include <cmath>

namespace {

// The length of a column in ticks over which a gradual change runs: the column's nominal duration, the
// longest bar duration a column can have until bars carry their own durations.
int GetColumnDuration(CScGuideBar* column)
{
    return column->GetBarDuration();
}

CScGuideBar* GetColumnAt(CScObjectList* guideStaff, int barIndex)
{
    if (!guideStaff || barIndex < 0)
        return nullptr;
    return qobject_cast<CScGuideBar*>(guideStaff->GetSubObjectOfKindAt(barIndex, ScKind::kGuideBar));
}

CScSerialTempoMsg* FindSerialTempo(CScGuideBar* column)
{
    return qobject_cast<CScSerialTempoMsg*>(column->FindSubObject(ScKind::kSerialTempo));
}

// The column's last tempo mark whose time position is not after ticks.
CScTempoMsg* FindLastTempoMark(CScGuideBar* column, int ticks)
{
    CScTempoMsg* found = nullptr;
    for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* mark = qobject_cast<CScTempoMsg*>(sub);
        if (!mark || mark->GetObjectKind() != ScKind::kTempo)
            continue;
        if (mark->GetTimePosition() > ticks)
            continue;
        found = mark;
    }
    return found;
}

// The carrier that an earlier column hands on to the columns after it: its gradual change, else its last
// tempo mark; the search walks back from the column before the given one.
CScObject* FindCarrierBefore(CScGuideBar* column)
{
    for (CScObject* prev = column->GetPrevObjectOfKind(ScKind::kGuideBar); prev;
         prev = prev->GetPrevObjectOfKind(ScKind::kGuideBar)) {
        auto* earlier = qobject_cast<CScGuideBar*>(prev);
        if (!earlier)
            continue;
        if (CScSerialTempoMsg* serial = FindSerialTempo(earlier))
            return serial;
        if (CScTempoMsg* mark = FindLastTempoMark(earlier, INT_MAX))
            return mark;
    }
    return nullptr;
}

} // namespace

int GetSerialTempoAt(int startTempo, int endTempo, int columnTicks, int quarterTicks, int ticks)
{
    const int stepTicks = quarterTicks / 8;
    const int steps = stepTicks > 0 ? columnTicks / stepTicks : 0;
    if (steps <= 0)
        return ticks < columnTicks ? startTempo : endTempo;
    int step = ticks > 0 ? ticks / stepTicks : 0;
    if (step > steps)
        step = steps;
    const double share = static_cast<double>(endTempo - startTempo) * step / steps;
    return startTempo + static_cast<int>(std::lround(share));
}

int GetTempoInColumns(CScObjectList* guideStaff, int barIndex, int ticks, int quarterTicks)
{
    CScGuideBar* column = GetColumnAt(guideStaff, barIndex);
    if (!column)
        return ScTempo::kDefaultTempo;
    if (CScSerialTempoMsg* serial = FindSerialTempo(column))
        return GetSerialTempoAt(serial->GetStartTempo(), serial->GetEndTempo(), GetColumnDuration(column),
                                quarterTicks, ticks);
    if (CScTempoMsg* mark = FindLastTempoMark(column, ticks))
        return mark->GetPlayTempo();
    CScObject* carrier = FindCarrierBefore(column);
    if (auto* serial = qobject_cast<CScSerialTempoMsg*>(carrier))
        return serial->GetEndTempo();
    if (auto* mark = qobject_cast<CScTempoMsg*>(carrier))
        return mark->GetPlayTempo();
    return ScTempo::kDefaultTempo;
}

CScObject* GetTempoMarkInColumns(CScObjectList* guideStaff, int barIndex, int ticks)
{
    CScGuideBar* column = GetColumnAt(guideStaff, barIndex);
    if (!column)
        return nullptr;
    if (CScSerialTempoMsg* serial = FindSerialTempo(column))
        return serial;
    if (CScTempoMsg* mark = FindLastTempoMark(column, ticks))
        return mark;
    return FindCarrierBefore(column);
}
