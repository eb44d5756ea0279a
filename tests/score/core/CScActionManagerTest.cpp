/*
 * Drives the undo history of one score through its public calls and checks positions, object
 * lifetimes, names, times, the saved state and the voice as it moves back and forth. The fixture
 * builds a bar with three rests, and MoveRest wraps one position change in StartAction and
 * EndAction, so a test lays down its history step by step. Undo and Redo replay what was recorded,
 * while QPointer shows when an object is really destroyed. The language and score-swap tests
 * register a RecordingHost, since those records act on the editor host, and put the headless one
 * back before the local host goes out of scope.
 */
#include "ScoreTreeFixture.h"
#include "kit/FixedClock.h"
#include "kit/HeadlessHost.h"

#include "score/core/CScActionManager.h"
#include "score/core/CScActionRecorder.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/services/ScEditorHost.h"
#include "score/core/VRObjectClassTable.h"
#include "score/settings/CScScoreHeadVoice.h"

#include "foundation/strings/CMStringList.h"
#include "settings/strings/StringTables.h"

#include <QPointer>
#include <memory>
#include <stdexcept>

namespace {

// A score object whose property 60 cannot be written back, as a damaged object would fail mid-undo.
class FailingObject : public CScObject
{
public:
    using CScObject::CScObject;
    // A record made with this id ends in SetProperty when it is replayed and throws there; other
    // ids reach the base class, so the object behaves normally elsewhere.
    static constexpr int kPropFailing = 60;
    void SetProperty(int id, const void* value) override
    {
        if (id == kPropFailing)
            throw std::runtime_error("value cannot be written");
        CScObject::SetProperty(id, value);
    }
};

class CScActionManagerTest : public ProcessStateTest
{
protected:
    void SetUp() override
    {
        ProcessStateTest::SetUp();
        m_score = std::make_unique<CScScore>();
        m_tree = BuildScoreTree(m_score.get());
        m_manager = m_score->GetActionManager();
    }

    // One recorded action: rest index gets x.
    void MoveRest(int index, int x, bool modifying = true)
    {
        m_manager->StartAction(CMString("Move"), modifying);
        // The new x has to differ from the present one: an unchanged value records nothing, and
        // EndAction would then leave no entry for the test to undo.
        m_tree.pRests[index]->SetPosX(x);
        m_manager->EndAction();
    }

    std::unique_ptr<CScScore> m_score;
    ScoreTree m_tree;
    CScActionManager* m_manager = nullptr;
};

TEST_F(CScActionManagerTest, ActionsUndoAndRedoInOrder)
{
    // Both actions move the same rest, so the values prove the order: undone last to first they
    // give 100, then 0. The wrong order would end at 100.
    MoveRest(0, 100);
    MoveRest(0, 200);
    ASSERT_EQ(m_manager->GetActionCount(), 2);

    EXPECT_EQ(m_manager->Undo(), CScActionManager::kDone);
    EXPECT_EQ(m_tree.pRests[0]->GetBasePosX(), 100);
    EXPECT_EQ(m_manager->Undo(), CScActionManager::kDone);
    EXPECT_EQ(m_tree.pRests[0]->GetBasePosX(), 0);
    EXPECT_EQ(m_manager->Undo(), CScActionManager::kNothingToDo);

    EXPECT_EQ(m_manager->Redo(), CScActionManager::kDone);
    EXPECT_EQ(m_manager->Redo(), CScActionManager::kDone);
    EXPECT_EQ(m_tree.pRests[0]->GetBasePosX(), 200);
    EXPECT_EQ(m_manager->Redo(), CScActionManager::kNothingToDo);
}

TEST_F(CScActionManagerTest, ActionWithoutRecordsLeavesNoEntry)
{
    MoveRest(0, 100);
    m_manager->StartAction(CMString("Nothing"), true);
    m_tree.pRests[1]->SetPosX(0); // unchanged value
    m_manager->EndAction();

    EXPECT_EQ(m_manager->GetActionCount(), 1);
    m_manager->Undo();
    EXPECT_EQ(m_tree.pRests[0]->GetBasePosX(), 0);
}

TEST_F(CScActionManagerTest, NestedActionsFormOneStep)
{
    // The inner StartAction just deepens the open action: its name is dropped and its EndAction
    // closes nothing, so rest 2, moved afterwards, still lands in the same step.
    m_manager->StartAction(CMString("Outer"), true);
    m_tree.pRests[0]->SetPosX(10);
    m_manager->StartAction(CMString("Inner"), true);
    m_tree.pRests[1]->SetPosX(20);
    m_manager->EndAction();
    EXPECT_TRUE(m_manager->IsActionOpen());
    m_tree.pRests[2]->SetPosX(30);
    m_manager->EndAction();

    EXPECT_EQ(m_manager->GetActionCount(), 1);
    EXPECT_EQ(m_manager->GetUndoName(1), CMString("Outer"));
    m_manager->Undo();
    for (CScObject* rest : m_tree.pRests)
        EXPECT_EQ(rest->GetBasePosX(), 0);
}

TEST_F(CScActionManagerTest, UndoIsRefusedWhileAnActionIsOpen)
{
    MoveRest(0, 100);
    m_manager->StartAction(CMString("Open"), true);
    EXPECT_FALSE(m_manager->CanUndo());
    EXPECT_EQ(m_manager->Undo(), CScActionManager::kNothingToDo);
    m_manager->EndAction();
    EXPECT_EQ(m_tree.pRests[0]->GetBasePosX(), 100);
}

TEST_F(CScActionManagerTest, NewActionAfterUndoDestroysObjectsCreatedInTheUndoneOne)
{
    m_manager->StartAction(CMString("Create"), true);
    // Created inside the action, the object shares the fate of that step: undone, it leaves the
    // bar but stays alive, and it is destroyed once a new action cuts off the redo branch.
    QPointer<CScObject> created = CreateScObject(&CScObject::staticMetaObject, m_tree.pBar);
    m_tree.pBar->AddSubObject(created);
    m_manager->EndAction();
    ASSERT_EQ(m_tree.pBar->GetSubObjectCount(), 4);

    m_manager->Undo();
    EXPECT_EQ(m_tree.pBar->GetSubObjectCount(), 3);
    ASSERT_FALSE(created.isNull()); // kept for redo
    MoveRest(1, 50);
    EXPECT_TRUE(created.isNull());
    EXPECT_EQ(m_manager->GetActionCount(), 1);
}

// The undone creation set aside while a dialog changes the score: a roll-back of the dialog's change puts it
// back for Redo; a kept change, or a history that moved meanwhile, drops it and destroys what it created.
TEST_F(CScActionManagerTest, RedoSetAsideComesBackOnlyOntoTheHistoryItWasTakenFrom)
{
    enum class Close { kRolledBack, kKept, kMovedOn };
    // kRolledBack has to run first: its check for 4 objects counts the three rests plus the
    // created one, and the redone object then stays in the bar, because Reset clears the history
    // but not the score.
    for (Close close : {Close::kRolledBack, Close::kKept, Close::kMovedOn}) {
        SCOPED_TRACE(static_cast<int>(close));
        m_manager->Reset();
        m_manager->StartAction(CMString("Create"), true);
        QPointer<CScObject> created = CreateScObject(&CScObject::staticMetaObject, m_tree.pBar);
        m_tree.pBar->AddSubObject(created);
        m_manager->EndAction();
        m_manager->Undo();
        ASSERT_TRUE(m_manager->CanRedo());

        // Taken before the dialog's move, so rolling back to it removes that move and leaves the
        // history where it stood when the redo was set aside. kMovedOn skips the roll-back and is
        // one step further.
        const CScActionManager::Checkpoint checkpoint = m_manager->GetCheckpoint();
        m_manager->SetRedoAside();
        // The x is 50, 60 and 70 in turn because Reset keeps positions: the third round starts
        // with the rest at 60, and moving it there again would record nothing and leave the
        // history unmoved.
        MoveRest(1, 50 + 10 * static_cast<int>(close));
        ASSERT_FALSE(created.isNull()) << "the first change of the dialog discarded what Redo brings back";
        if (close == Close::kRolledBack) {
            m_manager->RollBack(checkpoint);
            m_manager->RestoreRedoAside();
            ASSERT_TRUE(m_manager->CanRedo());
            EXPECT_EQ(m_manager->Redo(), CScActionManager::kDone);
            EXPECT_EQ(m_tree.pBar->GetSubObjectCount(), 4);
            EXPECT_FALSE(created.isNull());
        } else {
            if (close == Close::kKept)
                m_manager->DiscardRedoAside();
            else
                m_manager->RestoreRedoAside();
            EXPECT_FALSE(m_manager->CanRedo());
            EXPECT_TRUE(created.isNull()) << "the creation nobody can redo is kept";
            EXPECT_EQ(m_manager->GetActionCount(), 1);
        }
    }
}

TEST_F(CScActionManagerTest, DeletedObjectComesBackAndIsDestroyedOnlyWhenItsDeletionIsDiscarded)
{
    QPointer<CScObject> rest = m_tree.pRests[1];
    m_manager->StartAction(CMString("Delete"), true);
    // Inside an open action the object leaves the bar, 3 down to 2, but the history keeps it
    // alive, as Undo has to put the same instance back at index 1.
    rest->Delete(false);
    m_manager->EndAction();
    ASSERT_FALSE(rest.isNull());
    EXPECT_EQ(m_tree.pBar->GetSubObjectCount(), 2);

    m_manager->Undo();
    EXPECT_EQ(m_tree.pBar->GetSubObjectAt(1), rest.data());
    EXPECT_FALSE(rest->IsDeleted());

    // Discarding the undone deletion leaves the object in the score.
    MoveRest(0, 5);
    EXPECT_FALSE(rest.isNull());

    m_manager->StartAction(CMString("Delete again"), true);
    rest->Delete(false);
    m_manager->EndAction();
    // This time the deletion is done, not undone, when it is dropped. The score no longer holds
    // the object and nothing can bring it back, so it is destroyed with the record.
    m_manager->Reset();
    EXPECT_TRUE(rest.isNull());
}

TEST_F(CScActionManagerTest, DeleteWithoutOpenActionDestroysAtOnce)
{
    QPointer<CScObject> rest = m_tree.pRests[2];
    rest->Delete(false);
    EXPECT_TRUE(rest.isNull());
    EXPECT_EQ(m_manager->GetActionCount(), 0);
}

TEST_F(CScActionManagerTest, ModifiedStateFollowsTheSavedMark)
{
    MoveRest(0, 1);
    // The saved mark is a position in the history, here 1. Undo moves to 0 and reads as modified;
    // Redo returns to 1 and reads as saved.
    m_manager->MarkSaved();
    EXPECT_FALSE(m_manager->IsModified());

    m_manager->Undo();
    EXPECT_TRUE(m_manager->IsModified());
    m_manager->Redo();
    EXPECT_FALSE(m_manager->IsModified());

    // An action without the modifying flag (a selection change) never modifies.
    MoveRest(1, 2, false);
    EXPECT_FALSE(m_manager->IsModified());

    // A modifying action after the save keeps the score modified even when undone.
    MoveRest(2, 3);
    m_manager->Undo();
    EXPECT_TRUE(m_manager->IsModified());

    // Reset throws away the history the saved mark belongs to, so the score counts as modified
    // although it was marked saved just before.
    m_manager->MarkSaved();
    m_manager->Reset();
    EXPECT_TRUE(m_manager->IsModified());
    EXPECT_EQ(m_manager->GetActionCount(), 0);
}

TEST_F(CScActionManagerTest, UndoRestoresTheVoiceOfTheLastDoneAction)
{
    CScScoreHeadVoice* voice = m_score->GetHeadVoice();
    // An action keeps the voice that was current when it was recorded: 2 for the first, 3 for the
    // second, while 4 belongs to none. Undoing the second makes the first the last done, giving 2;
    // undoing that leaves no action and gives 0.
    voice->SetCurrentVoice(2);
    MoveRest(0, 1);
    voice->SetCurrentVoice(3);
    MoveRest(0, 2);
    voice->SetCurrentVoice(4);

    m_manager->Undo();
    EXPECT_EQ(voice->GetCurrentVoice(), 2);
    m_manager->Undo();
    EXPECT_EQ(voice->GetCurrentVoice(), 0);
    m_manager->Redo();
    EXPECT_EQ(voice->GetCurrentVoice(), 2);
}

TEST_F(CScActionManagerTest, FailedRecordIsReportedAndTheOthersStillApply)
{
    auto* failing = new FailingObject(m_tree.pBar);
    m_tree.pBar->AddSubObject(failing);
    m_manager->StartAction(CMString("Mixed"), true);
    m_tree.pRests[0]->SetPosX(40);
    // The failing record sits between two good ones, so in either direction of replay a good
    // record comes after it. That shows the exception is caught per record and does not end the
    // loop.
    ChangeObject<int>(failing, FailingObject::kPropFailing, 1, 2);
    m_tree.pRests[1]->SetPosX(50);
    m_manager->EndAction();

    EXPECT_EQ(m_manager->Undo(), CScActionManager::kRecordsFailed);
    EXPECT_EQ(m_tree.pRests[0]->GetBasePosX(), 0);
    EXPECT_EQ(m_tree.pRests[1]->GetBasePosX(), 0);
    EXPECT_EQ(m_manager->Redo(), CScActionManager::kRecordsFailed);
    EXPECT_EQ(m_tree.pRests[1]->GetBasePosX(), 50);
}

TEST_F(CScActionManagerTest, NamesOfTheHistory)
{
    m_manager->SetBaseName(CMString("Opened"));
    m_manager->StartAction(CMString("First"), true);
    m_tree.pRests[0]->SetPosX(1);
    m_manager->SetActionName(CMString("Renamed"));
    m_manager->EndAction();
    MoveRest(0, 2);
    m_manager->Undo();

    EXPECT_EQ(m_manager->GetUndoName(0), CMString("Opened"));
    EXPECT_EQ(m_manager->GetUndoName(1), CMString("Renamed"));
    EXPECT_EQ(m_manager->GetUndoName(2), CMString());
    EXPECT_EQ(m_manager->GetRedoName(0), CMString("Move"));
    EXPECT_EQ(m_manager->GetRedoName(1), CMString());
    EXPECT_EQ(m_manager->GetEntryCount(), 3);
    // The three entries are the base, Renamed and the undone Move. The current entry is 2, one
    // more than the index 1 under which GetUndoName finds the last done step.
    EXPECT_EQ(m_manager->GetCurrentEntry(), 2);
}

TEST_F(CScActionManagerTest, TimesOfTheHistory)
{
    const QDate day(2026, 3, 14);
    {
        kit::FixedClock clock(QDateTime(day, QTime(9, 5)));
        m_manager->SetBaseName(CMString("Opened"));
    }
    {
        kit::FixedClock clock(QDateTime(day, QTime(14, 30)));
        MoveRest(0, 1);
    }
    {
        kit::FixedClock clock(QDateTime(day, QTime(23, 59)));
        MoveRest(0, 2);
    }
    m_manager->Undo();

    struct Case
    {
        const char* query;
        // Hour and minute packed into one number: 14:30 gives 14 * 256 + 30 = 3614. A query that
        // finds no step gives 0.
        short time;
        int hour;
        int minute;
    };
    // Shared by the whole table, whose queries run from top to bottom while the array is filled,
    // so the loop compares the returned values alone.
    char hour = -1;
    char minute = -1;
    const Case cases[] = {
        {"base", m_manager->GetBaseTime(&hour, &minute), 9, 5},
        {"undo 0 is the base", m_manager->GetUndoTime(0, &hour, &minute), 9, 5},
        {"undo 1", m_manager->GetUndoTime(1, &hour, &minute), 14, 30},
        {"undo 2 is undone", m_manager->GetUndoTime(2, &hour, &minute), 0, 0},
        {"redo 0", m_manager->GetRedoTime(0, &hour, &minute), 23, 59},
        {"redo 1 is beyond", m_manager->GetRedoTime(1, &hour, &minute), 0, 0},
        {"entry 2 is undone but exists", m_manager->GetEntryTime(2, &hour, &minute), 23, 59},
        {"entry 3 is beyond", m_manager->GetEntryTime(3, &hour, &minute), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(c.time, c.hour * 256 + c.minute);
    }
    // The out-pointers carry the last query's split; a null one is skipped.
    EXPECT_EQ(m_manager->GetRedoTime(0, &hour, nullptr), 23 * 256 + 59);
    EXPECT_EQ(hour, 23);
    minute = -1;
    EXPECT_EQ(m_manager->GetUndoTime(1, nullptr, &minute), 14 * 256 + 30);
    EXPECT_EQ(minute, 30);
}

TEST_F(CScActionManagerTest, RecordingSwitchedOffRecordsNothing)
{
    m_manager->SetActionRecordable(false);
    MoveRest(0, 100);
    m_manager->SetActionRecordable(true);
    EXPECT_EQ(m_manager->GetActionCount(), 0);
    EXPECT_EQ(m_tree.pRests[0]->GetBasePosX(), 100);
}

TEST_F(CScActionManagerTest, RecorderKeepsOneActionOpenForItsLifetime)
{
    {
        CScActionRecorder recorder(m_manager, CMString("Scoped"), true);
        EXPECT_TRUE(m_manager->IsActionOpen());
        m_tree.pRests[0]->SetPosX(7);
    }
    EXPECT_FALSE(m_manager->IsActionOpen());
    EXPECT_EQ(m_manager->GetActionCount(), 1);
    CScActionRecorder nothing(nullptr, CMString("None"), true); // a null manager is allowed
}

// A main window stand-in that remembers what the records asked of it.
class RecordingHost : public HeadlessScEditorHost
{
public:
    void OnCmd_LanguageKind(int kind, bool record) override
    {
        nLanguage = kind;
        bRecorded = record;
    }
    void ReplaceScore(CScObject* book, CScObject* score) override
    {
        pBook = book;
        pScore = score;
    }
    int nLanguage = -1;
    bool bRecorded = true;
    CScObject* pBook = nullptr;
    CScObject* pScore = nullptr;
};

TEST_F(CScActionManagerTest, LanguageChangeUndoesToThePreviousKindAndRedoesToTheOther)
{
    RecordingHost host;
    ScEditorHost::Register(&host);
    m_manager->StartAction(CMString("Language"), true);
    // The argument is the kind before the change: Undo asks the host for 0, Redo for the other
    // kind, 1. Both are replays, so the host must not record them as new steps.
    m_manager->AddChangeLanguageAction(0);
    m_manager->EndAction();

    m_manager->Undo();
    EXPECT_EQ(host.nLanguage, 0);
    EXPECT_FALSE(host.bRecorded);
    m_manager->Redo();
    EXPECT_EQ(host.nLanguage, 1);
    // The registered pointer refers to the local host, so another host must take its place before
    // this one is destroyed.
    kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
}

TEST_F(CScActionManagerTest, ScoreSwapHistoriesContinueEachOther)
{
    CreateStringTableRegistry();
    RecordingHost host;
    ScEditorHost::Register(&host);
    CScObject book;
    CScScore& oldScore = *m_score;
    CScScore newScore;
    CScActionManager* newManager = newScore.GetActionManager();
    MoveRest(0, 5); // the old score's own history before the swap

    // Both histories get a record of the same swap. The second argument is the score Redo goes to,
    // the third the one Undo goes to; each side passes null for the direction it lacks.
    oldScore.GetActionManager()->AddSetNewScoreAction(&book, &newScore, nullptr);
    newManager->AddSetNewScoreAction(&book, nullptr, &oldScore);
    EXPECT_EQ(newManager->GetUndoName(1), LoadTableString(7, 268));
    // Without this check two missing table strings would compare equal and the name would seem
    // right.
    EXPECT_FALSE(newManager->GetUndoName(1).IsEmpty());
    ASSERT_EQ(oldScore.GetActionManager()->GetPosition(), 2);

    // Undo in the new score shows the old one and moves the old history from 2 to 1, so that a
    // Redo there finds the swap as its next step. That Redo in turn takes the new history from 0
    // to 1.
    newManager->Undo();
    EXPECT_EQ(host.pScore, &oldScore);
    EXPECT_EQ(oldScore.GetActionManager()->GetPosition(), 1); // stepped over its own swap record
    EXPECT_EQ(m_tree.pRests[0]->GetBasePosX(), 5);            // without running anything else

    oldScore.GetActionManager()->Redo();
    EXPECT_EQ(host.pScore, &newScore);
    EXPECT_EQ(newManager->GetPosition(), 1);
    kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
    CMStringList::DeleteGlobal();
}

} // namespace
