/*
 * Hands out the process's playback clock through one atomic pointer, with a built-in steady clock
 * standing in while that pointer is null.
 */
#include "sound/player/PlaybackClock.h"

#include "foundation/thread/CMThread.h"

#include <atomic>
#include <chrono>

namespace {

PlaybackClock gSystemClock;
std::atomic<PlaybackClock*> gpClock{nullptr};

const std::chrono::steady_clock::time_point gClockStart = std::chrono::steady_clock::now();

} // namespace

PlaybackClock::~PlaybackClock() = default;

double PlaybackClock::NowMs() const
{
    const auto elapsed = std::chrono::steady_clock::now() - gClockStart;
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

void PlaybackClock::SleepMs(unsigned long milliseconds) const
{
    CMThread::Sleep(milliseconds);
}

PlaybackClock* PlaybackClock::Get()
{
    PlaybackClock* clock = gpClock.load();
    return clock ? clock : &gSystemClock;
}

void PlaybackClock::Install(PlaybackClock* clock)
{
    gpClock.store(clock);
}

void PlaybackClock::Reset()
{
    gpClock.store(nullptr);
}

unsigned GetTickCount()
{
    // The cast to a signed 64-bit integer comes first because a double above the range of unsigned
    // cannot be converted directly; the count then wraps to 0 after 2^32 ms, about 49.7 days.
    return static_cast<unsigned>(static_cast<long long>(PlaybackClock::Get()->NowMs()));
}
