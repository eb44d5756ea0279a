// The shared ends of a system's staves along the page slant, and the spread of the staff lines'
// edges about their centres.

#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/HandStaffTable.h"

#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/staff/StaffLineRebuild.h"
#include "recognition/engine/staff/StaffSystems.h"
#include "recognition/engine/staff/StaffTable.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

class StaffEndsAndSpread : public ::testing::Test
{
protected:
    void SetUp() override { ResetRecognitionEngine(); }
    void TearDown() override { ResetRecognitionEngine(); }

    // Every column of every line of staff s crossed by a run from nUp rows above the line's centre
    // to nDown rows below it (the run's bottom is the first white row).
    static void CrossAllLines(int s, int nUp, int nDown)
    {
        STAFF& staff = gpstStaff[s];
        for (int k = 0; k < 5; ++k)
            for (int x = staff.nLeft; x < staff.nRight; ++x) {
                const int y = staff.pnLineY[k][x] / 1024;
                staff.pnLineRun[k][2 * x] = y - nUp;
                staff.pnLineRun[k][2 * x + 1] = y + nDown;
            }
    }
};

TEST_F(StaffEndsAndSpread, TheStavesOfASystemShareTheirEnds)
{
    FillStaffTable({{0, 100, 900, 200.0, 10.0}, {0, 120, 880, 300.0, 10.0}, {1, 300, 700, 500.0, 10.0}}, 1000,
                   800);
    SetGlobalSlant(0);
    AlignSystemStaffEnds();
    EXPECT_EQ(gpstStaff[0].nLeft, 110);
    EXPECT_EQ(gpstStaff[0].nRight, 890);
    EXPECT_EQ(gpstStaff[1].nLeft, 110);
    EXPECT_EQ(gpstStaff[1].nRight, 890);
    // A system of one staff keeps its own ends.
    EXPECT_EQ(gpstStaff[2].nLeft, 300);
    EXPECT_EQ(gpstStaff[2].nRight, 700);
}

TEST_F(StaffEndsAndSpread, OnASlantedPageTheSharedEndsLieAlongTheSlant)
{
    // The page leans 1 pixel in 100: a staff 200 rows lower begins 2 columns further left.
    FillStaffTable({{0, 100, 900, 200.0, 10.0}, {0, 100, 900, 400.0, 10.0}}, 1000, 800);
    SetGlobalSlant(ToFix(0.01));
    AlignSystemStaffEnds();
    const int nShift0 = FixToInt(ToFix(0.01) * GetStaffMiddleLineY(0, 100));
    const int nShift1 = FixToInt(ToFix(0.01) * GetStaffMiddleLineY(1, 100));
    ASSERT_EQ(nShift1 - nShift0, 2);
    EXPECT_EQ(gpstStaff[0].nLeft + nShift0, gpstStaff[1].nLeft + nShift1);
    EXPECT_EQ(gpstStaff[0].nLeft - gpstStaff[1].nLeft, 2);
    EXPECT_EQ(gpstStaff[0].nRight - gpstStaff[1].nRight, 2);
}

TEST_F(StaffEndsAndSpread, AStaffReachingThePagesEdgeEndsOnItsLastColumn)
{
    FillStaffTable({{0, 40, 1000, 200.0, 10.0}}, 1000, 800);
    SetGlobalSlant(0);
    AlignSystemStaffEnds();
    EXPECT_EQ(gpstStaff[0].nLeft, 40);
    EXPECT_EQ(gpstStaff[0].nRight, 999);
}

TEST_F(StaffEndsAndSpread, TheEdgeSpreadIsNeverBelowHalfAPixelNorItsSpacingsShare)
{
    // Lines 2 pixels thick (the hand table's), their runs one row either side of the centre: edges
    // exactly where the thickness puts them.
    FillStaffTable({{0, 100, 900, 200.0, 10.0}, {0, 100, 900, 400.0, 20.0}, {0, 100, 900, 600.0, 10.0}}, 1000,
                   900);
    CrossAllLines(0, 1, 1);
    CrossAllLines(1, 1, 1);
    // Ragged: every run reaches two rows beyond each edge.
    CrossAllLines(2, 3, 3);
    MeasureLineEdgeSpread();
    EXPECT_EQ(gpstStaff[0].nThickDev, 512) << "half a pixel at the least";
    EXPECT_EQ(gpstStaff[1].nThickDev, 640) << "a 32nd of the spacing at the least";
    EXPECT_EQ(gpstStaff[2].nThickDev, 2048) << "two pixels off at every edge";
}

TEST_F(StaffEndsAndSpread, AStaffWithoutCrossingRunsKeepsItsSpread)
{
    FillStaffTable({{0, 100, 900, 200.0, 10.0}}, 1000, 800);
    gpstStaff[0].nThickDev = 777;
    MeasureLineEdgeSpread();
    EXPECT_EQ(gpstStaff[0].nThickDev, 777);
}

TEST_F(StaffEndsAndSpread, AStaffsEndsAreWhereItsLinesBeginAndEnd)
{
    // Lines drawn over columns 100 .. 899; the search's ends lie two spaces beyond them. Every column
    // from the lines' start to a third of a space into them scores alike: the left end takes the first,
    // the right end the last.
    analysistest::MakePage(1000, 400);
    analysistest::AddStaff(100, 20, 100, 900, 0);
    gpstStaff[0].nLeft = 60;
    gpstStaff[0].nRight = 940;
    FindStaffExtents();
    EXPECT_EQ(gpstStaff[0].nLeft, 100);
    EXPECT_EQ(gpstStaff[0].nRight, 899);
}

} // namespace
