#pragma once

// Runs the per-page work of a recognition run (loading a page, one engine pass over it and what depends on
// that page alone) on several
// threads at once, ahead of the run's own thread, which takes the pages in order and builds them into the
// score one after another. The threads take pages in order too, never more than the look-ahead beyond the
// page the run waits for, so at most that many prepared pages are held at a time.
//
// The work function is called once per page, on a pool thread or on the run's thread; it must be safe to
// call for different pages at once and must not throw. Nothing here sleeps: the run waits on a condition
// that a thread signals when it has finished a page.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QThread;

class OcrPagePool
{
public:
    using PageWork = std::function<void(int nPage)>;

    // Pages nFirst .. nEnd - 1. With nThreads <= 1 no thread is started and Wait does each page's work on
    // the caller's thread, as a run of one page at a time does. nLookAhead >= 1 pages beyond the awaited one
    // may be under way or waiting.
    OcrPagePool(int nFirst, int nEnd, int nThreads, int nLookAhead, PageWork work);
    // Abandon, then waits for the pages under way.
    ~OcrPagePool();
    OcrPagePool(const OcrPagePool&) = delete;
    OcrPagePool& operator=(const OcrPagePool&) = delete;

    // Returns when the work of page nPage is done; does it on this thread when no pool thread has taken it.
    // Pages are awaited in rising order.
    void Wait(int nPage);
    // No pool thread takes another page; pages under way run to their end.
    void Abandon();

    int ThreadCount() const { return static_cast<int>(m_threads.size()); }

private:
    enum class PageState
    {
        Free,
        Taken,
        Done,
    };

    void RunThread();
    // The next free page a pool thread may take, or -1; m_mutex held.
    int NextPageLocked() const;

    const int m_nFirst;
    const int m_nEnd;
    const int m_nLookAhead;
    PageWork m_work;

    std::mutex m_mutex;
    std::condition_variable m_changed; // a page was done, the run moved on, or the pool was abandoned
    std::vector<PageState> m_states;   // index page - m_nFirst
    int m_nAwaited;                    // the page the run waits for or builds
    bool m_bAbandoned = false;
    // Qt's threads, not plain ones: a page's work draws texts, and Qt's font cache runs a timer on the thread
    // that draws, which only a thread Qt started can run.
    std::vector<std::unique_ptr<QThread>> m_threads;
};
