// The staves of one bar column print one meter: where one staff's sign reads a 3 and another's an 8 over the
// same bottom number, the 8 is the misread digit.

#include "BuilderFixture.h"

namespace {

using LookalikeTimeDigitsTest = BuilderTest;

TEST_F(LookalikeTimeDigitsTest, AnEightBesideAThreeOfTheSameColumnIsAThree)
{
    struct Case
    {
        const char* name;
        int upperTop, upperBottom, lowerTop, lowerBottom;
        int upperRead, lowerRead; // the top numbers built
    };
    const Case cases[] = {
        {"8/4 under 3/4", 3, 4, 8, 4, 3, 3},
        {"8/4 over 3/4", 8, 4, 3, 4, 3, 3},
        {"8/8 under 3/8", 3, 8, 8, 8, 3, 3},
        // Other digits, or other bottom numbers, are other meters: a staff may print its own.
        {"8/4 under 4/4", 4, 4, 8, 4, 4, 8},
        {"8/8 under 3/4", 3, 4, 8, 8, 3, 8},
        {"8/4 in both staves", 8, 4, 8, 4, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 164);
        const int upper = tree.AddStaff(system, 100, kStaffSize);
        const int lower = tree.AddStaff(system, 200, kStaffSize);
        tree.AddBar(
            system, upper,
            {semkit::Clef(2, 0), semkit::Time(c.upperTop, c.upperBottom, false), semkit::Barline(200)});
        tree.AddBar(system, upper, {semkit::Barline(400)});
        tree.AddBar(
            system, lower,
            {semkit::Clef(2, 1), semkit::Time(c.lowerTop, c.lowerBottom, false), semkit::Barline(200)});
        tree.AddBar(system, lower, {semkit::Barline(400)});
        Build(tree);
        // A bar that prints no sign takes its column's, so the next bars show one meter only where both
        // staves read one.
        for (int bar = 0; bar < (c.upperRead == c.lowerRead ? 2 : 1); ++bar) {
            SCOPED_TRACE(bar);
            ASSERT_NE(Bar(0, bar), nullptr);
            ASSERT_NE(Bar(1, bar), nullptr);
            ASSERT_NE(TimeOf(Bar(0, bar)), nullptr);
            ASSERT_NE(TimeOf(Bar(1, bar)), nullptr);
            EXPECT_EQ(TimeOf(Bar(0, bar))->GetTimeUp(), c.upperRead);
            EXPECT_EQ(TimeOf(Bar(1, bar))->GetTimeUp(), c.lowerRead);
        }
    }
}

} // namespace
