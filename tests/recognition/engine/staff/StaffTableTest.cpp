/*
 * Checks the staff table: converting percentages of a staff space to pixels, mapping rows to
 * half-space steps and back, finding staves, lines and corners, and deskewing page points. Most
 * cases build a page with MakePage, enter staves with AddStaff, then query by staff index, row or
 * column. Some overwrite gpstStaff entries by hand before the query to force a particular state.
 * Fixed-point values carry 1024 units per pixel, so a line centre at 100.5 is written 201 * 512.
 */
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/staff/PageSlant.h"

#include <climits>

namespace {

using namespace analysistest;

class StaffTableTest : public AnalysisTest
{
};

TEST_F(StaffTableTest, PercentOfFixedRoundsWithTheSignAndNeverOverflows)
{
    // 150 percent of a 20 pixel space is 30 pixels, and the sign carries through.
    EXPECT_EQ(PercentOfFixed(-150, 20 * 1024), -30);
    EXPECT_EQ(PercentOfFixed(150, 20 * 1024), 30);
    EXPECT_EQ(PercentOfFixed(25, 10 * 1024), 3); // 2.5 rounds away from zero
    // The second path rounds the percentage to whole staff spaces first.
    EXPECT_EQ(PercentOfFixed(20479, 1024), 205);
    EXPECT_EQ(PercentOfFixed(20480, 1024), 205);
    EXPECT_EQ(PercentOfFixed(20549, 1024), 205);
    // Products beyond 32 bits: staff spaces of 120 and 500 pixels.
    EXPECT_EQ(PercentOfFixed(20479, 120 * 1024), 24575);
    EXPECT_EQ(PercentOfFixed(100, 500 * 1024), 500);
    // INT_MAX percent rounds to 21474836 whole spaces, and times 60 pixels that is 1288490160.
    EXPECT_EQ(PercentOfFixed(INT_MAX, 60 * 1024), 1288490160);
    EXPECT_EQ(PercentOfFixed(INT_MAX, 4000 * 1024), INT_MAX) << "beyond an int the ruler saturates";
    EXPECT_EQ(PercentOfFixed(-INT_MAX, 4000 * 1024), -INT_MAX);
}

TEST_F(StaffTableTest, StepsCountHalfSpacesFromTheMiddleLine)
{
    MakePage(400, 400);
    AddStaff(100, 20, 10, 300, 0, 2); // line centres 100.5, 120.5 ... 180.5, read as 101 ... 181
    // Step -4 is the top line and 4 the bottom one. With a space of 20 each step adds 10 pixels,
    // and steps beyond the lines go on at the same pitch.
    EXPECT_EQ(GetStaffStepY(0, -4, 50), 201 * 512);
    EXPECT_EQ(GetStaffStepY(0, -3, 50), 221 * 512);
    EXPECT_EQ(GetStaffStepY(0, 4, 50), 361 * 512);
    EXPECT_EQ(GetStaffStepY(0, -6, 50), 161 * 512);
    EXPECT_EQ(GetStaffStepY(0, 7, 50), 421 * 512);

    struct Case
    {
        int y;
        int nStep;
        int nOffset;
    };
    // The offset is the row minus the row of the nearest step. Row 125 lies 4 below step -2 at
    // 121, and row 60 lies 1 above step -8 at 61.
    for (Case c : {Case{101, -4, 0}, Case{91, -5, 0}, Case{60, -8, -1}, Case{125, -2, 4}, Case{141, 0, 0},
                   Case{185, 4, 4}, Case{221, 8, 0}}) {
        StaffStepPos pos = GetStaffStepPos(c.y, 50, 0);
        EXPECT_EQ(pos.nStep, c.nStep) << c.y;
        EXPECT_EQ(pos.nOffset, c.nOffset) << c.y;
        EXPECT_EQ(GetStaffStep(c.y, 50, 0), c.nStep) << c.y;
    }
}

TEST_F(StaffTableTest, OnAOneLineStaffStepsCountHalfSpacesFromItsLine)
{
    // A one-line staff, space 20, its line's centre at row 200.5; its table keeps the other four rows
    // twice the line's thickness around it, as the search leaves them.
    MakePage(400, 400);
    AddStaff(200, 20, 10, 300, 0, 2, false);
    gpstStaff[0].bOneLine = 1;
    for (int k = 0; k < 5; ++k) {
        // Rows end up 4 pixels apart, from 192.5 to 208.5, so a step taken from them would differ
        // clearly from one taken from the staff space.
        for (int x = 0; x < 400; ++x)
            gpstStaff[0].pnLineY[k][x] = 401 * 512 + (k - 2) * 4 * 1024;
    }
    for (int nStep : {-5, -2, -1, 0, 1, 3, 6})
        EXPECT_EQ(GetStaffStepY(0, nStep, 50), 401 * 512 + nStep * 10 * 1024) << nStep;
    EXPECT_EQ(GetStaffStepLineY(0, 0, 50), 161);
    EXPECT_EQ(GetStaffStepLineY(0, 2, 50), 201);
    EXPECT_EQ(GetStaffStepLineY(0, 4, 50), 241);

    struct Case
    {
        int y;
        int nStep;
    };
    // A head sitting on the line from above or below stands half a space from it, whatever rows the table
    // keeps near the line.
    for (Case c : {Case{200, 0}, Case{203, 0}, Case{196, 0}, Case{190, -1}, Case{211, 1}, Case{180, -2},
                   Case{230, 3}, Case{150, -5}}) {
        EXPECT_EQ(GetStaffStep(c.y, 50, 0), c.nStep) << c.y;
    }
}

TEST_F(StaffTableTest, NearestStaffAndLineYAtTheEnds)
{
    MakePage(400, 600);
    AddStaff(100, 20, 10, 300, 0, 2); // middle line 141
    AddStaff(300, 20, 10, 300, 1, 2); // middle line 341
    EXPECT_EQ(GetNearestStaff(20, 50), 0);
    EXPECT_EQ(GetNearestStaff(590, 50), 1);
    EXPECT_EQ(GetNearestStaff(240, 50), 0);
    EXPECT_EQ(GetNearestStaff(241, 50), 1) << "halfway belongs to the lower staff";
    // Distinct values at the staff's outermost columns show that columns 0 and 399, outside the
    // staff, read columns 10 and 299.
    gpstStaff[0].pnLineY[0][10] = 90 * 1024;
    gpstStaff[0].pnLineY[0][299] = 95 * 1024;
    EXPECT_EQ(GetStaffLineY(0, 0, 0), 90);
    EXPECT_EQ(GetStaffLineY(0, 0, 399), 95);
    EXPECT_THROW(GetStaffLineY(0, -1, 50), OCRException);
    EXPECT_THROW(GetStaffLineY(2, 0, 50), OCRException);
}

TEST_F(StaffTableTest, CornersOfStavesAndSystems)
{
    MakePage(400, 600);
    AddStaff(100, 20, 10, 300, 0, 2);
    AddStaff(250, 20, 20, 310, 0, 2);
    gpstStaff[1].bOneLine = 1;
    int64_t corners[4];
    GetStaffCorners(0, 1, corners);
    EXPECT_EQ(corners[0], PackCornerPoint(20, 291));
    EXPECT_EQ(corners[1], PackCornerPoint(20, 291)) << "a one-line staff uses line 2 for both";
    EXPECT_EQ(corners[2], PackCornerPoint(310, 291));
    GetSystemCorners(0, corners);
    // The system takes its top corner from the first staff's top line and its bottom corners from
    // the last staff, each with its own left or right edge.
    EXPECT_EQ(corners[0], PackCornerPoint(10, 101));
    EXPECT_EQ(corners[1], PackCornerPoint(20, 291));
    EXPECT_EQ(corners[3], PackCornerPoint(310, 291));
    EXPECT_EQ(GetSystemStaff(3, 1), 3) << "a system beyond the last one lies past the table";
}

TEST_F(StaffTableTest, ALateStaffIsSortedIntoPlace)
{
    MakePage(400, 900);
    AddStaff(100, 20, 10, 300, 0, 2);
    AddStaff(500, 20, 10, 300, 1, 2);
    AddStaff(300, 20, 10, 300, 2, 2);
    // Only the last entry is out of order here; it has to move between the two staves already
    // sorted by row.
    SortInLastStaff();
    EXPECT_EQ(GetStaffMiddleLineY(0, 50), 141);
    EXPECT_EQ(GetStaffMiddleLineY(1, 50), 341);
    EXPECT_EQ(GetStaffMiddleLineY(2, 50), 541);
}

TEST_F(StaffTableTest, ScalingHelpers)
{
    MakePage(400, 900);
    AddStaff(100, 20, 10, 300, 0, 2);
    AddStaff(500, 30, 10, 300, 1, 2);
    // The spaces are 20 and 30, so a result of 30 for 150 percent means a space of 20, not the
    // mean of 25.
    EXPECT_EQ(ScaleByStaffSpace(150), 30);
    EXPECT_EQ(ScaleByMaxStaffSpace(100), 30);
    // Row 560 falls on the second staff, so its space of 30 applies.
    EXPECT_EQ(ScaleByNearestStaffSpace(560, 50, 100), 30);
    EXPECT_EQ(ScaleFixedByStaffSpace(50), 10 * 1024);
    EXPECT_DOUBLE_EQ(StaffSpaceToPixels(250), 50.0);
    EXPECT_THROW(ScaleFixedByStaffSpace(-1), OCRException);
}

// Deskewing ---------------------------------------------------------------------------------------

TEST_F(StaffTableTest, DeskewTransformsOfTheSlantExamples)
{
    MakePage(2000, 3000);
    SetGlobalSlant(0);
    EXPECT_EQ(DeskewPagePoint(17, 33), PackRowColumn(17, 33));
    EXPECT_EQ(ReskewPoint(17, 33), PackRowColumn(17, 33));

    SetGlobalSlant(10);
    // The slant counts thousandths: 10 * 2000 columns gives 20000, a shift of 20 rows at column 0
    // that fades to none at the right edge.
    EXPECT_EQ(GetSkewRowOffset(), 20000);
    EXPECT_EQ(UnpackRow(DeskewPagePoint(0, 1999)), 0);
    EXPECT_EQ(UnpackRow(DeskewPagePoint(0, 0)), 20);
    int64_t p = DeskewPagePoint(1500, 1000);
    int64_t q = ReskewPoint(UnpackRow(p), UnpackColumn(p));
    // Both directions round to whole pixels, so the round trip may miss by one.
    EXPECT_NEAR(UnpackRow(q), 1500, 1);
    EXPECT_NEAR(UnpackColumn(q), 1000, 1);

    SetGlobalSlant(-10);
    // A negative slant takes its column offset from the page height, 10 * 3000, and the shift
    // fades towards the bottom row.
    EXPECT_EQ(GetSkewColOffset(), 30000);
    EXPECT_EQ(UnpackColumn(DeskewPagePoint(2999, 0)), 0);
    EXPECT_EQ(UnpackColumn(DeskewPagePoint(0, 0)), 29);
    int nLeft = 0;
    int nTop = 100;
    int nRight = 50;
    int nBottom = 140;
    DeskewRect(&nLeft, &nTop, &nRight, &nBottom);
    EXPECT_EQ(nTop, 100);
    EXPECT_EQ(nBottom, 140);
    EXPECT_THROW(DeskewPagePoint(0, -100000), OCRException);
}

TEST_F(StaffTableTest, GlobalSlantWeighsStavesByWidth)
{
    MakePage(3000, 900);
    AddStaff(100, 20, 0, 2000, 0, 2);
    AddStaff(500, 20, 0, 200, 1, 2);
    gpstStaff[0].nSlant = 11;
    gpstStaff[1].nSlant = 0; // a short one-line staff
    CalcGlobalSlant();
    // Weighted by width, (11 * 2000 + 0 * 200) / 2200 is 10, while a plain mean would be 5.5.
    EXPECT_EQ(GetGlobalSlant(), 10);
}

} // namespace
