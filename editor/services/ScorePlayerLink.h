#pragma once

#include <QMutex>
#include <QVector>

#include <cstdint>

// What the score view's timer needs of the MIDI player and its recorder. The sound library's player fills
// these from its MIDI threads; the timer on the GUI thread takes them through the locked hand-overs below, so
// it never reads a list that a MIDI thread is still filling. Null until the main window registers a player.
class ScorePlayerLink
{
public:
    // One received MIDI event as the player's recorder stored it: the play position (-1 when nothing played,
    // -2 during the count-in), ticks into that bar, the absolute time, the status and data bytes.
    struct RecordedEvent
    {
        int nBar = -1;
        unsigned nTimeInBar = 0;
        unsigned nTime = 0;
        unsigned char nStatus = 0;
        unsigned char nData1 = 0;
        unsigned char nData2 = 0;
    };
    // A status event of the player: 0 end of playback, 2 position.
    enum StatusKind
    {
        kStatusEnd = 0,
        kStatusPosition = 2,
    };

    virtual ~ScorePlayerLink();

    static ScorePlayerLink* Get();
    static void Register(ScorePlayerLink* player);

    // Services the output device; called on every tick.
    virtual void ServiceOutput() = 0;
    virtual bool IsPlaying() const = 0;

    // Producer side (MIDI threads).
    void PostStatus(int kind, int playBar, int ticksInBar);

    // Consumer side (the timer): the oldest due status event, false when none is waiting; the playing bar
    // and the time inside it as last posted (-1 bar when none).
    bool TakeStatus(int* kind);
    void GetPosition(int* playBar, int* ticksInBar);
    // Moves every event the MIDI inputs received into events, in time order, emptying the recorder.
    virtual void TakeRecorded(QVector<RecordedEvent>* events) = 0;

private:
    mutable QMutex m_lock;
    QVector<int> m_status;
    int m_nPlayBar = -1;
    int m_nTicksInBar = 0;
};
