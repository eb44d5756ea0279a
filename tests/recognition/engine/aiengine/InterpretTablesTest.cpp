// The bar table, the staff-line segments, result geometry and the stage-25 component tables.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/aiengine/ComponentTables.h"
#include "recognition/engine/aiengine/ResultGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

using namespace analysistest;

namespace {

// Releases the piece tables after each test, before the base class clears the page. That call also
// empties the bar table and the recognised symbol list, so a test may fill either and leave it.
class InterpretTablesTest : public AnalysisTest
{
protected:
    void TearDown() override
    {
        FreePieceTables();
        AnalysisTest::TearDown();
    }
};

TEST_F(InterpretTablesTest, BarsAreNumberedFromZeroPerSystemAndStaffInCallOrder)
{
    // AddBarRect fails while there is no table, so this call comes first.
    InitBarRectTable();
    const int calls[][2] = {{0, 0}, {0, 0}, {0, 1}, {0, 0}, {1, 0}, {1, 0}};
    for (const auto& c : calls)
        ASSERT_TRUE(AddBarRect(c[0], c[1], 0, 0, 10, 10));
    std::vector<int> bars;
    for (int i = 0; i < gnBarRectNum; ++i)
        bars.push_back(gpstBarRect[i].nBar);
    // The fourth call returns to staff (0, 0) after (0, 1) and gets number 0, not 2: counting
    // starts again when the pair changes. The bars of one staff therefore have to be added one
    // after another.
    EXPECT_EQ(bars, (std::vector<int>{0, 1, 0, 0, 0, 1}));
    // The result is the index in the whole table, here the sixth entry, not the bar's number;
    // 65535 means that no such bar exists.
    EXPECT_EQ(FindBarEntry(1, 0, 1), 5);
    EXPECT_EQ(FindBarEntry(0, 1, 1), 65535);
}

TEST_F(InterpretTablesTest, TheTwoHundredAndFirstBarGrowsTheTableAndKeepsTheEarlierOnes)
{
    InitBarRectTable();
    for (int i = 0; i < 201; ++i)
        ASSERT_TRUE(AddBarRect(0, 0, i, 0, i + 5, 10));
    EXPECT_EQ(gnBarRectNum, 201);
    // Entries 0 and 199 were written before the last call, so they show that growing kept the
    // contents; entry 200 has nX2 = 200 + 5.
    EXPECT_EQ(gpstBarRect[0].nX1, 0);
    EXPECT_EQ(gpstBarRect[199].nBar, 199);
    EXPECT_EQ(gpstBarRect[200].nX2, 205);
    FreePieceTables();
    FreePieceTables(); // harmless when repeated
    EXPECT_EQ(gnBarRectNum, 0);
    EXPECT_EQ(gpstBarRect, nullptr);
    EXPECT_FALSE(AddBarRect(0, 0, 0, 0, 1, 1)); // no table after the release
}

TEST_F(InterpretTablesTest, TheRecognisedSymbolListOwnsItsTexts)
{
    // The text passed is a literal, which must not be freed, so the list can release its texts
    // only if it holds copies.
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(AddRecogSymbol("mf", kRecogDynamics, i, 0, i + 10, 10));
    EXPECT_EQ(gnRecogSymbolNum, 25);
    EXPECT_STREQ(gpstRecogSymbol[24].pText, "mf");
    FreePieceTables();
    EXPECT_EQ(gnRecogSymbolNum, 0);
    EXPECT_EQ(gpstRecogSymbol, nullptr);
}

class GeometryTest : public InterpretTablesTest
{
protected:
    void SetUp() override
    {
        InterpretTablesTest::SetUp();
        MakePage(1200, 800);
        AddStaff(100, 20, 100, 1100, 0, 2, false); // lines at 100.5 .. 180.5
        AddStaff(400, 20, 100, 1100, 1, 2, false); // lines at 400.5 .. 480.5
        SetGlobalSlant(0);
        // The segments are built from the staves, so both staves have to be added before this.
        BuildStaffLineSegments();
        InitBarRectTable();
        // Two bars on each staff: columns 100..600 and 600..1100, from 2 spaces above to 2 below.
        AddBarRect(0, 0, 100, 60, 600, 220);
        // Column 600 belongs to both bars of a staff, which the case of a rectangle centred on the
        // bar line relies on.
        AddBarRect(0, 0, 600, 60, 1100, 220);
        AddBarRect(1, 0, 100, 360, 600, 520);
        AddBarRect(1, 0, 600, 360, 1100, 520);
    }
};

TEST_F(GeometryTest, ASymbolIsLocatedInTheBarThatHoldsIt)
{
    struct Case
    {
        const char* pszName;
        EngineRect rect;
        bool bFound;
        int nSystem, nStaff, nBar;
    };
    // A symbol has to lie within one bar: columns 590 to 610 reach into both bars and give no
    // result.
    const Case cases[] = {
        {"head in the first bar", {300, 130, 320, 150}, true, 0, 0, 0},
        {"head in the second bar", {700, 130, 720, 150}, true, 0, 0, 1},
        {"second staff", {700, 430, 720, 450}, true, 1, 0, 1},
        {"across the bar line", {590, 130, 610, 150}, false, 0, 0, 0},
        {"5.1 spaces from every line", {700, 280, 720, 282}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // -7 is no valid index, so an output that was written to can be told from one left alone.
        int s = -7, k = -7, b = -7;
        EXPECT_EQ(LocateSymbol(c.rect, &s, &k, &b), c.bFound);
        if (c.bFound) {
            EXPECT_EQ(s, c.nSystem);
            EXPECT_EQ(k, c.nStaff);
            EXPECT_EQ(b, c.nBar);
        } else {
            EXPECT_EQ(s, -7); // outputs untouched
        }
    }
}

TEST_F(GeometryTest, TheBarOfARectangleIsFoundByItsMiddleColumn)
{
    struct Case
    {
        const char* pszName;
        EngineRect rect;
        bool bFound;
        int nSystem, nBar;
    };
    // With a staff space of 20 the limit of 5 spaces is 100 rows: rows 283 to 287 are at least
    // 102.5 below the line at 180.5 and 113.5 above the one at 400.5. For columns the middle
    // decides: 590 to 630 gives 610, in the second bar, and 590 to 610 gives 600, which both bars
    // hold and the first one gets.
    const Case cases[] = {
        {"inside the first bar", {300, 130, 320, 150}, true, 0, 0},
        {"across the bar line, middle in the second", {590, 130, 630, 150}, true, 0, 1},
        {"on the bar line itself", {590, 130, 610, 150}, true, 0, 0}, // columns are inclusive
        {"second staff, beyond the first line", {700, 380, 720, 392}, true, 1, 1},
        {"more than 5 spaces from every line", {700, 283, 720, 287}, false, 0, 0},
        {"left of every bar", {20, 130, 40, 150}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        int s = -7, k = -7, b = -7;
        EXPECT_EQ(FindBarOfRect(c.rect, &s, &k, &b), c.bFound);
        if (c.bFound) {
            EXPECT_EQ(s, c.nSystem);
            // Each system has a single staff, so the staff index within the system is 0 even for
            // the second staff of the page.
            EXPECT_EQ(k, 0);
            EXPECT_EQ(b, c.nBar);
        }
    }
    int nStaff = -1, nSystem = -1;
    // The middle row, 140, is nearest to the middle line at 140.5, which is step 0.
    EXPECT_EQ(StaffStepOfRect(EngineRect{300, 135, 320, 145}, &nStaff, &nSystem), 0);
    EXPECT_EQ(nSystem, 0);
    // 255 stands for no step: the rectangle lies left of the staff and of its bars.
    EXPECT_EQ(StaffStepOfRect(EngineRect{20, 135, 40, 145}, &nStaff, &nSystem), 255);
    EXPECT_TRUE(IsFirstSystem(0));
    EXPECT_FALSE(IsLastSystem(0));
    EXPECT_TRUE(IsLastSystem(1));
}

TEST_F(GeometryTest, StaffStepsOfRows)
{
    // A step is half a space, 10 rows here, counted from the middle line and growing downwards:
    // row 110 gives (110 - 140) / 10 = -3. Row 101 gives -3.9 and is rounded to -4, and rows
    // outside the staff go on counting.
    const int lines[5] = {100, 120, 140, 160, 180};
    struct Case
    {
        int y;
        int nStep;
    };
    const Case cases[] = {{100, -4}, {110, -3}, {140, 0}, {150, 1}, {180, 4}, {80, -6},
                          {70, -7},  {60, -8},  {200, 6}, {190, 5}, {101, -4}};
    for (const Case& c : cases)
        EXPECT_EQ(StaffStepOfY(c.y, lines), c.nStep) << c.y;
}

TEST_F(GeometryTest, RectangleOperations)
{
    const EngineRect a{10, 10, 20, 20};
    // Shared edges still count as contained; one column further left does not.
    EXPECT_TRUE(RectContains(a, EngineRect{10, 12, 20, 18}));
    EXPECT_FALSE(RectContains(a, EngineRect{9, 12, 20, 18}));
    EXPECT_EQ(RectGapX(a, EngineRect{25, 0, 30, 5}), 5);
    // Overlapping ranges have a gap of 0, never a negative one.
    EXPECT_EQ(RectGapX(a, EngineRect{15, 0, 30, 5}), 0);
    EXPECT_EQ(RectGapY(a, EngineRect{0, 0, 5, 4}), 6);
    // The gaps are 5 columns and 2 rows, and a gap has to be smaller than its limit: 5 passes
    // against 6 but not against 5.
    EXPECT_TRUE(RectsNear(a, EngineRect{25, 22, 30, 25}, 6, 3));
    EXPECT_FALSE(RectsNear(a, EngineRect{25, 22, 30, 25}, 5, 3));
    const EngineRect u = RectUnion(a, EngineRect{0, 15, 12, 40});
    EXPECT_EQ(u.left, 0);
    EXPECT_EQ(u.top, 10);
    EXPECT_EQ(u.right, 20);
    EXPECT_EQ(u.bottom, 40);
}

TEST_F(GeometryTest, StaffColumnsAndRowsBackToPagePixels)
{
    // The result tree takes its staves from the analysis page, so it is built after the fixture
    // has added them.
    InitOcrMusicData("");
    AddOcrMusicPage("");
    const SEMStaff& staff = gOcrMusicData.pPages[0].pSystems[0].pStaves[0];
    int x0 = 0, y0 = 0;
    ResultOriginToPage(staff.nLeft, staff.nTop, &x0, &y0);
    EXPECT_EQ(StaffColumnToPageX(0, 0, 1), x0);
    // A staff space is 16 result units, here 20 pixels. Column 1 and the negative column both come
    // out at the staff's origin, so nothing lands left of it.
    EXPECT_EQ(StaffColumnToPageX(0, 0, 16), x0 + 20);
    EXPECT_EQ(StaffColumnToPageX(0, 0, -40), x0);
    EXPECT_NEAR(x0, 100, 1);
    // Row 32 is two spaces of 16 units below the top line, the middle line.
    EXPECT_EQ(StaffRowToPageY(0, 0, 32, 0), GetStaffMiddleLineY(0, x0));
    EXPECT_NEAR(StaffRowToPageY(0, 0, 0, 0), GetStaffLineY(0, 0, x0), 1);
    // The index counts staves over the whole page: system 0 has one, so the first staff of system
    // 1 is number 1.
    EXPECT_EQ(PageStaffIndex(1, 0), 1);
    ResetOcrMusicData();
}

TEST_F(GeometryTest, BeamIdBoundOfABar)
{
    SEMMsg msgs[3] = {};
    msgs[0].nType = kMsgClef;
    msgs[1].nType = kMsgChord;
    msgs[2].nType = kMsgChord;
    // The chords' beam ids are still 0, yet the bound is 6, its lowest value; an id of 9 raises it
    // to 9 + 1. The clef record carries no beam and has no say.
    EXPECT_EQ(GetBeamIdBound(msgs, 3), 6);
    msgs[2].payload.chord.beam.nID = 9;
    EXPECT_EQ(GetBeamIdBound(msgs, 3), 10);
}

// Components -------------------------------------------------------------------------------------

class ComponentTest : public InterpretTablesTest
{
protected:
    void SetUp() override
    {
        InterpretTablesTest::SetUp();
        MakePage(600, 400);
        AddStaff(150, 20, 50, 550, 0, 2, true); // lines drawn at rows 150, 170, ..., 230
        SetGlobalSlant(0);
    }
    std::vector<Component> Components()
    {
        // The tables are built from the page's present pixels, so a test draws everything before
        // it calls this.
        BuildPieceTables();
        return std::vector<Component>(gPieces.pSymbolComps, gPieces.pSymbolComps + gPieces.nSymbolCompNum);
    }
};

TEST_F(ComponentTest, BareStaffLinesVanishAndAHeadOnALineStaysWhole)
{
    // FillRect takes top, left, bottom and right, the last two exclusive: this head fills rows 155
    // to 166, clear of the lines at 150 and 170.
    FillRect(155, 200, 167, 216); // a head between two lines, touching neither
    FillRect(164, 300, 176, 316); // a head crossed by the line at 170
    std::vector<Component> comps = Components();
    ASSERT_EQ(comps.size(), 2u);
    EXPECT_EQ(comps[0].nLeft, 200);
    EXPECT_EQ(comps[1].nLeft, 300);
    EXPECT_EQ(comps[1].nTop, 164);
    // nRight is the last inked column, as the fill ended before 316, whereas nBottom lies beyond
    // the last inked row, 175.
    EXPECT_EQ(comps[1].nRight, 315);
    EXPECT_GE(comps[1].nBottom, 176);
    EXPECT_EQ(gPieces.nCompBackupNum, 2);
    EXPECT_EQ(gnStaffAreaLeft, 50);
    EXPECT_EQ(gnStaffAreaRight, 550);
}

// The filter asks only the segments whose rows reach a run's, found by bands of rows: a line slanting across
// the bands' borders, one rising to the right whose shifted reach goes three rows down into the next band
// (its highest row 126, the band ending at 127), a flat one reaching three rows up into the band before
// (row 97), one a column wide at the page's top (its reach above row 0) and one along the bottom must drop
// exactly the runs a test against every segment drops.
TEST_F(ComponentTest, RunsOnSlantedStaffLinesAreDroppedWhateverRowsTheLinesCross)
{
    const StaffLineSeg segments[] = {
        {50, 30, 550, 70}, {50, 126, 550, 95}, {300, 1, 300, 1}, {0, 396, 599, 399}, {200, 97, 260, 97},
    };
    // The old table is released first, because the allocation overwrites the pointer; the new one
    // then belongs to the engine like any other.
    EngineFree(&gpstStaffLineSeg);
    EngineAllocOrThrow(&gpstStaffLineSeg, EngineByteCount(5, static_cast<int>(sizeof(StaffLineSeg))));
    std::copy(std::begin(segments), std::end(segments), gpstStaffLineSeg);
    gnStaffLineSegNum = 5;
    std::vector<VerticalRun> runs;
    // Every third column, every first row and three lengths; nEnd is exclusive and is cut at the
    // page's last row.
    for (int x = 0; x < 600; x += 3)
        for (int nFirst = 0; nFirst < 400; ++nFirst)
            for (int nLength : {1, 2, 5})
                runs.push_back({x, nFirst, std::min(nFirst + nLength, 400), 0});
    // The reference result: each run is tested singly with IsRunOnStaffLine, and the order of the
    // runs is kept, since the comparison below goes index by index.
    std::vector<VerticalRun> expected;
    for (const VerticalRun& run : runs)
        if (!IsRunOnStaffLine(run))
            expected.push_back(run);
    // Guards against an empty test: some runs must be dropped, but fewer than half.
    ASSERT_GT(expected.size(), runs.size() / 2);
    ASSERT_LT(expected.size(), runs.size());
    // At the slanted line's right end, and four rows below the reach of its shifted ends.
    EXPECT_TRUE(IsRunOnStaffLine({550, 70, 71, 0}));
    EXPECT_FALSE(IsRunOnStaffLine({550, 77, 78, 0}));

    VerticalRun* pKept = nullptr;
    // Every run short enough to be tested.
    const int nKept = FilterRuns(runs.data(), static_cast<int>(runs.size()), &pKept, 100000, true);
    std::vector<VerticalRun> kept(pKept, pKept + nKept);
    // FilterRuns allocates the array and the caller has to free it, here once its runs are copied.
    EngineFree(&pKept);
    // Has to stop the test on a difference, or the loop would read beyond the shorter list.
    ASSERT_EQ(kept.size(), expected.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kept[i].x, expected[i].x);
        EXPECT_EQ(kept[i].nFirst, expected[i].nFirst);
        EXPECT_EQ(kept[i].nEnd, expected[i].nEnd);
    }
}

TEST_F(ComponentTest, RunsSplitByOnePixelJoinAndSmallFragmentsMergeOrGo)
{
    FillRect(100, 200, 130, 203); // a stem 30 rows long ...
    FillRect(131, 200, 140, 203); // ... broken by one white row
    FillRect(135, 203, 143, 211); // a fragment 0.4 spaces square touching it
    FillRect(300, 400, 308, 408); // an isolated fragment of that size
    std::vector<Component> comps = Components();
    ASSERT_EQ(comps.size(), 1u);
    EXPECT_EQ(comps[0].nLeft, 200);
    // The stem ends at column 202, so 210 can only come from the fragment merged into it. Likewise
    // a top of 100 shows that the part above the white row was joined, as the lower one starts at
    // 131.
    EXPECT_EQ(comps[0].nRight, 210);
    EXPECT_EQ(comps[0].nTop, 100);
}

TEST_F(ComponentTest, CopiesAndCrops)
{
    Component source{};
    // Room for 4 x 3 pixels, which the loop below fills with 0 and 1 by turns.
    ASSERT_TRUE(AllocComponentBuffers(&source, 12, 0, 0));
    source.nWidth = 4;
    source.nHeight = 3;
    source.nLeft = 10;
    source.nTop = 20;
    source.nRight = 13;
    source.nBottom = 22;
    for (int i = 0; i < 12; ++i)
        source.pPixels[i] = static_cast<uint8_t>(i % 2);
    Component copy{};
    ASSERT_TRUE(CopyComponent(&copy, &source));
    EXPECT_EQ(copy.nWidth, 4);
    EXPECT_EQ(copy.nBottom, 22);
    EXPECT_EQ(std::vector<uint8_t>(copy.pPixels, copy.pPixels + 12),
              std::vector<uint8_t>(source.pPixels, source.pPixels + 12));
    // A null source is refused and the copy keeps its contents, which the crops below still use.
    EXPECT_FALSE(CopyComponent(&copy, nullptr));

    const int full[4] = {0, 0, 4, 3};
    // Without a target the component is cropped in place. The box is left, top, right and bottom
    // within the component, right and bottom exclusive. Even this full-size crop moves nRight from
    // 13 to 14, so a cropped component's far edges are exclusive, unlike those set above.
    ASSERT_TRUE(CropComponent(&copy, nullptr, full));
    EXPECT_EQ(copy.nRight, 14); // left + width
    EXPECT_EQ(copy.nBottom, 23);
    const int inner[4] = {1, 1, 3, 3};
    Component target{};
    ASSERT_TRUE(CropComponent(&copy, &target, inner));
    EXPECT_EQ(target.nWidth, 2);
    EXPECT_EQ(target.nHeight, 2);
    // The box's offset is added to the source's page position: 10 + 1 and 20 + 1.
    EXPECT_EQ(target.nLeft, 11);
    EXPECT_EQ(target.nTop, 21);
    // Row 1, column 1 of a source 4 wide is pixel 1 * 4 + 1 = 5; the last one kept, row 2, column
    // 2, is 2 * 4 + 2 = 10.
    EXPECT_EQ(target.pPixels[0], source.pPixels[5]);
    EXPECT_EQ(target.pPixels[3], source.pPixels[10]);

    Component empty{};
    Component emptyCopy{};
    // A component without pixels copies successfully and leaves the copy without a buffer.
    EXPECT_TRUE(CopyComponent(&emptyCopy, &empty));
    EXPECT_EQ(emptyCopy.pPixels, nullptr);
    // Each copy and crop has buffers of its own, so each is released; empty never had any
    // allocated.
    for (Component* p : {&source, &copy, &target, &emptyCopy})
        ReleaseComponent(p);
}

} // namespace
