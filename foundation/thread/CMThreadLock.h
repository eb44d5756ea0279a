#pragma once

#include <QThread>
#include <condition_variable>
#include <mutex>

// A lock that the thread holding it may take again; it is free for others only after as many Unlock calls
// as takes.
class CMThreadLock
{
public:
    CMThreadLock() = default;
    CMThreadLock(const CMThreadLock&) = delete;
    CMThreadLock& operator=(const CMThreadLock&) = delete;

    void Lock();
    // Gives back one take; a thread that does not hold the lock changes nothing.
    void Unlock();
    bool IsBusy() const;
    int GetLockCount() const;

private:
    mutable std::mutex m_Guard;
    std::condition_variable m_Freed;
    bool m_bBusy = false;
    Qt::HANDLE m_hOwner = nullptr;
    int m_nCount = 0;
};

// Takes a lock for the lifetime of the scope.
class CMThreadLockGuard
{
public:
    explicit CMThreadLockGuard(CMThreadLock* lock);
    ~CMThreadLockGuard();
    CMThreadLockGuard(const CMThreadLockGuard&) = delete;
    CMThreadLockGuard& operator=(const CMThreadLockGuard&) = delete;

private:
    CMThreadLock* m_pLock;
};
