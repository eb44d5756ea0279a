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
    // One recorded MIDI event: bar in play order, start and end in ticks, status byte, key, velocity.
    struct RecordedEvent
    {
        int nBar = 0;
        int nStartTicks = 0;
        int nEndTicks = 0;
        unsigned char nStatus = 0;
        unsigned char nKey = 0;
        unsigned char nVelocity = 0;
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
    void PostRecorded(const RecordedEvent& event);

    // Consumer side (the timer): the oldest due status event, false when none is waiting; the playing bar
    // and the time inside it as last posted (-1 bar when none).
    bool TakeStatus(int* kind);
    void GetPosition(int* playBar, int* ticksInBar);
    // Moves every recorded event into events (emptying the recorder's list).
    void TakeRecorded(QVector<RecordedEvent>* events);

private:
    mutable QMutex m_lock;
    QVector<int> m_status;
    QVector<RecordedEvent> m_recorded;
    int m_nPlayBar = -1;
    int m_nTicksInBar = 0;
};
