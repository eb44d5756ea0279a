#include "recognition/engine/image/VerticalRuns.h"

#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/staff/StaveLineFlags.h"

#include <cstring>
#include <random>
#include <tuple>
#include <vector>

namespace {

using namespace analysistest;

using RunTriple = std::tuple<int, int, int>;

std::vector<RunTriple> TableRuns()
{
    std::vector<RunTriple> runs;
    for (int i = 0; i < GetVerticalRunCount(); ++i) {
        const VertRun* p = GetVerticalRun(i);
        runs.emplace_back(p->X, p->YTop, p->YBottom);
    }
    return runs;
}

class VerticalRunsTest : public AnalysisTest
{
};

TEST_F(VerticalRunsTest, WhitePageIsAnError)
{
    MakePage(40, 20);
    EXPECT_STREQ(ScanVerticalRuns(), "error");
    EXPECT_EQ(GetVerticalRunCount(), 0);
    EXPECT_EQ(gpstVertRun, nullptr);
}

TEST_F(VerticalRunsTest, RunsOfSmallPages)
{
    // Three rows, the middle one black in column 2: one run (2, 1, 2).
    MakePage(5, 3);
    SetBlack(1, 2);
    ASSERT_EQ(ScanVerticalRuns(), nullptr);
    EXPECT_EQ(TableRuns(), (std::vector<RunTriple>{{2, 1, 2}}));
    ResetAnalysis();

    // A line from row 1 to row height - 2 ends at height - 1; two pixels one apart are two runs;
    // the table is ordered by column, then row.
    MakePage(8, 10);
    FillRect(1, 5, 9, 6);
    SetBlack(2, 3);
    SetBlack(4, 3);
    ASSERT_EQ(ScanVerticalRuns(), nullptr);
    EXPECT_EQ(TableRuns(), (std::vector<RunTriple>{{3, 2, 3}, {3, 4, 5}, {5, 1, 9}}));
    for (int i = 0; i < GetVerticalRunCount(); ++i) {
        EXPECT_FALSE(IsRunPartOfStaveLine(i));
        EXPECT_FALSE(IsRunExtended(i));
    }
}

TEST_F(VerticalRunsTest, FindVerticalRunAtAnswersOnlyInsideARun)
{
    MakePage(70, 12);
    FillRect(2, 40, 5, 41);
    FillRect(7, 40, 9, 41);
    SetBlack(3, 39);
    ASSERT_EQ(ScanVerticalRuns(), nullptr);
    ASSERT_EQ(TableRuns(), (std::vector<RunTriple>{{39, 3, 4}, {40, 2, 5}, {40, 7, 9}}));
    EXPECT_EQ(FindVerticalRunAt(2, 40), 1);
    EXPECT_EQ(FindVerticalRunAt(4, 40), 1);
    EXPECT_EQ(FindVerticalRunAt(5, 40), -1); // YBottom is white
    EXPECT_EQ(FindVerticalRunAt(8, 40), 2);
    EXPECT_EQ(FindVerticalRunAt(3, 39), 0);
    EXPECT_EQ(FindVerticalRunAt(3, 41), -1);
    EXPECT_EQ(FindVerticalRunAt(1, 40), -1);
}

// The row-wise scan gives exactly the runs of a column-by-column walk, in the walk's order.
TEST_F(VerticalRunsTest, TableMatchesTheColumnWalkOnANoisyPage)
{
    MakePage(131, 97);
    std::mt19937 random(11);
    for (int r = 1; r < 96; ++r)
        for (int c = 1; c < 130; ++c)
            if (random() % 3 == 0)
                SetBlack(r, c);
    FillRect(1, 64, 96, 65); // a run from row 1 to height - 1
    ASSERT_EQ(ScanVerticalRuns(), nullptr);
    std::vector<RunTriple> walked;
    for (int x = 0; x < 131; ++x) {
        int nRow = 0, nTop, nBottom;
        for (;;) {
            NextVerticalRunInColumn(nRow, 97, x, &nTop, &nBottom);
            if (nTop >= 97)
                break;
            walked.emplace_back(x, nTop, nBottom);
            nRow = nBottom;
        }
    }
    EXPECT_EQ(TableRuns(), walked);
    EXPECT_EQ(CollectVerticalRuns(nullptr), GetVerticalRunCount());
}

TEST_F(VerticalRunsTest, StaveLineFlagsFollowTheStaffWhoseBandHoldsEachRun)
{
    // Staffs of spacing 10 (bands reach half a space beyond the outer lines), in page order with bands that
    // touch, then out of page order, then overlapping; specks everywhere so that runs start, end and lie in
    // lines, between staffs and off every band.
    struct Case
    {
        const char* name;
        std::vector<int> topLines;
    };
    const Case cases[] = {
        {"in page order, bands touching", {20, 70, 120, 200}},
        {"out of page order", {120, 20, 200, 70}},
        {"overlapping bands", {20, 60, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAnalysis();
        MakePage(150, 260);
        for (int nTop : c.topLines)
            AddStaff(nTop, 10, 5, 145, 0);
        std::mt19937 random(63);
        for (int r = 1; r < 259; ++r)
            for (int x = 1; x < 149; ++x)
                if (random() % 4 == 0)
                    SetBlack(r, x);
        ASSERT_EQ(ScanVerticalRuns(), nullptr);
        MarkRunsOnStaveLines();
        int nOnLines = 0;
        for (int i = 0; i < GetVerticalRunCount(); ++i) {
            const VertRun* pRun = GetVerticalRun(i);
            int s = -1, k = -1;
            FindRunStaffLine(pRun, &s, &k);
            const STAFF* pStaff = &gpstStaff[s];
            const int y = pStaff->pnLineY[k][pRun->X];
            ASSERT_EQ(IsRunPartOfStaveLine(i), RunIsOnLine(pRun, y, pStaff, 0)) << "run " << i;
            ASSERT_EQ(IsRunStartsInStaveLine(i), RunStartsInLine(pRun, y, pStaff, 0)) << "run " << i;
            ASSERT_EQ(GetVerticalRun(i)->EndsInStaveLineFlag != 0, RunEndsInLine(pRun, y, pStaff, 0)) << "run " << i;
            nOnLines += IsRunPartOfStaveLine(i);
        }
        EXPECT_GT(nOnLines, 100);
    }
}

TEST_F(VerticalRunsTest, FlagsAndIndexChecks)
{
    MakePage(10, 10);
    FillRect(2, 3, 6, 4);
    ASSERT_EQ(ScanVerticalRuns(), nullptr);
    SetRunStartsInStaveLine(0);
    SetRunPartOfStaveLine(0);
    SetRunEndsInStaveLine(0);
    EXPECT_TRUE(IsRunStartsInStaveLine(0));
    EXPECT_TRUE(IsRunPartOfStaveLine(0));
    EXPECT_EQ(GetVerticalRun(0)->EndsInStaveLineFlag, 1);
    EXPECT_THROW(GetVerticalRun(1), OCRException);
    EXPECT_THROW(IsRunExtended(-1), OCRException);

    // A rescan clears the flags again.
    FreeVerticalRuns();
    ASSERT_EQ(ScanVerticalRuns(), nullptr);
    EXPECT_FALSE(IsRunStartsInStaveLine(0));
}

TEST_F(VerticalRunsTest, FailedAllocationLeavesAnEmptyTable)
{
    MakePage(10, 10);
    FillRect(2, 3, 6, 4);
    SetEngineAllocFailAfter(0);
    EXPECT_STREQ(ScanVerticalRuns(), "error");
    SetEngineAllocFailAfter(-1);
    EXPECT_EQ(GetVerticalRunCount(), 0);
    EXPECT_EQ(gpstVertRun, nullptr);
}

} // namespace
