// Touch-ups of the page bitmap around the staff search, the note-head search and the beam search.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/aiengine/BitmapPreparation.h"
#include "recognition/engine/staff/BlackLineLinks.h"

#include <gtest/gtest.h>

using namespace analysistest;

namespace {

class BitmapPreparationTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(400, 300);
    }

    // A black block with one-pixel holes (cracks) in nRows rows of 30 holes each.
    static void DrawCrackedBlock(int nRows)
    {
        FillRect(40, 40, 40 + 3 * nRows + 2, 170);
        for (int r = 0; r < nRows; ++r)
            for (int c = 0; c < 30; ++c)
                ClearPagePixel(42 + 3 * r, 42 + 4 * c);
    }
};

TEST_F(BitmapPreparationTest, TheCrackLevelDecidesWhatIsFilledBeforeTheHeadSearch)
{
    struct Case
    {
        int nRows;
        int nLevel;
        bool bFlag;
        bool bFilled;
    };
    const Case cases[] = {
        {0, 1, true, false}, {10, 1, false, false}, {20, 2, false, true}, {40, 3, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRows);
        for (int r = 0; r < 300; ++r)
            ClearPageRowRange(r, 0, 400);
        DrawCrackedBlock(c.nRows);
        FillRect(40, 200, 50, 260); // a block with a hole of 2 pixels ...
        ClearPagePixel(45, 220);
        ClearPagePixel(45, 221);
        const int nBefore = CountPageBlack();
        FillCracksForNoteHeads();
        EXPECT_EQ(GetCrackLevel(), c.nLevel);
        EXPECT_EQ(GetCrackFlag(), c.bFlag);
        EXPECT_EQ(GetPagePixel(45, 220) == 1, c.bFilled);
        if (!c.bFilled) {
            EXPECT_EQ(CountPageBlack(), nBefore);
        }
        RestoreAfterNoteHeads();
        EXPECT_EQ(CountPageBlack(), nBefore);
        EXPECT_EQ(GetPagePixel(45, 220), 0);
    }
}

TEST_F(BitmapPreparationTest, RestoringWithoutACopyOrCopyingTwiceEndsThePage)
{
    EXPECT_THROW(RestoreAfterNoteHeads(), OCRException);
    FillCracksForNoteHeads();
    EXPECT_THROW(FillCracksForNoteHeads(), OCRException);
    RestoreAfterNoteHeads();
    EXPECT_THROW(RestoreAfterBeamSearch(), OCRException);
}

TEST_F(BitmapPreparationTest, TinyGapsAreFilledForTheStaffSearchOnlyAndLinesAreNotGrown)
{
    // A line two pixels thick from column 50 to 349 with gaps of 2 and 10 pixels.
    FillRect(100, 50, 102, 200);
    FillRect(100, 202, 102, 250);
    FillRect(100, 260, 102, 350);
    FillRect(20, 100, 22, 120); // a line inside the top margin
    ClearPagePixel(20, 110);
    ScanVerticalRuns();
    LinkShortVerticalRuns();
    EXPECT_EQ(CountBlackInRow(100, 200, 202), 2); // the tiny gap is closed
    EXPECT_EQ(CountBlackInRow(100, 250, 260), 0); // without a measured line thickness nothing is bridged
    EXPECT_EQ(GetPagePixel(100, 49), 0);          // the line's ends do not grow
    EXPECT_EQ(GetPagePixel(100, 350), 0);
    EXPECT_EQ(GetPagePixel(20, 110), 0); // the margin is left alone
    // The staff search saw the touched page; the later stages see the page as it was read.
    RescanRunsOnStaves();
    EXPECT_EQ(CountBlackInRow(100, 200, 202), 0);
}

TEST_F(BitmapPreparationTest, BrokenThinLinesAreBridgedButTheirEndsDoNotGrow)
{
    struct Case
    {
        const char* name;
        int nThickness; // of the page's lines and of the drawn line
        int nGap;
        bool bBridged;
    };
    const Case cases[] = {{"thin line, gap 10", 2, 10, true},
                          {"thin line, gap 17", 2, 17, false},
                          {"thick line, gap 3", 4, 3, true},
                          {"thick line, gap 6", 4, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int r = 0; r < 300; ++r)
            ClearPageRowRange(r, 0, 400);
        gnAvgLinkHeight = c.nThickness << 10;
        gnLinkHeightDev = 512;
        FillRect(100, 50, 100 + c.nThickness, 200);
        FillRect(100, 200 + c.nGap, 100 + c.nThickness, 350);
        FillRect(90, 353, 120, 356); // a bar line just beyond the line's right end
        FreeVerticalRuns();
        ScanVerticalRuns();
        LinkShortVerticalRuns();
        EXPECT_EQ(CountBlackInRow(100, 200, 200 + c.nGap) == c.nGap, c.bBridged);
        EXPECT_EQ(GetPagePixel(100, 49), 0); // the free end stays where it was printed
        EXPECT_EQ(CountBlackInRow(100, 350, 353), 0); // and does not reach for the bar line
        RescanRunsOnStaves();
    }
}

TEST_F(BitmapPreparationTest, RunsTwiceALineThickStayWholeForTheStaffSearch)
{
    gnAvgLinkHeight = 2 << 10;
    gnLinkHeightDev = 512;
    FillRect(200, 50, 202, 300);  // a thin line ...
    FillRect(202, 120, 206, 125); // ... with a short stroke lying on it: a run of 6 there
    ScanVerticalRuns();
    LinkShortVerticalRuns();
    EXPECT_EQ(CountBlackInColumn(122, 200, 206), 6); // the line's own pixels are not cut out
    RescanRunsOnStaves();
}

TEST_F(BitmapPreparationTest, RunsAsTallAsStackedBeamsAreCutBeforeTheBeamSearch)
{
    AddStaff(200, 20, 40, 360, 0, 2, false); // staff space 20 (lines not drawn)
    FillRect(40, 100, 90, 101);              // 2.5 spaces: two merged beams
    FillRect(40, 150, 124, 151);             // 4.2 spaces: a stem
    FillRect(40, 180, 70, 181);              // 1.5 spaces: one cut
    FillRect(40, 20, 90, 21);                // inside the left margin: untouched
    PrepareBeamSearch();
    auto runs = [](int x) {
        int n = 0;
        for (int r = 1; r < 300; ++r)
            n += GetPagePixel(r, x) && !GetPagePixel(r - 1, x);
        return n;
    };
    EXPECT_EQ(runs(100), 3);
    EXPECT_EQ(runs(150), 1);
    EXPECT_EQ(runs(180), 2);
    EXPECT_EQ(runs(20), 1);
    RestoreAfterBeamSearch();
    EXPECT_EQ(runs(100), 1);
    EXPECT_EQ(runs(180), 1);
}

TEST_F(BitmapPreparationTest, TwoBeamsABlurMergedAreCutWhereTheyRunAsWideAsBeams)
{
    // A blurred print fills the quarter space between two beams: the pair is one run a space and a quarter
    // tall, as tall as some note heads. Only a band that runs as wide as beams do is cut.
    struct Case
    {
        const char* name;
        int nHeight; // rows, staff space 20
        int nWidth;  // columns
        int nRuns;   // at the block's middle column, after the cut
    };
    const Case cases[] = {
        {"two merged beams over three notes", 25, 120, 2},
        {"two merged beams over two notes", 25, 70, 2},
        {"a head as tall", 25, 27, 1},
        {"a head of a space, wide as beams", 20, 120, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAnalysis();
        MakePage(400, 300);
        AddStaff(200, 20, 40, 360, 0, 2, false); // staff space 20 (lines not drawn)
        const int nLeft = 200 - c.nWidth / 2;
        FillRect(60, nLeft, 60 + c.nHeight, nLeft + c.nWidth);
        PrepareBeamSearch();
        int nRuns = 0;
        for (int r = 1; r < 300; ++r)
            nRuns += GetPagePixel(r, 200) && !GetPagePixel(r - 1, 200);
        EXPECT_EQ(nRuns, c.nRuns);
        RestoreAfterBeamSearch();
        EXPECT_EQ(CountBlackInColumn(200, 60, 60 + c.nHeight), c.nHeight) << "the page comes back whole";
    }
}

} // namespace
