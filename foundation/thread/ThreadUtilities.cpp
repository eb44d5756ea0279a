/*
 * Provides a coarse wall clock, a bounded sleep and direct pass-throughs to the pthread mutex and
 * condition calls.
 */
#include "foundation/thread/ThreadUtilities.h"

#include <QThread>
#include <algorithm>
#include <chrono>

long long GetTimeMicroseconds()
{
    const long long microseconds = std::chrono::duration_cast<std::chrono::microseconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count();
    // Drops the remainder, so 1,234,567 becomes 1,234,500; readings closer together than 500
    // microseconds can be equal.
    return microseconds - microseconds % 500;
}

void SleepMicroseconds(long microseconds)
{
    const long clamped = std::clamp(microseconds, 0L, 1000000L);
    if (clamped > 0)
        QThread::usleep(static_cast<unsigned long>(clamped));
}

int MutexCreate(pthread_mutex_t* mutex)
{
    // Null attributes select the default mutex type, so the owning thread must not lock it a
    // second time.
    return pthread_mutex_init(mutex, nullptr);
}

int MutexDestroy(pthread_mutex_t* mutex)
{
    return pthread_mutex_destroy(mutex);
}

int MutexLock(pthread_mutex_t* mutex)
{
    return pthread_mutex_lock(mutex);
}

int MutexUnlock(pthread_mutex_t* mutex)
{
    return pthread_mutex_unlock(mutex);
}

int ConditionCreate(pthread_cond_t* condition)
{
    return pthread_cond_init(condition, nullptr);
}

int ConditionDestroy(pthread_cond_t* condition)
{
    return pthread_cond_destroy(condition);
}

int ConditionSignal(pthread_cond_t* condition)
{
    return pthread_cond_signal(condition);
}

int ConditionBroadcast(pthread_cond_t* condition)
{
    return pthread_cond_broadcast(condition);
}

int ConditionWait(pthread_cond_t* condition, pthread_mutex_t* mutex)
{
    // The caller must hold the mutex, which is released during the wait and held again on return.
    // Wake-ups can be spurious, so the awaited condition has to be tested in a loop.
    return pthread_cond_wait(condition, mutex);
}
