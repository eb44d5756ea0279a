// Staff-line pixel removal: the lines go, the symbols that cross them stay, pixel for pixel.

#include "recognition/engine/staff/StaffLinePixels.h"

#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/staff/BlackLineLinks.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace analysistest;

namespace {

class StaffLinePixelsTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        gnAvgLinkHeight = 2 << 10;
    }
};

// The page's pixels as rows of bytes.
std::vector<uint8_t> Snapshot()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(GetPageWidth()) * GetPageHeight());
    for (int r = 0; r < GetPageHeight(); ++r)
        for (int c = 0; c < GetPageWidth(); ++c)
            pixels[static_cast<size_t>(r) * GetPageWidth() + c] = static_cast<uint8_t>(GetPagePixel(r, c));
    return pixels;
}

// A stem three pixels wide through the whole staff and a filled head on the middle line.
void DrawSymbols()
{
    FillRect(30, 150, 125, 153);
    // An ellipse 25 by 19 pixels centred between the two rows of the middle line.
    for (int r = 70; r <= 91; ++r)
        for (int c = 236; c <= 264; ++c) {
            double y = (r + 0.5 - 81.0) / 9.5;
            double x = (c + 0.5 - 250.5) / 12.5;
            if (x * x + y * y < 1.0)
                SetBlack(r, c);
        }
}

TEST_F(StaffLinePixelsTest, LinesAreWhiteExceptWhereAStemOrHeadCrossesThem)
{
    // The expected page: the symbols alone.
    MakePage(400, 160);
    DrawSymbols();
    std::vector<uint8_t> expected = Snapshot();
    ResetAnalysis();
    gnAvgLinkHeight = 2 << 10;

    MakePage(400, 160);
    AddStaff(40, 20, 40, 360, 0); // lines at rows 40, 60, 80, 100, 120, two pixels thick
    DrawSymbols();
    ASSERT_EQ(WhitenSymbolPoints(), 0);
    std::vector<uint8_t> actual = Snapshot();
    int nDifferent = 0;
    for (size_t i = 0; i < actual.size(); ++i)
        if (actual[i] != expected[i]) {
            if (nDifferent < 10)
                ADD_FAILURE() << "pixel row " << i / 400 << " column " << i % 400 << " is " << int(actual[i]);
            ++nDifferent;
        }
    EXPECT_EQ(nDifferent, 0);
    EXPECT_EQ(gstLinePixelMap.pBytes, nullptr) << "the map is freed after the stage";
}

// A light face draws a sharp's or natural's upright a pixel wide: too little ink beside the line for the
// smoothing, yet it must stay whole where it crosses each line, or the sign falls apart into pieces; its end
// may stand little more than a quarter space past the bottom or top line. A tick reaching less than a
// quarter space past a line is no stroke through it.
TEST_F(StaffLinePixelsTest, AStrokeAPixelWideCrossesEveryLineWhole)
{
    struct Case
    {
        const char* name;
        int nTop;    // the stroke's rows, column 200
        int nBottom; // (exclusive)
        bool bKept;  // the line pixels under it stay black
    };
    const Case cases[] = {
        {"through the staff", 30, 130, true},
        {"ending six pixels under the bottom line", 112, 128, true},
        {"starting six pixels over the top line", 34, 50, true},
        {"ending four pixels under the bottom line", 112, 126, false},
        {"a tick two pixels past the line", 57, 65, false},
    };
    for (const Case& c : cases) {
        ResetAnalysis();
        gnAvgLinkHeight = 2 << 10;
        MakePage(400, 160);
        AddStaff(40, 20, 40, 360, 0); // lines at rows 40, 60, 80, 100, 120, two pixels thick
        FillRect(c.nTop, 200, c.nBottom, 201);
        ASSERT_EQ(WhitenSymbolPoints(), 0);
        for (int line = 40; line <= 120; line += 20) {
            if (line < c.nTop || line + 1 >= c.nBottom)
                continue;
            EXPECT_EQ(GetPagePixel(line, 200) && GetPagePixel(line + 1, 200), c.bKept)
                << c.name << ", line " << line;
            EXPECT_FALSE(GetPagePixel(line, 199) || GetPagePixel(line, 201)) << c.name << ", line " << line;
        }
    }
}

// A staff from edge to edge with its top line on the second row, and a stem down the first columns through
// the four lower lines: the votes near the edges read only the page's own pixels.
TEST_F(StaffLinePixelsTest, LinesAreWhitenedUpToThePageEdges)
{
    MakePage(120, 100);
    FillRect(10, 0, 100, 3);
    std::vector<uint8_t> expected = Snapshot();
    ResetAnalysis();
    gnAvgLinkHeight = 2 << 10;

    MakePage(120, 100);
    AddStaff(1, 20, 0, 120, 0);
    FillRect(10, 0, 100, 3);
    ASSERT_EQ(WhitenSymbolPoints(), 0);
    EXPECT_EQ(Snapshot(), expected);
}

TEST_F(StaffLinePixelsTest, APageWithoutStavesIsLeftAlone)
{
    MakePage(200, 100);
    FillRect(10, 10, 12, 190);
    DrawRows(40, 40, {"#####", "#...#", "#####"});
    std::vector<uint8_t> before = Snapshot();
    ASSERT_EQ(WhitenSymbolPoints(), 0);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(StaffLinePixelsTest, TheKernelNeverOutgrowsItsList)
{
    auto pKernel = std::make_unique<LineKernel>();
    MakeGaussKernel(pKernel.get(), 0.8);
    EXPECT_EQ(pKernel->nCount, 25); // radius 2
    EXPECT_GT(pKernel->nWeightSum, 2000);
    MakeGaussKernel(pKernel.get(), 40.0); // radius 120 would need 58,081 entries
    EXPECT_LE(pKernel->nCount, kLineKernelCapacity);
    EXPECT_GT(pKernel->nCount, 0);
}

TEST_F(StaffLinePixelsTest, StrokeScoresGrowWithTheRunThroughThePixel)
{
    MakePage(100, 100);
    FillRect(50, 10, 52, 90); // a bare line two pixels thick
    FillRect(30, 60, 70, 62); // a stroke through it
    // Radius 3: one row of black below a line pixel gives up 4, down 12, score 2.
    EXPECT_EQ(MeasureStrokeThrough(50, 30, 0, 3), 2);
    // On the stroke: three rows above and below are black, 28 each way, score 25.
    EXPECT_EQ(MeasureStrokeThrough(50, 60, 0, 3), 25);
    // Beside the stroke, direction 1 looks up the column to the left, which is the stroke's.
    EXPECT_EQ(MeasureStrokeThrough(50, 62, 0, 3), 2);
    EXPECT_GT(MeasureStrokeThrough(50, 62, 1, 3), 2);
}

TEST_F(StaffLinePixelsTest, StrokesEndAtThePageEdges)
{
    MakePage(100, 100);
    FillRect(0, 80, 100, 82); // a stroke from the top row to the bottom one
    struct Case
    {
        int nRow, nColumn, nDirection, nScore;
    };
    // Radius 3. One black row before the edge scores 12 that way, three 28: RoundDiv(12 * 28, 32) = 11.
    const Case cases[] = {
        {1, 80, 0, 11}, {98, 81, 0, 11}, {0, 80, 0, 4}, {99, 80, 0, 4}, // no row beyond the edge: 4 and 28
        {50, 80, 0, 25}, {50, 99, 1, 1}, // from the last column, direction 1 looks down the column past the page
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeasureStrokeThrough(c.nRow, c.nColumn, c.nDirection, 3), c.nScore)
            << c.nRow << "/" << c.nColumn << " direction " << c.nDirection;
}

// The map starts as the page: an ink pixel reads the most a stroke scores, paper nothing, and neither is
// yet scored as a line pixel. Sizes whose pixel count is and is not a multiple of eight, so the last bytes
// are mapped as the others.
TEST_F(StaffLinePixelsTest, TheMapStartsAsThePage)
{
    const int kSizes[][2] = {{16, 4}, {13, 7}, {41, 9}};
    for (const auto& size : kSizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        ResetAnalysis();
        MakePage(size[0], size[1]);
        for (int r = 0; r < size[1]; ++r)
            for (int x = 0; x < size[0]; ++x)
                if ((x * 7 + r * 3) % 5 < 2 || x == size[0] - 1)
                    SetBlack(r, x);
        MakeLinePixelMap();
        for (int r = 0; r < size[1]; ++r)
            for (int x = 0; x < size[0]; ++x) {
                const int nByte = gstLinePixelMap.ppRows[r][x];
                ASSERT_GE(nByte, 64) << "row " << r << " column " << x << " is not scored yet";
                ASSERT_EQ(nByte & 63, GetPagePixel(r, x) ? 32 : 0) << "row " << r << " column " << x;
            }
        FreeLinePixelMap();
    }
}

// On speckled staves, through the page's edges, each line pixel's score is its best stroke of the three
// directions, and every black pixel of a line is scored.
TEST_F(StaffLinePixelsTest, EachLinePixelScoresItsBestStroke)
{
    struct Case
    {
        int nTopLine, nSpacing, nThickness, nRadius; // the radius the staff's spacing and thickness spread give
    };
    const Case kCases[] = {{20, 20, 2, 3}, {1, 20, 3, 3}, {12, 40, 4, 5}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "top line " << c.nTopLine << ", spacing " << c.nSpacing);
        ResetAnalysis();
        const int nWidth = 150;
        const int nHeight = c.nTopLine + 4 * c.nSpacing + c.nThickness + 2;
        MakePage(nWidth, nHeight);
        AddStaff(c.nTopLine, c.nSpacing, 0, nWidth, 0, c.nThickness);
        unsigned nSeed = 12345;
        for (int r = 0; r < nHeight; ++r)
            for (int x = 0; x < nWidth; ++x) {
                nSeed = nSeed * 1103515245u + 12345u;
                if ((nSeed >> 16) % 100 < 35 || x % 37 == 5 || (x % 29 == 3 && r % 11 < 8))
                    SetBlack(r, x);
            }
        MakeLinePixelMap();
        ScoreStaffLinePixels();
        int nScored = 0;
        for (int r = 0; r < nHeight; ++r)
            for (int x = 0; x < nWidth; ++x) {
                const int nByte = gstLinePixelMap.ppRows[r][x];
                const bool bOnLine = (r - c.nTopLine) % c.nSpacing < c.nThickness && r >= c.nTopLine;
                if (bOnLine) {
                    ASSERT_LT(nByte, 64) << "row " << r << " column " << x;
                }
                if (nByte >= 64)
                    continue;
                int nBest = 0;
                for (int d : {0, 1, -1})
                    nBest = std::max(nBest, MeasureStrokeThrough(r, x, d, c.nRadius));
                ASSERT_EQ(nByte, nBest) << "row " << r << " column " << x;
                ++nScored;
            }
        EXPECT_GT(nScored, 5 * nWidth * c.nThickness);
        FreeLinePixelMap();
    }
}

} // namespace
