#include "recognition/engine/staff/BarLines.h"

#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/Progress.h"
#include "recognition/engine/core/EngineChecks.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

using namespace analysistest;

// staff, left, right, linked above, linked below
using BarTuple = std::tuple<int, int, int, int, int>;

std::vector<BarTuple> Bars()
{
    std::vector<BarTuple> bars;
    for (int i = 0; i < gnBarInfosCount; ++i) {
        const BarInfo& bar = gpBarInfos[i];
        bars.emplace_back(bar.nStaff, bar.nLeft, bar.nRight, bar.bLinkedAbove, bar.bLinkedBelow);
    }
    return bars;
}

class BarLinesTest : public AnalysisTest
{
protected:
    // Staves 0 and 1 form system 0, staff 2 system 1; spacing 10, lines two rows thick.
    void MakeTwoSystems()
    {
        MakePage(400, 320);
        AddStaff(40, 10, 30, 370, 0);
        AddStaff(130, 10, 30, 370, 0);
        AddStaff(220, 10, 30, 370, 1);
    }
};

TEST_F(BarLinesTest, BarLinesAreLinkedWithinASystemOnly)
{
    MakeTwoSystems();
    FillRect(40, 100, 172, 103);  // through both staves of system 0
    FillRect(40, 200, 82, 203);   // staff 0 alone
    FillRect(130, 200, 172, 203); // staff 1 alone
    FillRect(130, 300, 262, 303); // from staff 1 into staff 2 of the next system
    ASSERT_EQ(FindBarlines(), 0);
    EXPECT_EQ(Bars(), (std::vector<BarTuple>{{0, 100, 103, 0, 1},
                                             {0, 200, 203, 0, 0},
                                             {1, 100, 103, 1, 0},
                                             {1, 200, 203, 0, 0},
                                             {1, 300, 303, 0, 0},
                                             {2, 300, 303, 0, 0}}));
    EXPECT_EQ(gpBarInfos[0].nLinkBelow, 2);
    EXPECT_EQ(gpBarInfos[1].nLinkBelow, -1);
    // Clean bar lines cost nothing; the linked ones stay at 0 through the halving.
    for (int i = 0; i < gnBarInfosCount; ++i)
        EXPECT_EQ(GetBarlineCost(i), 0) << i;

    EnginePoint top = GetBarlineTop(0);
    EnginePoint bottom = GetBarlineBottom(0);
    EXPECT_EQ(top.x, 101);
    EXPECT_EQ(top.y, 41);
    EXPECT_EQ(bottom.y, 81);
    EXPECT_EQ(GetBarlineWidth(0), 3 << 10);
    EXPECT_TRUE(IsBarlineLinked(2));
    EXPECT_FALSE(IsBarlineLinked(1));
    EXPECT_FALSE(IsBarlineThin(0)); // thin is below 0.33 of the 10-pixel space, that is 3 pixels
    EXPECT_THROW(GetBarlineTop(6), OCRException);
}

// A clef set close after the system's opening line runs its thick stroke into the line on a blurred scan: across
// each staff the two read as one stroke. Between the staves the line stands alone, and the opening line keeps
// the width it has there, the stroke left to the clef; a thick line of the same width all down stays whole.
TEST_F(BarLinesTest, AnOpeningLineKeepsTheWidthItHasBetweenTheStaves)
{
    struct Case
    {
        const char* name;
        bool bStrokeRunIn; // a clef's stroke run into the line across both staves
        int nRight;
    } cases[] = {
        {"a clef's stroke run into the line", true, 34},
        {"a thick line alone", false, 40},
    };
    for (const Case& c : cases) {
        ResetAnalysis();
        MakeTwoSystems();
        if (c.bStrokeRunIn) {
            FillRect(40, 30, 172, 34); // the line, four pixels wide, through both staves of system 0
            FillRect(40, 34, 81, 40);  // the strokes, across each staff only
            FillRect(130, 34, 171, 40);
        } else {
            FillRect(40, 30, 172, 40);
        }
        ASSERT_EQ(FindBarlines(), 0);
        ASSERT_EQ(gnBarInfosCount, 2) << c.name;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(gpBarInfos[i].nLeft, 30) << c.name;
            EXPECT_EQ(gpBarInfos[i].nRight, c.nRight) << c.name;
        }
    }
}

TEST_F(BarLinesTest, StavesWithoutBarLinesGiveAnEmptyTable)
{
    MakeTwoSystems();
    ASSERT_EQ(FindBarlines(), 0);
    EXPECT_EQ(gnBarInfosCount, 0);
}

// A candidate above the rejection cost survives only when it is linked: its cost is halved in
// every round in which it is linked.
TEST_F(BarLinesTest, CostlyCandidateSurvivesOnlyWhenLinked)
{
    MakeTwoSystems();
    FillRect(40, 100, 172, 103);
    FillRect(40, 200, 82, 203);
    AddBarInfo(0, 100, 103, 1300);
    AddBarInfo(0, 200, 203, 1300);
    AddBarInfo(0, 200, 203, 1300); // the same as the last record: not appended
    AddBarInfo(1, 100, 103, 1300);
    ASSERT_EQ(gnBarInfosCount, 3);
    PruneBarlines();
    ASSERT_EQ(Bars(), (std::vector<BarTuple>{{0, 100, 103, 0, 1}, {1, 100, 103, 1, 0}}));
    EXPECT_EQ(GetBarlineCost(0), 325); // 1300 -> 650 in the first round, 325 in the second
    EXPECT_EQ(GetBarlineCost(1), 325);
}

TEST_F(BarLinesTest, LinkIsRefusedBetweenSystemsAndForDistantBars)
{
    MakeTwoSystems();
    FillRect(130, 300, 262, 303);
    FillRect(40, 100, 172, 103);
    AddBarInfo(0, 100, 103, 0);
    AddBarInfo(1, 100, 103, 0);
    AddBarInfo(1, 300, 303, 0);
    AddBarInfo(2, 300, 303, 0);
    int nCost;
    EXPECT_TRUE(GetBarlineLinkCost(0, 1, &nCost));
    EXPECT_EQ(nCost, 0);
    EXPECT_FALSE(GetBarlineLinkCost(0, 2, &nCost)); // 197 pixels aside
    EXPECT_FALSE(GetBarlineLinkCost(2, 3, &nCost)); // another system, though the ink joins them
    EXPECT_FALSE(GetBarlineLinkCost(1, 2, &nCost)); // same staff
}

// A page turned by 2.5 degrees either way, spaces of 20 pixels: the staff lines rise or fall 0.0437 pixels a
// column, and a bar line three pixels wide leans the other way by as much a row, 3.5 pixels over the staff.
// Read in fixed columns, its edges wander across them and it looks ragged and broken; along its slant it
// is a clean stroke.
TEST_F(BarLinesTest, ABarLineOnATurnedPageIsReadAlongItsSlant)
{
    for (double dSlope : {0.0437, -0.0437}) {
        SCOPED_TRACE(dSlope);
        ResetAnalysis();
        MakePage(600, 220);
        const int s = AddStaff(60, 20, 30, 570, 0, 2, false);
        auto top = [dSlope](int k, double x) { return 60 + 20 * k + dSlope * (x - 300); };
        for (int k = 0; k < 5; ++k) {
            for (int x = 0; x < gnPageWidth; ++x)
                gpstStaff[s].pnLineY[k][x] = static_cast<int>(std::lround((top(k, x) + 0.5) * 1024));
            for (int x = 30; x < 570; ++x) {
                const int r = static_cast<int>(std::floor(top(k, x)));
                FillRect(r, x, r + 2, x + 1);
            }
        }
        gnGlobalSlant = static_cast<int>(std::lround(dSlope * 1024));
        const int nBar = 300;
        const double dTop = top(0, nBar);
        for (int y = static_cast<int>(dTop) - 1; y <= static_cast<int>(top(4, nBar)) + 2; ++y) {
            const int c = static_cast<int>(std::lround(nBar - dSlope * (y - dTop)));
            FillRect(y, c, y + 1, c + 3);
        }
        ASSERT_EQ(FindBarlines(), 0);
        ASSERT_EQ(gnBarInfosCount, 1);
        EXPECT_NEAR((gpBarInfos[0].nLeft + gpBarInfos[0].nRight) / 2.0, nBar + 1.5, 2);
    }
}

// A wide bar line on a finely scanned page turned by 1.8 or 2.5 degrees: within each space it leans by a
// pixel or more, so the fill profile, read one column per space, spreads past the ink and the band found
// runs a column or two beside the stroke at every row. That straight margin is no roughness; judged as
// ragged, every such bar line of the page was lost and its two bars were read as one. A stroke whose ink
// comes and goes along its edge (every third row holds only its left half) stays refused.
TEST_F(BarLinesTest, AWideBarLineOnATurnedPageKeepsItsStraightEdges)
{
    struct Case
    {
        double dSlope; // rise of the staff lines per column
        int nSpacing;
        int nLineThickness;
        double dWidth; // of the bar line's stroke, whose grey edges fall on either side of a column
        bool bRagged;
    };
    for (const Case& c : {Case{0.0314, 30, 3, 7.5, false}, Case{-0.0314, 30, 3, 7.5, false},
                          Case{0.0437, 37, 4, 8.5, false}, Case{-0.0437, 35, 4, 8.5, false},
                          Case{0.0437, 37, 4, 8.5, true}, Case{-0.0314, 30, 3, 7.5, true}}) {
        SCOPED_TRACE(c.dSlope);
        SCOPED_TRACE(c.nSpacing);
        SCOPED_TRACE(c.bRagged);
        ResetAnalysis();
        MakePage(900, 300);
        const int s = AddStaff(60, c.nSpacing, 40, 860, 0, c.nLineThickness, false);
        auto top = [&](int k, double x) { return 60 + c.nSpacing * k + c.dSlope * (x - 450); };
        for (int k = 0; k < 5; ++k) {
            for (int x = 0; x < gnPageWidth; ++x)
                gpstStaff[s].pnLineY[k][x] =
                    static_cast<int>(std::lround((top(k, x) + c.nLineThickness / 2.0) * 1024));
            for (int x = 40; x < 860; ++x) {
                const int r = static_cast<int>(std::floor(top(k, x)));
                FillRect(r, x, r + c.nLineThickness, x + 1);
            }
        }
        gnGlobalSlant = static_cast<int>(std::lround(c.dSlope * 1024));
        const int nBar = 450;
        const double dTop = top(0, nBar);
        for (int y = static_cast<int>(dTop) - 1; y <= static_cast<int>(top(4, nBar)) + c.nLineThickness;
             ++y) {
            const double dLeft = nBar - c.dSlope * (y - dTop);
            const double dInk = c.bRagged && y % 3 == 0 ? c.dWidth / 2 : c.dWidth;
            FillRect(y, static_cast<int>(std::lround(dLeft)), y + 1,
                     static_cast<int>(std::lround(dLeft + dInk)));
        }
        ASSERT_EQ(FindBarlines(), 0);
        if (c.bRagged) {
            EXPECT_EQ(gnBarInfosCount, 0);
            continue;
        }
        ASSERT_EQ(gnBarInfosCount, 1);
        EXPECT_NEAR((gpBarInfos[0].nLeft + gpBarInfos[0].nRight) / 2.0, nBar + c.dWidth / 2, 2);
    }
}

// A final bar line at the end of a two-staff system on a coarse page (a 10-pixel space, lines a pixel
// thick): its thin and thick strokes run from the upper staff's top line to the lower staff's bottom line.
// The staff search places that bottom line a row below its ink, as it does when a thin line falls between
// two rows, and the strokes end a row above the bottom row measured. That row is the line's rounding, and the
// thick stroke must stay on the lower staff; a thick stroke that stops three rows short is broken off and
// stays refused.
TEST_F(BarLinesTest, AThickStrokeEndingARowAboveTheEstimatedBottomLineIsKept)
{
    struct Case
    {
        int nShortRows; // rows by which both strokes stop above the lower staff's estimated bottom line
        bool bThickKept;
    };
    for (const Case& c : {Case{1, true}, Case{3, false}}) {
        SCOPED_TRACE(c.nShortRows);
        ResetAnalysis();
        MakePage(300, 200);
        AddStaff(40, 10, 20, 270, 0, 1);
        const int s = AddStaff(110, 10, 20, 270, 0, 1);
        for (int x = 0; x < gnPageWidth; ++x)
            gpstStaff[s].pnLineY[4][x] = 151 << 10;
        const int nBottom = 152 - c.nShortRows; // one past the strokes' last row
        FillRect(40, 240, nBottom, 242);        // thin stroke
        FillRect(40, 246, nBottom, 251);        // thick stroke, a half space wide
        ASSERT_EQ(FindBarlines(), 0);
        std::vector<BarTuple> expected{{0, 240, 242, 0, 1}, {0, 246, 251, 0, 1}, {1, 240, 242, 1, 0}};
        if (c.bThickKept)
            expected.push_back({1, 246, 251, 1, 0});
        else
            expected[1] = {0, 246, 251, 0, 0};
        EXPECT_EQ(Bars(), expected);
    }
}

int StopAt30(int n)
{
    return n == 30 ? -1 : 0;
}

TEST_F(BarLinesTest, UserStopEndsTheStage)
{
    MakeTwoSystems();
    gpfnOcrProgress = StopAt30;
    int nResult = FindBarlines();
    gpfnOcrProgress = nullptr;
    EXPECT_EQ(nResult, -1);
}

// A band of ink at the page's left border, seen through a steep page slant, reaches column 0 of
// the profile: the edge search stops at the border instead of failing the page.
TEST_F(BarLinesTest, InkAtTheLeftBorderDoesNotEndThePage)
{
    MakePage(200, 120);
    AddStaff(40, 10, 0, 180, 0);
    gnGlobalSlant = -410; // the four spaces are read 2, 6, 10 and 14 columns further right
    FillRect(40, 1, 82, 20);
    EXPECT_NO_THROW(FindBarlines());
}

// A one-line staff's bar lines reach a staff space above and below its line, not the four spaces of a
// five-line staff, nor the lines the staff's table keeps close around the line. A stem standing on a head
// on the line reaches out on one side only, a sign's stroke (a natural's) runs on past both ends: neither is
// a bar line.
TEST_F(BarLinesTest, BarLinesOfAOneLineStaffSpanASpaceAboveAndBelowTheLine)
{
    MakePage(400, 200);
    // The printed line (line 2) on rows 100-101, the table's other lines twice its thickness apart around it,
    // as the staff search keeps them; the staff space is 10.
    const int s = AddStaff(80, 10, 30, 370, 0, 2, false);
    gpstStaff[s].bOneLine = 1;
    for (int k = 0; k < 5; ++k)
        for (int x = 0; x < gnPageWidth; ++x)
            gpstStaff[s].pnLineY[k][x] = (2 * (100 + 4 * (k - 2)) + 1) * 512;
    FillRect(100, 30, 102, 370);
    FillRect(91, 120, 111, 123); // bar lines from a space above the line to a space below
    FillRect(91, 250, 111, 253);
    FillRect(96, 180, 105, 192); // a head on the line, its stem up three and a half spaces
    FillRect(66, 190, 100, 192);
    FillRect(84, 300, 116, 302); // a natural's strokes, a space and a half above and below the line
    FillRect(86, 308, 118, 310);
    FillRect(94, 300, 98, 310);
    FillRect(103, 300, 107, 310);
    ASSERT_EQ(FindBarlines(), 0);
    EXPECT_EQ(Bars(), (std::vector<BarTuple>{{0, 120, 123, 0, 0}, {0, 250, 253, 0, 0}}));
    EXPECT_EQ(GetBarlineTop(0).y, 91);
    EXPECT_EQ(GetBarlineBottom(0).y, 111);
}

// Strokes across a five-line staff with no staff near: a bar line, also one drawn a little past the outer
// lines, is kept; the stem of a note whose head lies outside the staff and whose beam lies at or past the
// other line runs on past an outer line and stops short of any staff, and is no bar line, whether or not
// its head was found. A thick line whose hooks run on past the lines (a repeat sign's) and a bracket's
// stroke at the system's start are left alone.
TEST_F(BarLinesTest, AStemAcrossTheStaffThatStopsShortOfTheNextStaffIsNoBarLine)
{
    struct Stroke
    {
        const char* pszWhat;
        int nTop, nLeft, nBottom, nWidth;
        bool bBarLine;
    };
    const Stroke strokes[] = {
        {"bar line from the top line to the bottom line", 80, 100, 122, 3, true},
        {"bar line drawn three rows past either line", 77, 140, 125, 3, true},
        {"stem down from a head above the staff to a beam below it", 62, 180, 136, 2, false},
        {"stem up from a head on the bottom line to a beam above the staff", 64, 220, 122, 2, false},
        {"stem up, its head below the staff lost to noise", 64, 260, 131, 2, false},
        {"thick line of a repeat sign, its hooks running on past the lines", 72, 320, 130, 5, true},
        {"bracket at the system's start", 66, 32, 136, 3, true},
    };
    MakePage(400, 220);
    AddStaff(80, 10, 30, 370, 0);
    FillRect(58, 172, 66, 180);   // the head above the staff, left of its stem
    FillRect(130, 150, 136, 180); // its beam
    FillRect(116, 222, 124, 232); // the head on the bottom line, right of its stem
    FillRect(64, 222, 70, 250);   // its beam
    FillRect(64, 262, 70, 290);   // the beam of the stem without a head
    FillRect(72, 325, 75, 340);   // the repeat sign's hooks
    FillRect(127, 325, 130, 340);
    for (const Stroke& stroke : strokes)
        FillRect(stroke.nTop, stroke.nLeft, stroke.nBottom, stroke.nLeft + stroke.nWidth);
    ASSERT_EQ(FindBarlines(), 0);
    const std::vector<BarTuple> bars = Bars();
    int nBarLines = 0;
    for (const Stroke& stroke : strokes) {
        const BarTuple bar{0, stroke.nLeft, stroke.nLeft + stroke.nWidth, 0, 0};
        const bool bFound = std::find(bars.begin(), bars.end(), bar) != bars.end();
        EXPECT_EQ(bFound, stroke.bBarLine) << stroke.pszWhat;
        nBarLines += stroke.bBarLine ? 1 : 0;
    }
    EXPECT_EQ(static_cast<int>(bars.size()), nBarLines);
}

} // namespace
