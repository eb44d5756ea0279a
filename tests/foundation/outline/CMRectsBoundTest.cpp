/*
 * Checks a set of rectangles kept as two step outlines, the smallest top and the largest bottom at
 * each x. Sets are filled by AddAll, printed by DumpText and compared with the text that Expected
 * builds from a list of entries, so extents, steps and gaps are covered by one comparison. The
 * merge tables need no expected outline: they compare a merged set with one that received the same
 * rectangles directly. Overlap distances and the overall top and bottom are checked as plain
 * numbers.
 */
#include "foundation/outline/CMRectsBound.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A rectangle from its four stored edges (right and bottom inclusive), the form the outline reads.
CMRect Edges(int l, int t, int r, int b)
{
    CMRect rect;
    rect.SetRect(l, t, r, b);
    return rect;
}

// One step of an outline. It holds from x up to the x of the next entry, and the last one up to
// the right extent. With gap set, no rectangle covers that span and y is unused.
struct Entry
{
    int x;
    int y;
    bool gap;
};
Entry At(int x, int y)
{
    return Entry{x, y, false};
}
Entry Gap(int x)
{
    return Entry{x, 0, true};
}

std::string DumpText(const CMRectsBound& bound)
{
    // Dump prints to standard output, so the text is taken through GoogleTest's capture. Captures
    // of one stream cannot nest, so a started capture must be fetched before the next one begins.
    testing::internal::CaptureStdout();
    bound.Dump();
    return testing::internal::GetCapturedStdout();
}

// The dump that a set with these extents and outlines must print.
std::string Expected(int left, int right, const std::vector<Entry>& top, const std::vector<Entry>& bottom)
{
    // Lines end in a carriage return without a line feed, and the spacing is part of the
    // comparison, so this must follow the format of Dump character by character.
    std::string s = "---------------- <RectsBound> ---------------\r";
    s += "L:" + std::to_string(left) + "     R:" + std::to_string(right) + " \r";
    for (const Entry& e : top)
        s += "(Top X = " + std::to_string(e.x) +
             (e.gap ? "     ~~ \r" : "     Y = " + std::to_string(e.y) + " \r");
    s += "--------------------------------- \r";
    for (const Entry& e : bottom)
        s += "(Bottom X = " + std::to_string(e.x) +
             (e.gap ? "     ~~ \r" : "     Y = " + std::to_string(e.y) + " \r");
    return s;
}

void AddAll(CMRectsBound& bound, const std::vector<CMRect>& rects)
{
    for (const CMRect& r : rects)
        bound.AddRect(r);
}

TEST(CMRectsBoundTest, DumpPrintsExactLines)
{
    CMRectsBound bound;
    bound.SetRect(Edges(0, 0, 10, 10));
    bound.AddRect(Edges(5, -5, 15, 5));
    // Written out in full instead of through Expected, so that the format itself is pinned.
    // Between 5 and 10 both rectangles apply: the top takes the smaller y, -5, and the bottom the
    // larger, 10, which is why the bottom does not change to 5 until x = 10.
    EXPECT_EQ(DumpText(bound), "---------------- <RectsBound> ---------------\r"
                               "L:0     R:15 \r"
                               "(Top X = 0     Y = 0 \r"
                               "(Top X = 5     Y = -5 \r"
                               "--------------------------------- \r"
                               "(Bottom X = 0     Y = 10 \r"
                               "(Bottom X = 10     Y = 5 \r");

    CMRectsBound gapped;
    gapped.SetRect(Edges(0, 0, 10, 10));
    gapped.AddRect(Edges(20, 0, 30, 5));
    EXPECT_EQ(DumpText(gapped), "---------------- <RectsBound> ---------------\r"
                                "L:0     R:30 \r"
                                "(Top X = 0     Y = 0 \r"
                                "(Top X = 10     ~~ \r"
                                "(Top X = 20     Y = 0 \r"
                                "--------------------------------- \r"
                                "(Bottom X = 0     Y = 10 \r"
                                "(Bottom X = 10     ~~ \r"
                                "(Bottom X = 20     Y = 5 \r");

    EXPECT_EQ(DumpText(CMRectsBound()), "---------------- <RectsBound> ---------------\r"
                                        "L:0     R:0 \r"
                                        "--------------------------------- \r");
}

// Neighbouring steps with the same y are expected as one entry, so two touching rectangles of
// equal height give a single step.
struct AddCase
{
    const char* name;
    std::vector<CMRect> rects;
    int left;
    int right;
    std::vector<Entry> top;
    std::vector<Entry> bottom;
};

TEST(CMRectsBoundTest, AddRectBuildsBothOutlines)
{
    // In the bridge case the third rectangle spans 5 to 25 with y from 2 to 4. It fills the gap
    // from 10 to 20, but elsewhere the taller ones win, so the top reads 0, 2, 0 from x = 0, 10,
    // 20. Edges are compared as bare coordinates: 10 against 10 touches, 10 against 11 leaves a
    // gap. A rectangle whose right is not past its left, or whose bottom equals its top, adds
    // nothing.
    const std::vector<AddCase> cases = {
        {"overlap to the right",
         {Edges(0, 0, 10, 10), Edges(5, -5, 15, 5)},
         0,
         15,
         {At(0, 0), At(5, -5)},
         {At(0, 10), At(10, 5)}},
        {"apart to the right leaves a gap",
         {Edges(0, 0, 10, 10), Edges(20, 0, 30, 5)},
         0,
         30,
         {At(0, 0), Gap(10), At(20, 0)},
         {At(0, 10), Gap(10), At(20, 5)}},
        {"apart to the left leaves a gap",
         {Edges(20, 0, 30, 10), Edges(0, 5, 10, 8)},
         0,
         30,
         {At(0, 5), Gap(10), At(20, 0)},
         {At(0, 8), Gap(10), At(20, 10)}},
        {"edges 10 and 11 leave a span of width 1",
         {Edges(0, 0, 10, 10), Edges(11, 0, 20, 10)},
         0,
         20,
         {At(0, 0), Gap(10), At(11, 0)},
         {At(0, 10), Gap(10), At(11, 10)}},
        {"touching rectangles of equal height merge",
         {Edges(0, 0, 10, 10), Edges(10, 0, 20, 10)},
         0,
         20,
         {At(0, 0)},
         {At(0, 10)}},
        {"taller rectangle in the middle",
         {Edges(0, 0, 30, 10), Edges(10, -5, 20, 15)},
         0,
         30,
         {At(0, 0), At(10, -5), At(20, 0)},
         {At(0, 10), At(10, 15), At(20, 10)}},
        {"rectangle inside a covered span changes nothing",
         {Edges(0, 0, 10, 10), Edges(2, 3, 8, 7)},
         0,
         10,
         {At(0, 0)},
         {At(0, 10)}},
        {"same rectangle twice",
         {Edges(0, 0, 10, 10), Edges(5, -5, 15, 5), Edges(5, -5, 15, 5)},
         0,
         15,
         {At(0, 0), At(5, -5)},
         {At(0, 10), At(10, 5)}},
        {"bridge over a gap",
         {Edges(0, 0, 10, 10), Edges(20, 0, 30, 10), Edges(5, 2, 25, 4)},
         0,
         30,
         {At(0, 0), At(10, 2), At(20, 0)},
         {At(0, 10), At(10, 4), At(20, 10)}},
        {"wider rectangle covering everything",
         {Edges(10, 0, 20, 10), Edges(0, -1, 30, 11)},
         0,
         30,
         {At(0, -1)},
         {At(0, 11)}},
        {"one unit wide is ignored",
         {Edges(0, 0, 10, 10), Edges(5, 5, 5, 9)},
         0,
         10,
         {At(0, 0)},
         {At(0, 10)}},
        {"right before left is ignored",
         {Edges(0, 0, 10, 10), Edges(20, -5, 15, 30)},
         0,
         10,
         {At(0, 0)},
         {At(0, 10)}},
        {"first rectangle on an empty set", {Edges(3, 4, 9, 12)}, 3, 9, {At(3, 4)}, {At(3, 12)}},
        {"only empty rectangles", {Edges(5, 5, 5, 9), Edges(0, 5, 10, 5)}, 0, 0, {}, {}},
    };
    for (const AddCase& c : cases) {
        CMRectsBound bound;
        AddAll(bound, c.rects);
        EXPECT_EQ(DumpText(bound), Expected(c.left, c.right, c.top, c.bottom)) << c.name;
        EXPECT_EQ(bound.IsEmpty(), c.top.empty()) << c.name;
    }
}

// Reversed edges are treated differently by the two calls: AddRect ignores such a rectangle, while
// SetRect swaps them, so 40, 25, 30, 15 becomes 30 to 40 across and 15 to 25 down.
TEST(CMRectsBoundTest, SetRectNormalizesAndReplaces)
{
    CMRectsBound bound;
    bound.AddRect(Edges(0, 0, 10, 10));
    bound.AddRect(Edges(20, 0, 30, 5));
    // Right before left and bottom above top: normalized and kept, the earlier content gone.
    bound.SetRect(Edges(40, 25, 30, 15));
    EXPECT_EQ(DumpText(bound), Expected(30, 40, {At(30, 15)}, {At(30, 25)}));

    // No width remains here even after normalizing, so the call empties the set and the extents
    // return to 0.
    bound.SetRect(Edges(5, 5, 5, 9));
    EXPECT_TRUE(bound.IsEmpty());
    EXPECT_EQ(DumpText(bound), Expected(0, 0, {}, {}));

    // The four-int constructor takes right and bottom exclusive.
    EXPECT_EQ(DumpText(CMRectsBound(0, 0, 10, 10)), Expected(0, 9, {At(0, 0)}, {At(0, 9)}));
    EXPECT_EQ(DumpText(CMRectsBound(Edges(0, 0, 10, 10))), Expected(0, 10, {At(0, 0)}, {At(0, 10)}));

    bound.SetRect(Edges(0, 0, 10, 10));
    bound.RemoveAll();
    EXPECT_TRUE(bound.IsEmpty());
    EXPECT_EQ(DumpText(bound), Expected(0, 0, {}, {}));
}

struct MergeCase
{
    const char* name;
    std::vector<CMRect> first;
    std::vector<CMRect> second;
};

// Merging two sets must describe the same outline as adding all their rectangles to one set, whichever set
// is merged into the other.
TEST(CMRectsBoundTest, MergeEqualsAddingEveryRectangle)
{
    const std::vector<MergeCase> cases = {
        {"overlap", {Edges(0, 0, 10, 10)}, {Edges(5, -5, 15, 5)}},
        {"bridge over a gap", {Edges(0, 0, 10, 10), Edges(20, 0, 30, 10)}, {Edges(5, 2, 25, 4)}},
        {"other reaches past both sides", {Edges(20, 0, 30, 10)}, {Edges(0, 5, 10, 8), Edges(40, -3, 50, 2)}},
        {"steps inside a wide span", {Edges(0, 0, 100, 20)}, {Edges(10, 15, 20, 30), Edges(50, -5, 60, 3)}},
        {"interleaved steps",
         {Edges(0, 0, 10, 10), Edges(10, 2, 20, 8), Edges(40, 0, 50, 10)},
         {Edges(5, 1, 15, 12), Edges(18, -4, 45, 6)}},
        {"apart", {Edges(0, 0, 10, 10)}, {Edges(20, 3, 30, 4)}},
        {"into an empty set", {}, {Edges(0, 0, 10, 10), Edges(20, 3, 30, 4)}},
        {"an empty set", {Edges(0, 0, 10, 10), Edges(20, 3, 30, 4)}, {}},
    };
    for (const MergeCase& c : cases) {
        CMRectsBound all;
        AddAll(all, c.first);
        AddAll(all, c.second);
        const std::string expected = DumpText(all);

        CMRectsBound a, b;
        AddAll(a, c.first);
        AddAll(b, c.second);
        a.MergeRectsBound(b);
        EXPECT_EQ(DumpText(a), expected) << c.name;

        // Fresh sets are needed, since the merge above has already changed a.
        CMRectsBound a2, b2;
        AddAll(a2, c.first);
        AddAll(b2, c.second);
        b2.MergeRectsBound(a2);
        EXPECT_EQ(DumpText(b2), expected) << c.name << " (reversed)";
    }
}

// The same over many small random groups, with edges on a coarse grid so that spans meet, split and nest.
TEST(CMRectsBoundTest, MergeEqualsAddingEveryRectangleForRandomGroups)
{
    // The fixed seed repeats the same numbers in each run, so a failing group can be reproduced.
    // The evaluation order of the four Edges arguments is up to the compiler, so groups may differ
    // between compilers.
    std::mt19937 random(20240611);
    // Gives multiples of 5 from -20 (remainder 0) to 40 (remainder 12). The cast comes before the
    // subtraction because unsigned arithmetic would wrap instead of going below zero.
    auto coordinate = [&random]() { return int(random() % 13) * 5 - 20; };
    auto group = [&]() {
        // One to four rectangles. Their edges may come out equal or reversed, which AddRect
        // ignores, so a group can also end up as an empty set.
        std::vector<CMRect> rects(1 + random() % 4);
        for (CMRect& r : rects)
            r = Edges(coordinate(), coordinate(), coordinate(), coordinate());
        return rects;
    };
    for (int n = 0; n < 300; ++n) {
        const std::vector<CMRect> first = group();
        const std::vector<CMRect> second = group();
        CMRectsBound all;
        AddAll(all, first);
        AddAll(all, second);
        CMRectsBound a, b;
        AddAll(a, first);
        AddAll(b, second);
        a.MergeRectsBound(b);
        ASSERT_EQ(DumpText(a), DumpText(all)) << "group " << n;
    }
}

TEST(CMRectsBoundTest, MergeKeepsOtherIntactAndSelfMergeChangesNothing)
{
    CMRectsBound a(Edges(0, 0, 10, 10));
    CMRectsBound b(Edges(5, -5, 15, 5));
    a.MergeRectsBound(b);
    EXPECT_EQ(DumpText(b), Expected(5, 15, {At(5, -5)}, {At(5, 5)}));
    b.AddRect(Edges(5, -20, 15, 5));
    // The merged entries are copies: changing the other set leaves this one as it was.
    EXPECT_EQ(DumpText(a), Expected(0, 15, {At(0, 0), At(5, -5)}, {At(0, 10), At(10, 5)}));

    const std::string before = DumpText(a);
    // The set being read and the set being changed are the same object here, so the merge must
    // cope with its source changing underneath it.
    a.MergeRectsBound(a);
    EXPECT_EQ(DumpText(a), before);
}

TEST(CMRectsBoundTest, OffsetMovesExtentsAndEveryEntry)
{
    CMRectsBound empty;
    // An empty set has no position: its extents stay 0 instead of moving to 5.
    empty.Offset(CMPoint(5, 5));
    EXPECT_EQ(DumpText(empty), Expected(0, 0, {}, {}));

    CMRectsBound bound;
    bound.SetRect(Edges(0, 0, 10, 10));
    bound.AddRect(Edges(20, 0, 30, 5));
    bound.Offset(CMPoint(3, -2));
    // Gap entries move in x as well, from 10 to 13, since they mark where the covered span ends.
    EXPECT_EQ(DumpText(bound),
              Expected(3, 33, {At(3, -2), Gap(13), At(23, -2)}, {At(3, 8), Gap(13), At(23, 3)}));
    EXPECT_EQ(bound.GetTop(), -2);
    EXPECT_EQ(bound.GetBottom(), 8);
}

struct TopBottomCase
{
    const char* name;
    std::vector<CMRect> rects;
    int top;
    int bottom;
};

TEST(CMRectsBoundTest, GetTopAndBottom)
{
    // Results away from zero show that neither a start value of 0 nor a gap entry takes part: tops
    // 30 and 25 give 25, and bottoms -20 and -10 give -10.
    const std::vector<TopBottomCase> cases = {
        {"empty", {}, 0, 0},
        {"one rectangle", {Edges(3, 4, 9, 12)}, 4, 12},
        {"steps", {Edges(0, 0, 10, 10), Edges(5, -5, 15, 5)}, -5, 10},
        {"with a gap", {Edges(0, 30, 10, 40), Edges(20, 25, 30, 45)}, 25, 45},
        {"all below the origin", {Edges(0, -30, 10, -20), Edges(20, -25, 30, -10)}, -30, -10},
    };
    for (const TopBottomCase& c : cases) {
        CMRectsBound bound;
        AddAll(bound, c.rects);
        EXPECT_EQ(bound.GetTop(), c.top) << c.name;
        EXPECT_EQ(bound.GetBottom(), c.bottom) << c.name;
    }
}

struct OverlapCase
{
    const char* name;
    std::vector<CMRect> self;
    CMRect other;
    // Bottom of other minus top of self over the shared span, which is how far other must move up
    // to clear self; 0 when that is negative.
    int up;
    // Bottom of self minus top of other, likewise cut off at 0.
    int down;
    bool result;
};

TEST(CMRectsBoundTest, GetOverlapMeasuresBothWays)
{
    // Under a step: from 12 to 14 self runs from -5 to 5 and other from 3 to 8, so up is 8 + 5 =
    // 13 and down is 5 - 3 = 2. The result is true when both are above zero. With other above and
    // clear, up is 10 - 20, cut to 0, and down is 40 - 0 = 40, so it is false. Without a shared
    // span both are 0.
    const std::vector<OverlapCase> cases = {
        {"small set inside the bottom", {Edges(0, 0, 100, 20)}, Edges(10, 15, 20, 30), 30, 5, true},
        {"same span", {Edges(0, 0, 10, 10)}, Edges(0, 5, 10, 20), 20, 5, true},
        {"under a step", {Edges(0, 0, 10, 10), Edges(5, -5, 15, 5)}, Edges(12, 3, 14, 8), 13, 2, true},
        {"side by side", {Edges(0, 0, 10, 10)}, Edges(20, 0, 30, 10), 0, 0, false},
        {"other above, clear", {Edges(0, 20, 100, 40)}, Edges(10, 0, 20, 10), 0, 40, false},
        {"other below, clear", {Edges(0, 0, 100, 20)}, Edges(10, 30, 20, 40), 40, 0, false},
    };
    for (const OverlapCase& c : cases) {
        CMRectsBound self;
        AddAll(self, c.self);
        CMRectsBound other(c.other);
        // -99 cannot be a distance, so the checks show that both results are written even when the
        // answer is false.
        int up = -99, down = -99;
        EXPECT_EQ(self.GetOverlap(&other, &up, &down), c.result) << c.name;
        EXPECT_EQ(up, c.up) << c.name;
        EXPECT_EQ(down, c.down) << c.name;

        int rectUp = -99, rectDown = -99;
        EXPECT_EQ(self.GetOverlap(c.other, &rectUp, &rectDown), c.result) << c.name << " (rectangle)";
        EXPECT_EQ(rectUp, c.up) << c.name << " (rectangle)";
        EXPECT_EQ(rectDown, c.down) << c.name << " (rectangle)";
    }
}

TEST(CMRectsBoundTest, GetOverlapWithoutAnythingToCompareLeavesResultsAlone)
{
    CMRectsBound self(Edges(0, 0, 100, 20));
    CMRectsBound empty;
    // Values other than 0 tell untouched results from stored zeros, which the side by side case
    // above does write.
    int up = 7, down = 8;
    EXPECT_FALSE(self.GetOverlap(nullptr, &up, &down));
    EXPECT_FALSE(self.GetOverlap(&empty, &up, &down));
    EXPECT_FALSE(empty.GetOverlap(&self, &up, &down));
    EXPECT_FALSE(self.GetOverlap(Edges(5, 5, 5, 9), &up, &down));
    EXPECT_FALSE(empty.GetOverlap(Edges(0, 0, 10, 10), &up, &down));
    EXPECT_EQ(up, 7);
    EXPECT_EQ(down, 8);

    // Null result pointers are allowed.
    CMRectsBound other(Edges(10, 15, 20, 30));
    EXPECT_TRUE(self.GetOverlap(&other, nullptr, nullptr));
}

} // namespace
