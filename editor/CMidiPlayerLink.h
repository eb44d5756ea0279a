#pragma once

#include "editor/services/ScorePlayerLink.h"

// The sound library's MIDI player behind the score view's timer. The player's device thread queues the
// position marks the renderer wrote as they sound, and the end of playback; on every tick of the timer the
// link takes those that have fallen due and hands them over as the view's status events. A mark names a play
// position (a place in the play order, where a repeated bar comes twice); the view follows bar columns, so the
// link turns the position into the column the playing renderer's score plays there (-1 for the count-in).
// While a recording runs, every position reached widens the recorded range.
class CMidiPlayerLink : public ScorePlayerLink
{
public:
    void ServiceOutput() override;
    bool IsPlaying() const override;
    void TakeRecorded(QVector<RecordedEvent>* events) override;
};
