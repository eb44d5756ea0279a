// What a bar does when its column takes a new meter: notes that no longer fit and the beam groups.
#include "score/structure/CScBar.h"

#include "foundation/services/ApplicationMode.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/notes/CScBaseNote.h"
#include "score/root/CScScore.h"
#include "score/structure/CScAutoBeamData.h"

#include <QVector>

namespace {

// A note that overshoots the bar by less than this is left alone: rounding of tuplets and dotted values.
constexpr int kOverrunTolerance = 14;

} // namespace

// Grace notes are exempt from shortening only; one that starts at or past the bar's end is still
// removed.
void CScBar::CheckNoteDurations()
{
    if (ApplicationMode::Get() == ApplicationMode::kScan)
        return;
    CScGuideBar* column = GetSuperGuideBar();
    CScScore* score = GetScore();
    if (!column || !score)
        return;
    const int length = column->GetBarDuration();
    // Notes are collected here and deleted after the loop, because the walk still needs each one
    // to reach its successor.
    QVector<CScBaseNote*> doomed;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        if (!note)
            continue;
        const int time = note->GetTimePosition();
        if (time >= length) {
            doomed.append(note);
            continue;
        }
        // With a length of 100 and a note at 60, a duration of 53 overruns by 13 and stays; 54
        // overruns by 14 and is handled below.
        if (note->IsGrace() || time + note->GetDuration(true) - length < kOverrunTolerance)
            continue;
        if (note->GetTupletCount() > 0) {
            doomed.append(note);
            continue;
        }
        unsigned char code = 0;
        unsigned char dots = 0;
        // The start test above guarantees at least one tick remains here.
        score->GetDurationCodeForTicks(length - time, &code, &dots);
        note->SetNoteDuration(code, dots);
    }
    for (CScBaseNote* note : doomed)
        note->Delete(true);
}

void CScBar::ApplyAutoBeamGroups(CScObject* timeSign, int count, CScAutoBeamData* groups)
{
    CScBar* bar = this;
    // Clears up to count columns, this bar's included, stopping early if the bars run out. Null
    // groups therefore leave them all cleared.
    for (int i = 0; bar && i < count; ++i, bar = bar->GetNextBar()) {
        if (CScGuideBar* column = bar->GetSuperGuideBar())
            column->SetAutoBeamData(nullptr);
    }
    CScGuideBar* column = GetSuperGuideBar();
    if (!column || !groups)
        return;
    // The rule text is set on a local copy, and only this bar's column receives the result.
    CScAutoBeamData fitted;
    fitted.CopyFrom(groups);
    if (auto* time = qobject_cast<CScTimeSignMsg*>(timeSign))
        CScAutoBeamData::SetRuleText(&fitted, time->GetTimeUp(), time->GetTimeDn(), {});
    column->SetAutoBeamData(&fitted);
}
