// Grouping of other-symbol pieces: the contact measure and the enumeration of the ways a cluster
// splits into connected groups.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/symbols/SymbolGrouping.h"

#include <algorithm>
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
