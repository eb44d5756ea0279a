/*
 * Checks the store of layout answers behind ScLayoutScope: staff heights and owning scores are
 * kept while a scope is open on the current thread and dropped when the outermost one ends. The
 * fixture builds a small score whose bars and system staff serve as keys.
 */
#include "../structure/StructureFixture.h"

#include "score/core/LayoutScope.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <thread>

namespace {

class LayoutScopeTest : public StructureTest
{
protected:
    void SetUp() override
    {
        StructureTest::SetUp();
        BuildParts(&score, {1}, 2);
        AppendSystem(AppendPage(&score), 2);
        staff = AllStaves(&score).first();
        systemStaff = staff->GetBarAt(0)->GetSuperSystemStaff();
        // A fatal failure in SetUp skips the test body, so the tests can use the pointer
        // unchecked.
        ASSERT_TRUE(systemStaff);
    }

    CScScore score;
    CScStaff* staff = nullptr;
    CScSystemStaff* systemStaff = nullptr;
};

TEST_F(LayoutScopeTest, AnswersAreKeptOnlyWhileAScopeIsOpenAndForgottenByTheOutermostEnd)
{
    int height = 0;
    ScLayoutScope::KeepStaffHeight(systemStaff, 7);
    EXPECT_FALSE(ScLayoutScope::FindStaffHeight(systemStaff, &height)) << "kept without a scope";
    {
        const ScLayoutScope outer;
        ScLayoutScope::KeepStaffHeight(systemStaff, 7);
        ScLayoutScope::KeepScoreOf(staff->GetBarAt(0), &score);
        {
            // Opens and ends at once inside the outer scope; only the outer end may clear the
            // answers.
            const ScLayoutScope inner;
        }
        ASSERT_TRUE(ScLayoutScope::FindStaffHeight(systemStaff, &height)) << "an inner end forgot";
        EXPECT_EQ(height, 7);
        EXPECT_EQ(ScLayoutScope::FindScoreOf(staff->GetBarAt(0)), &score);
        // Nothing was kept for this bar, and null is the answer for that.
        EXPECT_EQ(ScLayoutScope::FindScoreOf(staff->GetBarAt(1)), nullptr);
    }
    EXPECT_FALSE(ScLayoutScope::IsOpen());
    EXPECT_FALSE(ScLayoutScope::FindStaffHeight(systemStaff, &height));
    EXPECT_EQ(ScLayoutScope::FindScoreOf(staff->GetBarAt(0)), nullptr);
}

// A size change between two layout passes is seen by the second: nothing a pass kept outlives it.
TEST_F(LayoutScopeTest, AStaffSizeChangedBetweenTwoPassesIsSeenByTheSecond)
{
    int before = 0;
    {
        const ScLayoutScope pass;
        // Asks for the height inside the first pass, so that an answer outliving the block would
        // make the second pass return the old size.
        before = systemStaff->GetStaffHeightPt();
        EXPECT_EQ(staff->GetBarAt(0)->GetScore(), &score);
    }
    staff->SetStaffValue61(50);
    const ScLayoutScope pass;
    EXPECT_NE(systemStaff->GetStaffHeightPt(), before);
    EXPECT_EQ(systemStaff->GetStaffHeightPt(), staff->GetStaffHeightPt(0));
}

// Each thread keeps its own answers: the recognition worker lays out its own scores.
TEST_F(LayoutScopeTest, AnotherThreadSeesNoKeptAnswer)
{
    const ScLayoutScope pass;
    ScLayoutScope::KeepStaffHeight(systemStaff, 9);
    // Starts as true, so the test passes only if the thread really ran and found nothing.
    bool seen = true;
    std::thread other([&]() {
        int height = 0;
        seen = ScLayoutScope::IsOpen() || ScLayoutScope::FindStaffHeight(systemStaff, &height);
    });
    // The join must come before the read of seen, which the other thread writes by reference.
    other.join();
    EXPECT_FALSE(seen);
}

} // namespace
