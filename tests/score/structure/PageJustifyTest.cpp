#include "kit/Bytes.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
#include "score/structure/CScPage.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QFile>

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
    const std::vector<int> ownStaves = SecondStaffYs();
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
            // Only arranged: stacked one below the other, not left where they stood, and their staves at
            // their own distances, whatever the cases before spread them by.
            EXPECT_NE(after, before) << c.room;
            EXPECT_NE(staffBefore, ownStaves) << c.room;
            EXPECT_EQ(SecondStaffYs(), ownStaves) << c.room;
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

// What a spreading gave the staves is taken back when the page is stacked again: a page spread, stacked and
// spread once more stands as after the first spreading, not with the staves twice as far apart.
TEST_F(PageJustifyTest, StackingASpreadPageGivesTheStavesTheirOwnDistancesAgain)
{
    page->ArrangeSystemsVertically();
    const std::vector<int> ownStaves = SecondStaffYs();
    const std::vector<int> ownTops = Tops();
    page->JustifySystems(true);
    const std::vector<int> spreadStaves = SecondStaffYs();
    const std::vector<int> spreadTops = Tops();
    ASSERT_NE(spreadStaves, ownStaves);
    page->ArrangeSystemsVertically();
    EXPECT_EQ(SecondStaffYs(), ownStaves);
    EXPECT_EQ(Tops(), ownTops);
    page->JustifySystems(true);
    EXPECT_EQ(SecondStaffYs(), spreadStaves);
    EXPECT_EQ(Tops(), spreadTops);
}

// The distance of each pair of neighbouring staves in every system of the page.
std::vector<int> StaffGaps(CScPage* page)
{
    std::vector<int> gaps;
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        for (int i = 1; i < system->GetSystemStaffCount(); ++i)
            gaps.push_back(system->GetSystemStaffAt(i)->GetPosY() - system->GetSystemStaffAt(i - 1)->GetPosY());
    }
    return gaps;
}

class SpreadScoreTest : public kit::ScoreTest
{
};

// A large score's page thinned out by one system stands spread over the paper; asked for one system more it
// takes it back, its systems at their own heights again, not at the spread ones that leave no room.
TEST_F(SpreadScoreTest, APageSpreadAfterFewerSystemsTakesASystemBackWhenAskedForMore)
{
    auto score = kit::MakeNewScore({"Flute", "Oboe", "Violin", "Cello"}, 24);
    CScPage* page = score->GetPage(0);
    const int held = page->GetSystemCount();
    ASSERT_GE(held, 3);
    const std::vector<int> own = StaffGaps(page);
    FitSystems(page, nullptr, 0, -1, 0, held - 1);
    page->JustifySystems(true);
    ASSERT_EQ(page->GetSystemCount(), held - 1);
    ASSERT_GT(StaffGaps(page)[0], own[0]);
    FitSystems(page, nullptr, 0, -1, 0, held);
    EXPECT_EQ(page->GetSystemCount(), held);
    EXPECT_EQ(StaffGaps(page), own);
}

// A part added to a spread score gets its staff below the last one at the usual distance; stacked again, every
// staff of the page stands at its own distance from the one above, the new one as well.
TEST_F(SpreadScoreTest, AStaffAddedToASpreadPageStandsAtItsOwnDistanceWhenThePageIsStackedAgain)
{
    auto score = kit::MakeNewScore({"Flute", "Oboe", "Violin"}, 24);
    CScPage* page = score->GetPage(0);
    const std::vector<int> own = StaffGaps(page);
    ASSERT_FALSE(own.empty());
    page->JustifySystems(true);
    ASSERT_NE(StaffGaps(page), own);
    ASSERT_NE(score->GetPartList()->AddPart(), nullptr);
    page->ArrangeSystemsVertically();
    const std::vector<int> gaps = StaffGaps(page);
    ASSERT_EQ(gaps.size(), own.size() + static_cast<size_t>(page->GetSystemCount()));
    for (size_t i = 0; i < gaps.size(); ++i)
        EXPECT_EQ(gaps[i], own[0]) << i;
}

// A score chunk read as the project reader reads it: kind and length, then the score.
bool ReadScoreChunk(const QByteArray& bytes, CScScore* score)
{
    kit::ReadDevice device(bytes);
    qint32 kind = 0;
    qint32 length = 0;
    return ScStreamReadValue<qint32>(device.get(), &kind) && ScStreamReadValue<qint32>(device.get(), &length) &&
           kind == ScKind::kScore && score->ReadObject(device.get(), length, nullptr);
}

// Saved and opened again, a spread page still knows what the spreading gave its staves and stacks them at
// their own distances; a score the build before saved with a spread page opens with its staves where they
// stood, and stacking its page leaves them there, as that build did.
TEST_F(SpreadScoreTest, AReopenedSpreadPageStacksItsStavesAtTheirOwnDistancesAndAnOlderOneKeepsThem)
{
    auto written = kit::MakeNewScore({"Flute", "Oboe", "Violin", "Cello"}, 24);
    CScPage* page = written->GetPage(0);
    const std::vector<int> own = StaffGaps(page);
    FitSystems(page, nullptr, 0, -1, 0, page->GetSystemCount() - 1);
    page->JustifySystems(true);
    ASSERT_NE(StaffGaps(page), own);
    bool ok = false;
    const QByteArray chunk = kit::Written([&](QIODevice* device) { return written->WriteObject(device, nullptr); }, &ok);
    ASSERT_TRUE(ok);
    CScScore reopened;
    ASSERT_TRUE(ReadScoreChunk(chunk, &reopened));
    EXPECT_EQ(StaffGaps(reopened.GetPage(0)), StaffGaps(page));
    reopened.GetPage(0)->ArrangeSystemsVertically();
    const std::vector<int> stacked = StaffGaps(reopened.GetPage(0));
    EXPECT_EQ(std::vector<int>(own.begin(), own.begin() + static_cast<long>(stacked.size())), stacked);

    QFile file(kit::SourcePath(QStringLiteral("tests/data/old-files/score-66d5425c-justified-page.sdoc")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    CScScore older;
    ASSERT_TRUE(ReadScoreChunk(file.readAll(), &older));
    CScPage* olderPage = older.GetPage(0);
    ASSERT_NE(olderPage, nullptr);
    const std::vector<int> saved = StaffGaps(olderPage);
    ASSERT_EQ(saved.size(), 9u);
    EXPECT_GT(saved[0], own[0]) << "the page was spread when it was saved";
    olderPage->ArrangeSystemsVertically();
    EXPECT_EQ(StaffGaps(olderPage), saved);
}

// The distances between the shown staves of a system, in order.
std::vector<int> ShownStaffGaps(CScSystem* system)
{
    std::vector<int> gaps;
    CScSystemStaff* above = system->GetFirstVisibleSystemStaff();
    for (CScSystemStaff* staff = above ? above->GetNextVisibleSystemStaff() : nullptr; staff;
         staff = staff->GetNextVisibleSystemStaff()) {
        gaps.push_back(staff->GetPosY() - above->GetPosY());
        above = staff;
    }
    return gaps;
}

// Staves removed, moved or hidden on a spread page: stacked again, the shown staves stand at their own
// distances where the moves of the spreading went with them (a part removed, a part moved up), and never
// closer than that where they did not (a staff hidden and its room closed as the hide command closes it).
TEST_F(SpreadScoreTest, StavesRemovedMovedOrHiddenOnASpreadPageNeverComeCloserThanTheirOwnDistance)
{
    const struct
    {
        const char* what;
        void (*change)(CScScore*);
        bool ownDistances;
    } cases[] = {
        {"part removed", [](CScScore* score) { score->GetPartList()->RemovePart(1); }, true},
        {"part moved up", [](CScScore* score) { score->GetPartList()->MovePartUp(2); }, true},
        {"staff hidden",
         [](CScScore* score) {
             CScSystem* system = score->GetPage(0)->GetSystemAt(0);
             CScSystemStaff* hidden = system->GetSystemStaffAt(1);
             const int room = system->GetSystemStaffAt(2)->GetPosY() - hidden->GetPosY();
             hidden->SetVisible(false);
             for (int i = 2; i < system->GetSystemStaffCount(); ++i)
                 system->GetSystemStaffAt(i)->SetPosY(system->GetSystemStaffAt(i)->GetPosY() - room);
         },
         false},
    };
    for (const auto& c : cases) {
        auto score = kit::MakeNewScore({"Flute", "Oboe", "Violin", "Cello"}, 24);
        CScPage* page = score->GetPage(0);
        const int own = StaffGaps(page)[0];
        FitSystems(page, nullptr, 0, -1, 0, page->GetSystemCount() - 1);
        page->JustifySystems(true);
        ASSERT_GT(StaffGaps(page)[0], own) << c.what;
        c.change(score.get());
        page->ArrangeSystemsVertically();
        for (int s = 0; s < page->GetSystemCount(); ++s) {
            for (int gap : ShownStaffGaps(page->GetSystemAt(s))) {
                if (c.ownDistances)
                    EXPECT_EQ(gap, own) << c.what << " system " << s;
                else
                    EXPECT_GE(gap, own) << c.what << " system " << s;
            }
        }
    }
}

} // namespace
