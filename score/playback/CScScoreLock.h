#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CScScore;

// The lock a document shares between the edits of its book and the playback worker that reads the book while
// it renders. Every edit of the score (a transaction from its outermost start to its end, an undo, a redo)
// holds it, and the worker holds it while it renders a bar column, so an edit never changes a bar under the
// worker and the worker never reads half an edit.
//
// The thread that holds it may take it again (transactions and undo nest). The worker's take gives up when its
// stop is asked for, so a stop asked by the thread that holds the lock (an edit that stops the play) never
// waits on a worker that waits on the lock. Between columns the worker lets a waiting editor in first: with a
// plain mutex the worker would take it straight back and keep the editor waiting until the render ended.
class CScScoreLock
{
public:
    CScScoreLock() = default;
    CScScoreLock(const CScScoreLock&) = delete;
    CScScoreLock& operator=(const CScScoreLock&) = delete;

    // Editors: waits until the worker is between columns.
    void Lock();
    void Unlock();
    // The worker's take: false, without the lock, once giveUp answers true while it waits.
    bool LockUnless(const std::function<bool()>& giveUp);
    // The worker, holding the lock between columns: when an editor waits, lets it in and takes the lock back
    // once no editor holds it or waits. False, without the lock, when giveUp answers true meanwhile. edited
    // (when given) tells whether anyone had the lock in between.
    bool LetWaitingIn(const std::function<bool()>& giveUp, bool* edited = nullptr);

    bool IsHeldByThisThread() const;
    // Threads waiting to take it (a worker waiting for an open transaction shows here).
    int GetWaitingCount() const;

    // The lock a book's editing and its playback share: the document attaches one to its main score for as
    // long as it shows the book. A part score answers its main score's; null when no document attached one.
    static void Attach(CScScore* mainScore, CScScoreLock* lock);
    static void Detach(CScScore* mainScore, CScScoreLock* lock);
    static CScScoreLock* Of(CScScore* score);
    // True while some document has the lock attached (it may be released without a dangling pointer).
    static bool IsAttached(const CScScoreLock* lock);

private:
    bool WaitFree(std::unique_lock<std::mutex>& guard, const std::function<bool()>& giveUp, bool yielding);

    mutable std::mutex m_mutex;
    std::condition_variable m_free;
    std::thread::id m_owner;
    int m_nDepth = 0;
    int m_nWaiting = 0;
    unsigned m_nGeneration = 0; // counts takes, so a yielding worker sees whether anyone came in
};

// Holds a score's lock for a scope, when the score has one.
class CScScoreLockGuard
{
public:
    explicit CScScoreLockGuard(CScScore* score);
    ~CScScoreLockGuard();
    CScScoreLockGuard(const CScScoreLockGuard&) = delete;
    CScScoreLockGuard& operator=(const CScScoreLockGuard&) = delete;

private:
    CScScoreLock* m_pLock = nullptr;
};
