// The white the beam-line search counts across the gap between two pieces: stepped without a division and
// read straight from the page's words, it must count what a division per column and a checked read per pixel
// count, for gaps inside the page and gaps that reach over its edges.

#include "recognition/engine/EnginePageFixture.h"

#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/lines/BeamLineSearch.h"
#include "recognition/engine/staff/BlackLineLinks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>

using namespace enginetest;

namespace {

class BeamGapCostTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetRecognitionEngine(); }
    void TearDown() override
    {
        ResetRecognitionEngine();
        FreePageImages();
    }
};

// A page of beams of ink and specks, so both black and white are counted, read as the engine's page.
bool ReadBeamsAndSpecks(int nWidth, int nHeight, std::mt19937* pRandom)
{
    CxImage* pImage = MakePageImage(nWidth, nHeight);
    std::uniform_int_distribution<int> coin(0, 2);
    for (int r = 0; r < nHeight; ++r)
        for (int c = 0; c < nWidth; ++c)
            if (coin(*pRandom) == 0 || (r / 12) % 3 == 0)
                SetBlack(pImage, r, c);
    gPageWorkImage = pImage;
    return ReadPageBitmap() == nullptr;
}

int CentreRow(const BeamPieceRun& r)
{
    return (r.nTop + r.nBottom) / 2;
}

// The cost as the search first wrote it: the line's row by a rounding division at each column, every pixel
// through the checked reader.
int ReferenceGapCost(const BeamPieceRun& a, const BeamPieceRun& b)
{
    const int Px = a.nColumn, Py = CentreRow(a);
    const int dx = b.nColumn - Px;
    const int dy = CentreRow(b) - Py;
    if (dx <= 0)
        return -1;
    const int nSteep = std::abs(dy) > dx ? (std::abs(dy) - dx) * 48 : 0;
    const int m = GetBeamRunMinHeight();
    int nWhite = 0;
    for (int x = Px + 1; x < b.nColumn; ++x) {
        const int y = Py + RoundDiv(dy * (x - Px), dx);
        for (int o : {0, -m / 2, m / 2, -m / 4, m / 4})
            nWhite += !GetPagePixel(y + o, x);
    }
    return nSteep + dx + std::abs(dy) + 16 * nWhite;
}

} // namespace

TEST_F(BeamGapCostTest, CountsTheSameWhiteAsARoundingDivisionPerColumn)
{
    constexpr int kWidth = 300, kHeight = 200;
    std::mt19937 random(63);
    ASSERT_TRUE(ReadBeamsAndSpecks(kWidth, kHeight, &random));
    std::uniform_int_distribution<int> coin(0, 2);

    std::uniform_int_distribution<int> column(-20, kWidth + 20);
    std::uniform_int_distribution<int> row(-20, kHeight + 20);
    for (int nLinkHeight : {0, 3, 7, 10}) {
        gnAvgLinkHeight = nLinkHeight << 10;
        int nInside = 0;
        for (int i = 0; i < 4000; ++i) {
            BeamPieceRun runs[2] = {{column(random), row(random), 0}, {column(random), row(random), 0}};
            runs[0].nBottom = runs[0].nTop + coin(random) * 3;
            runs[1].nBottom = runs[1].nTop + coin(random);
            BeamPiece p = {1, 1, 1, &runs[0]};
            BeamPiece q = {1, 1, 1, &runs[1]};
            const int nExpected = ReferenceGapCost(runs[0], runs[1]);
            if (nExpected < 0)
                continue;
            const int m = nLinkHeight / 2;
            if (runs[0].nColumn >= 0 && runs[1].nColumn <= kWidth && std::min(runs[0].nTop, runs[1].nTop) > m &&
                std::max(runs[0].nBottom, runs[1].nBottom) + m < kHeight)
                ++nInside;
            ASSERT_EQ(BeamGapCost(p, q), nExpected)
                << "link height " << nLinkHeight << ", from " << runs[0].nColumn << "/" << CentreRow(runs[0])
                << " to " << runs[1].nColumn << "/" << CentreRow(runs[1]);
        }
        // Both ways of reading were taken.
        EXPECT_GT(nInside, 200) << nLinkHeight;
    }
}

// A cost asked to stop at a bound is exact below it and, where it reaches the bound, the cost counted so far:
// never below the bound and never above the whole cost.
TEST_F(BeamGapCostTest, ACostStoppedAtABoundIsExactBelowItAndNeverBelowItAbove)
{
    constexpr int kWidth = 300, kHeight = 200;
    std::mt19937 random(6302);
    ASSERT_TRUE(ReadBeamsAndSpecks(kWidth, kHeight, &random));
    std::uniform_int_distribution<int> coin(0, 2);
    gnAvgLinkHeight = 6 << 10;

    std::uniform_int_distribution<int> column(-10, kWidth + 10);
    std::uniform_int_distribution<int> row(-10, kHeight + 10);
    int nCut = 0;
    for (int i = 0; i < 2000; ++i) {
        BeamPieceRun runs[2] = {{column(random), row(random), 0}, {column(random), row(random), 0}};
        runs[0].nBottom = runs[0].nTop + coin(random);
        runs[1].nBottom = runs[1].nTop + coin(random);
        BeamPiece p = {1, 1, 1, &runs[0]};
        BeamPiece q = {1, 1, 1, &runs[1]};
        const int nExact = BeamGapCost(p, q);
        for (int nStop : {1, nExact / 3, nExact / 2, nExact - 17, nExact - 1, nExact, nExact + 1, INT_MAX}) {
            if (nStop < 1)
                continue;
            const int nCost = BeamGapCost(p, q, nStop);
            if (nExact < nStop) {
                ASSERT_EQ(nCost, nExact) << "stop " << nStop;
            } else {
                ASSERT_GE(nCost, nStop) << "exact " << nExact;
                ASSERT_LE(nCost, nExact) << "stop " << nStop;
                if (nCost < nExact)
                    ++nCut;
            }
        }
    }
    // Many counts were cut short.
    EXPECT_GT(nCut, 500);
}
