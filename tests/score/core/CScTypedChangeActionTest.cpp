/*
 * Checks how property changes on score objects become undo records. The tests open an action on
 * the score's manager, change properties through setters or directly through ChangeObject, and
 * then count records, look at the answer or run undo and redo. A change made outside an action
 * takes effect without a record, and some tests use this to plant a value that undo or redo must
 * overwrite.
 */
#include "ScoreTreeFixture.h"

#include "score/core/CScActionManager.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/VRObjectClassTable.h"

#include "foundation/io/CMMemBuffer.h"

#include <memory>

namespace {

class CScTypedChangeActionTest : public ProcessStateTest
{
protected:
    void SetUp() override
    {
        ProcessStateTest::SetUp();
        m_score = std::make_unique<CScScore>();
        m_tree = BuildScoreTree(m_score.get());
        m_manager = m_score->GetActionManager();
    }

    // Follows the chain back from the newest record. The tests call it before EndAction, so the
    // number is that of the records in the open action.
    int CountRecords() const
    {
        int count = 0;
        for (CScAction* record = m_manager->GetLastAction(); record; record = record->GetPrevAction())
            ++count;
        return count;
    }

    std::unique_ptr<CScScore> m_score;
    ScoreTree m_tree;
    // Belongs to the score's history, so it is valid only as long as m_score lives.
    CScActionManager* m_manager = nullptr;
};

TEST_F(CScTypedChangeActionTest, RepeatedChangesOfOnePropertyMergeIntoOneRecord)
{
    CScObject* rest = m_tree.pRests[0];
    m_manager->StartAction(CMString("Twice"), true);
    rest->SetColor(CMColorRef(255, 0, 0), true);
    rest->SetColor(CMColorRef(0, 0, 255), true);
    // Black to red and red to blue merge into black to blue: undo therefore returns to black, not
    // red, and redo goes straight to blue.
    EXPECT_EQ(CountRecords(), 1);
    m_manager->EndAction();

    m_manager->Undo();
    EXPECT_EQ(rest->GetColor(), CMColorRef(0, 0, 0));
    m_manager->Redo();
    EXPECT_EQ(rest->GetColor(), CMColorRef(0, 0, 255));
}

TEST_F(CScTypedChangeActionTest, ChangedBackWithinTheActionUndoesAndRedoesToTheSameValue)
{
    CScObject* rest = m_tree.pRests[0];
    m_manager->StartAction(CMString("There and back"), true);
    rest->SetStaffStep(4);
    // The step goes 0, 4, 0, so the merged record has equal old and new values. The action still
    // counts as one in the history.
    rest->SetStaffStep(0);
    m_manager->EndAction();
    ASSERT_EQ(m_manager->GetActionCount(), 1);

    rest->SetStaffStep(9); // outside any action: not recorded
    m_manager->Undo();
    EXPECT_EQ(rest->GetStaffStep(), 0);
    // Undo has already set 0, so without this 9 a redo that did nothing would pass as well.
    rest->SetStaffStep(9);
    m_manager->Redo();
    EXPECT_EQ(rest->GetStaffStep(), 0);
}

TEST_F(CScTypedChangeActionTest, AnswerTellsWhetherARecordWasNeeded)
{
    CScObject* rest = m_tree.pRests[0];
    // Outside an action nothing is recorded.
    EXPECT_FALSE(ChangeObject<int>(rest, CScObject::kPropPosX, 0, 5));

    m_manager->StartAction(CMString("Answers"), true);
    EXPECT_FALSE(ChangeObject<int>(rest, CScObject::kPropPosX, 5, 5)); // unchanged
    // The old and new values are the caller's arguments. True means that a new record was made
    // here; the next call, 5 to 6, extends that record and answers false.
    EXPECT_TRUE(ChangeObject<int>(rest, CScObject::kPropPosX, 0, 5));
    EXPECT_FALSE(ChangeObject<int>(rest, CScObject::kPropPosX, 5, 6)); // merged
    // The same id through another value type is another record.
    EXPECT_TRUE(ChangeObject<short>(rest, CScObject::kPropPosX, 0, 6));

    rest->SetNoUndoable(true);
    // With undo switched off for the object the answer is true although no record is added: the
    // count stays at the int and the short record made above.
    EXPECT_TRUE(ChangeObject<int>(rest, CScObject::kPropPosY, 0, 5));
    EXPECT_EQ(CountRecords(), 2);
    m_manager->EndAction();

    CScObject loose; // no score, no manager
    // An object without a manager answers true, unlike an object of a score outside an action,
    // which answers false.
    EXPECT_TRUE(ChangeObject<int>(&loose, CScObject::kPropPosX, 0, 5));
}

TEST_F(CScTypedChangeActionTest, ObjectCreatedInTheActionRecordsOnlyItsLinks)
{
    m_manager->StartAction(CMString("Create"), true);
    CScObject* created = CreateScObject(&CScObject::staticMetaObject, m_tree.pBar);
    const int afterCreate = CountRecords();
    created->SetPosX(30);
    // Position and colour of an object made in this same action need no records, since undoing the
    // creation takes the whole object away.
    created->SetColor(CMColorRef(1, 2, 3), true);
    EXPECT_EQ(CountRecords(), afterCreate);
    m_tree.pBar->AddSubObject(created);
    // Linking also changes objects that existed before the action, and those changes must be
    // undoable.
    EXPECT_GT(CountRecords(), afterCreate);
    m_manager->EndAction();

    m_manager->Undo();
    EXPECT_EQ(m_tree.pBar->GetSubObjectCount(), 3);
    m_manager->Redo();
    // Redo brings back the very same object, not a copy, so its x of 30 survives although it was
    // never recorded.
    EXPECT_EQ(m_tree.pBar->GetLastSubObject(), created);
    EXPECT_EQ(created->GetBasePosX(), 30);
}

TEST_F(CScTypedChangeActionTest, LinkToADestroyedObjectUndoesToNull)
{
    CScObject* rest = m_tree.pRests[2];
    auto* gone = new CScObject;
    rest->SetNextObject(gone); // outside any action
    m_manager->StartAction(CMString("Unlink"), true);
    rest->SetNextObject(nullptr);
    m_manager->EndAction();
    // The record's old value now refers to a deleted object. Undo has to yield null here rather
    // than a dangling pointer.
    delete gone;

    rest->SetNextObject(m_tree.pRests[0]); // a value the undo must overwrite
    m_manager->Undo();
    EXPECT_EQ(rest->GetNextObject(), nullptr);
    // Takes the planted link out again, so that the last rest does not point back to the first
    // when the tree is torn down.
    rest->SetNextObject(nullptr);
}

TEST_F(CScTypedChangeActionTest, ValueTypesCompareByTheirOwnEquality)
{
    CScObject* rest = m_tree.pRests[0];
    const CMMemBuffer bytes("ab", 2);
    // A second buffer with equal content, so that a comparison by address would show up as a
    // change.
    const CMMemBuffer sameBytes("ab", 2);
    const CMMemBuffer otherBytes("ac", 2);

    m_manager->StartAction(CMString("Types"), true);
    EXPECT_FALSE(ChangeObject<CMMemBuffer>(rest, 60, bytes, sameBytes));
    EXPECT_TRUE(ChangeObject<CMMemBuffer>(rest, 60, bytes, otherBytes));
    EXPECT_FALSE(ChangeObject<CMString>(rest, 61, CMString("A"), CMString("A")));
    EXPECT_TRUE(ChangeObject<CMString>(rest, 61, CMString("A"), CMString("a")));
    EXPECT_FALSE(ChangeObject<CMColorRef>(rest, 62, CMColorRef(1, 2, 3), CMColorRef(1, 2, 3)));
    m_manager->EndAction();
}

} // namespace
