// The filters a cluster's readings pass (rests and rest-like signs that sit on the staff lines,
// repeat dots in the two middle spaces) and the separation scan of the pair measure's contact grid.

#include "recognition/engine/HandStaffTable.h"

#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/symbols/ClusterInterpretation.h"
#include "recognition/engine/symbols/SymbolGrouping.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace enginetest;

namespace {

class ClusterReadingFilters : public ::testing::Test
{
protected:
    // One staff of 20-pixel spacing: lines at rows 200, 220, 240, 260 and 280.
    void SetUp() override
    {
        ResetRecognitionEngine();
        FillStaffTable({{0, 100, 900, 200.0, 20.0}}, 1000, 600);
    }
    void TearDown() override { ResetRecognitionEngine(); }
};

struct LineCase
{
    int nKind;
    int nTop;
    int nBottom;
    bool bPasses;
    const char* pszWhy;
};

TEST_F(ClusterReadingFilters, SignsOnTheLinesPassOnlyWhereTheirEdgesMeetTheLines)
{
    // Tolerances at this spacing: 3 pixels for an edge on a line, 6 to 17 pixels for a line (or an
    // edge) below another.
    const LineCase cases[] = {
        {56, 205, 220, 1, "bottom on a line, the line 15 below the top"},
        {56, 205, 223, 1, "bottom 3 below a line still on it"},
        {56, 205, 224, 0, "bottom 4 off every line"},
        {56, 200, 220, 0, "no line 6 to 17 below the top"},
        {56, 214, 240, 1, "the line 6 below the top counts"},
        {57, 220, 235, 1, "top on a line, bottom 15 below it"},
        {57, 217, 235, 1, "top 3 above a line still on it"},
        {57, 225, 235, 0, "top 5 below a line"},
        {57, 220, 225, 0, "bottom only 5 below the line"},
        {109, 220, 240, 1, "both edges on lines"},
        {109, 220, 247, 0, "bottom between the lines"},
        {109, 226, 240, 0, "top between the lines"},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(PassesStaffLineTest(c.nKind, c.nTop, c.nBottom, 500, 512), c.bPasses)
            << "kind " << c.nKind << ": " << c.pszWhy;
}

TEST_F(ClusterReadingFilters, RepeatDotsStandHalfASpaceFromTheMiddleLine)
{
    // The middle line is row 240; a repeat dot's centre belongs 10 rows above or below it, within 4.
    const struct
    {
        int nCentre;
        bool bPasses;
    } cases[] = {{230, 1}, {250, 1}, {226, 1}, {254, 1}, {225, 0}, {235, 0}, {240, 0}, {270, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PassesRepeatDotTest(c.nCentre - 3, c.nCentre + 3, 500, 506), c.bPasses)
            << "centre row " << c.nCentre;
}

// Lays a row of cells ("1", "2", "0") into row 0 of the contact grid and scans it from column 0 to the
// given end column.
void ScanRow(const std::string& cells, int nEnd, int* pnGap12, int* pnGap21)
{
    std::memset(gSymbolGrouping.abContactGrid, 0, sizeof gSymbolGrouping.abContactGrid);
    for (size_t i = 0; i < cells.size(); ++i)
        gSymbolGrouping.abContactGrid[0][i] = static_cast<uint8_t>(cells[i] - '0');
    ScanGroupSeparation(0, 0, 0, nEnd, 0, 1, pnGap12, pnGap21);
}

TEST_F(ClusterReadingFilters, TheSeparationScanMeasuresFromTheLastCellOfOneGroupToTheNextOfTheOther)
{
    const struct
    {
        const char* pszCells;
        int nEnd;
        int nGap12;
        int nGap21;
    } cases[] = {
        {"1002", 10, 3, 7},       // one pair, first group above
        {"201", 10, 7, 2},        // one pair, second group above
        {"12201", 10, 1, 2},      // the second 2 restarts the search for a 1
        {"1102", 10, 2, 7},       // measured from the last 1 before the 2
        {"102", 2, 7, 7},         // the end cell itself is not visited
        {"1000000002", 12, 7, 7}, // a gap of 9 cells stays at 7
        {"10201", 10, 2, 2},      {"0000", 4, 7, 7},
    };
    for (const auto& c : cases) {
        int nGap12 = -1, nGap21 = -1;
        ScanRow(c.pszCells, c.nEnd, &nGap12, &nGap21);
        EXPECT_EQ(nGap12, c.nGap12) << c.pszCells;
        EXPECT_EQ(nGap21, c.nGap21) << c.pszCells;
    }
}

TEST_F(ClusterReadingFilters, TheSeparationScanFollowsItsStepsDownAColumn)
{
    std::memset(gSymbolGrouping.abContactGrid, 0, sizeof gSymbolGrouping.abContactGrid);
    gSymbolGrouping.abContactGrid[2][5] = 2;
    gSymbolGrouping.abContactGrid[6][5] = 1;
    gSymbolGrouping.abContactGrid[6][6] = 2; // beside the walk: never seen
    int nGap12 = -1, nGap21 = -1;
    ScanGroupSeparation(0, 5, 20, 5, 1, 0, &nGap12, &nGap21);
    EXPECT_EQ(nGap12, 7);
    EXPECT_EQ(nGap21, 4);
}

} // namespace
