/*
 * Checks integer and floating-point points: construction, offsets, squared distance, and mapping a
 * point from one rectangle into another.
 */
#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"

#include <gtest/gtest.h>

TEST(CMPointTest, ConstructionAndOffset)
{
    EXPECT_EQ(CMPoint(), QPoint(0, 0));
    EXPECT_EQ(CMPoint(tagPOINT{3, -4}), QPoint(3, -4));
    CMPoint p(QPoint(1, 2));
    p.Offset(10, -20);
    EXPECT_EQ(p, QPoint(11, -18));
    p.SetPoint(-5, 6);
    const QPoint q = p;
    EXPECT_EQ(q, QPoint(-5, 6));
    // The result is the squared distance, 3 * 3 + 4 * 4 = 25, with no root taken.
    EXPECT_EQ(CMPoint(0, 0).DistanceSquared(CMPoint(3, 4)), 25);
    EXPECT_EQ(CMPoint(-1, -1).DistanceSquared(CMPoint(2, 3)), 25);
}

TEST(CMPointTest, PointFTakesFloats)
{
    CMPointF f;
    EXPECT_EQ(f, QPointF(0, 0));
    f.SetPoint(1.5f, -2.25f);
    f.Offset(0.5f, 0.25f);
    EXPECT_DOUBLE_EQ(f.x(), 2.0);
    EXPECT_DOUBLE_EQ(f.y(), -2.0);
    // The float is widened unchanged, so the result is the float nearest to 0.1 and not the double
    // 0.1.
    EXPECT_DOUBLE_EQ(CMPointF(0.1f, 0.0f).x(), double(0.1f));
}

TEST(CMPointTest, MapRectToRectScalesEachAxis)
{
    struct Case
    {
        CMRect from;
        CMRect to;
        CMPoint in;
        CMPoint expected;
    };
    // Rectangles by inclusive edges: from is 100 x 50 at (0, 0).
    const CMRect from(QPoint(0, 0), QPoint(99, 49));
    // The offset from the source corner is scaled by the ratio of the extents and truncated: 99 *
    // 50 / 100 = 49.5 gives 49. In the mirrored case the width is 0 - 99 + 1 = -98, so 10 * -98 /
    // 100 = -9.8 becomes -9 and x is 99 - 9 = 90.
    const Case cases[] = {
        {from, CMRect(QPoint(10, 20), QPoint(259, 69)), CMPoint(10, 10), CMPoint(35, 30)}, // x 2.5, y 1
        {from, CMRect(QPoint(0, 0), QPoint(49, 24)), CMPoint(60, 40), CMPoint(30, 20)}, // halving keeps shape
        {from, CMRect(QPoint(0, 0), QPoint(49, 24)), CMPoint(99, 49), CMPoint(49, 24)},
        {from, CMRect(QPoint(100, 100), QPoint(100, 100)), CMPoint(50, 30), CMPoint(100, 100)},
        {CMRect(QPoint(5, 5), QPoint(4, 4)), from, CMPoint(7, 8), CMPoint(7, 8)}, // zero extent: unchanged
        {from, CMRect(QPoint(99, 0), QPoint(0, 49)), CMPoint(10, 0), CMPoint(90, 0)}, // negative: mirrored
    };
    for (const Case& c : cases) {
        CMPoint p = c.in;
        p.MapRectToRect(c.from, c.to);
        EXPECT_EQ(p, c.expected) << c.in.x() << "," << c.in.y();
    }
}
