/*
 * Checks an integer rectangle built on QRect, whose stored right and bottom edges are inclusive.
 * Some constructors take exclusive edges while the setters take inclusive ones, so expected values
 * are written as the four stored edges. R builds a rectangle from such edges and E reads them
 * back. The tests go on from construction to emptiness, moving, union, intersection, overlap and
 * fitting.
 */
#include "foundation/core/CMRect.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// Rectangles are compared and printed by their four stored (inclusive) edges.
struct Edges
{
    int l, t, r, b;
    bool operator==(const Edges& o) const { return l == o.l && t == o.t && r == o.r && b == o.b; }
};

// This stands in the same namespace as Edges so that gtest finds it by argument-dependent lookup
// and prints the four edges in failure messages.
std::ostream& operator<<(std::ostream& os, const Edges& e)
{
    return os << "(" << e.l << ", " << e.t << ", " << e.r << ", " << e.b << ")";
}

Edges E(const QRect& r)
{
    return Edges{r.left(), r.top(), r.right(), r.bottom()};
}

// Builds a rectangle from inclusive edges, as stored.
CMRect R(int l, int t, int r, int b)
{
    // SetRect takes inclusive edges. The constructor with four ints would store right and bottom
    // one less.
    CMRect rect;
    rect.SetRect(l, t, r, b);
    return rect;
}

} // namespace

TEST(CMRectTest, ConstructorsDifferInTheirEdgeConvention)
{
    struct Case
    {
        const char* how;
        CMRect rect;
        Edges expected;
    };
    // The same record goes through the constructor, the assignment and SetRect below. The
    // constructor alone reads it as exclusive, so it stores 29 and 39 where the other two store 30
    // and 40.
    const tagRECT record{10, 20, 30, 40};
    CMRect assigned;
    assigned = record;
    CMRect fromPointer;
    fromPointer.SetRect(&record);
    CMRect withWidth = R(5, 5, 0, 0);
    // The setters keep the left and top edges and move the opposite ones: 5 + 10 - 1 = 14 and 5 +
    // 3 - 1 = 7.
    withWidth.SetWidth(10);
    withWidth.SetHeight(3);
    CMRect cleared = R(1, 2, 3, 4);
    cleared.SetRectEmpty();
    CMRect copied;
    copied.CopyRect(R(1, 2, 3, 4));
    CMRect fromQRect;
    fromQRect.SetRect(QRect(1, 2, 10, 20));
    const Case cases[] = {
        {"default", CMRect(), {0, 0, -1, -1}},
        {"four ints (exclusive)", CMRect(10, 20, 30, 40), {10, 20, 29, 39}},
        {"SetRect four ints (inclusive)", R(10, 20, 30, 40), {10, 20, 30, 40}},
        {"tagPOINT pair (exclusive)", CMRect(tagPOINT{1, 2}, tagPOINT{5, 6}), {1, 2, 4, 5}},
        {"tagRECT constructor (exclusive)", CMRect(record), {10, 20, 29, 39}},
        {"tagRECT assignment (inclusive)", assigned, {10, 20, 30, 40}},
        {"SetRect(tagRECT*) (inclusive)", fromPointer, {10, 20, 30, 40}},
        {"QPoint pair (inclusive)", CMRect(QPoint(1, 2), QPoint(5, 6)), {1, 2, 5, 6}},
        {"point and size", CMRect(CMPoint(3, 4), CMSize(10, 2)), {3, 4, 12, 5}},
        {"QRect", CMRect(QRect(1, 2, 10, 20)), {1, 2, 10, 21}},
        {"SetRect(QRect)", fromQRect, {1, 2, 10, 21}},
        {"SetWidth/SetHeight", withWidth, {5, 5, 14, 7}},
        {"SetRectEmpty", cleared, {0, 0, -1, -1}},
        {"CopyRect", copied, {1, 2, 3, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(E(c.rect), c.expected) << c.how;

    // Exclusive edges give 30 - 10 = 20 units. Inclusive edges count both ends, so 20 to 40 is 21.
    EXPECT_EQ(CMRect(10, 20, 30, 40).Width(), 20);
    EXPECT_EQ(R(10, 20, 30, 40).Height(), 21);
    // A round trip through the tagRECT record loses one unit, because the constructor reads it exclusive.
    const CMRect original = R(0, 0, 9, 9);
    EXPECT_EQ(E(CMRect(original.GetRECT())), (Edges{0, 0, 8, 8}));
}

TEST(CMRectTest, EmptyNullAndQueries)
{
    struct Case
    {
        CMRect rect;
        bool empty;
        bool null;
    };
    // IsRectEmpty compares stored edges: a rectangle from 5 to 5 is one unit wide but counts as
    // empty, as does the single unit at (0, 0). Null is narrower and holds here for the default
    // rectangle, which has no extent at all.
    const Case cases[] = {
        {CMRect(), true, true},       {R(5, 5, 5, 9), true, false},    {R(5, 5, 6, 9), false, false},
        {R(5, 5, 9, 5), true, false}, {R(-1, -1, 0, 0), false, false}, {R(0, 0, 0, 0), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rect.IsRectEmpty(), c.empty) << E(c.rect);
        EXPECT_EQ(c.rect.IsRectNull(), c.null) << E(c.rect);
    }
    EXPECT_EQ(CMRect().Width(), 0);
    EXPECT_EQ(CMRect().Height(), 0);
    CMRect normalized;
    // The default edges 0 and -1 are swapped, which makes a rectangle of 2 by 2 units. Test for
    // emptiness before normalizing, because the answer is different afterwards.
    normalized.NormalizeRect();
    EXPECT_EQ(E(normalized), (Edges{-1, -1, 0, 0}));
    EXPECT_FALSE(normalized.IsRectNull());
    EXPECT_FALSE(normalized.IsRectEmpty());

    const CMRect r = R(10, 20, 30, 40);
    EXPECT_TRUE(r.PtInRect(CMPoint(10, 20)));
    // The right and bottom edges belong to the rectangle; the first x outside is 31.
    EXPECT_TRUE(r.PtInRect(CMPoint(30, 40)));
    EXPECT_FALSE(r.PtInRect(CMPoint(31, 40)));
    EXPECT_FALSE(r.PtInRect(CMPoint(10, 19)));
    EXPECT_TRUE(r.ContainsRect(R(10, 20, 30, 40)));
    EXPECT_FALSE(r.ContainsRect(R(10, 20, 31, 40)));
    EXPECT_EQ(r.Size(), QSize(21, 21));
    EXPECT_EQ(r.TopLeft(), QPoint(10, 20));
    EXPECT_EQ(r.BottomRight(), QPoint(30, 40));
    EXPECT_EQ(r.CenterPoint(), QPoint(20, 30));
    EXPECT_EQ(R(-5, -5, 0, 0).CenterPoint(), QPoint(-2, -2)); // truncation toward zero
    // GetRECT hands out the inclusive edges unchanged.
    const tagRECT record = r.GetRECT();
    EXPECT_EQ((Edges{record.left, record.top, record.right, record.bottom}), (Edges{10, 20, 30, 40}));
}

TEST(CMRectTest, MovingAndResizing)
{
    CMRect r = R(0, 0, 9, 9);
    r.OffsetRect(5, -5);
    EXPECT_EQ(E(r), (Edges{5, -5, 14, 4}));
    r.OffsetRect(CMPoint(-5, 5));
    r.MoveToXY(100, 200);
    EXPECT_EQ(E(r), (Edges{100, 200, 109, 209}));
    // Two arguments move both sides of an axis outward. Four arguments apply to left, top, right
    // and bottom in that order, and DeflateRect with the same values reverses either form.
    r.InflateRect(1, 2);
    EXPECT_EQ(E(r), (Edges{99, 198, 110, 211}));
    r.DeflateRect(1, 2);
    r.InflateRect(1, 2, 3, 4);
    EXPECT_EQ(E(r), (Edges{99, 198, 112, 213}));
    r.DeflateRect(1, 2, 3, 4);
    EXPECT_EQ(E(r), (Edges{100, 200, 109, 209}));

    CMRect grow = R(10, 10, 20, 20);
    grow.IncludePoint(CMPoint(5, 15));
    grow.IncludePoint(CMPoint(25, 30));
    // This point already lies inside, so it must not change the edges.
    grow.IncludePoint(CMPoint(12, 12));
    EXPECT_EQ(E(grow), (Edges{5, 10, 25, 30}));

    CMRect swapped = R(10, 20, 0, 5);
    swapped.NormalizeRect();
    EXPECT_EQ(E(swapped), (Edges{0, 5, 10, 20}));

    CMRect moved = R(1, 2, 3, 4);
    moved += tagPOINT{10, 20};
    EXPECT_EQ(E(moved), (Edges{11, 22, 13, 24}));
    moved -= tagPOINT{10, 20};
    EXPECT_EQ(E(moved + tagPOINT{1, 1}), (Edges{2, 3, 4, 5}));
    EXPECT_EQ(E(moved - tagPOINT{1, 1}), (Edges{0, 1, 2, 3}));
    // Adding a rectangle adds edge to edge, unlike adding a point: (1, 2, 3, 4) + (1, 1, 2, 2) =
    // (2, 3, 5, 6).
    moved += R(1, 1, 2, 2);
    EXPECT_EQ(E(moved), (Edges{2, 3, 5, 6}));
}

TEST(CMRectTest, UnionRect)
{
    struct Case
    {
        CMRect a;
        CMRect b;
        bool includeEmpty;
        Edges expected;
    };
    // Without includeEmpty an empty operand is skipped. With it the edges take part as stored, so
    // the default rectangle pulls the left and top edges to 0. R(50, 50, 50, 60) is skipped
    // because its left and right edges are equal.
    const Case cases[] = {
        {CMRect(), R(10, 10, 20, 20), false, {10, 10, 20, 20}},
        {CMRect(), R(10, 10, 20, 20), true, {0, 0, 20, 20}},
        {R(10, 10, 20, 20), R(50, 50, 50, 60), false, {10, 10, 20, 20}},
        {R(10, 10, 20, 20), R(15, 5, 30, 18), false, {10, 5, 30, 20}},
        {R(-10, 0, 0, 10), R(10, 10, 20, 20), true, {-10, 0, 20, 20}},
    };
    for (const Case& c : cases) {
        CMRect u = R(99, 99, 99, 99);
        EXPECT_TRUE(u.UnionRect(&c.a, &c.b, c.includeEmpty));
        EXPECT_EQ(E(u), c.expected) << E(c.a) << " + " << E(c.b);
    }
    CMRect self = R(0, 0, 5, 5);
    const CMRect other = R(3, 3, 9, 9);
    // The target is also an operand, so its old edges must be read before the result is stored.
    // The null operand below makes the call fail and leaves the target as it was.
    EXPECT_TRUE(self.UnionRect(&self, &other, false));
    EXPECT_EQ(E(self), (Edges{0, 0, 9, 9}));
    EXPECT_FALSE(self.UnionRect(nullptr, &other, true));
    EXPECT_EQ(E(self), (Edges{0, 0, 9, 9}));
}

TEST(CMRectTest, IntersectRect)
{
    struct Case
    {
        CMRect a;
        CMRect b;
        bool shares;
        Edges common;    // the rectangle after IntersectRect(a, b) when it shares units
        Edges inclusive; // after IntersectRectInclusive(a, b)
    };
    const Edges unchanged{77, 77, 88, 88};
    const Edges null{0, 0, -1, -1};
    // Sharing one column is enough: edges 0 to 9 and 9 to 20 meet in the column 9, while 0 to 9
    // and 10 to 20 merely touch. A result one unit wide counts as shared here, although
    // IsRectEmpty would call it empty.
    const Case cases[] = {
        {R(0, 0, 9, 9), R(20, 20, 29, 29), false, unchanged, null},
        {R(0, 0, 9, 9), R(5, 5, 14, 14), true, {5, 5, 9, 9}, {5, 5, 9, 9}},
        {R(0, 0, 9, 9), R(9, 0, 20, 9), true, {9, 0, 9, 9}, {9, 0, 9, 9}},
        {R(0, 0, 9, 9), R(10, 0, 20, 9), false, unchanged, null},
        {R(0, 0, 9, 9), R(3, 3, 3, 20), true, {3, 3, 3, 9}, {3, 3, 3, 9}},
        {CMRect(), R(-5, -5, 5, 5), false, unchanged, null},
        {R(0, 0, 9, 9), R(0, 0, 9, 9), true, {0, 0, 9, 9}, {0, 0, 9, 9}},
    };
    for (const Case& c : cases) {
        // The start value tells the two failure results apart: IntersectRect leaves the target
        // alone, IntersectRectInclusive resets it to the null rectangle.
        CMRect r = R(77, 77, 88, 88);
        EXPECT_EQ(r.IntersectRect(&c.a, &c.b), c.shares) << E(c.a) << " x " << E(c.b);
        EXPECT_EQ(E(r), c.common) << E(c.a) << " x " << E(c.b);
        CMRect byRef = R(77, 77, 88, 88);
        EXPECT_EQ(byRef.IntersectRect(c.a, c.b), c.shares);
        EXPECT_EQ(E(byRef), c.common);
        // The form with one argument is called on a const rectangle, so it answers the question
        // without storing the common part.
        EXPECT_EQ(c.a.IntersectRect(c.b), c.shares);
        CMRect inclusive = R(77, 77, 88, 88);
        EXPECT_EQ(inclusive.IntersectRectInclusive(c.a, c.b), c.shares);
        EXPECT_EQ(E(inclusive), c.inclusive) << E(c.a) << " x " << E(c.b);
    }
    // Clipping a rectangle by itself as the first argument, as the views do.
    CMRect clip = R(0, 0, 9, 9);
    const CMRect update = R(5, -5, 30, 5);
    EXPECT_TRUE(clip.IntersectRect(&clip, &update));
    EXPECT_EQ(E(clip), (Edges{5, 0, 9, 5}));
    EXPECT_FALSE(clip.IntersectRect(nullptr, &update));
}

TEST(CMRectTest, HorizontalOverlap)
{
    struct Case
    {
        CMRect a;
        CMRect b;
        int expected;
    };
    // The value is the right edge of a minus the left edge of b, 10 - 5 = 5, or 0 if that is
    // negative or the two share no row. It is not limited by the right edge of b: 40 - 0 gives 40
    // though the rectangles lie apart. A rectangle b that is empty by its edges gives 0.
    const Case cases[] = {
        {R(0, 0, 10, 10), R(5, 0, 20, 10), 5},   {R(0, 0, 10, 10), R(15, 0, 20, 10), 0},
        {R(0, 0, 10, 10), R(5, 11, 20, 20), 0},  {R(0, 5, 10, 10), R(5, 0, 20, 5), 5},
        {R(30, 0, 40, 10), R(0, 0, 10, 10), 40}, {CMRect(), R(0, 0, 10, 10), 0},
        {R(0, 0, 10, 10), R(5, 0, 5, 10), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.GetHorizontalOverlap(c.b), c.expected) << E(c.a) << " into " << E(c.b);
}

TEST(CMRectTest, CenteringAndFitting)
{
    CMRect r = R(0, 0, 9, 9);
    // A width of 10 in 15 leaves 5 units, which cannot be halved. CenterOn puts 2 on the left and
    // 3 on the right; CenterInRect below does the opposite.
    r.CenterOn(R(0, 0, 14, 14));
    EXPECT_EQ(E(r), (Edges{2, 2, 11, 11}));
    r = R(0, 0, 9, 9);
    r.CenterInRect(R(0, 0, 14, 14));
    EXPECT_EQ(E(r), (Edges{3, 3, 12, 12}));
    r = R(0, 0, 19, 19);
    r.CenterOn(R(100, 100, 109, 109)); // larger than the target: centred around it
    EXPECT_EQ(E(r), (Edges{95, 95, 114, 114}));

    // Scale 0.5: right 50 and bottom 25 (one unit more than the scaled size), then centred on the target.
    r = R(0, 0, 99, 49);
    r.FitInto(R(0, 0, 49, 49));
    EXPECT_EQ(r.Width(), 51);
    EXPECT_EQ(r.Height(), 26);
    EXPECT_EQ(E(r), (Edges{0, 12, 50, 37}));

    CMRect inside = R(10, 10, 20, 20);
    // FitInto does not enlarge or move a rectangle that already fits, while ScaleToFitAndCenter
    // also scales up: 110 / 11 = 10.
    inside.FitInto(R(0, 0, 100, 100));
    EXPECT_EQ(E(inside), (Edges{10, 10, 20, 20}));
    inside.ScaleToFitAndCenter(R(0, 0, 109, 109)); // scale 10
    EXPECT_EQ(E(inside), (Edges{0, 0, 110, 110}));

    // Without extent there is no scale; the rectangle stays as it was.
    CMRect flat = R(5, 5, 4, 9);
    flat.ScaleToFitAndCenter(R(0, 0, 9, 9));
    EXPECT_EQ(E(flat), (Edges{5, 5, 4, 9}));
}
