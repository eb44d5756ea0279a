// Grouping of other-symbol pieces: the contact measure and the enumeration of the ways a cluster
// splits into connected groups.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/symbols/OtherSymbols.h"
#include "recognition/engine/symbols/SymbolGrouping.h"

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

using namespace analysistest;

namespace {

class SymbolGrouping : public AnalysisTest
{
protected:
    static void ClearGrid()
    {
        std::fill(&gSymbolGrouping.abContactGrid[0][0],
                  &gSymbolGrouping.abContactGrid[0][0] + kContactGridRows * kContactGridColumns, uint8_t(0));
    }
};

TEST_F(SymbolGrouping, TheContactScoreFallsWithTheGapBetweenTheGroups)
{
    struct Case
    {
        int nFirstColumn, nSecondColumn, nScore;
    } cases[] = {
        {0, 1, 150},    // side by side in one row: touching in one horizontal direction only
        {0, 7, 102400}, // seven cells apart: no contact at all
    };
    for (const Case& c : cases) {
        ClearGrid();
        gSymbolGrouping.abContactGrid[0][c.nFirstColumn] = 1;
        gSymbolGrouping.abContactGrid[0][c.nSecondColumn] = 2;
        EXPECT_EQ(ScoreGridContacts(c.nSecondColumn + 1, 1), c.nScore) << c.nSecondColumn;
    }
    ClearGrid();
    EXPECT_THROW(ScoreGridContacts(31, 1), OCRException);
}

TEST_F(SymbolGrouping, TheContactScoreWeighsTheClosestSeparationAlongEveryLineOfTheGrid)
{
    // Contacts along rows, columns, diagonals and antidiagonals, with empty cells between and a group's cells
    // interleaved with the other's, from single touching cells to crowded grids of the full size.
    struct Case
    {
        int nRows, nColumns;
        unsigned nSeed;
        int nPercent; // of cells marked (seeded grids)
        int nScore;
    } cases[] = {
        {2, 2, 0, 0, 212},   {2, 2, 0, 1, 212},    {6, 1, 0, 2, 204},  {1, 30, 4, 20, 348}, {50, 1, 5, 15, 218},
        {7, 5, 3, 30, 69},   {13, 29, 6, 10, 69},  {50, 30, 1, 3, 122}, {50, 30, 2, 40, 61}, {33, 17, 7, 6, 87},
    };
    for (const Case& c : cases) {
        ClearGrid();
        if (c.nSeed == 0 && c.nPercent == 0) { // diagonal neighbours
            gSymbolGrouping.abContactGrid[0][0] = 1;
            gSymbolGrouping.abContactGrid[1][1] = 2;
        } else if (c.nSeed == 0 && c.nPercent == 1) { // antidiagonal neighbours
            gSymbolGrouping.abContactGrid[1][0] = 1;
            gSymbolGrouping.abContactGrid[0][1] = 2;
        } else if (c.nSeed == 0) { // one column: 2, two empty cells, 1, 2
            gSymbolGrouping.abContactGrid[0][0] = 2;
            gSymbolGrouping.abContactGrid[3][0] = 1;
            gSymbolGrouping.abContactGrid[5][0] = 2;
        } else {
            std::mt19937 random(c.nSeed);
            for (int r = 0; r < c.nRows; ++r)
                for (int k = 0; k < c.nColumns; ++k)
                    if (static_cast<int>(random() % 100) < c.nPercent)
                        gSymbolGrouping.abContactGrid[r][k] = static_cast<uint8_t>(1 + random() % 2);
        }
        EXPECT_EQ(ScoreGridContacts(c.nColumns, c.nRows), c.nScore)
            << c.nRows << " x " << c.nColumns << " seed " << c.nSeed;
    }
}

// A piece of the other-symbol list whose ink is every bit for which the pattern returns true.
template <class Pattern>
int AddPatternPiece(int nTop, int nLeft, int nHeight, int nWidth, Pattern bInk)
{
    IMAGEPIECE piece{nTop, nLeft, nHeight, nWidth, nullptr, -1, 0};
    const int nWords = (nHeight * nWidth + 31) / 32;
    EngineAllocOrThrowRaw(reinterpret_cast<void**>(&piece.pdwBits), nWords * 4);
    std::fill(piece.pdwBits, piece.pdwBits + nWords, 0u);
    for (int r = 0; r < nHeight; ++r)
        for (int c = 0; c < nWidth; ++c)
            if (bInk(r, c)) {
                const int i = r * nWidth + c;
                piece.pdwBits[i >> 5] |= 1u << (i & 31);
            }
    return AddOtherSymbol(piece, -1, 0);
}

EngineRect RectOfSets(const std::vector<int>& first, const std::vector<int>& second)
{
    EngineRect u{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const std::vector<int>* pSet : {&first, &second})
        for (int i : *pSet) {
            const EngineRect r = GetOtherSymbolRect(i);
            u = EngineRect{std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
                           std::max(u.bottom, r.bottom)};
        }
    return u;
}

// The grouping skips drawing the contact grid of a pair whose floor already loses to the closest candidate:
// a floor above the measured compactness would drop a pair that should have won.
TEST_F(SymbolGrouping, TheCompactnessFloorNeverExceedsTheMeasure)
{
    gnPageStaffSpacing = 17 << 10; // cells of 3.4 pixels: the sample rows fall unevenly
    uint32_t nSeed = 12345;
    auto next = [&nSeed] {
        nSeed = nSeed * 1103515245u + 12345u;
        return (nSeed >> 16) & 0x7fff;
    };
    // A lone piece, a ring with a hole, two pieces as one set: against a speckled piece placed all around.
    struct Shape
    {
        const char* pszName;
        int nHeight, nWidth;
        bool bRing, bPair;
    } shapes[] = {{"block", 6, 5, false, false}, {"ring", 14, 12, true, false}, {"pair", 5, 4, false, true}};
    int nPruned = 0, nTotal = 0;
    for (const Shape& shape : shapes) {
        for (int dy = -22; dy <= 22; dy += 3) {
            for (int dx = -22; dx <= 22; dx += 3) {
                ResetAnalysis();
                gnPageStaffSpacing = 17 << 10;
                std::vector<int> first, second;
                const int nTop = 60, nLeft = 60;
                first.push_back(AddPatternPiece(nTop, nLeft, shape.nHeight, shape.nWidth, [&](int r, int c) {
                    return !shape.bRing || r < 2 || c < 2 || r >= shape.nHeight - 2 || c >= shape.nWidth - 2;
                }));
                if (shape.bPair)
                    first.push_back(AddPatternPiece(nTop + 9, nLeft + 7, 4, 6, [](int, int) { return true; }));
                std::vector<uint8_t> speckle(7 * 9);
                for (uint8_t& b : speckle)
                    b = next() % 3 == 0;
                second.push_back(AddPatternPiece(nTop + dy, nLeft + dx, 7, 9,
                                                 [&](int r, int c) { return speckle[r * 9 + c] != 0; }));
                const EngineRect u = RectOfSets(first, second);
                const int nMeasure = MeasurePairCompactness(first.data(), static_cast<int>(first.size()),
                                                            second.data(), static_cast<int>(second.size()), u);
                const int nFloor = PairCompactnessFloor(first.data(), static_cast<int>(first.size()),
                                                        second.data(), static_cast<int>(second.size()), u);
                EXPECT_LE(nFloor, nMeasure) << shape.pszName << " dx " << dx << " dy " << dy;
                // The same sets the other way round: the floor does not depend on which set is first.
                EXPECT_EQ(PairCompactnessFloor(second.data(), 1, first.data(), static_cast<int>(first.size()), u),
                          nFloor)
                    << shape.pszName << " dx " << dx << " dy " << dy;
                ++nTotal;
                if (nFloor == nMeasure && nMeasure > 200)
                    ++nPruned;
            }
        }
    }
    // Far from each other the floor is the measure itself: a floor stuck at the least compactness would
    // never let the search skip a grid.
    EXPECT_GT(nPruned, nTotal / 3);
}

TEST_F(SymbolGrouping, ClustersSplitIntoConnectedGroups)
{
    uint8_t all[64] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            all[i * 8 + j] = 1;
    PartitionResult r = EnumerateSymbolPartitions(all, 3, kMaxPartitions);
    std::vector<int> subsets(r.pnSubsets, r.pnSubsets + r.nSubsetCount);
    EXPECT_EQ(subsets, (std::vector<int>{1, 2, 4, 3, 5, 6, 7}));
    ASSERT_EQ(r.nPartitionCount, 5);
    EXPECT_EQ(r.pstPartitions[0].nCount, 3) << "the singletons come first";

    uint8_t apart[64] = {};
    apart[0] = apart[9] = 1;
    r = EnumerateSymbolPartitions(apart, 2, kMaxPartitions);
    EXPECT_EQ(r.nSubsetCount, 2);
    ASSERT_EQ(r.nPartitionCount, 1);
    EXPECT_EQ(r.pstPartitions[0].nCount, 2);

    r = EnumerateSymbolPartitions(all, 3, 2);
    EXPECT_EQ(r.nPartitionCount, 2) << "the limit";
    EXPECT_THROW(EnumerateSymbolPartitions(all, 9, kMaxPartitions), OCRException);
    EXPECT_THROW(EnumerateSymbolPartitions(all, 3, 0), OCRException);
    FreeSymbolGrouping();
}

} // namespace
