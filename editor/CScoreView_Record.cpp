#include "editor/CScoreView.h"

#include "editor/CScoreDoc.h"
#include "editor/services/ScorePlayerLink.h"
#include "score/notes/CScRecordNoteMsg.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "sound/record/CScRealTimeRecord.h"
#include "sound/record/MidiInputs.h"

namespace {

// The marker waits at the event's time in the bar.
constexpr int kMarkerAtEventTime = 2;

} // namespace

void CScoreView::TakeRecordedEvents()
{
    ScorePlayerLink* player = ScorePlayerLink::Get();
    CScRealTimeRecord* recording = CScRealTimeRecord::Get();
    if (!player)
        return;
    QVector<ScorePlayerLink::RecordedEvent> events;
    player->TakeRecorded(&events);
    CScScore* score = recording ? recording->GetScore() : nullptr;
    if (!score)
        return;
    CScStaff* staff = score->GetStaffAt(recording->GetRecordStaff());
    bool marked = false;
    for (const ScorePlayerLink::RecordedEvent& event : events) {
        // The input stamps what came while no bar played (-1) or during the count-in (-2). Equal time and
        // time in bar tell nothing here: the player's ticks start at 0 in the first recorded bar.
        if (event.nBar < 0)
            continue;
        const int column = score->GetPlayOrderBar(event.nBar);
        if (CScBar* bar = staff && column >= 0 ? staff->GetBarAt(column) : nullptr)
            marked = CreateRecordedNoteMarkerForEvent(bar, event.nStatus, event.nData1, event.nData2,
                                                      static_cast<int>(event.nTimeInBar), kMarkerAtEventTime) ||
                     marked;
        recording->AddEvent(event.nBar, static_cast<int>(event.nTimeInBar), static_cast<int>(event.nTime),
                            event.nStatus, event.nData1, event.nData2);
    }
    if (marked)
        update();
}

void CScoreView::PublishEchoTarget()
{
    if (GetWorkingScoreView() != this)
        return;
    CScoreDoc* doc = GetScoreDoc();
    CScScore* score = doc ? doc->GetCurrentScore() : nullptr;
    CScStaff* staff = nullptr;
    if (CScRealTimeRecord* recording = CScRealTimeRecord::Get(); recording && doc && doc->IsRecording())
        staff = recording->GetScore() ? recording->GetScore()->GetStaffAt(recording->GetRecordStaff()) : nullptr;
    else if (score)
        staff = score->GetStaffAt(0);
    // Without a staff the keys sound as the first preset on the first channel.
    MidiInputs::PublishEchoTarget(staff ? staff->GetPlayChannelNo(false) : 0,
                                  staff ? staff->GetPartProgramNo() : -1);
}
