/*
 * Checks transactions as an editing command uses them: StartProcess opens one on a score,
 * EndProcess closes it, and the changes in between become one step of the main score's history.
 * The open transaction is state of CScActionProcess, not of a fixture, so a successful start needs
 * its own end before the next test. The first tests use a single score and cover nesting, naming
 * and a second thread. PartScoreTransactionTest adds a part score built to the same plan and
 * checks that a creation is repeated in the other score and undone together with it.
 */
#include "ScoreTreeFixture.h"

#include "score/core/CScActionManager.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/RelatedScores.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/ActionData.h"
#include "score/services/ScEditorHost.h"
#include "kit/HeadlessHost.h"

#include <QPointer>
#include <memory>
#include <thread>

namespace {

const int kCodeEdit = MakeActionCode("SetC");
// Completing under this code with container data repeats a creation in the related score;
// kCodeEdit serves the transactions that need no such repetition.
const int kCodeCreateCopy = MakeActionCode("MgCr");

class CScActionProcessTest : public ProcessStateTest
{
protected:
    void SetUp() override
    {
        ProcessStateTest::SetUp();
        m_main = std::make_unique<CScScore>();
        m_mainTree = BuildScoreTree(m_main.get());
        m_manager = m_main->GetActionManager();
    }

    void Start(CScScore* score, const char* name = "Edit", int code = kCodeEdit)
    {
        CMString text(name);
        ASSERT_TRUE(CScActionProcess::StartProcess(code, score, &text, true));
    }

    std::unique_ptr<CScScore> m_main;
    ScoreTree m_mainTree;
    CScActionManager* m_manager = nullptr;
};

TEST_F(CScActionProcessTest, RecolourMoveAndDeleteAreOneUndoStep)
{
    CScObject* recoloured = m_mainTree.pRests[0];
    CScObject* moved = m_mainTree.pRests[1];
    QPointer<CScObject> deleted = m_mainTree.pRests[2];

    Start(m_main.get());
    // Colour, position and deletion go into one step. The offset (120, -30) is applied to a rest
    // at (0, 0), so the base position reads as the same numbers after Redo.
    recoloured->SetColor(CMColorRef(200, 0, 0), true);
    moved->SetOffsetPoint(120, -30);
    deleted->Delete(true);
    CScActionProcess::EndProcess(true, m_main.get(), nullptr, true);

    ASSERT_EQ(m_manager->GetActionCount(), 1);
    ASSERT_FALSE(deleted.isNull());
    EXPECT_EQ(m_mainTree.pBar->GetSubObjectCount(), 2);

    EXPECT_EQ(m_manager->Undo(), CScActionManager::kDone);
    EXPECT_EQ(recoloured->GetColor(), CMColorRef(0, 0, 0));
    EXPECT_EQ(moved->GetBasePosX(), 0);
    EXPECT_EQ(moved->GetBasePosY(), 0);
    ASSERT_EQ(m_mainTree.pBar->GetSubObjectCount(), 3);
    EXPECT_EQ(m_mainTree.pBar->GetSubObjectAt(2), deleted.data());
    EXPECT_FALSE(deleted->IsDeleted());

    EXPECT_EQ(m_manager->Redo(), CScActionManager::kDone);
    EXPECT_EQ(recoloured->GetColor(), CMColorRef(200, 0, 0));
    EXPECT_EQ(moved->GetBasePosX(), 120);
    EXPECT_EQ(moved->GetBasePosY(), -30);
    EXPECT_EQ(m_mainTree.pBar->GetSubObjectCount(), 2);
    EXPECT_TRUE(deleted->IsDeleted());
}

TEST_F(CScActionProcessTest, TransactionThatChangesNothingLeavesNoEntry)
{
    Start(m_main.get());
    // Black is the colour the rest already has, so nothing is recorded and the end of the
    // transaction drops the empty step.
    m_mainTree.pRests[0]->SetColor(CMColorRef(0, 0, 0), true);
    CScActionProcess::EndProcess(true, m_main.get(), nullptr, true);
    EXPECT_EQ(m_manager->GetActionCount(), 0);
    EXPECT_FALSE(CScActionProcess::GetActionProcessingFlag());
}

// Counts the times a transaction tells the window that the project has something to save.
class ChangeCountingHost : public HeadlessScEditorHost
{
public:
    int changes = 0;
    void SetProjectChanged() override { ++changes; }
};

// A selection's step stands in the history like an edit's, but only a step that edits the score gives the
// project something to save; a modifying transaction that recorded nothing leaves it as it was.
TEST_F(CScActionProcessTest, OnlyARecordedEditMarksTheProjectChanged)
{
    // modifying is what the transaction declares, records is whether it really changes something.
    // The project is expected to be marked when both hold; either one alone is not enough.
    struct Case
    {
        const char* what;
        bool modifying;
        bool records;
        bool changed;
    };
    const Case cases[] = {
        {"a selection step", false, true, false},
        {"an edit", true, true, true},
        {"an edit that changed nothing", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto main = std::make_unique<CScScore>();
        ScoreTree tree = BuildScoreTree(main.get());
        ChangeCountingHost host;
        ScEditorHost::Register(&host);
        CMString name("Step");
        ASSERT_TRUE(CScActionProcess::StartProcess(kCodeEdit, main.get(), &name, c.modifying));
        // Writing the rest's own x back is the case that records nothing; 40 differs from the
        // starting 0 and is recorded.
        tree.pRests[0]->SetPosX(c.records ? 40 : tree.pRests[0]->GetBasePosX());
        CScActionProcess::EndProcess(true, main.get(), nullptr, true);
        kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
        EXPECT_EQ(main->GetActionManager()->GetActionCount(), c.records ? 1 : 0);
        EXPECT_EQ(host.changes > 0, c.changed);
        EXPECT_EQ(main->IsModified(), c.changed);
    }
}

TEST_F(CScActionProcessTest, InnerTransactionBelongsToTheOuterOne)
{
    Start(m_main.get(), "Outer");
    m_mainTree.pRests[0]->SetPosX(10);

    CMString innerName("Inner");
    EXPECT_TRUE(CScActionProcess::StartProcess(MakeActionCode("OSel"), m_main.get(), &innerName, false));
    // The depth counts the transactions inside the outermost one: 0 with just that one open, 1
    // here.
    EXPECT_EQ(CScActionProcess::GetNestingDepth(), 1);
    m_mainTree.pRests[1]->SetPosX(20);
    CScActionProcess::EndProcess(true, m_main.get(), nullptr, true);

    // The caller's transaction is still open after the inner operation's end call.
    EXPECT_TRUE(CScActionProcess::GetActionProcessingFlag());
    // An inner operation without a score of its own is balanced the same way.
    EXPECT_TRUE(CScActionProcess::StartProcess(kCodeEdit, nullptr, &innerName, true));
    // The null score above was accepted because a transaction was already open; with none open the
    // same call is refused. Its end call closes just that inner level.
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    EXPECT_TRUE(CScActionProcess::GetActionProcessingFlag());
    EXPECT_EQ(CScActionProcess::GetActionCode(), kCodeEdit);
    m_mainTree.pRests[2]->SetPosX(30);
    CScActionProcess::EndProcess(true, m_main.get(), nullptr, true);
    EXPECT_FALSE(CScActionProcess::GetActionProcessingFlag());
    CScActionProcess::EndProcess(true, m_main.get(), nullptr, true); // nothing open: no effect

    ASSERT_EQ(m_manager->GetActionCount(), 1);
    EXPECT_EQ(m_manager->GetUndoName(1), CMString("Outer"));
    m_manager->Undo();
    for (CScObject* rest : m_mainTree.pRests)
        EXPECT_EQ(rest->GetBasePosX(), 0);
}

TEST_F(CScActionProcessTest, NamesOfTheUndoStep)
{
    // An empty name falls back to a fixed text, whose odd capital is part of the comparison.
    CMString empty;
    ASSERT_TRUE(CScActionProcess::StartProcess(kCodeEdit, m_main.get(), &empty, true));
    m_mainTree.pRests[0]->SetPosX(1);
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    EXPECT_EQ(m_manager->GetUndoName(1), CMString("UnKnown Action"));

    Start(m_main.get(), "Before");
    m_mainTree.pRests[0]->SetPosX(2);
    CScActionProcess::SetActionName(CMString("After"));
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    EXPECT_EQ(m_manager->GetUndoName(2), CMString("After"));
}

TEST_F(CScActionProcessTest, WithoutScoreNothingOpens)
{
    CMString name("None");
    EXPECT_FALSE(CScActionProcess::StartProcess(kCodeEdit, nullptr, &name, true));
    EXPECT_FALSE(CScActionProcess::GetActionProcessingFlag());
    CScActionProcess::EndProcess(true, nullptr, nullptr, true);
    EXPECT_FALSE(CScActionProcess::GetActionProcessingFlag());
}

TEST_F(CScActionProcessTest, WorkerThreadNeitherSeesNorOpensTheTransaction)
{
    Start(m_main.get());
    // All three start as true, the value that fails, so the test can't pass if the worker never
    // wrote them.
    bool workerSawTransaction = true;
    bool workerOpened = true;
    bool workerSawActiveIDs = true;
    std::thread worker([&] {
        CScScore workerScore;
        CMString name("Worker");
        workerSawTransaction = CScActionProcess::GetActionProcessingFlag();
        // The main thread's transaction is open at this moment. The worker is refused even for a
        // score of its own, and its EndProcess and Reset must leave the main thread's transaction
        // alone, which the flag and depth checks after the join confirm.
        workerOpened = CScActionProcess::StartProcess(kCodeEdit, &workerScore, &name, true);
        workerSawActiveIDs = CScObjectIDManager::GetActiveFlag();
        CScActionProcess::EndProcess(true, &workerScore, nullptr, true);
        CScActionProcess::Reset();
    });
    worker.join();
    EXPECT_FALSE(workerSawTransaction);
    EXPECT_FALSE(workerOpened);
    EXPECT_FALSE(workerSawActiveIDs);
    EXPECT_TRUE(CScActionProcess::GetActionProcessingFlag());
    EXPECT_EQ(CScActionProcess::GetNestingDepth(), 0);
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
}

class PartScoreTransactionTest : public CScActionProcessTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the part score is attached to m_main. Both trees come from
        // BuildScoreTree, so an object in one has its match at the same place in the other.
        CScActionProcessTest::SetUp();
        m_part = AddPartScore(m_main.get());
        m_partTree = BuildScoreTree(m_part);
    }

    CScPartScore* m_part = nullptr;
    ScoreTree m_partTree;
};

TEST_F(PartScoreTransactionTest, EditInThePartScoreReachesTheMainScoreAndUndoesAsOne)
{
    Start(m_part, "Create", kCodeCreateCopy);
    CScObject* created = CreateScObject(&CScObject::staticMetaObject, m_partTree.pBar);
    created->SetObjectKind(ScKind::kRest);
    created->SetColor(CMColorRef(0, 128, 0), false);
    m_partTree.pBar->AddSubObject(created);
    // Names the container and the new object; from these the completion finds the matching bar in
    // the main score and adds the counterpart there.
    CScContainerActionData data{m_partTree.pBar, created, 0};
    CScActionProcess::EndProcess(true, m_part, &data, true);

    ASSERT_EQ(m_mainTree.pBar->GetSubObjectCount(), 4);
    CScObject* counterpart = m_mainTree.pBar->GetLastSubObject();
    EXPECT_EQ(counterpart->GetObjectKind(), ScKind::kRest);
    EXPECT_EQ(counterpart->GetColor(), CMColorRef(0, 128, 0));
    // The pair shares one ID, and both bars must agree on their highest one, or objects created
    // later would stop matching. Undo therefore has to take it back to 3 in both bars.
    EXPECT_EQ(counterpart->GetObjectID(), created->GetObjectID());
    EXPECT_EQ(m_mainTree.pBar->GetMaxSubObjectID(), m_partTree.pBar->GetMaxSubObjectID());
    EXPECT_EQ(FindSameObjectInScore(m_main.get(), created), counterpart);
    EXPECT_EQ(FindSameObjectInScore(m_part, counterpart), created);
    // The completion recorded something in the main score: the part score is not marked as edited alone.
    EXPECT_FALSE(m_part->GetFlag(CScPartScore::kFlagOwnEdit));

    // The transaction was opened on the part score but is recorded in the main score's manager, so
    // one Undo there reaches both scores.
    ASSERT_EQ(m_manager->GetActionCount(), 1);
    EXPECT_EQ(m_manager->Undo(), CScActionManager::kDone);
    EXPECT_EQ(m_mainTree.pBar->GetSubObjectCount(), 3);
    EXPECT_EQ(m_partTree.pBar->GetSubObjectCount(), 3);
    EXPECT_EQ(m_mainTree.pBar->GetMaxSubObjectID(), 3);
    EXPECT_EQ(m_partTree.pBar->GetMaxSubObjectID(), 3);

    m_manager->Redo();
    EXPECT_EQ(m_mainTree.pBar->GetLastSubObject(), counterpart);
    EXPECT_EQ(m_partTree.pBar->GetLastSubObject(), created);
}

TEST_F(PartScoreTransactionTest, PartScoreEditedAloneIsMarked)
{
    Start(m_part);
    m_partTree.pRests[0]->SetPosX(15);
    // Ended with false and no data, so nothing is repeated in the main score. An edit that exists
    // in the part score alone sets kFlagOwnEdit, and the step has to cover that flag as well as
    // the position.
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    EXPECT_TRUE(m_part->GetFlag(CScPartScore::kFlagOwnEdit));
    EXPECT_EQ(m_mainTree.pRests[0]->GetBasePosX(), 0);

    // Undo of the part score's step clears the mark with the edit.
    m_manager->Undo();
    EXPECT_FALSE(m_part->GetFlag(CScPartScore::kFlagOwnEdit));
    EXPECT_EQ(m_partTree.pRests[0]->GetBasePosX(), 0);
}

TEST_F(PartScoreTransactionTest, TransactionOnTheMainScoreCompletesInThePartScore)
{
    // The same completion in the other direction, from main to part. The own-edit mark must stay
    // clear on the main score.
    Start(m_main.get(), "Create", kCodeCreateCopy);
    CScObject* created = CreateScObject(&CScObject::staticMetaObject, m_mainTree.pBar);
    created->SetObjectKind(ScKind::kRest);
    m_mainTree.pBar->AddSubObject(created);
    CScContainerActionData data{m_mainTree.pBar, created, 0};
    CScActionProcess::EndProcess(true, m_main.get(), &data, true);

    ASSERT_EQ(m_partTree.pBar->GetSubObjectCount(), 4);
    EXPECT_EQ(FindSameObjectInScore(m_part, created), m_partTree.pBar->GetLastSubObject());
    EXPECT_FALSE(m_main->GetFlag(CScPartScore::kFlagOwnEdit));
}

// A transaction holding changes of two kinds: the inner one is repeated in the part score by its own code,
// the outer one's at the end, and Undo takes back both in both scores at once.
TEST_F(PartScoreTransactionTest, AChangeInsideAnotherCompletesByItsOwnCodeInTheSameStep)
{
    Start(m_main.get(), "Recolour and create", kCodeEdit);
    m_mainTree.pRests[0]->SetColor(CMColorRef(0, 0, 200), true);
    // Nested under its own code: the outer end below passes no data and the outer code is
    // kCodeEdit, so the creation has to be repeated before that end is reached.
    Start(m_main.get(), "Create", kCodeCreateCopy);
    CScObject* created = CreateScObject(&CScObject::staticMetaObject, m_mainTree.pBar);
    created->SetObjectKind(ScKind::kRest);
    m_mainTree.pBar->AddSubObject(created);
    CScContainerActionData data{m_mainTree.pBar, created, 0};
    // Repeats the creation in the part score now. The inner EndProcess gets the same data yet must
    // not repeat it: the bar goes from 3 to 4 and stays there through both ends, where a second
    // completion would give 5.
    CScActionProcess::CompleteInRelated(kCodeCreateCopy, m_main.get(), &data, true);
    CScActionProcess::EndProcess(true, m_main.get(), &data, true);
    ASSERT_EQ(m_partTree.pBar->GetSubObjectCount(), 4) << "repeated at once, not left to the outer end";
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    EXPECT_EQ(m_partTree.pBar->GetSubObjectCount(), 4) << "and only once";
    EXPECT_FALSE(CScActionProcess::GetActionProcessingFlag());

    ASSERT_EQ(m_manager->GetActionCount(), 1);
    EXPECT_EQ(m_manager->Undo(), CScActionManager::kDone);
    EXPECT_EQ(m_mainTree.pBar->GetSubObjectCount(), 3);
    EXPECT_EQ(m_partTree.pBar->GetSubObjectCount(), 3);
    EXPECT_NE(m_mainTree.pRests[0]->GetColor(), CMColorRef(0, 0, 200));

    // Outside a transaction it does nothing.
    CScActionProcess::CompleteInRelated(kCodeCreateCopy, m_main.get(), &data, true);
    // The created object was undone but is kept for Redo, so data still points to a live object.
    // The call has no effect because no transaction is open, and the part's bar stays at 3.
    EXPECT_EQ(m_partTree.pBar->GetSubObjectCount(), 3);
}

} // namespace
