/*
 * Moves the player's queued messages out as status events and copies recorded MIDI items into the
 * caller's list. Nothing is stored here between calls: the player, the playing renderer and the
 * running recording are looked up afresh each time. Without a player, no status is posted, nothing
 * counts as playing and a recorded-events request yields an empty list.
 */
#include "editor/CMidiPlayerLink.h"

#include "score/parts/CScPartList.h"
#include "score/playback/CScPlayOrder.h"
#include "score/root/CScScore.h"
#include "sound/playback/CScScoreToMidi.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/record/CMidiRecorder.h"
#include "sound/record/CScRealTimeRecord.h"

namespace {

// The bar column played at a play position of the playing renderer's score; -1 when none.
int ColumnAtPlayPosition(int position)
{
    CScScoreToMidi* renderer = CScScoreToMidi::GetPlayingRenderer();
    CScPartList* parts = renderer ? renderer->GetPartList() : nullptr;
    CScScore* score = parts ? parts->GetScore() : nullptr;
    CScPlayOrder* order = score ? score->GetPlayOrderArray() : nullptr;
    return order ? order->GetColumnAt(position) : -1;
}

} // namespace

void CMidiPlayerLink::ServiceOutput()
{
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    if (!player)
        return;
    // One clock reading serves the whole loop, so every message is tested against the same moment.
    const auto now = static_cast<unsigned>(CMidiPlayer::GetTimeMs());
    int kind = 0;
    int position = 0;
    int timeInBar = 0;
    while (player->GetMessageQue(now, &kind, &position, &timeInBar, nullptr)) {
        if (kind == CMidiPlayer::kEndOfPlayback)
            PostStatus(kStatusEnd, -1, 0);
        else
            PostStatus(kStatusPosition, ColumnAtPlayPosition(position), timeInBar);
        // The recording gets the play position itself, not the column, so two passes through a
        // repeated bar stay distinct.
        if (kind != CMidiPlayer::kEndOfPlayback)
            if (CScRealTimeRecord* recording = CScRealTimeRecord::Get())
                recording->NotePlayPosition(position);
    }
}

bool CMidiPlayerLink::IsPlaying() const
{
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    return player && player->IsPlaying();
}

void CMidiPlayerLink::TakeRecorded(QVector<RecordedEvent>* events)
{
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    if (!events)
        return;
    // Cleared before the player is checked, so the caller never keeps events from an earlier call.
    events->clear();
    if (!player)
        return;
    for (const MIDIRECORDITEM& item : player->GetMidiRecorder()->TakeAll()) {
        RecordedEvent event;
        event.nBar = item.nBar;
        event.nTimeInBar = item.nTimeInBar;
        event.nTime = item.nTime;
        event.nStatus = item.nStatus;
        event.nData1 = item.nData1;
        event.nData2 = item.nData2;
        events->append(event);
    }
}
