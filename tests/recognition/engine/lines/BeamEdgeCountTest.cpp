// The edge columns the beam-line rating counts around a candidate line: counted a page word at a time over
// spans of columns with the same rows, they must be what a per-column count of every pair of end rows gives,
// for level, rising and falling lines, lines within one word and lines across many, and edges a fractional
// number of rows apart.

#include "recognition/engine/EnginePageFixture.h"

#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/lines/BeamLineSearch.h"
#include "recognition/engine/staff/StaffTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace enginetest;

namespace {

class BeamEdgeCountTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetRecognitionEngine(); }
    void TearDown() override
    {
        ResetRecognitionEngine();
        FreePageImages();
    }
};

// Sloping beams and specks, so every column holds edges of both kinds at different rows.
bool ReadBeamsAndSpecks(int nWidth, int nHeight, std::mt19937* pRandom)
{
    CxImage* pImage = MakePageImage(nWidth, nHeight);
    std::uniform_int_distribution<int> coin(0, 3);
    for (int r = 0; r < nHeight; ++r)
        for (int c = 0; c < nWidth; ++c)
            if (coin(*pRandom) == 0 || ((r + c / 9) / 5) % 3 == 0)
                SetBlack(pImage, r, c);
    gPageWorkImage = pImage;
    return ReadPageBitmap() == nullptr;
}

// Column by column through the checked reader: white e rows above the line and black below it for a top
// edge, the reverse for a bottom edge.
int ReferenceEdgeColumns(int nRow1, int x1, int nRow2, int x2, bool bTop)
{
    const double e = StaffSpaceToPixels(5);
    const double dSlope = static_cast<double>(nRow2 - nRow1) / (x2 - x1);
    int n = 0;
    for (int x = x1; x < x2; ++x) {
        const double f = dSlope * (x - x1) + nRow1;
        const int nOuter = GetPagePixel(static_cast<int>(RoundToInt(f - e)), x);
        const int nInner = GetPagePixel(static_cast<int>(RoundToInt(f)) + 1, x);
        if (bTop ? (!nOuter && nInner) : (nOuter && !nInner))
            ++n;
    }
    return n;
}

} // namespace

TEST_F(BeamEdgeCountTest, CountsWhatEveryPairOfEndRowsCountsColumnByColumn)
{
    constexpr int kWidth = 300, kHeight = 200;
    std::mt19937 random(6303);
    ASSERT_TRUE(ReadBeamsAndSpecks(kWidth, kHeight, &random));
    struct Case
    {
        int x1, y1, x2, y2, half, r;
    };
    // Rows stay between 64 and 127, where the rows of one slope can be shared.
    const Case kCases[] = {
        {3, 90, 250, 90, 3, 3},   // level, across many words
        {0, 80, 300, 95, 2, 4},   // rising, the whole page width
        {17, 110, 140, 78, 4, 2}, // falling steeply
        {40, 95, 50, 97, 3, 3},   // within one word
        {32, 85, 96, 90, 1, 0},   // on word boundaries, one pair of rows
        {63, 100, 65, 100, 2, 2}, // two columns astride a boundary
        {10, 124, 290, 70, 1, 1}, // a row change every few columns: more spans than one batch of counts
    };
    for (int nSpacing : {20, 27, 46}) {
        gnPageStaffSpacing = nSpacing << 10;
        for (const Case& c : kCases) {
            int nTop = -1, nBottom = -1;
            ASSERT_TRUE(CountEdgeColumnsBySlope(c.x1, c.y1, c.x2, c.y2, c.half, c.r, &nTop, &nBottom));
            int nExpectedTop = 0, nExpectedBottom = 0;
            for (int i = -c.r; i <= c.r; ++i)
                for (int j = -c.r; j <= c.r; ++j) {
                    nExpectedTop =
                        std::max(nExpectedTop, ReferenceEdgeColumns(c.y1 - c.half + i, c.x1,
                                                                    c.y2 - c.half + j, c.x2, true));
                    nExpectedBottom =
                        std::max(nExpectedBottom, ReferenceEdgeColumns(c.y1 + c.half + i, c.x1,
                                                                       c.y2 + c.half + j, c.x2, false));
                }
            EXPECT_EQ(nTop, nExpectedTop) << "spacing " << nSpacing << ", from " << c.x1 << "/" << c.y1;
            EXPECT_EQ(nBottom, nExpectedBottom) << "spacing " << nSpacing << ", from " << c.x1 << "/" << c.y1;
            EXPECT_GT(nExpectedTop + nExpectedBottom, 0);
        }
    }
}

TEST_F(BeamEdgeCountTest, RefusesLinesWhoseRowsCannotBeShared)
{
    constexpr int kWidth = 300, kHeight = 200;
    std::mt19937 random(6304);
    ASSERT_TRUE(ReadBeamsAndSpecks(kWidth, kHeight, &random));
    gnPageStaffSpacing = 20 << 10;
    int nTop = -1, nBottom = -1;
    EXPECT_FALSE(CountEdgeColumnsBySlope(10, 120, 100, 130, 3, 2, &nTop, &nBottom)); // rows cross 128
    EXPECT_FALSE(CountEdgeColumnsBySlope(10, 190, 100, 196, 3, 2, &nTop, &nBottom)); // below the page
    EXPECT_FALSE(CountEdgeColumnsBySlope(250, 90, 310, 90, 3, 2, &nTop, &nBottom));  // right of the page
    EXPECT_EQ(nTop, -1);
    EXPECT_EQ(nBottom, -1);
}
