#include "foundation/thread/CMThread.h"

#include <QElapsedTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Polls a condition the way the playback panel polls a stopping worker: 10 ms steps, bounded.
template <typename Condition> bool WaitFor(Condition condition, int limitMs = 2000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limitMs)
            return false;
        CMThread::Sleep(10);
    }
    return true;
}

// A worker with state of its own that its procedure touches on every pass, and that stops in its own
// destructor as every derived worker must.
class CountingWorker : public CMThread
{
public:
    ~CountingWorker() override { Stop(); }

    void ThreadProc() override
    {
        while (!IsStopRequested()) {
            m_values.push_back(static_cast<int>(m_values.size()));
            if (m_values.size() > 1000)
                m_values.clear();
            m_nPasses.fetch_add(1);
            Sleep(1);
        }
    }

    std::atomic<int> m_nPasses{0};

private:
    std::vector<int> m_values;
};

// A worker that ends by itself after one pass.
class OneShotWorker : public CMThread
{
public:
    ~OneShotWorker() override { Stop(); }
    void ThreadProc() override { m_nRuns.fetch_add(1); }
    std::atomic<int> m_nRuns{0};
};

TEST(CMThreadTest, NewThreadIsIdleAndCountsAsStopped)
{
    CMThread thread;
    EXPECT_EQ(thread.GetState(), 0);
    EXPECT_TRUE(thread.IsStopped());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.IsStopRequested());
}

TEST(CMThreadTest, DefaultWorkerRunsUntilStopRequestedThenEndsPromptly)
{
    CMThread thread;
    thread.Start(0, false);
    EXPECT_EQ(thread.GetState(), 2);
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.IsStopped());

    CMThread::Sleep(30);
    EXPECT_TRUE(thread.IsRunning()) << "the default procedure must keep running until asked to stop";

    QElapsedTimer timer;
    timer.start();
    thread.RequestStop();
    EXPECT_TRUE(thread.IsStopRequested());
    ASSERT_TRUE(WaitFor([&] { return thread.IsStopped(); }));
    EXPECT_LT(timer.elapsed(), 200);
    EXPECT_EQ(thread.GetState(), 4);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(thread.wait(2000));
}

TEST(CMThreadTest, StartOnRunningWorkerStartsNothing)
{
    CountingWorker worker;
    worker.Start();
    ASSERT_TRUE(WaitFor([&] { return worker.m_nPasses.load() > 0; }));
    worker.Start();
    EXPECT_EQ(worker.GetState(), 2);
    EXPECT_FALSE(worker.IsStopRequested()) << "a second start must not disturb the running worker";
    worker.Stop();
    EXPECT_EQ(worker.GetState(), 4);
    EXPECT_TRUE(worker.isFinished());
}

TEST(CMThreadTest, StopRequestBeforeStartIsClearedByStart)
{
    CountingWorker worker;
    worker.RequestStop();
    EXPECT_TRUE(worker.IsStopRequested());
    worker.Start();
    EXPECT_FALSE(worker.IsStopRequested());
    ASSERT_TRUE(WaitFor([&] { return worker.m_nPasses.load() > 2; }));
    EXPECT_TRUE(worker.IsRunning());
    worker.Stop();
}

TEST(CMThreadTest, StoppedWorkerCanBeStartedAgain)
{
    OneShotWorker worker;
    for (int run = 1; run <= 3; ++run) {
        worker.Start();
        ASSERT_TRUE(WaitFor([&] { return worker.IsStopped(); })) << "run " << run;
        EXPECT_EQ(worker.GetState(), 4);
        // Start right after the end is seen: the platform thread may still be on its way out.
    }
    worker.Stop();
    EXPECT_EQ(worker.m_nRuns.load(), 3);
}

TEST(CMThreadTest, PlatformStartedWorkerReportsRunningUntilItEnds)
{
    CountingWorker worker;
    worker.start();
    ASSERT_TRUE(WaitFor([&] { return worker.m_nPasses.load() > 0; }));
    EXPECT_EQ(worker.GetState(), 2);
    EXPECT_FALSE(worker.IsStopped()) << "a running worker must not report itself stopped";
    worker.RequestStop();
    ASSERT_TRUE(worker.wait(2000));
    EXPECT_EQ(worker.GetState(), 4);
    EXPECT_TRUE(worker.IsStopped());
}

TEST(CMThreadTest, StopWaitsForTheEndAndMarksStopped)
{
    CountingWorker worker;
    worker.Start();
    ASSERT_TRUE(WaitFor([&] { return worker.m_nPasses.load() > 0; }));
    worker.Stop();
    EXPECT_TRUE(worker.isFinished());
    EXPECT_TRUE(worker.IsStopped());
    EXPECT_TRUE(worker.IsStopRequested());
    const int passes = worker.m_nPasses.load();
    CMThread::Sleep(20);
    EXPECT_EQ(worker.m_nPasses.load(), passes) << "no pass may run after Stop returned";
}

// Destroying running workers, plain and derived, must stop them before anything is freed; run under
// -fsanitize=address or thread to see a use after destruction.
TEST(CMThreadTest, DestroyingRunningWorkersIsSafe)
{
    for (int round = 0; round < 20; ++round) {
        auto worker = std::make_unique<CountingWorker>();
        worker->Start();
        if (round % 2) {
            ASSERT_TRUE(WaitFor([&] { return worker->m_nPasses.load() > 0; }));
        }
        worker.reset();

        auto plain = std::make_unique<CMThread>();
        plain->Start();
        plain.reset();
    }
}

TEST(CMThreadTest, DestroyingPlatformStartedWorkerWaitsForIt)
{
    auto worker = std::make_unique<CountingWorker>();
    worker->start();
    ASSERT_TRUE(WaitFor([&] { return worker->m_nPasses.load() > 0; }));
    worker.reset();
}

TEST(CMThreadTest, CurrentThreadIdDiffersOnTheWorker)
{
    class IdWorker : public CMThread
    {
    public:
        ~IdWorker() override { Stop(); }
        void ThreadProc() override { m_hId.store(GetCurrentThreadId()); }
        std::atomic<Qt::HANDLE> m_hId{nullptr};
    } worker;
    worker.Start();
    ASSERT_TRUE(WaitFor([&] { return worker.IsStopped(); }));
    EXPECT_NE(worker.m_hId.load(), nullptr);
    EXPECT_NE(worker.m_hId.load(), CMThread::GetCurrentThreadId());
}

} // namespace
