// The book's lock between its edits and the playback worker: edits hold it from their outermost start to their
// end, undo and redo hold it, the worker's wait gives up on a stop, and a worker between columns lets a
// waiting editor in before it goes on.

#include "../core/ScoreTreeFixture.h"

#include "score/core/CScAction.h"
#include "score/core/CScActionManager.h"
#include "score/playback/CScScoreLock.h"
#include "score/root/ScoreChunk.h"

#include <QBuffer>

#include <QThread>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace {

const int kCodeEdit = MakeActionCode("SetC");

// A record that notes, when undone or redone, whether the thread doing it holds the lock.
class LockProbe : public CScAction
{
public:
    LockProbe(CScObject* object, CScScoreLock* lock, int* heldCount)
        : CScAction(object, kChanged), m_pLock(lock), m_pHeld(heldCount)
    {
    }
    bool DoAction(bool, bool) override
    {
        if (m_pLock->IsHeldByThisThread())
            ++*m_pHeld;
        return true;
    }

private:
    CScScoreLock* m_pLock;
    int* m_pHeld;
};

// Waits (bounded) until count threads wait on the lock.
bool WaitForWaiters(const CScScoreLock& lock, int count)
{
    for (int i = 0; i < 10000 && lock.GetWaitingCount() != count; ++i)
        QThread::msleep(1);
    return lock.GetWaitingCount() == count;
}

class ScoreLockTest : public ProcessStateTest
{
protected:
    void SetUp() override
    {
        ProcessStateTest::SetUp();
        main = std::make_unique<CScScore>();
        tree = BuildScoreTree(main.get());
        CScScoreLock::Attach(main.get(), &lock);
    }
    void TearDown() override
    {
        CScScoreLock::Detach(main.get(), &lock);
        ProcessStateTest::TearDown();
    }
    bool Start(CScScore* score)
    {
        CMString name("Edit");
        return CScActionProcess::StartProcess(kCodeEdit, score, &name, true);
    }

    CScScoreLock lock;
    std::unique_ptr<CScScore> main;
    ScoreTree tree;
};

TEST_F(ScoreLockTest, ATransactionHoldsTheLockFromItsOutermostStartToItsEnd)
{
    EXPECT_FALSE(lock.IsHeldByThisThread());
    ASSERT_TRUE(Start(main.get()));
    EXPECT_TRUE(lock.IsHeldByThisThread());
    // A nested transaction's end is not the end of the edit.
    ASSERT_TRUE(Start(main.get()));
    CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    EXPECT_TRUE(lock.IsHeldByThisThread());
    CScActionProcess::EndProcess(true, main.get(), nullptr, true);
    EXPECT_FALSE(lock.IsHeldByThisThread());

    // Another thread can take it now, so nothing was left held.
    bool taken = false;
    std::thread other([&] {
        taken = lock.LockUnless([] { return true; });
        if (taken)
            lock.Unlock();
    });
    other.join();
    EXPECT_TRUE(taken);
}

TEST_F(ScoreLockTest, AnEditOfAPartScoreHoldsItsBooksLock)
{
    CScPartScore* part = AddPartScore(main.get());
    EXPECT_EQ(CScScoreLock::Of(part), &lock);
    ASSERT_TRUE(Start(part));
    EXPECT_TRUE(lock.IsHeldByThisThread());
    CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    EXPECT_FALSE(lock.IsHeldByThisThread());
}

TEST_F(ScoreLockTest, UndoAndRedoHoldTheLock)
{
    int held = 0;
    CScActionManager* manager = main->GetActionManager();
    manager->StartAction(CMString("Probe"), true);
    manager->AddAction(new LockProbe(tree.pBar, &lock, &held));
    manager->EndAction();
    ASSERT_FALSE(lock.IsHeldByThisThread());

    EXPECT_EQ(manager->Undo(), CScActionManager::kDone);
    EXPECT_EQ(held, 1);
    EXPECT_EQ(manager->Redo(), CScActionManager::kDone);
    EXPECT_EQ(held, 2);
    EXPECT_FALSE(lock.IsHeldByThisThread());
}

TEST_F(ScoreLockTest, AScoreWithoutADocumentIsEditedWithoutALock)
{
    CScScore loose;
    BuildScoreTree(&loose);
    EXPECT_EQ(CScScoreLock::Of(&loose), nullptr);
    ASSERT_TRUE(Start(&loose));
    EXPECT_FALSE(lock.IsHeldByThisThread());
    CScActionProcess::EndProcess(false, nullptr, nullptr, false);
}

TEST_F(ScoreLockTest, AWaitingWorkerGivesUpWhenItsStopIsAsked)
{
    ASSERT_TRUE(Start(main.get()));
    std::atomic<bool> stop{false};
    std::atomic<int> result{-1};
    std::thread worker([&] {
        const bool taken = lock.LockUnless([&] { return stop.load(); });
        result.store(taken ? 1 : 0);
        if (taken)
            lock.Unlock();
    });
    ASSERT_TRUE(WaitForWaiters(lock, 1));
    // The editor asks for the stop while it still holds the lock, as an edit that stops the play does.
    stop.store(true);
    worker.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(lock.GetWaitingCount(), 0);
    CScActionProcess::EndProcess(false, nullptr, nullptr, false);
}

TEST_F(ScoreLockTest, AWorkerBetweenColumnsLetsAWaitingEditorInFirst)
{
    // The worker holds the lock as while rendering a column; the edit waits for it.
    std::atomic<bool> workerHolds{false};
    std::atomic<bool> release{false};
    std::atomic<int> edited{-1};
    std::atomic<bool> editDoneBeforeWorkerWentOn{false};
    std::atomic<bool> editDone{false};
    std::thread worker([&] {
        ASSERT_TRUE(lock.LockUnless(nullptr));
        workerHolds.store(true);
        while (!release.load())
            QThread::msleep(1);
        bool in = false;
        ASSERT_TRUE(lock.LetWaitingIn(nullptr, &in));
        editDoneBeforeWorkerWentOn.store(editDone.load());
        edited.store(in ? 1 : 0);
        // With nobody waiting, going on keeps the lock and reports no edit.
        bool again = true;
        EXPECT_TRUE(lock.LetWaitingIn(nullptr, &again));
        EXPECT_FALSE(again);
        lock.Unlock();
    });
    while (!workerHolds.load())
        QThread::msleep(1);
    std::thread editor([&] {
        lock.Lock();
        editDone.store(true);
        lock.Unlock();
    });
    ASSERT_TRUE(WaitForWaiters(lock, 1));
    release.store(true);
    editor.join();
    worker.join();
    EXPECT_TRUE(editDoneBeforeWorkerWentOn.load());
    EXPECT_EQ(edited.load(), 1);
}

// The backup timer writes the book on the window's thread while it plays. The writing tidies the book (lost
// ties and slurs go, guide symbols are numbered), so it must not run while the renderer reads a column: it
// waits for the lock as an edit does, and writes the whole book once the column is done.
TEST_F(ScoreLockTest, AScoreWrittenWhileItPlaysWaitsForTheColumnTheRendererReads)
{
    // The renderer holds the lock as while it reads a column.
    ASSERT_TRUE(lock.LockUnless(nullptr));
    QByteArray bytes;
    std::atomic<bool> finished{false};
    std::atomic<bool> written{false};
    std::thread backup([&] {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        written.store(WriteScoreChunk(main.get(), &buffer, nullptr));
        finished.store(true);
    });
    // Bounded: the write either comes to wait on the lock or ends without it.
    for (int i = 0; i < 10000 && lock.GetWaitingCount() == 0 && !finished.load(); ++i)
        QThread::msleep(1);
    EXPECT_FALSE(finished.load()) << "the book was written while the renderer read it";
    EXPECT_EQ(lock.GetWaitingCount(), 1);
    lock.Unlock();
    backup.join();
    EXPECT_TRUE(written.load());
    EXPECT_FALSE(bytes.isEmpty());
    EXPECT_EQ(lock.GetWaitingCount(), 0);
}

} // namespace

namespace {

// An edit held under the guard may replace the document, and with it the lock: the guard's end touches no
// lock that went, whatever now stands in its memory.
TEST(ScoreLockGuardTest, AGuardWhoseLockWentWithItsDocumentUnlocksNothing)
{
    CScScore score;
    alignas(CScScoreLock) unsigned char storage[sizeof(CScScoreLock)];
    auto* lock = new (storage) CScScoreLock();
    CScScoreLock::Attach(&score, lock);
    {
        CScScoreLockGuard guard(&score);
        ASSERT_TRUE(lock->IsHeldByThisThread());
        CScScoreLock::Detach(&score, lock);
        lock->~CScScoreLock();
        std::memset(storage, 0xFF, sizeof(storage));
    }
    EXPECT_EQ(CScScoreLock::Of(&score), nullptr);
}

} // namespace
