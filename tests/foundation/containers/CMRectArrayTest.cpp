/*
 * Checks the rectangle array's null results, its shifting of all elements by an offset, and the
 * static measure of how deeply one set of rectangles reaches into another.
 */
#include "foundation/containers/CMRectArray.h"

#include <gtest/gtest.h>

namespace {

CMRect R(int l, int t, int r, int b)
{
    CMRect rect;
    rect.SetRect(l, t, r, b);
    return rect;
}

} // namespace

TEST(CMRectArrayTest, NeutralRectangleIsNull)
{
    CMRectArray a;
    a.Add(R(1, 2, 3, 4));
    const CMRectArray& constant = a;
    EXPECT_TRUE(constant[1].IsRectNull());
    EXPECT_TRUE(a.GetAt(-1).IsRectNull());
    EXPECT_EQ(a.GetAt(5).Width(), 0);
    EXPECT_EQ(a.Append(a), 1);
    EXPECT_EQ(a.GetSize(), 1);
}

TEST(CMRectArrayTest, OffsetRectsMovesEveryRectangle)
{
    CMRectArray a;
    a.Add(R(0, 0, 9, 9));
    a.Add(R(-5, 5, 5, 15));
    a.OffsetRects(CMPoint(10, -5));
    // Both corners move by (10, -5): (0, 0) becomes (10, -5) and (9, 9) becomes (19, 4), so the
    // size is kept.
    EXPECT_EQ(a.GetAt(0), QRect(QPoint(10, -5), QPoint(19, 4)));
    EXPECT_EQ(a.GetAt(1), QRect(QPoint(5, 0), QPoint(15, 10)));
}

TEST(CMRectArrayTest, MaxHorizontalOverlap)
{
    CMRectArray left;
    left.Add(R(0, 0, 10, 10));
    left.Add(R(0, 20, 18, 30));
    CMRectArray right;
    right.Add(R(15, 0, 30, 10));  // beside the first, reached by neither in its rows
    right.Add(R(12, 25, 30, 40)); // reached by the second, 6 units deep
    // Only rows 25 to 30 are shared by an overlapping pair, where the left side ends at 18 and the
    // right side starts at 12, giving 6.
    EXPECT_EQ(CMRectArray::GetMaxHorizontalOverlap(&left, &right), 6);

    // Outlines moved to their objects' positions, as the spacing engine does.
    right.OffsetRects(CMPoint(10, 0));
    // The right side now starts at 25 and 22, past 18; a gap counts as 0, not as a negative
    // overlap.
    EXPECT_EQ(CMRectArray::GetMaxHorizontalOverlap(&left, &right), 0);

    const CMRectArray empty;
    EXPECT_EQ(CMRectArray::GetMaxHorizontalOverlap(&left, &empty), 0);
    EXPECT_EQ(CMRectArray::GetMaxHorizontalOverlap(nullptr, &left), 0);
    EXPECT_EQ(CMRectArray::GetMaxHorizontalOverlap(&left, nullptr), 0);
}
