/*
 * Implements a lock that its owner may take again, built from a mutex, an owner, a depth and a
 * condition variable, and a registry that finds the lock of a score. Lock, LockUnless and
 * LetWaitingIn all take it through WaitFree, and m_mutex is held just while the counters are read
 * or changed, not while the lock itself is held. CScScoreLockGuard looks the lock up through Of
 * and ties one take to a scope.
 */
#include "score/playback/CScScoreLock.h"

#include "score/root/CScScore.h"

#include <chrono>
#include <map>

namespace {

// Guards every access to Registry(). Both are function statics, so they are built at first use,
// whatever the order in which other statics are initialized.
std::mutex& RegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<const CScScore*, CScScoreLock*>& Registry()
{
    static std::map<const CScScore*, CScScoreLock*> registry;
    return registry;
}

// How often a waiting worker looks at its stop request; the stop itself is asked for without a signal to us.
constexpr std::chrono::milliseconds kGiveUpCheck(5);

} // namespace

void CScScoreLock::Lock()
{
    std::unique_lock<std::mutex> guard(m_mutex);
    WaitFree(guard, nullptr, false);
}

void CScScoreLock::Unlock()
{
    std::unique_lock<std::mutex> guard(m_mutex);
    if (m_nDepth == 0 || m_owner != std::this_thread::get_id())
        return;
    if (--m_nDepth == 0) {
        m_owner = std::thread::id();
        guard.unlock();
        // Wakes all waiters, because their conditions differ: a yielding worker may not go on
        // while others wait, and a single wake-up spent on it could leave an editor asleep.
        m_free.notify_all();
    }
}

bool CScScoreLock::LockUnless(const std::function<bool()>& giveUp)
{
    std::unique_lock<std::mutex> guard(m_mutex);
    return WaitFree(guard, giveUp, false);
}

// The owner's nested take returns at once, as waiting for itself would never end. m_nWaiting must
// be balanced on each way out, or a yielding worker would wait for somebody who has gone. giveUp
// runs with m_mutex held, so it must not call into this lock.
bool CScScoreLock::WaitFree(std::unique_lock<std::mutex>& guard, const std::function<bool()>& giveUp,
                            bool yielding)
{
    const std::thread::id self = std::this_thread::get_id();
    if (m_nDepth > 0 && m_owner == self) {
        ++m_nDepth;
        ++m_nGeneration;
        return true;
    }
    // A yielding worker also lets those in who are still waiting: it comes back only when nobody waits.
    auto free = [&] { return m_nDepth == 0 && (!yielding || m_nWaiting == 0); };
    if (!yielding)
        ++m_nWaiting;
    while (!free()) {
        if (giveUp) {
            m_free.wait_for(guard, kGiveUpCheck);
            // A lock that has become free is taken even if a stop is asked for at the same moment.
            if (!free() && giveUp()) {
                if (!yielding)
                    --m_nWaiting;
                return false;
            }
        } else {
            m_free.wait(guard);
        }
    }
    if (!yielding)
        --m_nWaiting;
    m_owner = self;
    m_nDepth = 1;
    ++m_nGeneration;
    return true;
}

bool CScScoreLock::LetWaitingIn(const std::function<bool()>& giveUp, bool* edited)
{
    std::unique_lock<std::mutex> guard(m_mutex);
    if (edited)
        *edited = false;
    // A nested hold is not given away: the outer take still relies on it.
    if (m_nWaiting == 0 || m_nDepth != 1 || m_owner != std::this_thread::get_id())
        return true;
    const unsigned generation = m_nGeneration;
    m_nDepth = 0;
    m_owner = std::thread::id();
    m_free.notify_all();
    const bool taken = WaitFree(guard, giveUp, true);
    // The worker's own return counts one take. From generation 7, an editor makes 8 and the worker
    // 9, which differs from 7 + 1; with nobody in between it is 8 and edited stays false.
    if (edited)
        *edited = m_nGeneration != generation + (taken ? 1u : 0u);
    return taken;
}

bool CScScoreLock::IsHeldByThisThread() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_nDepth > 0 && m_owner == std::this_thread::get_id();
}

int CScScoreLock::GetWaitingCount() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_nWaiting;
}

void CScScoreLock::Attach(CScScore* mainScore, CScScoreLock* lock)
{
    if (!mainScore)
        return;
    std::lock_guard<std::mutex> guard(RegistryMutex());
    if (lock)
        Registry()[mainScore] = lock;
    else
        Registry().erase(mainScore);
}

// Leaves the entry alone when another lock has been attached for the score since.
void CScScoreLock::Detach(CScScore* mainScore, CScScoreLock* lock)
{
    std::lock_guard<std::mutex> guard(RegistryMutex());
    auto at = Registry().find(mainScore);
    if (at != Registry().end() && at->second == lock)
        Registry().erase(at);
}

CScScoreLock* CScScoreLock::Of(CScScore* score)
{
    if (score && score->IsPartScore())
        if (CScScore* main = score->GetParentScore())
            score = main;
    if (!score)
        return nullptr;
    std::lock_guard<std::mutex> guard(RegistryMutex());
    auto at = Registry().find(score);
    return at == Registry().end() ? nullptr : at->second;
}

// Compares addresses without reading through the pointer, so it may be asked about a lock that no
// longer exists.
bool CScScoreLock::IsAttached(const CScScoreLock* lock)
{
    if (!lock)
        return false;
    std::lock_guard<std::mutex> guard(RegistryMutex());
    for (const auto& entry : Registry())
        if (entry.second == lock)
            return true;
    return false;
}

CScScoreLockGuard::CScScoreLockGuard(CScScore* score) : m_pLock(CScScoreLock::Of(score))
{
    if (m_pLock)
        m_pLock->Lock();
}

CScScoreLockGuard::~CScScoreLockGuard()
{
    // The held edit may have replaced the document (an undo that swaps the shown score), which takes its lock
    // with it; a new document's lock may stand at the same address, held by nobody here.
    if (m_pLock && CScScoreLock::IsAttached(m_pLock) && m_pLock->IsHeldByThisThread())
        m_pLock->Unlock();
}
