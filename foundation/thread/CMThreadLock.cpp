/*
 * Builds a re-entrant lock from an owner thread id and a depth count, both guarded by a mutex that
 * is held only briefly. A thread that finds another owner sleeps on a condition variable until the
 * depth returns to zero.
 */
#include "foundation/thread/CMThreadLock.h"

#include <QThread>

void CMThreadLock::Lock()
{
    const Qt::HANDLE self = QThread::currentThreadId();
    std::unique_lock<std::mutex> guard(m_Guard);
    if (m_bBusy && m_hOwner == self) {
        ++m_nCount;
        return;
    }
    // Waiters are woken by the last Unlock instead of polling the busy flag.
    m_Freed.wait(guard, [this] { return !m_bBusy; });
    m_bBusy = true;
    m_hOwner = self;
    m_nCount = 1;
}

void CMThreadLock::Unlock()
{
    std::unique_lock<std::mutex> guard(m_Guard);
    if (!m_bBusy || m_hOwner != QThread::currentThreadId())
        return;
    if (--m_nCount > 0)
        return;
    m_bBusy = false;
    m_hOwner = nullptr;
    m_nCount = 0;
    // Released first, so the woken thread need not block on the guard; one wake-up is enough
    // because only one waiter can take the lock.
    guard.unlock();
    m_Freed.notify_one();
}

bool CMThreadLock::IsBusy() const
{
    std::lock_guard<std::mutex> guard(m_Guard);
    return m_bBusy;
}

int CMThreadLock::GetLockCount() const
{
    std::lock_guard<std::mutex> guard(m_Guard);
    return m_nCount;
}

CMThreadLockGuard::CMThreadLockGuard(CMThreadLock* lock) : m_pLock(lock)
{
    if (m_pLock)
        m_pLock->Lock();
}

CMThreadLockGuard::~CMThreadLockGuard()
{
    if (m_pLock)
        m_pLock->Unlock();
}
