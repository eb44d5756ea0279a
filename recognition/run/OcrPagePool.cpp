/*
 * Shares a range of pages between pool threads and the thread that calls Wait. Each page goes from
 * Free to Taken to Done under m_mutex, and whoever marks it Taken does its work with the mutex
 * released. Wait also moves the window of pages the threads may take, and one condition variable
 * announces each change.
 */
#include "recognition/run/OcrPagePool.h"

#include <QThread>

#include <algorithm>

OcrPagePool::OcrPagePool(int nFirst, int nEnd, int nThreads, int nLookAhead, PageWork work)
    : m_nFirst(nFirst), m_nEnd(std::max(nFirst, nEnd)), m_nLookAhead(std::max(1, nLookAhead)),
      m_work(std::move(work)), m_states(static_cast<size_t>(m_nEnd - m_nFirst), PageState::Free),
      m_nAwaited(nFirst)
{
    const int nStart = std::min(nThreads, m_nEnd - m_nFirst);
    if (nStart <= 1)
        return;
    m_threads.reserve(static_cast<size_t>(nStart));
    for (int k = 0; k < nStart; ++k) {
        m_threads.emplace_back(QThread::create([this] { RunThread(); }));
        m_threads.back()->start();
    }
}

OcrPagePool::~OcrPagePool()
{
    // Must come before the waits: a thread asleep because the free pages lie beyond the window
    // would otherwise never end.
    Abandon();
    for (const std::unique_ptr<QThread>& thread : m_threads)
        thread->wait();
}

int OcrPagePool::NextPageLocked() const
{
    if (m_bAbandoned)
        return -1;
    // With page 3 awaited and a look-ahead of 2, pages 3 to 5 may be taken, fewer at the end of
    // the range.
    const int nLast = std::min(m_nEnd - 1, m_nAwaited + m_nLookAhead);
    for (int n = m_nAwaited; n <= nLast; ++n) {
        if (m_states[static_cast<size_t>(n - m_nFirst)] == PageState::Free)
            return n;
    }
    return -1;
}

void OcrPagePool::RunThread()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        int nPage = -1;
        m_changed.wait(lock, [&] {
            nPage = NextPageLocked();
            return nPage >= 0 || m_bAbandoned ||
                   std::all_of(m_states.begin(), m_states.end(),
                               [](PageState s) { return s != PageState::Free; });
        });
        // No page here means the pool was abandoned or no page is free any more.
        if (nPage < 0)
            return;
        m_states[static_cast<size_t>(nPage - m_nFirst)] = PageState::Taken;
        lock.unlock();
        m_work(nPage);
        lock.lock();
        m_states[static_cast<size_t>(nPage - m_nFirst)] = PageState::Done;
        m_changed.notify_all();
    }
}

void OcrPagePool::Wait(int nPage)
{
    if (nPage < m_nFirst || nPage >= m_nEnd)
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    // Raising this widens the window, so sleeping threads are woken to look again; it never moves
    // back.
    m_nAwaited = std::max(m_nAwaited, nPage);
    m_changed.notify_all();
    PageState& state = m_states[static_cast<size_t>(nPage - m_nFirst)];
    if (state == PageState::Free) {
        state = PageState::Taken;
        lock.unlock();
        m_work(nPage);
        lock.lock();
        state = PageState::Done;
        m_changed.notify_all();
        return;
    }
    m_changed.wait(lock, [&] { return state == PageState::Done; });
}

void OcrPagePool::Abandon()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bAbandoned = true;
    m_changed.notify_all();
}
