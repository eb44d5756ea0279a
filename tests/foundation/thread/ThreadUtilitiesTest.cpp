#include "foundation/thread/ThreadUtilities.h"
#include "foundation/thread/CMThreadLock.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {

TEST(ThreadUtilitiesTest, SleepMicrosecondsIsClamped)
{
    struct Case
    {
        long microseconds;
        qint64 minMs;
        qint64 maxMs;
    };
    const Case cases[] = {
        {-5, 0, 50},
        {0, 0, 50},
        {20000, 19, 200},
        {3000000, 999, 1500},
    };
    for (const Case& c : cases) {
        QElapsedTimer timer;
        timer.start();
        SleepMicroseconds(c.microseconds);
        const qint64 elapsed = timer.elapsed();
        EXPECT_GE(elapsed, c.minMs) << c.microseconds;
        EXPECT_LE(elapsed, c.maxMs) << c.microseconds;
    }
}

TEST(ThreadUtilitiesTest, TimeMicrosecondsIsAMultipleOf500)
{
    long long previous = 0;
    for (int i = 0; i < 50; ++i) {
        const long long now = GetTimeMicroseconds();
        EXPECT_EQ(now % 500, 0);
        EXPECT_GE(now, previous);
        previous = now;
        SleepMicroseconds(137);
    }
    // Somewhere after 2020 and before 2100, in microseconds.
    EXPECT_GT(previous, 1577836800LL * 1000000);
    EXPECT_LT(previous, 4102444800LL * 1000000);
}

TEST(ThreadUtilitiesTest, MutexAndConditionWrappersReportSuccess)
{
    pthread_mutex_t mutex;
    pthread_cond_t condition;
    ASSERT_EQ(MutexCreate(&mutex), 0);
    ASSERT_EQ(ConditionCreate(&condition), 0);
    EXPECT_EQ(MutexLock(&mutex), 0);
    EXPECT_EQ(ConditionSignal(&condition), 0);
    EXPECT_EQ(ConditionBroadcast(&condition), 0);
    EXPECT_EQ(MutexUnlock(&mutex), 0);
    EXPECT_EQ(ConditionDestroy(&condition), 0);
    EXPECT_EQ(MutexDestroy(&mutex), 0);
}

TEST(CMThreadLockTest, OwnerMayTakeItAgainAndOthersWaitForTheLastUnlock)
{
    CMThreadLock lock;
    lock.Lock();
    lock.Lock();
    EXPECT_EQ(lock.GetLockCount(), 2);

    std::atomic<bool> taken{false};
    QThread* other = QThread::create([&] {
        CMThreadLockGuard guard(&lock);
        taken.store(true);
    });
    other->start();

    QThread::msleep(50);
    EXPECT_FALSE(taken.load());
    lock.Unlock();
    QThread::msleep(50);
    EXPECT_FALSE(taken.load()) << "one take is still held";
    lock.Unlock();
    ASSERT_TRUE(other->wait(2000));
    EXPECT_TRUE(taken.load());
    EXPECT_FALSE(lock.IsBusy());
    delete other;
}

TEST(CMThreadLockTest, UnlockByANonOwnerChangesNothing)
{
    CMThreadLock lock;
    lock.Lock();
    QThread* other = QThread::create([&] { lock.Unlock(); });
    other->start();
    ASSERT_TRUE(other->wait(2000));
    delete other;
    EXPECT_TRUE(lock.IsBusy());
    EXPECT_EQ(lock.GetLockCount(), 1);
    lock.Unlock();
    EXPECT_FALSE(lock.IsBusy());
}

} // namespace
