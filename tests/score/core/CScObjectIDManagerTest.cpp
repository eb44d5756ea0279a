/*
 * Tests the static queue that reconciles object ids between a main score and its part score. Begin
 * opens the queue and reads from the part list whether ids are in use, AddToRenumber fills it, and
 * Finish evens out the ids and empties it. The fixture builds the same small tree in both scores,
 * so the main bar and the part bar are twins whose rests correspond by id. The last test calls the
 * grouping step directly, without a queue.
 */
#include "ScoreTreeFixture.h"

#include "score/core/CScObjectIDManager.h"

#include "foundation/containers/CMPtrArray.h"

#include <memory>

namespace {

class CScObjectIDManagerTest : public ProcessStateTest
{
protected:
    void SetUp() override
    {
        ProcessStateTest::SetUp();
        m_main = std::make_unique<CScScore>();
        m_mainTree = BuildScoreTree(m_main.get());
        m_part = AddPartScore(m_main.get());
        m_partTree = BuildScoreTree(m_part);
    }

    std::unique_ptr<CScScore> m_main;
    ScoreTree m_mainTree;
    CScPartScore* m_part = nullptr;
    ScoreTree m_partTree;
};

TEST_F(CScObjectIDManagerTest, QueueTakesContainersOnlyWhileActiveAndUsingIDs)
{
    // Before Begin an unforced add is dropped without an error.
    CScObjectIDManager::AddToRenumber(m_mainTree.pBar, false);
    EXPECT_EQ(CScObjectIDManager::GetRenumberCount(), 0);

    CScObjectIDManager::Begin(m_main.get()); // the part list carries id 1
    EXPECT_TRUE(CScObjectIDManager::GetActiveFlag());
    EXPECT_TRUE(CScObjectIDManager::GetUseObjectIDFlag());
    CScObjectIDManager::AddToRenumber(m_mainTree.pBar, false);
    CScObjectIDManager::AddToRenumber(m_mainTree.pBar, false);
    CScObjectIDManager::AddToRenumber(nullptr, true);
    // Three calls leave one entry: the second bar is a duplicate, and null is refused even when
    // forced.
    EXPECT_EQ(CScObjectIDManager::GetRenumberCount(), 1);

    CScObjectIDManager::Finish();
    EXPECT_FALSE(CScObjectIDManager::GetActiveFlag());
    EXPECT_FALSE(CScObjectIDManager::GetUseObjectIDFlag());
    EXPECT_EQ(CScObjectIDManager::GetRenumberCount(), 0);

    m_main->GetPartList()->SetObjectID(0);
    // A part list with id 0 makes Begin leave ids unused, so a container gets in only when forced.
    CScObjectIDManager::Begin(m_main.get());
    EXPECT_FALSE(CScObjectIDManager::GetUseObjectIDFlag());
    CScObjectIDManager::AddToRenumber(m_mainTree.pBar, true); // forced
    EXPECT_EQ(CScObjectIDManager::GetRenumberCount(), 1);
}

TEST_F(CScObjectIDManagerTest, DeletedContainerLeavesTheQueue)
{
    CScObjectIDManager::Begin(m_main.get());
    CScObjectIDManager::AddToRenumber(m_mainTree.pBar, false);
    CScObjectIDManager::AddToRenumber(m_mainTree.pRests[0], true); // not an id container kind
    CScObjectIDManager::RemoveFromRenumber(m_mainTree.pRests[0]);
    // The removal call left the forced rest in the queue, so the count is still 2; removing the
    // bar brings it to 1.
    EXPECT_EQ(CScObjectIDManager::GetRenumberCount(), 2);
    CScObjectIDManager::RemoveFromRenumber(m_mainTree.pBar);
    EXPECT_FALSE(CScObjectIDManager::IsQueuedForRenumber(m_mainTree.pBar));
    EXPECT_EQ(CScObjectIDManager::GetRenumberCount(), 1);
}

TEST_F(CScObjectIDManagerTest, FinishGivesTwinsTheHighestID)
{
    m_partTree.pBar->SetMaxSubObjectID(7);
    CScObjectIDManager::Begin(m_main.get());
    // Queuing the main bar is enough: Finish also looks at its twin in the part and gives both
    // bars the higher value, 7.
    CScObjectIDManager::AddToRenumber(m_mainTree.pBar, false);
    CScObjectIDManager::Finish();
    EXPECT_EQ(m_mainTree.pBar->GetMaxSubObjectID(), 7);
    EXPECT_EQ(m_partTree.pBar->GetMaxSubObjectID(), 7);
}

TEST_F(CScObjectIDManagerTest, IDsAreCompactedAtTheThresholdAndTwinsKeepSharing)
{
    // Ids 1, 2, 30000 in the main bar; the part bar shares 2 and 30000 and lacks 1.
    m_mainTree.pRests[2]->SetObjectID(30000);
    m_mainTree.pBar->SetMaxSubObjectID(30000);
    m_partTree.pRests[0]->Delete(false);
    m_partTree.pRests[2]->SetObjectID(30000);

    CScObjectIDManager::Begin(m_main.get());
    CScObjectIDManager::AddToRenumber(m_mainTree.pBar, false);
    CScObjectIDManager::Finish();

    // Three distinct ids become 1 to 3 and the highest sub-object id 4, in both scores.
    EXPECT_EQ(m_mainTree.pBar->GetMaxSubObjectID(), 4);
    EXPECT_EQ(m_partTree.pBar->GetMaxSubObjectID(), 4);
    // Index 0 is left out because the part's first rest was deleted above and its pointer must not
    // be followed.
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(m_mainTree.pRests[i]->GetObjectID(), m_partTree.pRests[i]->GetObjectID()) << i;
    const unsigned short ids[] = {m_mainTree.pRests[0]->GetObjectID(), m_mainTree.pRests[1]->GetObjectID(),
                                  m_mainTree.pRests[2]->GetObjectID()};
    // Which rest gets which number is left open; the checks ask for three different ids between 1
    // and 3.
    for (unsigned short id : ids) {
        EXPECT_GE(id, 1);
        EXPECT_LE(id, 3);
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    EXPECT_NE(ids[0], ids[2]);
}

TEST_F(CScObjectIDManagerTest, GroupsCollectEqualIDsInOrder)
{
    m_partTree.pRests[1]->SetObjectID(9);
    CMPtrArray containers;
    containers.Add(m_mainTree.pBar);
    containers.Add(m_partTree.pBar);
    CMPtrArray groups;
    CScObjectIDManager::GroupSubObjectsByObjectID(&containers, &groups);

    ASSERT_EQ(groups.GetSize(), 4);
    // The main bar holds ids 1, 2, 3 and the part bar 1, 9, 3, so 1 and 3 form pairs while 2 and 9
    // stand alone.
    const unsigned short expectedIDs[] = {1, 2, 3, 9};
    const int expectedSizes[] = {2, 1, 2, 1};
    for (int g = 0; g < 4; ++g) {
        auto* group = static_cast<CScObjectIDGroup*>(groups.GetAt(g));
        EXPECT_EQ(group->nObjectID, expectedIDs[g]);
        EXPECT_EQ(group->pObjects->GetSize(), expectedSizes[g]);
        // The array holds plain pointers, so the caller deletes the groups it receives.
        delete group;
    }
}

} // namespace
