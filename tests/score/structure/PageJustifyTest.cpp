#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "score/structure/CScPage.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One page of three systems stacked from the top margin with a fixed gap, leaving a chosen room below the
// last one.
class PageJustifyTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        kit::BuildParts(&score, {2}, 9);
        page = kit::AppendPage(&score);
        for (int s = 0; s < 3; ++s)
            kit::AppendSystem(page, 3);
        ASSERT_EQ(page->GetSystemCount(), 3);
    }
    // Stacks the systems so that room units are left between the last one and the bottom margin.
    void StackLeaving(int room)
    {
        int height = 0;
        for (int s = 0; s < 3; ++s)
            height += page->GetSystemAt(s)->GetHeight();
        const int bottom = page->GetHeight() - page->GetBottomMargin() - room;
        const int gap = (bottom - page->GetTopMargin() - height) / 2;
        ASSERT_GT(gap, 0);
        int y = bottom - height - 2 * gap;
        for (int s = 0; s < 3; ++s) {
            page->GetSystemAt(s)->SetPosY(y);
            y += page->GetSystemAt(s)->GetHeight() + gap;
        }
    }
    std::vector<int> Tops() const
    {
        std::vector<int> tops;
        for (int s = 0; s < page->GetSystemCount(); ++s)
            tops.push_back(page->GetSystemAt(s)->GetPosY());
        return tops;
    }
    // The y of each system's second staff in its system.
    std::vector<int> SecondStaffYs() const
    {
        std::vector<int> ys;
        for (int s = 0; s < page->GetSystemCount(); ++s)
            ys.push_back(page->GetSystemAt(s)->GetSystemStaffAt(1)->GetPosY());
        return ys;
    }
    int Room() const
    {
        CScSystem* last = page->GetSystemAt(page->GetSystemCount() - 1);
        return page->GetHeight() - page->GetBottomMargin() - (last->GetPosY() + last->GetHeight());
    }

    CScScore score;
    CScPage* page = nullptr;
};

// The room down to the bottom limit is shared by the five gaps of the page: two between the systems, one
// between the two staves of each system.
TEST_F(PageJustifyTest, AFullPageSpreadsItsSystemsAndTheirStavesDownToTheBottomLimitAndANearlyEmptyOneOnlyWhenForced)
{
    const int quarter = (page->GetHeight() - page->GetTopMargin() - page->GetBottomMargin()) / 4;
    const int gap = page->GetSystemBottomGap();
    ASSERT_GT(gap, 0);
    ASSERT_LT(gap + 100, quarter - 10);
    const struct
    {
        int room;
        bool force;
        int ownBelow; // the last system's own space below, -1 none
        bool spread;
    } cases[] = {
        {gap + 100, false, -1, true},
        {quarter - 10, false, -1, true},
        {quarter - 10, false, 40, true},
        {quarter + 10, false, -1, false},
        {quarter + 10, true, -1, true},
    };
    for (const auto& c : cases) {
        page->GetSystemAt(2)->SetBelowSpaceDeltaY(c.ownBelow);
        StackLeaving(c.room);
        const std::vector<int> before = Tops();
        const std::vector<int> staffBefore = SecondStaffYs();
        page->JustifySystems(c.force);
        const std::vector<int> after = Tops();
        EXPECT_EQ(after[0], before[0]) << c.room;
        if (c.spread) {
            const int limit = c.ownBelow != -1 ? c.ownBelow : gap;
            const int free = c.room - limit;
            EXPECT_EQ(Room(), limit) << c.room;
            EXPECT_EQ(after[1] - before[1], free * 2 / 5) << c.room;
            EXPECT_EQ(after[2] - before[2], free * 4 / 5) << c.room;
            const std::vector<int> staffAfter = SecondStaffYs();
            EXPECT_EQ(staffAfter[0] - staffBefore[0], free / 5) << c.room;
            EXPECT_EQ(staffAfter[1] - staffBefore[1], free * 3 / 5 - free * 2 / 5) << c.room;
            EXPECT_EQ(staffAfter[2] - staffBefore[2], free - free * 4 / 5) << c.room;
        } else {
            // Only arranged: stacked one below the other, not left where they stood.
            EXPECT_NE(after, before) << c.room;
            EXPECT_EQ(SecondStaffYs(), staffBefore) << c.room;
            page->ArrangeSystemsVertically();
            EXPECT_EQ(Tops(), after) << c.room;
        }
    }
}

// A page of one system of many staves (a large score with fewer systems per page) spreads its staves.
TEST_F(PageJustifyTest, ASingleSystemSpreadsItsStavesOverThePage)
{
    CScPage* single = kit::AppendPage(&score);
    CScSystem* system = kit::AppendSystem(single, 3);
    ASSERT_EQ(system->GetVisibleSystemStaffCount(), 2);
    const int staffY = system->GetSystemStaffAt(1)->GetPosY();
    const int top = system->GetPosY();
    const int room = single->GetHeight() - single->GetBottomMargin() - (top + system->GetHeight());
    single->JustifySystems(true);
    EXPECT_EQ(system->GetPosY(), top);
    EXPECT_EQ(system->GetSystemStaffAt(1)->GetPosY() - staffY, room - single->GetSystemBottomGap());
}

// A system is placed again once its first shown staff is no longer as high as when it was placed; a page
// whose staves kept their sizes keeps its systems where they stand.
TEST_F(PageJustifyTest, SystemsArePlacedAgainOnlyWhenTheFirstStaffOfOneChangedItsHeight)
{
    page->ArrangeSystemsVertically();
    CScSystem* second = page->GetSystemAt(1);
    second->SetPosY(second->GetPosY() + 500);
    std::vector<int> moved = Tops();
    page->CheckSystemPositions();
    EXPECT_EQ(Tops(), moved);

    CScSystem* first = page->GetSystemAt(0);
    const int height = first->GetFirstVisibleSystemStaff()->GetStaffHeight();
    first->GetFirstVisibleSystemStaff()->GetStaff()->SetStaffValue61(150);
    ASSERT_NE(first->GetFirstVisibleSystemStaff()->GetStaffHeight(), height);
    page->CheckSystemPositions();
    const std::vector<int> placed = Tops();
    // The first system keeps its place but for the room the taller staff's marks need below the top margin.
    EXPECT_GE(placed[0], moved[0]);
    EXPECT_EQ(placed[1], first->GetPosY() + first->GetHeight() + second->GetStackingSpaceAfter(first));
    // Placed once, the new height is the one compared.
    second->SetPosY(second->GetPosY() + 500);
    moved = Tops();
    page->CheckSystemPositions();
    EXPECT_EQ(Tops(), moved);
}

TEST_F(PageJustifyTest, TheRoomForMoreSystemsCountsSystemsOfTheAverageHeight)
{
    StackLeaving(0);
    EXPECT_EQ(page->GetAddableSystemCount(), 0);
    int average = 0;
    for (int s = 0; s < 3; ++s)
        average += page->GetSystemAt(s)->GetHeight() + page->GetSystemAt(s)->GetAboveSpace();
    average /= 3;
    StackLeaving(2 * average + average / 2);
    EXPECT_EQ(page->GetAddableSystemCount(), 2);
}

} // namespace
