/*
 * Checks that layout marks and ids stay right when a staff's columns are inserted, removed or
 * renumbered, and that rehearsal labels are written and read correctly. The fixture gives each
 * column test a new staff of five columns on top of the shared structure set-up, and marks are
 * read back by index after every change. The label tests call static functions and need no staff.
 */
#include "../structure/StructureFixture.h"

#include "score/spacing/CScLayoutMarkMsg.h"

namespace {

class CScGuideStaffTest : public StructureTest
{
protected:
    void SetUp() override
    {
        StructureTest::SetUp();
        guide = new CScGuideStaff(nullptr);
        guide->AddGuideBars(5);
    }
    void TearDown() override
    {
        delete guide;
        StructureTest::TearDown();
    }
    unsigned char Mark(int index) { return guide->GetGuideBarAt(index)->GetLayoutMarkKind(); }
    CScGuideStaff* guide = nullptr;
};

// Breaks stay after the same music when columns come and go; when two meet the page break wins.
TEST_F(CScGuideStaffTest, BreaksMoveWithTheColumnsTheyFollow)
{
    guide->GetGuideBarAt(0)->SetLayoutMarkKind(1);
    guide->GetGuideBarAt(0)->SetBarTime(CMFraction(3, 4), false);
    // The new columns take indexes 0 and 1 and the old column 0 moves to 2. It gives its mark to
    // the column just before it, and the 3/4 bar time set on it is also found on the new first
    // column.
    guide->InsertGuideBars(0, 2, true);
    ASSERT_EQ(guide->GetGuideBarCount(), 7);
    EXPECT_EQ(guide->GetGuideBarAt(0)->GetBarTime(), CMFraction(3, 4));
    EXPECT_EQ(Mark(1), 1) << "the second inserted column takes column 0's break";
    EXPECT_EQ(Mark(2), 0);

    // An index equal to the count is accepted and appends.
    guide->InsertGuideBars(7, 1, false);
    EXPECT_EQ(guide->GetGuideBarCount(), 8);

    // Columns 2..3 go; column 3's system break meets column 1's page break.
    guide->GetGuideBarAt(1)->SetLayoutMarkKind(2);
    guide->GetGuideBarAt(3)->SetLayoutMarkKind(1);
    guide->RemoveGuideBars(2, 2);
    EXPECT_EQ(guide->GetGuideBarCount(), 6);
    EXPECT_EQ(Mark(1), 2);
}

TEST_F(CScGuideStaffTest, ABreakOnTheFirstRemovedColumnsGoesWithThem)
{
    guide->GetGuideBarAt(1)->SetLayoutMarkKind(1);
    // Removal starts at index 0, so no column stands before the gap to take over column 1's mark.
    guide->RemoveGuideBars(0, 2);
    ASSERT_EQ(guide->GetGuideBarCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Mark(i), 0) << i;
}

TEST_F(CScGuideStaffTest, RenumberingGivesTheColumnsIdsInOrder)
{
    guide->RenumberGuideBars();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(guide->GetGuideBarAt(i)->GetObjectID(), i + 1);
    EXPECT_EQ(guide->GetMaxSubObjectID(), 5);
}

TEST(CScGuideStaffLabels, RehearsalLabelsCountInLettersOrNumbers)
{
    // Letters count without a zero: 52 is 1 * 26 + 26, hence AZ, and 702 is 26 * 26 + 26, hence
    // ZZ. Number 0 is labelled like 1.
    const struct
    {
        int nNumber;
        const char* pLetters;
        const char* pDigits;
    } cases[] = {{0, "A", "1"},    {1, "A", "1"},    {26, "Z", "26"},    {27, "AA", "27"},   {28, "AB", "28"},
                 {52, "AZ", "52"}, {53, "BA", "53"}, {702, "ZZ", "702"}, {703, "AAA", "703"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CScGuideStaff::GetRehearsalLabel(c.nNumber, true), QString(c.pLetters)) << c.nNumber;
        EXPECT_EQ(CScGuideStaff::GetRehearsalLabel(c.nNumber, false), QString(c.pDigits)) << c.nNumber;
    }
    int number = 0;
    EXPECT_TRUE(CScGuideStaff::ParseRehearsalNumber(QStringLiteral(" 7 "), &number));
    EXPECT_EQ(number, 7);
    for (const char* text : {"", "  ", "0", "-3", "7a", "B"})
        EXPECT_FALSE(CScGuideStaff::ParseRehearsalNumber(QString(text), &number)) << text;
}

} // namespace
