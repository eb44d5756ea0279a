#include "foundation/strings/CMStringList.h"

#include <gtest/gtest.h>

namespace {

// Two small tables stand in for the program's tables, which live in a higher layer.
CMString gFirstTable[1];
CMString gSecondTable[3] = {CMString("zero"), CMString("one"), CMString("two")};
const CMStringList::TableRef kTestTables[] = {{gFirstTable, 1}, {gSecondTable, 3}};

class CMStringListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CMStringList::DeleteGlobal();
        CMStringList::SetTableSource(kTestTables, 2);
    }
    void TearDown() override
    {
        CMStringList::DeleteGlobal();
        CMStringList::SetTableSource(nullptr, 0);
    }
};

TEST_F(CMStringListTest, LookupIsEmptyWithoutRegistryAndAnswersOnceItExists)
{
    EXPECT_EQ(CMStringList::GetGlobal(), nullptr);
    EXPECT_TRUE(LoadTableString(1, 2).IsEmpty());

    CMStringList::CreateGlobal();
    ASSERT_NE(CMStringList::GetGlobal(), nullptr);
    EXPECT_EQ(LoadTableString(1, 2), CMString("two"));
    EXPECT_EQ(LoadTableString(1, 0), CMString("zero"));
    EXPECT_TRUE(LoadTableString(0, 0).IsEmpty());

    CMStringList::DeleteGlobal();
    EXPECT_EQ(CMStringList::GetGlobal(), nullptr);
    EXPECT_TRUE(LoadTableString(1, 2).IsEmpty());

    // A new registry over the same tables answers as before.
    CMStringList::CreateGlobal();
    EXPECT_EQ(LoadTableString(1, 1), CMString("one"));
}

TEST_F(CMStringListTest, SecondCreateKeepsTheRegistryAndSecondDeleteDoesNothing)
{
    CMStringList::CreateGlobal();
    CMStringList* first = CMStringList::GetGlobal();
    CMStringList::CreateGlobal();
    EXPECT_EQ(CMStringList::GetGlobal(), first);

    CMStringList::DeleteGlobal();
    CMStringList::DeleteGlobal();
    EXPECT_EQ(CMStringList::GetGlobal(), nullptr);
}

TEST_F(CMStringListTest, RegistryPointsAtTheEntriesInRegistrationOrder)
{
    CMStringList registry;
    const QVector<CMString*> first = registry.GetTable(0);
    const QVector<CMString*> second = registry.GetTable(1);
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 3);
    EXPECT_EQ(first[0], &gFirstTable[0]);
    for (int id = 0; id < 3; ++id)
        EXPECT_EQ(second[id], &gSecondTable[id]) << id;
    EXPECT_TRUE(registry.GetTable(2).isEmpty());
    EXPECT_TRUE(registry.GetTable(-1).isEmpty());

    // Tables added later take the next numbers.
    CMString extra[2] = {CMString("a"), CMString("b")};
    registry.AddTable(extra, 2);
    ASSERT_EQ(registry.GetTable(2).size(), 2);
    EXPECT_EQ(*registry.GetTable(2)[1], CMString("b"));
}

TEST_F(CMStringListTest, LookupHandsOutACopy)
{
    CMStringList::CreateGlobal();
    CMString text = LoadTableString(1, 1);
    text += CMString(" changed");
    EXPECT_EQ(LoadTableString(1, 1), CMString("one"));
    EXPECT_EQ(gSecondTable[1], CMString("one"));
}

TEST_F(CMStringListTest, NumbersOutsideTheTablesGiveTheEmptyString)
{
    CMStringList::CreateGlobal();
    const int cases[][2] = {{1, 3}, {1, -1}, {2, 0}, {-1, 0}, {0, 1}};
    for (const auto& c : cases)
        EXPECT_TRUE(LoadTableString(c[0], c[1]).IsEmpty()) << c[0] << "," << c[1];
}

} // namespace
