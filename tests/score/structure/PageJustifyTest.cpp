#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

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
    int Room() const
    {
        CScSystem* last = page->GetSystemAt(page->GetSystemCount() - 1);
        return page->GetHeight() - page->GetBottomMargin() - (last->GetPosY() + last->GetHeight());
    }

    CScScore score;
    CScPage* page = nullptr;
};

TEST_F(PageJustifyTest, AFullPageSpreadsItsSystemsToTheBottomMarginAndANearlyEmptyOneOnlyWhenForced)
{
    const int quarter = (page->GetHeight() - page->GetTopMargin() - page->GetBottomMargin()) / 4;
    const struct
    {
        int room;
        bool force;
        bool spread;
    } cases[] = {
        {100, false, true},
        {quarter - 10, false, true},
        {quarter + 10, false, false},
        {quarter + 10, true, true},
    };
    for (const auto& c : cases) {
        StackLeaving(c.room);
        const std::vector<int> before = Tops();
        page->JustifySystems(c.force);
        const std::vector<int> after = Tops();
        EXPECT_EQ(after[0], before[0]) << c.room;
        if (c.spread) {
            EXPECT_EQ(Room(), 0) << c.room;
            EXPECT_EQ(after[1] - before[1], c.room / 2) << c.room;
        } else {
            EXPECT_EQ(after, before) << c.room;
        }
    }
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
