#pragma once

#include <pthread.h>

// Wall-clock time in microseconds since 1 January 1970, rounded down to a multiple of 500.
long long GetTimeMicroseconds();
// Sleeps the calling thread; the time is clamped to 0 .. 1,000,000 microseconds.
void SleepMicroseconds(long microseconds);

// Thin wrappers over the platform's mutex and condition variable; each returns the platform's error code,
// 0 on success.
int MutexCreate(pthread_mutex_t* mutex);
int MutexDestroy(pthread_mutex_t* mutex);
int MutexLock(pthread_mutex_t* mutex);
int MutexUnlock(pthread_mutex_t* mutex);
int ConditionCreate(pthread_cond_t* condition);
int ConditionDestroy(pthread_cond_t* condition);
int ConditionSignal(pthread_cond_t* condition);
int ConditionBroadcast(pthread_cond_t* condition);
int ConditionWait(pthread_cond_t* condition, pthread_mutex_t* mutex);
