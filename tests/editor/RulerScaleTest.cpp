/*
 * Calls MakeRulerTicks with a spacing in pixels, a zero position and a pixel range, then checks
 * which subdivisions come back and how the major ticks are numbered.
 */
#include "editor/RulerScale.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Reduces the ticks to their distinct divisions, so a test sees which levels were drawn, not how
// many ticks each has.
std::set<int> Divisions(const std::vector<RulerTick>& ticks)
{
    std::set<int> divisions;
    for (const RulerTick& tick : ticks)
        divisions.insert(tick.nDivision);
    return divisions;
}

TEST(RulerScaleTest, SixteenPixelsAnInchShowHalvesAndQuartersButNoEighths)
{
    // A quarter is 16 / 4 = 4 pixels and stays; an eighth would be 2 pixels and is left out.
    const auto ticks = MakeRulerTicks(16.0, 40, 0, 200, false);
    EXPECT_EQ(Divisions(ticks), (std::set<int>{1, 2, 4}));
}

TEST(RulerScaleTest, SubdivisionsAppearAsTheyGrowApart)
{
    EXPECT_EQ(Divisions(MakeRulerTicks(72.0, 40, 0, 400, false)), (std::set<int>{1, 2, 4, 8, 16}));
    EXPECT_EQ(Divisions(MakeRulerTicks(4.0, 40, 0, 400, false)), (std::set<int>{1}));
    // With the last argument true the finest step is a tenth: 40 / 10 = 4 pixels shows, while 20 /
    // 10 = 2 below does not.
    EXPECT_EQ(Divisions(MakeRulerTicks(40.0, 40, 0, 400, true)), (std::set<int>{1, 2, 10}));
    EXPECT_EQ(Divisions(MakeRulerTicks(20.0, 40, 0, 400, true)), (std::set<int>{1, 2}));
}

TEST(RulerScaleTest, NumbersCountBothWaysFromTheZero)
{
    // Majors stand 50 pixels apart around 120; the zero itself carries -1, and 320 falls outside
    // the range.
    const auto ticks = MakeRulerTicks(50.0, 120, 0, 300, false);
    std::vector<std::pair<int, int>> majors;
    for (const RulerTick& tick : ticks)
        if (tick.kind == RulerTick::kMajor)
            majors.push_back({tick.nPos, tick.nNumber});
    // Sorting by position keeps the comparison independent of the order in which the ticks are
    // made.
    std::sort(majors.begin(), majors.end());
    const std::vector<std::pair<int, int>> expected = {{20, 2}, {70, 1}, {120, -1}, {170, 1}, {220, 2}, {270, 3}};
    EXPECT_EQ(majors, expected);
    for (const RulerTick& tick : ticks) {
        EXPECT_GE(tick.nPos, 0);
        EXPECT_LT(tick.nPos, 300);
    }
}

} // namespace
