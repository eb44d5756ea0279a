// Which earlier piece a box overlaps: across cell edges, past the page's top left, for boxes without
// width, and the first of several in table order.

#include "recognition/engine/segments/OverlapBoxGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

IMAGEPIECE Box(int nTop, int nLeft, int nHeight, int nWidth)
{
    IMAGEPIECE p{};
    p.nTop = nTop;
    p.nLeft = nLeft;
    p.nHeight = nHeight;
    p.nWidth = nWidth;
    return p;
}

TEST(OverlapBoxGrid, AnswersTheFirstPieceWhoseBoxOverlaps)
{
    const std::vector<IMAGEPIECE> table = {
        Box(10, 10, 5, 5),       // 0: a speck
        Box(60, 60, 10, 10),     // 1: across the cell edges in both directions
        Box(-5, -5, 8, 8),       // 2: reaching past the page's top left
        Box(200, 130, 1, 0),     // 3: no width, inside piece 4
        Box(100, 100, 400, 400), // 4: over many cells
    };
    const OverlapBoxGrid grid(table.data(), static_cast<int>(table.size()));
    const struct
    {
        IMAGEPIECE box;
        int nExpected;
        const char* pszWhy;
    } cases[] = {
        {Box(15, 10, 5, 5), -1, "right below piece 0, sharing its edge"},
        {Box(14, 14, 1, 1), 0, "the last pixel of piece 0"},
        {Box(69, 69, 3, 3), 1, "the far corner of piece 1, in its second cell"},
        {Box(63, 63, 1, 1), 1, "piece 1's pixel in its first cell"},
        {Box(-10, -10, 6, 6), 2, "above and left of the page"},
        {Box(199, 129, 3, 3), 3, "around the box without width, which comes before piece 4"},
        {Box(450, 450, 10, 10), 4, "deep inside piece 4"},
        {Box(500, 500, 5, 5), -1, "at piece 4's corner, outside it"},
        {Box(95, 95, 10, 10), 4, "over piece 4's top left corner"},
        {Box(300, 0, 5, 0), -1, "a box without width left of everything"},
        {Box(300, 200, 5, 0), 4, "a box without width inside piece 4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid.FirstOverlap(c.box), c.nExpected) << c.pszWhy;
}

TEST(OverlapBoxGrid, AnEmptyTableOverlapsNothing)
{
    const OverlapBoxGrid grid(nullptr, 0);
    EXPECT_EQ(grid.FirstOverlap(Box(0, 0, 10, 10)), -1);
    EXPECT_EQ(grid.FirstOverlap(Box(0, 0, 10, 0)), -1);
}

} // namespace
