#include "recognition/run/OcrPagePool.h"

#include <QAbstractEventDispatcher>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

// A page's work draws texts (bar numbers are measured by drawing them), and Qt's font cache starts a timer
// on the thread that draws: a pool thread must be one that Qt can run timers on.
TEST(OcrPagePoolTest, APoolThreadCanRunQtTimers)
{
    QThread* caller = QThread::currentThread();
    std::mutex mutex;
    std::set<int> poolPages;
    std::atomic<int> withoutDispatcher{0};
    {
        OcrPagePool pool(0, 6, 3, 5, [&](int nPage) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (QThread::currentThread() == caller)
                return;
            std::lock_guard<std::mutex> lock(mutex);
            poolPages.insert(nPage);
            if (!QAbstractEventDispatcher::instance())
                ++withoutDispatcher;
        });
        ASSERT_EQ(pool.ThreadCount(), 3);
        for (int n = 0; n < 6; ++n)
            pool.Wait(n);
    }
    ASSERT_FALSE(poolPages.empty()) << "no page was worked on a pool thread";
    EXPECT_EQ(withoutDispatcher.load(), 0);
}
