#include "recognition/engine/StaffSearchPage.h"

#include "recognition/engine/image/PageReduction.h"
#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/staff/BlackLineLinks.h"
#include "recognition/engine/staff/StaffTable.h"

#include <cmath>
#include <vector>

namespace {

using namespace stafftest;

struct DrawnStaff
{
    double dTop; // top edge of line 0 at column x0
    int nSystem;
    bool bOneLine;
};

// Systems of two staves (or a staff and a one-line staff) joined by a line at their left end and
// by bar lines, drawn with the given staff space, line thickness and slope.
struct ScorePage
{
    int nSpace;
    int nThickness;
    double dSlope;
    int x0;
    int x1;
    std::vector<DrawnStaff> staves;

    double Centre(const DrawnStaff& staff, int k, int x) const
    {
        return DrawnPage::LineCentre(staff.dTop, nSpace, k, nThickness, dSlope, x0, x);
    }
};

ScorePage DrawSystems(DrawnPage* pPage, int nSpace, int nThickness, double dSlope, int nSystems,
                      bool bOneLineSecond, double dStaffDistance = 10.0)
{
    ScorePage score{nSpace, nThickness, dSlope, 12 * nSpace, pPage->Width() - 12 * nSpace, {}};
    double y = 10.0 * nSpace;
    for (int s = 0; s < nSystems; ++s) {
        bool bOneLine = bOneLineSecond && s == 1;
        DrawnStaff upper{y, s, false};
        // A one-line staff sits as far below its partner as a second staff's middle line would.
        DrawnStaff lower{y + dStaffDistance * nSpace + (bOneLine ? 2.0 * nSpace : 0.0), s, bOneLine};
        pPage->Staff(upper.dTop, nSpace, score.x0, score.x1, nThickness, dSlope);
        if (bOneLine)
            pPage->HorizontalLine(lower.dTop, score.x0, score.x1, nThickness, dSlope);
        else
            pPage->Staff(lower.dTop, nSpace, score.x0, score.x1, nThickness, dSlope);
        score.staves.push_back(upper);
        score.staves.push_back(lower);
        // The system's left line and bar lines through both staves.
        int nBarWidth = std::max(2, nSpace / 8);
        double dBottom = bOneLine ? lower.dTop + nThickness : lower.dTop + 4 * nSpace + nThickness;
        for (int x = score.x0; x < score.x1; x += (score.x1 - score.x0) / 4) {
            int nBar = std::min(x, score.x1 - nBarWidth);
            for (int c = nBar; c < nBar + nBarWidth; ++c) {
                double dShift = dSlope * (c - score.x0);
                pPage->FillRect(static_cast<int>(upper.dTop + dShift), c,
                                static_cast<int>(dBottom + dShift) + 1, c + 1);
            }
        }
        if (bOneLine) {
            // Stems of notes written on the percussion line.
            for (int x = score.x0 + 3 * nSpace; x < score.x1 - 2 * nSpace; x += 5 * nSpace) {
                double dRow = lower.dTop + dSlope * (x - score.x0);
                pPage->FillRect(static_cast<int>(dRow) - 3 * nSpace, x, static_cast<int>(dRow) + nSpace / 2,
                                x + 2);
            }
        }
        y = lower.dTop + (bOneLine ? 0 : 4 * nSpace) + 9.0 * nSpace;
    }
    return score;
}

// Every drawn staff is found with its lines within one pixel (of the page before any reduction),
// in its system.
void ExpectStaves(const ScorePage& score, int nSystems)
{
    int f = GetPageReduction();
    ASSERT_EQ(GetStaffCount(), static_cast<int>(score.staves.size()));
    EXPECT_EQ(GetSystemCount(), nSystems);
    for (int s = 0; s < GetStaffCount(); ++s) {
        const DrawnStaff& drawn = score.staves[static_cast<size_t>(s)];
        EXPECT_EQ(GetStaffSystem(s), drawn.nSystem) << "staff " << s;
        EXPECT_EQ(gpstStaff[s].bOneLine != 0, drawn.bOneLine) << "staff " << s;
        for (int x = score.x0 + 20; x < score.x1 - 20; x += (score.x1 - score.x0) / 7) {
            for (int k = 0; k < (drawn.bOneLine ? 1 : 5); ++k) {
                double dEngine = GetStaffLineYFix(s, drawn.bOneLine ? 2 : k, x / f) / 1024.0 * f;
                EXPECT_NEAR(dEngine, score.Centre(drawn, k, x), 1.0 * f)
                    << "staff " << s << " line " << k << " x " << x;
            }
        }
        EXPECT_NEAR(GetStaffLeft(s) * f, score.x0, 3 * f) << "staff " << s;
        EXPECT_NEAR(GetStaffRight(s) * f, score.x1, 3 * f) << "staff " << s;
    }
}

class StaffSearch : public StaffSearchTest
{
};

struct SpaceCase
{
    int nSpace;
    int nThickness;
    int nReduction;
};

TEST_F(StaffSearch, FindsStavesAndSystemsForStaffSpacesFrom5To60Pixels)
{
    for (SpaceCase c : {SpaceCase{5, 1, 1}, SpaceCase{6, 1, 1}, SpaceCase{7, 1, 1}, SpaceCase{8, 1, 1},
                        SpaceCase{12, 2, 1}, SpaceCase{20, 2, 1}, SpaceCase{33, 3, 1}, SpaceCase{45, 4, 2},
                        SpaceCase{60, 6, 2}}) {
        SCOPED_TRACE(c.nSpace);
        int nSystems = c.nSpace >= 45 ? 2 : 3;
        DrawnPage page(c.nSpace * 110, c.nSpace * (34 * nSystems + 12));
        ScorePage score = DrawSystems(&page, c.nSpace, c.nThickness, 0.0, nSystems, false);
        ASSERT_EQ(Run(page), nullptr);
        EXPECT_EQ(GetPageReduction(), c.nReduction);
        ExpectStaves(score, nSystems);
        EXPECT_NEAR(ScaleByStaffSpace(100), c.nSpace / static_cast<double>(c.nReduction), 1.0);
        EXPECT_EQ(GetGlobalSlant(), 0);
        ResetRecognitionEngine();
    }
}

TEST_F(StaffSearch, ReportsThePageSlantOfARotatedPage)
{
    for (double dSlope : {0.0105, -0.021}) {
        SCOPED_TRACE(dSlope);
        DrawnPage page(2480, 2000);
        ScorePage score = DrawSystems(&page, 20, 2, dSlope, 3, false);
        ASSERT_EQ(Run(page), nullptr);
        ExpectStaves(score, 3);
        EXPECT_NEAR(GetGlobalSlant(), dSlope * 1024, 1.0);
        ResetRecognitionEngine();
    }
}

TEST_F(StaffSearch, FindsAOneLineStaffAndNumbersItIntoItsSystem)
{
    DrawnPage page(2480, 2200);
    ScorePage score = DrawSystems(&page, 20, 2, 0.0, 3, true);
    ASSERT_EQ(Run(page), nullptr);
    ExpectStaves(score, 3);
    ASSERT_EQ(GetStaffCount(), 6);
    const STAFF& one = gpstStaff[3];
    ASSERT_TRUE(one.bOneLine);
    int x = (one.nLeft + one.nRight) / 2;
    // Its pseudo lines lie twice the line thickness apart around the real one.
    EXPECT_EQ(one.pnLineY[3][x] - one.pnLineY[2][x], 4 * 1024);
    EXPECT_EQ(one.pnLineY[2][x] - one.pnLineY[0][x], 8 * 1024);
    EXPECT_EQ(GetSystemStaffCount(1), 2);
    EXPECT_EQ(GetStaffIndexInSystem(3), 1);
}

TEST_F(StaffSearch, FollowsAOneLineStaffOfATurnedPageAlongItsInk)
{
    for (double dSlope : {0.021, -0.021}) {
        SCOPED_TRACE(dSlope);
        DrawnPage page(2480, 2200);
        ScorePage score = DrawSystems(&page, 20, 2, dSlope, 3, true);
        ASSERT_EQ(Run(page), nullptr);
        ExpectStaves(score, 3);
        ResetRecognitionEngine();
    }
}

struct OneLinePageCase
{
    int nSpace;
    int nThickness;
    double dSlope;
    int nGap; // rows from one line to the next
    int nStaves;
};

TEST_F(StaffSearch, APageOfOneLineStavesOnlyIsReadTurnedOrCoarse)
{
    // One-line staves and nothing else: bar lines reaching a space above and below each line's middle,
    // stems of notes on the line. Turned by two degrees the lines leave a row within 30 columns; on a
    // coarse page thin lines stand evenly, a hundred times their thickness apart, and every column
    // crosses them at one distance, which is no staff space to shrink the page for.
    for (OneLinePageCase c : {OneLinePageCase{20, 2, 0.0, 400, 4}, OneLinePageCase{20, 2, -0.035, 400, 4},
                              OneLinePageCase{8, 1, 0.0, 100, 12}, OneLinePageCase{8, 1, 0.02, 100, 12}}) {
        SCOPED_TRACE(testing::Message() << c.nSpace << " " << c.dSlope);
        const int x0 = 12 * c.nSpace + 40;
        const int x1 = x0 + 120 * c.nSpace;
        DrawnPage page(x1 + 12 * c.nSpace + 40, c.nGap * (c.nStaves + 1) + 80);
        std::vector<double> tops;
        for (int s = 0; s < c.nStaves; ++s) {
            const double dTop = c.nGap * (s + 1) + (c.dSlope < 0 ? 80 : 0);
            tops.push_back(dTop);
            page.HorizontalLine(dTop, x0, x1, c.nThickness, c.dSlope);
            auto centre = [&](int x) { return DrawnPage::LineCentre(dTop, c.nSpace, 0, c.nThickness, c.dSlope, x0, x); };
            // Each system's bars fall at columns of their own.
            for (int x = x0; x < x1; x += (x1 - x0) / 5) {
                const int nBar = x == x0 ? x0 : std::min(x + (s % 4) * 7 * c.nSpace, x1 - 2);
                page.FillRect(static_cast<int>(std::lround(centre(nBar) - c.nSpace)), nBar,
                              static_cast<int>(std::lround(centre(nBar) + c.nSpace)), nBar + 2);
            }
            for (int x = x0 + 3 * c.nSpace; x < x1 - 2 * c.nSpace; x += 5 * c.nSpace)
                page.FillRect(static_cast<int>(centre(x)) - 3 * c.nSpace, x, static_cast<int>(centre(x)) + 1, x + 1);
        }
        ASSERT_EQ(Run(page), nullptr);
        EXPECT_EQ(GetPageReduction(), 1);
        ASSERT_EQ(GetStaffCount(), c.nStaves);
        for (int s = 0; s < c.nStaves; ++s) {
            EXPECT_TRUE(gpstStaff[s].bOneLine) << s;
            EXPECT_NEAR(gpstStaff[s].nSpacing / 1024.0, c.nSpace, 0.6) << s;
            for (int x = x0 + 20; x < x1 - 20; x += (x1 - x0) / 7) {
                const double dDrawn = DrawnPage::LineCentre(tops[static_cast<size_t>(s)], c.nSpace, 0,
                                                            c.nThickness, c.dSlope, x0, x);
                EXPECT_NEAR(GetStaffLineYFix(s, 2, x) / 1024.0, dDrawn, 1.0) << "staff " << s << " x " << x;
            }
        }
        ResetRecognitionEngine();
    }
}

TEST_F(StaffSearch, AThickPedalLineUnderTheLastSystemIsNoStaff)
{
    // Darkened by the page gamma, a pedal line comes out three times as thick as the staff lines; its
    // notches and its end hook rise from it, nothing crosses it.
    DrawnPage page(2480, 2000);
    ScorePage score = DrawSystems(&page, 20, 2, 0.0, 3, false);
    const double dLine = score.staves.back().dTop + 4 * 20 + 3 * 20;
    page.HorizontalLine(dLine, score.x0 + 40, score.x1 - 40, 6, 0.0);
    for (int x : {score.x0 + 200, score.x0 + 900, score.x1 - 44}) {
        int nTop = static_cast<int>(dLine) - 25;
        page.FillRect(nTop, x, static_cast<int>(dLine) + 6, x + 4);
    }
    ASSERT_EQ(Run(page), nullptr);
    ExpectStaves(score, 3);
    for (int s = 0; s < GetStaffCount(); ++s)
        EXPECT_FALSE(gpstStaff[s].bOneLine) << s;
}

struct HairpinCase
{
    bool bCrescendo;
    double dSlope;   // of the page
    double dOpening; // spaces between the two lines at the open end
};

TEST_F(StaffSearch, ALongHairpinBetweenTheStavesOfASystemIsNoStaff)
{
    // A piano system's dynamics stand between its staves, here twelve spaces apart. A hairpin over the
    // whole width of the system is two long, thin, straight lines crossed by every bar line of the system,
    // as a one-line staff is; but its lines part from each other and from the staves along their length.
    for (HairpinCase c : {HairpinCase{true, 0.0, 1.5}, HairpinCase{false, 0.0, 1.5},
                          HairpinCase{true, 0.0105, 1.0}, HairpinCase{false, -0.0105, 2.0}}) {
        SCOPED_TRACE(testing::Message() << c.bCrescendo << " " << c.dSlope << " " << c.dOpening);
        const int nSpace = 20;
        DrawnPage page(2480, 2300);
        ScorePage score = DrawSystems(&page, nSpace, 2, c.dSlope, 3, false, 16.0);
        const DrawnStaff& upper = score.staves[2];
        const int nLeft = score.x0 + 3 * nSpace;
        const int nRight = score.x1 - nSpace;
        const double dMiddle = upper.dTop + 10 * nSpace; // halfway between the system's two staves
        const double dHalf = c.dOpening * nSpace / 2;
        const double dSpread = dHalf / (nRight - nLeft);
        const double dShift = c.dSlope * (nLeft - score.x0);
        for (int nSide : {-1, 1}) {
            const double dStart = dMiddle + dShift + (c.bCrescendo ? 0.0 : nSide * dHalf);
            const double dTurn = (c.bCrescendo ? 1 : -1) * nSide * dSpread;
            page.HorizontalLine(dStart, nLeft, nRight, 2, c.dSlope + dTurn);
        }
        ASSERT_EQ(Run(page), nullptr);
        ExpectStaves(score, 3);
        for (int s = 0; s < GetStaffCount(); ++s)
            EXPECT_FALSE(gpstStaff[s].bOneLine) << s;
        ResetRecognitionEngine();
    }
}

TEST_F(StaffSearch, ALongThickBeamOverWidelySpacedNotesIsNoStaff)
{
    // A small staff on a 200 dpi page: spaces of 9 px, lines one pixel thick. Between two systems, sixteen
    // notes spread over a whole bar hang from one beam two thirds of a space thick that falls four pixels
    // across almost the whole width of the staves. It is long, straight and crossed by the stems' ends, but
    // no bar line meets it and no clef stands on it.
    const int nSpace = 9;
    DrawnPage page(nSpace * 110, nSpace * 114);
    ScorePage score = DrawSystems(&page, nSpace, 1, 0.0, 3, false);
    const double dBeam = score.staves[2].dTop - 6.5 * nSpace; // over the second system's upper staff
    const int nLeft = score.x0 + 3 * nSpace;
    const int nRight = score.x1 - 2 * nSpace;
    const double dSlope = 4.0 / (nRight - nLeft);
    page.HorizontalLine(dBeam, nLeft, nRight, 6, dSlope);
    for (int k = 0; k <= 15; ++k) {
        const int x = std::min(nLeft + k * (nRight - nLeft) / 15, nRight - 1);
        const int nTop = static_cast<int>(dBeam + dSlope * (x - nLeft));
        const int nHead = nTop + 3 * nSpace;
        page.FillRect(nTop, x, nHead + nSpace / 2, x + 1);
        page.FillRect(nHead, x - nSpace, nHead + nSpace, x + 1);
    }
    ASSERT_EQ(Run(page), nullptr);
    ExpectStaves(score, 3);
    for (int s = 0; s < GetStaffCount(); ++s)
        EXPECT_FALSE(gpstStaff[s].bOneLine) << s;
}

struct ShortStaffCase
{
    const char* pszName;
    int nIndent;  // spaces from the other staves' left end
    int nLength;  // spaces
    int nCovered; // of every 20 columns, so many covered by symbols across all five lines
    bool bStaff;
};

TEST_F(StaffSearch, AShortLastStaffBeginningWithTheOthersIsAStaff)
{
    // A piece that ends a bar or two into its last system leaves that system's staff far shorter than the
    // others, and its clef, key and notes cover much of it. Five lines as short that begin elsewhere on the
    // page are no staff.
    const ShortStaffCase cases[] = {
        {"one bar, clear", 0, 22, 0, true},
        {"two bars, crowded", 0, 27, 16, true},
        {"as long as the others", 0, 86, 0, true},
        {"one bar's length in the middle of the page", 40, 22, 0, false},
        {"two bars' length, crowded, in the middle of the page", 40, 27, 16, false},
    };
    const int nSpace = 20;
    for (const ShortStaffCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        DrawnPage page(2480, 1900);
        ScorePage score = DrawSystems(&page, nSpace, 2, 0.0, 2, false);
        const double dTop = score.staves.back().dTop + 4 * nSpace + 12 * nSpace;
        const int nLeft = score.x0 + c.nIndent * nSpace;
        const int nRight = std::min(nLeft + c.nLength * nSpace, score.x1);
        page.Staff(dTop, nSpace, nLeft, nRight, 2);
        page.FillRect(static_cast<int>(dTop), nLeft, static_cast<int>(dTop) + 4 * nSpace + 2, nLeft + 3);
        page.FillRect(static_cast<int>(dTop), nRight - 3, static_cast<int>(dTop) + 4 * nSpace + 2, nRight);
        for (int x = nLeft + nSpace; x + 20 < nRight - nSpace; x += 20)
            page.FillRect(static_cast<int>(dTop) - nSpace, x, static_cast<int>(dTop) + 5 * nSpace,
                          x + c.nCovered);
        ASSERT_EQ(Run(page), nullptr);
        EXPECT_EQ(GetStaffCount(), c.bStaff ? 5 : 4);
        if (c.bStaff && GetStaffCount() == 5) {
            const int f = GetPageReduction();
            EXPECT_NEAR(GetStaffLeft(4) * f, nLeft, 3 * f);
            EXPECT_NEAR(GetStaffRight(4) * f, nRight, 3 * f);
            EXPECT_NEAR(GetStaffLineYFix(4, 0, (nLeft + nRight) / 2 / f) / 1024.0 * f, dTop + 1, 1.0 * f);
            EXPECT_EQ(GetStaffSystem(4), 2);
        }
        ResetRecognitionEngine();
    }
}

struct CoveredLineCase
{
    const char* pszName;
    int nLine; // the staff line the beam group lies along
};

TEST_F(StaffSearch, AStaffWhoseOuterLineABeamGroupCoversNearlyEndToEndIsOneStaff)
{
    // A long group of short notes beamed along the first staff's bottom line (stems up) or top line (stems
    // down): its beams, a space and a half deep together, cover that line from three spaces after the staff's
    // start to three before its end. Nowhere under the group are there five thin lines in a column, and the
    // six spaces of columns that have them are too few to keep a staff by; but four lines remain at the
    // staff's spacing, with ink where the fifth should be.
    const CoveredLineCase cases[] = {{"beams along the bottom line", 4}, {"beams along the top line", 0}};
    const int nSpace = 20;
    for (const CoveredLineCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        DrawnPage page(2480, 1800);
        ScorePage score = DrawSystems(&page, nSpace, 2, 0.0, 2, false);
        const DrawnStaff& staff = score.staves[0];
        const int nLeft = score.x0 + 3 * nSpace;
        const int nRight = score.x1 - 3 * nSpace;
        const int nLineTop = static_cast<int>(staff.dTop) + c.nLine * nSpace;
        const bool bBelow = c.nLine == 4;
        const int nBeamTop = bBelow ? nLineTop - 3 * nSpace / 10 : nLineTop - 6 * nSpace / 5;
        const int nBeamBottom = nBeamTop + 3 * nSpace / 2;
        page.FillRect(nBeamTop, nLeft, nBeamBottom, nRight);
        for (int x = nLeft; x < nRight; x += 3 * nSpace) {
            // Each stem runs from the beams across the staff to its head a space past the far line.
            const int nHead =
                bBelow ? static_cast<int>(staff.dTop) - nSpace : static_cast<int>(staff.dTop) + 5 * nSpace;
            page.FillRect(std::min(nHead, nBeamTop), x, std::max(nHead, nBeamBottom), x + 2);
            page.FillRect(nHead - nSpace / 2, x - nSpace, nHead + nSpace / 2, x + 2);
        }
        ASSERT_EQ(Run(page), nullptr);
        ExpectStaves(score, 2);
        for (int s = 0; s < GetStaffCount(); ++s)
            EXPECT_FALSE(gpstStaff[s].bOneLine) << s;
        ResetRecognitionEngine();
    }
}

struct CoveredLinesCase
{
    const char* pszName;
    int nFirst; // the first and last staff line under the beams
    int nLast;
    int nFrom; // where the beams begin and end, in tenths of the staff's width
    int nTo;
};

TEST_F(StaffSearch, AStaffWhoseLinesBeamsCoverForMostOfItsLengthIsOneStaff)
{
    // Beams of a long group of short notes lie across two or three lines of the first staff, from a tenth of
    // its width to a tenth before its end (ten chain heights) or over its last third up to the final bar
    // line: under them no column holds four thin lines, and only the rest of the staff gives samples. Along
    // the whole stretch every line of the staff is still inked where it runs, the covered ones under the
    // beams.
    const CoveredLinesCase cases[] = {{"the three middle lines", 1, 3, 1, 9},
                                      {"the bottom two lines", 3, 4, 1, 9},
                                      {"the top two lines up to the final bar line", 0, 1, 7, 10}};
    const int nSpace = 20;
    for (const CoveredLinesCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        DrawnPage page(2480, 1800);
        ScorePage score = DrawSystems(&page, nSpace, 2, 0.0, 2, false);
        const int nTop = static_cast<int>(score.staves[0].dTop);
        const int nLeft = score.x0 + c.nFrom * (score.x1 - score.x0) / 10;
        const int nRight = score.x0 + c.nTo * (score.x1 - score.x0) / 10;
        const int nBeamTop = nTop + c.nFirst * nSpace - 4;
        const int nBeamBottom = nTop + c.nLast * nSpace + 6;
        page.FillRect(nBeamTop, nLeft, nBeamBottom, nRight);
        for (int x = nLeft; x < nRight; x += 3 * nSpace) {
            page.FillRect(nTop - nSpace, x, nBeamTop, x + 2);
            page.FillRect(nTop - 3 * nSpace / 2, x - nSpace, nTop - nSpace / 2, x + 2);
        }
        ASSERT_EQ(Run(page), nullptr);
        ExpectStaves(score, 2);
        ResetRecognitionEngine();
    }
}

TEST_F(StaffSearch, AStaffWithFewCleanColumnsIsKeptByTheColumnsWithOneLineCovered)
{
    // Beams lie along the first staff's middle line from three spaces after its start to three before its
    // end: only those six spaces of columns hold all five lines, fewer than the eight spaces a staff's
    // clean columns must add up to. Every other column holds four lines with the beams where the fifth runs.
    const int nSpace = 20;
    DrawnPage page(2480, 1800);
    ScorePage score = DrawSystems(&page, nSpace, 2, 0.0, 2, false);
    const int nTop = static_cast<int>(score.staves[0].dTop);
    const int nLeft = score.x0 + 3 * nSpace;
    const int nRight = score.x1 - 3 * nSpace;
    page.FillRect(nTop + 2 * nSpace - 4, nLeft, nTop + 2 * nSpace + 6, nRight);
    for (int x = nLeft; x < nRight; x += 3 * nSpace) {
        page.FillRect(nTop - nSpace, x, nTop + 2 * nSpace, x + 2);
        page.FillRect(nTop - 3 * nSpace / 2, x - nSpace, nTop - nSpace / 2, x + 2);
    }
    ASSERT_EQ(Run(page), nullptr);
    ExpectStaves(score, 2);
}

TEST_F(StaffSearch, TheOuterLinesOfAStaffWhoseMiddleLinesAreCoveredAreNoOneLineStaves)
{
    // The first staff's three middle lines lie under beams along its whole length, stems rising from them
    // across the top line: no column has four of its lines, and the staff is lost. Its top and bottom line
    // are each long, crossed and met by the system's bar lines, but they lie four spaces apart with ink at
    // every space between: lines of a staff, not two one-line staves.
    const int nSpace = 20;
    DrawnPage page(2480, 1800);
    ScorePage score = DrawSystems(&page, nSpace, 2, 0.0, 2, false);
    const int nTop = static_cast<int>(score.staves[0].dTop);
    page.FillRect(nTop + nSpace - 4, score.x0, nTop + 3 * nSpace + 6, score.x1);
    for (int x = score.x0 + 2 * nSpace; x < score.x1 - nSpace; x += 3 * nSpace) {
        page.FillRect(nTop - nSpace, x, nTop + 2 * nSpace, x + 2);
        page.FillRect(nTop - 3 * nSpace / 2, x - nSpace, nTop - nSpace / 2, x + 2);
    }
    ASSERT_EQ(Run(page), nullptr);
    EXPECT_EQ(GetStaffCount(), 3);
    for (int s = 0; s < GetStaffCount(); ++s)
        EXPECT_FALSE(gpstStaff[s].bOneLine) << s;
}

TEST_F(StaffSearch, APageOfTextEndsWithErrorAndFreesItsImages)
{
    DrawnPage page(1600, 1200);
    // Lines of "words": letters of stems, bowls and bars.
    for (int nLine = 0; nLine < 12; ++nLine) {
        int y = 100 + nLine * 80;
        for (int x = 100; x < 1450; x += 24) {
            if ((x / 24) % 7 == 0)
                continue;
            page.FillRect(y, x, y + 28, x + 3);
            page.FillRect(y + 12, x + 3, y + 15, x + 14);
            page.FillRect(y + 25, x + 3, y + 28, x + 14);
            if ((x / 24) % 3 == 0)
                page.FillRect(y - 10, x + 12, y + 28, x + 15);
        }
    }
    EXPECT_STREQ(Run(page), "error");
    EXPECT_EQ(GetStaffCount(), 0);
    EXPECT_EQ(gPageWorkImage, nullptr);
    EXPECT_GT(gnVertRunNum, 0) << "the page got as far as the staff search";
}

TEST_F(StaffSearch, ABlankPageEndsWithErrorBeforeTheStaffSearch)
{
    DrawnPage page(800, 600);
    EXPECT_STREQ(Run(page), "error");
    EXPECT_EQ(gnVertRunNum, 0);
    EXPECT_EQ(gnAvgLinkHeight, 0);
}

// What the progress callback saw; from nStopFrom on it answers "stop".
std::vector<int> gSeen;
int gnStopFrom = 1000;

int StopFrom(int n)
{
    gSeen.push_back(n);
    return n >= gnStopFrom ? -1 : 0;
}

TEST_F(StaffSearch, AStopInsideTheCandidateSearchIsAnsweredAtCheck15)
{
    DrawnPage page(1200, 900);
    DrawSystems(&page, 16, 2, 0.0, 2, false);
    gSeen.clear();
    gnStopFrom = 12;
    gpfnOcrProgress = StopFrom;
    EXPECT_STREQ(Run(page), "UserStop");
    EXPECT_EQ(gSeen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15}));
    EXPECT_NE(gPageWorkImage, nullptr) << "a later stop frees nothing in the driver";
}

TEST_F(StaffSearch, AStopAtCheck23FreesThePageImages)
{
    DrawnPage page(1200, 900);
    DrawSystems(&page, 16, 2, 0.0, 2, false);
    gSeen.clear();
    gnStopFrom = 23;
    gpfnOcrProgress = StopFrom;
    EXPECT_STREQ(Run(page), "UserStop");
    EXPECT_EQ(gSeen.back(), 23);
    EXPECT_EQ(gPageWorkImage, nullptr);
}

TEST_F(StaffSearch, RunsOnStaffLinesAreFlaggedAfterTheSearch)
{
    DrawnPage page(1200, 900);
    ScorePage score = DrawSystems(&page, 16, 2, 0.0, 2, false);
    ASSERT_EQ(Run(page), nullptr);
    int x = score.x0 + 100;
    int y = static_cast<int>(score.Centre(score.staves[0], 1, x));
    int nLine = FindVerticalRunAt(y, x);
    ASSERT_GE(nLine, 0);
    EXPECT_TRUE(IsRunPartOfStaveLine(nLine));
    // The system's left line crosses every staff line: it is no part of one.
    int nBar = FindVerticalRunAt(y, score.x0);
    ASSERT_GE(nBar, 0);
    EXPECT_FALSE(IsRunPartOfStaveLine(nBar));
}

TEST_F(StaffSearch, APageOfOneLineStavesUnderBeamsIsNotReduced)
{
    // Three one-line staves (space 30, lines 3 px) with bar lines a space above and below the line and,
    // over each, a beam half a space thick three and a half spaces up, its stems down to the line. Every
    // column crosses a beam and a line at one distance, but no column crosses lines at equal gaps: there
    // is no staff space of more than 40 pixels to shrink the page for.
    const int nSpace = 30;
    DrawnPage page(3000, 2000);
    const int x0 = 300, x1 = 2700;
    std::vector<double> rows;
    for (int s = 0; s < 3; ++s) {
        double y = 400 + 550 * s;
        rows.push_back(y + 1.5);
        page.HorizontalLine(y, x0, x1, 3);
        for (int x = x0; x < x1; x += (x1 - x0) / 4) {
            int nBar = std::min(x, x1 - 4);
            page.FillRect(static_cast<int>(y) - nSpace, nBar, static_cast<int>(y) + 3 + nSpace, nBar + 4);
        }
        const int nBeam = static_cast<int>(y - 3.5 * nSpace);
        page.FillRect(nBeam, x0 + 60, nBeam + nSpace / 2, x1 - 60);
        for (int x = x0 + 60; x < x1 - 60; x += 2 * nSpace)
            page.FillRect(nBeam, x, static_cast<int>(y), x + 3);
    }
    ASSERT_EQ(Run(page), nullptr);
    EXPECT_EQ(GetPageReduction(), 1);
    ASSERT_EQ(GetStaffCount(), 3);
    for (int s = 0; s < 3; ++s) {
        EXPECT_TRUE(gpstStaff[s].bOneLine) << s;
        EXPECT_NEAR(GetStaffLineYFix(s, 2, 1500) / 1024.0, rows[static_cast<size_t>(s)], 1.0) << s;
        EXPECT_NEAR(gpstStaff[s].nSpacing / 1024.0, nSpace, 1.0) << s;
    }
}

} // namespace

struct JoinCase
{
    const char* pszName;
    bool bOpeningLine; // a line at the staves' left end through both
    int nThroughBars;  // bar lines through both staves in the middle of the page
    int nStemChains;   // a stem of each staff meeting the other's between them
    bool bOneSystem;
};

TEST_F(StaffSearch, TwoStavesAreOneSystemWhereTheirOpeningLineOrBarLinesJoinThem)
{
    // Two staves six spaces apart, each with bar lines of its own. Where a note far below the upper staff
    // hangs from a beam over that staff and a note far above the lower staff stands on a stem from under
    // it, the two stems run on into each other as one line from the upper staff's top line to the lower
    // staff's bottom line, as a bar line of a system would; unlike a system's bar lines it stands alone, or
    // beside the next note's a few spaces away.
    const JoinCase cases[] = {
        {"opening line only", true, 0, 0, true},
        {"bar lines through both, no opening line", false, 3, 0, true},
        {"one stem running into the other staff's", false, 0, 1, false},
        {"two stems of one beam group side by side", false, 0, 2, false},
        {"an opening line and a stem chain", true, 0, 1, true},
    };
    const int nSpace = 20;
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        DrawnPage page(2480, 1200);
        const int x0 = 12 * nSpace;
        const int x1 = page.Width() - 12 * nSpace;
        const int nUpper = 10 * nSpace;
        const int nLower = nUpper + 10 * nSpace;
        page.Staff(nUpper, nSpace, x0, x1, 2);
        page.Staff(nLower, nSpace, x0, x1, 2);
        const int nBar = 3;
        if (c.bOpeningLine)
            page.FillRect(nUpper, x0, nLower + 4 * nSpace + 2, x0 + nBar);
        for (int k = 1; k <= 4; ++k) {
            const int x = x0 + k * (x1 - x0) / 4 - (k == 4 ? nBar : 0);
            if (k <= c.nThroughBars) {
                page.FillRect(nUpper, x, nLower + 4 * nSpace + 2, x + nBar);
            } else {
                page.FillRect(nUpper, x, nUpper + 4 * nSpace + 2, x + nBar);
                page.FillRect(nLower, x, nLower + 4 * nSpace + 2, x + nBar);
            }
        }
        for (int k = 0; k < c.nStemChains; ++k) {
            const int x = x0 + (x1 - x0) * 3 / 8 + k * 3 * nSpace;
            // Beam above the upper staff's top line, stem down to a head on the third ledger line below.
            const int nHead = nUpper + 7 * nSpace;
            page.FillRect(nUpper - nSpace, x - 3 * nSpace, nUpper - nSpace / 2, x + 2);
            page.FillRect(nUpper - nSpace, x, nHead, x + 2);
            page.FillRect(nHead - nSpace / 2, x - nSpace, nHead + nSpace / 2, x + 2);
            for (int l = 1; l <= 3; ++l)
                page.FillRect(nUpper + (4 + l) * nSpace, x - nSpace - 5, nUpper + (4 + l) * nSpace + 2,
                              x + 7);
            // Head on the third ledger line above the lower staff, its stem down under its bottom line.
            const int nLowerHead = nLower - 3 * nSpace;
            page.FillRect(nLowerHead - nSpace / 2, x, nLowerHead + nSpace / 2, x + nSpace + 2);
            page.FillRect(nLowerHead, x, nLower + 5 * nSpace, x + 2);
            for (int l = 1; l <= 3; ++l)
                page.FillRect(nLower - l * nSpace, x - 5, nLower - l * nSpace + 2, x + nSpace + 7);
        }
        ASSERT_EQ(Run(page), nullptr);
        ASSERT_EQ(GetStaffCount(), 2);
        EXPECT_EQ(GetSystemCount(), c.bOneSystem ? 1 : 2);
        ResetRecognitionEngine();
    }
}
