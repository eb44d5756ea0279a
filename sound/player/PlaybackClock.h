#pragma once

// The clock of sound output: a monotonic count of milliseconds and a sleep, both in one place so that a test
// can put a clock of its own in their stead and run the device's play period in made-up time. Process-wide;
// set at start-up or by a test, read by the device threads.
class PlaybackClock
{
public:
    virtual ~PlaybackClock();

    // Milliseconds since an arbitrary start, never going back.
    virtual double NowMs() const;
    virtual void SleepMs(unsigned long milliseconds) const;

    // The installed clock, or the system's monotonic clock; never null.
    static PlaybackClock* Get();
    // Not owned; null returns to the system clock.
    static void Install(PlaybackClock* clock);
    static void Reset();
};

// Whole milliseconds of the playback clock: the time stamps of position reports and note previews.
unsigned GetTickCount();
