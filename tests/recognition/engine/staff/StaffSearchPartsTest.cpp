#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/OutlierFilter.h"
#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/links/LinkPool.h"
#include "recognition/engine/staff/BlackLineLinks.h"
#include "recognition/engine/staff/OutlierStaves.h"
#include "recognition/engine/staff/StaffCandidates.h"
#include "recognition/engine/staff/StaffLineRebuild.h"
#include "recognition/engine/staff/StaffStructures.h"
#include "recognition/engine/staff/StaffSystems.h"
#include "recognition/engine/staff/StaveLineFlags.h"

#include <cstdlib>
#include <vector>

namespace {

using namespace analysistest;

class StaffSearchParts : public AnalysisTest
{
};

// A staff record of the search itself (ten arrays, runs -1) with straight lines at the given
// centres (pixels) over [left, right).
STAFF* AddSearchStaff(int nTopCentre, int nSpacing, int nLeft, int nRight)
{
    STAFF* pStaff = AppendStaffRecord();
    for (int k = 0; k < 5; ++k)
        for (int x = 0; x < gnPageWidth; ++x)
            pStaff->pnLineY[k][x] = (nTopCentre + k * nSpacing) * 1024;
    pStaff->nSpacing = nSpacing * 1024;
    pStaff->nLineThick = 2048;
    pStaff->nThickDev = 512;
    pStaff->nLeft = nLeft;
    pStaff->nRight = nRight;
    return pStaff;
}

// Black-line links -------------------------------------------------------------------------------

// A chain of runs, one per column from x, with the given tops and heights.
struct RunChain
{
    std::vector<VertRun> runs;
    std::vector<BLLINK> nodes;
    RunChain(int x, const std::vector<int>& tops, const std::vector<int>& heights)
    {
        for (size_t i = 0; i < tops.size(); ++i)
            runs.push_back(VertRun{x + static_cast<int>(i), tops[i], tops[i] + heights[i], 0, 0, 0, 0});
        nodes.resize(runs.size());
        for (size_t i = 0; i < runs.size(); ++i)
            nodes[i] = BLLINK{&runs[i], i + 1 < runs.size() ? &nodes[i + 1] : nullptr, nullptr};
        nodes[0].pTail = &nodes.back();
    }
    BLLINK* Head() { return &nodes[0]; }
};

TEST_F(StaffSearchParts, LongFlatLinksAreKeptShortOrSteepOnesDropped)
{
    RunChain four(10, {5, 5, 5, 5}, {2, 2, 2, 2});
    EXPECT_FALSE(IsLongFlatLink(four.Head()));
    RunChain five(10, {5, 5, 5, 5, 5}, {2, 2, 2, 2, 2});
    EXPECT_TRUE(IsLongFlatLink(five.Head()));
    // Head and tail 100 columns apart with level bottoms: a top rising by 6 is kept, by 7 dropped.
    std::vector<int> tops(101, 20);
    std::vector<int> heights(101, 3);
    tops.back() = 14;
    heights.back() = 9;
    RunChain rise6(0, tops, heights);
    EXPECT_TRUE(IsLongFlatLink(rise6.Head()));
    tops.back() = 13;
    heights.back() = 10;
    RunChain rise7(0, tops, heights);
    EXPECT_FALSE(IsLongFlatLink(rise7.Head()));
}

TEST_F(StaffSearchParts, ALinkWithOnePercentOfThickRunsIsNotThin)
{
    gnAvgLinkHeight = 2048;
    gnLinkHeightDev = 512; // limit FixToInt(2048 + 1536 + 512) = 4
    std::vector<int> heights(99, 2);
    heights[40] = 5;
    RunChain r99(0, std::vector<int>(99, 10), heights);
    EXPECT_FALSE(IsThinLink(r99.Head()));
    heights.assign(101, 2);
    heights[40] = 5;
    RunChain r101(0, std::vector<int>(101, 10), heights);
    EXPECT_TRUE(IsThinLink(r101.Head()));
}

TEST_F(StaffSearchParts, LineStatisticsOfAPageOfLevelLines)
{
    MakePage(600, 400);
    for (int i = 0; i < 10; ++i)
        FillRect(20 + 30 * i, 20, 20 + 30 * i + (i % 5 == 0 ? 3 : 2), 580);
    FillRect(40, 300, 200, 330); // a block: thick runs, never in the histogram's lower bins
    ASSERT_EQ(ScanVerticalRuns(), nullptr);
    ASSERT_EQ(FindBlackLineLinks(), 0);
    EXPECT_NEAR(gnAvgLinkHeight / 1024.0, 2.2, 0.05);
    EXPECT_GE(gnLinkHeightDev, 512);
    EXPECT_EQ(gnLinkSlant, 0);
    EXPECT_EQ(GetGlobalSlant(), 0);
    EXPECT_EQ(gpstBLLinks, nullptr) << "the links are freed after stage 09";
}

// Five-point samples ---------------------------------------------------------------------------

TEST_F(StaffSearchParts, FiveLinesAreRegularWhenTheirCentresLieOnAStraightLine)
{
    const int D = 40;
    int even[5] = {100, 140, 180, 220, 260};
    EXPECT_TRUE(IsRegularFiveLines(even, -1, D));
    int bent[5] = {100, 140, 200, 220, 260};
    EXPECT_FALSE(IsRegularFiveLines(bent, -1, D));
    int nearly[5] = {100, 142, 180, 218, 261};
    EXPECT_TRUE(IsRegularFiveLines(nearly, -1, D));
    for (int m = 0; m <= 4; ++m) {
        int missing[5] = {100, 140, 180, 220, 260};
        missing[m] = 0; // not read
        EXPECT_TRUE(IsRegularFiveLines(missing, m, D)) << m;
    }
}

TEST_F(StaffSearchParts, SpacingVotesGoToTheStaffsSpacingAcrossTheWholeRange)
{
    // Spacings at both ends of the range tried and one inside; a short stroke between the lines adds runs
    // the chains must pass over, and a block over the second line for ten columns hides it under a run too
    // thick for a line.
    for (int nSpacing : {5, 20, 49}) {
        SCOPED_TRACE(nSpacing);
        MakePage(400, 5 * nSpacing + 60);
        for (int k = 0; k < 5; ++k)
            FillRect(20 + k * nSpacing, 20, 22 + k * nSpacing, 380);
        FillRect(23, 200, 23 + nSpacing - 4, 202);
        FillRect(20 + nSpacing - 2, 300, 22 + nSpacing + 2, 310);
        ASSERT_EQ(ScanVerticalRuns(), nullptr);
        ASSERT_EQ(FindBlackLineLinks(), 0);
        CollectFivePointSamples();
        // Every other column across the lines votes for the staff's own spacing...
        EXPECT_GE(gnSpacingVotes[nSpacing], 170);
        // ...and none for spacings whose lines would lie a line away or more.
        for (int s = 5; s < kSpacingVoteCount; ++s)
            if (std::abs(s - nSpacing) > nSpacing / 4 + 2) {
                EXPECT_EQ(gnSpacingVotes[s], 0) << s;
            }
        // The columns under the block still give samples, with the hidden line placed (at the widest spacing
        // the block's ten columns make no chain of their own).
        LinkFivePointSamples();
        CollectStaffPieces();
        int nMissing = 0;
        for (int i = 0; i < gnStaffPieceNum; ++i)
            nMissing += gpstStaffPiece[i].nMissingCount;
        if (nSpacing < 49) {
            EXPECT_GE(nMissing, 10);
        }
        ResetAnalysis();
    }
}

TEST_F(StaffSearchParts, AMissingLineIsPlacedWhereARegularStaffHasIt)
{
    STAFFSAMPLE s{};
    int tops[5] = {100, 120, 0, 160, 180};
    for (int k = 0; k < 5; ++k) {
        s.anLine[k][0] = tops[k];
        s.anLine[k][1] = tops[k] + 2;
    }
    s.anLine[2][2] = 1;
    int centres[5];
    GetSampleLineCentres(&s, centres);
    EXPECT_EQ(centres[0], 101 * 1024);
    EXPECT_EQ(centres[2], 141 * 1024);
    EXPECT_EQ(centres[4], 181 * 1024);
    s.anLine[3][2] = 1;
    EXPECT_THROW(GetSampleLineCentres(&s, centres), OCRException);
}

TEST_F(StaffSearchParts, StraightTracesMoveAtMostOneRowPerColumn)
{
    int rows[20];
    TraceStraightLine(rows, 200, 0, 210, 10); // rows 100 to 105 over 10 columns
    EXPECT_EQ(rows[0], 100);
    EXPECT_GE(rows[9], 104);
    for (int x = 1; x < 10; ++x)
        EXPECT_LE(rows[x] - rows[x - 1], 1);
    TraceStraightLine(rows, 300, 0, 300, 10);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(rows[x], 150);
}

TEST_F(StaffSearchParts, ColumnPenaltyGrowsWithTheMissingLines)
{
    MakePage(100, 200);
    int rows[5] = {20, 40, 60, 80, 100};
    for (int k = 0; k < 3; ++k)
        SetBlack(rows[k] + 1, 10);
    EXPECT_EQ(ColumnLinePenalty(rows, 10), 50);
    EXPECT_EQ(ColumnLinePenalty(rows, 11), 300);
}

// Staff records -----------------------------------------------------------------------------------

TEST_F(StaffSearchParts, LineGapsAreInterpolatedAndEndsCarriedAlongTheSlope)
{
    MakePage(100, 50);
    STAFF* p = AppendStaffRecord();
    p->nLeft = 10;
    p->nRight = 90;
    p->nSlant = 512;
    for (int k = 0; k < 5; ++k) {
        p->pnLineY[k][20] = 10 * 1024;
        p->pnLineY[k][30] = 20 * 1024;
        p->pnLineY[k][60] = 40 * 1024;
    }
    FillLineGaps(p);
    EXPECT_EQ(p->pnLineY[0][19], -1);
    EXPECT_EQ(p->pnLineY[0][25], 15 * 1024);
    EXPECT_EQ(p->pnLineY[0][61], -1);
    ExtendStaffLines(p);
    EXPECT_EQ(p->pnLineY[0][10], 5 * 1024) << "carried left along the slope";
    EXPECT_EQ(p->pnLineY[0][70], 45 * 1024);
    EXPECT_EQ(p->pnLineY[0][89], 49 * 1024) << "clamped to the last row";
    EXPECT_EQ(p->pnLineY[0][90], -1) << "nothing past the staff's end";
}

TEST_F(StaffSearchParts, ARefitAtThePageEdgeMovesTheEndInward)
{
    MakePage(400, 200);
    STAFF* p = AddSearchStaff(50, 16, 0, 300);
    for (int k = 0; k < 5; ++k)
        FillRect(49 + 16 * k, 0, 51 + 16 * k, 300);
    RefitStaffLines(p, 0, 2.0);
    EXPECT_EQ(p->nLeft, 1);
    // Over white paper each column costs 300 against a limit of half a space (8192): the end runs
    // out about 28 columns per trim, to the end of the refit range; stage 23 finds the true end.
    EXPECT_EQ(p->nRight, 331);
    EXPECT_EQ(p->nSlant, 0);
    EXPECT_EQ(p->pnLineY[2][150], 82 * 1024);
}

TEST_F(StaffSearchParts, RunsOnALineAndItsBand)
{
    STAFF staff{};
    staff.nLineThick = 2048;
    staff.nThickDev = 512;
    int y = 100 * 1024; // band for tops: 98 .. 101, for bottoms: 99 .. 102
    VertRun onLine{5, 99, 101, 0, 0, 0, 0};
    EXPECT_TRUE(RunIsOnLine(&onLine, y, &staff, 0));
    VertRun startsLow{5, 101, 102, 0, 0, 0, 0};
    EXPECT_TRUE(RunStartsInLine(&startsLow, y, &staff, 0));
    VertRun startsLower{5, 102, 103, 0, 0, 0, 0};
    EXPECT_FALSE(RunStartsInLine(&startsLower, y, &staff, 0));
    VertRun stem{5, 60, 101, 0, 0, 0, 0};
    EXPECT_FALSE(RunStartsInLine(&stem, y, &staff, 0));
    EXPECT_TRUE(RunEndsInLine(&stem, y, &staff, 0));
    EXPECT_FALSE(RunIsOnLine(&stem, y, &staff, 0));
    VertRun startsHigh{5, 97, 101, 0, 0, 0, 0};
    EXPECT_FALSE(RunStartsInLine(&startsHigh, y, &staff, 0));
    EXPECT_TRUE(RunStartsInLine(&startsHigh, y, &staff, 1024)) << "a tolerance widens the band";
}

TEST_F(StaffSearchParts, OverlappingStavesLoseTheUpperOnEqualScores)
{
    MakePage(300, 400);
    // Spacings 10 and 10: staves overlap when bottom + 20 > next top.
    AddSearchStaff(20, 10, 10, 200);  // top 20, bottom 60
    AddSearchStaff(80, 10, 10, 200);  // exactly 20 below: kept
    AddSearchStaff(139, 10, 10, 200); // bottom of the second 120: 19 below, overlaps
    SortAndPruneStaves();
    ASSERT_EQ(gnStaffNum, 2);
    EXPECT_EQ(GetStaffTopY(&gpstStaff[0]), 20);
    EXPECT_EQ(GetStaffTopY(&gpstStaff[1]), 139) << "the upper of the equal pair went";
}

TEST_F(StaffSearchParts, TheStaffWithMoreLineRunsSurvivesAnOverlap)
{
    MakePage(300, 400);
    AddSearchStaff(20, 10, 10, 200);
    STAFF* pLower = AddSearchStaff(70, 10, 10, 200);
    for (int x = 10; x < 50; ++x)
        pLower->pnLineRun[1][2 * x] = 79;
    SortAndPruneStaves();
    ASSERT_EQ(gnStaffNum, 1);
    EXPECT_EQ(GetStaffTopY(&gpstStaff[0]), 70);
}

TEST_F(StaffSearchParts, PageSpacingIsTheHistogramPeak)
{
    MakePage(300, 900);
    for (int i = 0; i < 3; ++i)
        AddSearchStaff(20 + 150 * i, 8, 10, 200);
    AddSearchStaff(600, 60, 10, 200);
    EXPECT_EQ(MeasurePageStaffSpacing(), 8 * 1024) << "small staves keep their own ruler";
    EXPECT_EQ(MeasureMaxStaffSpacing(), 60 * 1024);
}

// Outliers ----------------------------------------------------------------------------------------

TEST_F(StaffSearchParts, OutliersStandOutInEveryMeasure)
{
    std::vector<int> flags;
    RemoveOutliers({100, 101, 99, 100, 300}, &flags, 5, 1.3);
    EXPECT_EQ(flags, (std::vector<int>{0, 0, 0, 0, 1}));
    RemoveOutliers({}, &flags, 5, 1.3);
    EXPECT_TRUE(flags.empty());

    std::vector<StaffBox> boxes{{100, 0, 2000, 80},
                                {100, 200, 2000, 280},
                                {100, 400, 2000, 480},
                                {900, 600, 1300, 640},
                                {100, 800, 2000, 880}};
    std::vector<int> outliers;
    FindOutlierStaves(boxes, 5, &outliers);
    EXPECT_EQ(outliers, (std::vector<int>{3}));
    boxes[3] = {900, 600, 2000, 680}; // indented only: an ordinary first staff of a piece
    FindOutlierStaves(boxes, 5, &outliers);
    EXPECT_TRUE(outliers.empty());
    FindOutlierStaves({{100, 0, 2000, 80}, {100, 200, 2000, 280}}, 2, &outliers);
    EXPECT_TRUE(outliers.empty());
    FindOutlierStaves({{100, 0, 2000, 80}, {900, 200, 1300, 240}}, 2, &outliers);
    EXPECT_EQ(outliers, (std::vector<int>{1}));
}

// Systems ----------------------------------------------------------------------------------------

TEST_F(StaffSearchParts, ALineIsConnectedWhileFewerThanAQuarterOfItsRowsAreWhite)
{
    MakePage(100, 100);
    FillRect(10, 50, 18, 51); // rows 10 .. 17
    ClearPageRowRange(12, 0, 100);
    EXPECT_TRUE(IsLineConnected(10, 50, 18, 50, 2));
    ClearPageRowRange(15, 0, 100); // two white rows of eight: a quarter
    EXPECT_FALSE(IsLineConnected(10, 50, 18, 50, 2));
    EXPECT_FALSE(IsLineConnected(18, 50, 10, 50, 2)) << "upwards is never connected";
    ClearPageRowRange(13, 0, 100);
    EXPECT_FALSE(IsLineConnected(10, 50, 18, 50, 1)) << "a white stretch longer than the gap";
}

TEST_F(StaffSearchParts, StavesJoinedByALineFormOneSystem)
{
    MakePage(600, 500);
    AddStaff(50, 12, 100, 500, 0, 2);
    AddStaff(150, 12, 100, 500, 0, 2);
    AddStaff(300, 12, 100, 500, 0, 2);
    FillRect(50, 100, 200, 102); // the system line through the first two staves
    NumberSystems();
    EXPECT_EQ(GetStaffSystem(0), 0);
    EXPECT_EQ(GetStaffSystem(1), 0);
    EXPECT_EQ(GetStaffSystem(2), 1);
    EXPECT_THROW(StavesJoinedByLine(0), OCRException);
}

} // namespace
