// A time signature's top digit misread as its look-alike (a 4 as a 5, a 3 as an 8) is mended by the bars it
// governs where every staff misread it, and by the other staves of its column where only some did.

#include "BuilderFixture.h"

#include <vector>

namespace {

using LookalikeMetersTest = BuilderTest;

// The chords of one bar: quarter notes on the middle line from column x on.
std::vector<SEMMsg> Quarters(int x, int count)
{
    std::vector<SEMMsg> bar;
    for (int i = 0; i < count; ++i)
        bar.push_back(semkit::Chord(x + 18 * i, true, 3, {0}));
    return bar;
}

TEST_F(LookalikeMetersTest, AMeterReadAsALookalikeTakesTheMeterItsBarsFill)
{
    struct Case
    {
        const char* name;
        int top, bottom;           // as read
        std::vector<int> quarters; // per bar
        int built;                 // the top number every bar gets
    };
    const Case cases[] = {
        {"5/4 over bars of four quarters", 5, 4, {4, 4, 4}, 4},
        {"8/4 over bars of three quarters", 8, 4, {3, 3, 3}, 3},
        {"5/4 after a pick-up of two quarters", 5, 4, {2, 4, 4}, 4},
        {"5/4 over a misread bar and two of four", 5, 4, {4, 3, 4}, 4},
        {"5/8 over bars of four eighths", 5, 8, {2, 2, 2}, 4},
        // The meter read holds where a bar fills it, where too few bars fill the other, and where the digit
        // has no look-alike.
        {"5/4 over bars of five quarters", 5, 4, {5, 5, 5}, 5},
        {"5/4 over one bar of five and two of four", 5, 4, {5, 4, 4}, 5},
        {"5/4 over one bar of four", 5, 4, {4, 3, 2}, 5},
        {"7/4 over bars of four quarters", 7, 4, {4, 4, 4}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<std::vector<SEMMsg>> bars;
        // Bars of 125 columns from column 30 on, their chords from 25 columns after the bar's start.
        for (size_t b = 0; b < c.quarters.size(); ++b) {
            const int start = 30 + 125 * static_cast<int>(b);
            std::vector<SEMMsg> bar;
            if (b == 0) {
                bar.push_back(semkit::Clef(2, 0));
                bar.push_back(semkit::Time(c.top, c.bottom, false));
            }
            for (const SEMMsg& chord : Quarters(start + 25, c.quarters[b]))
                bar.push_back(chord);
            bar.push_back(semkit::Barline(start + 120));
            bars.push_back(bar);
        }
        OneSystem(tree, {100}, bars);
        Build(tree);
        for (int b = 0; b < static_cast<int>(c.quarters.size()); ++b) {
            SCOPED_TRACE(b);
            ASSERT_NE(Bar(0, b), nullptr);
            ASSERT_NE(TimeOf(Bar(0, b)), nullptr);
            ASSERT_EQ(Notes(Bar(0, b)).size(), c.quarters[b]);
            EXPECT_EQ(TimeOf(Bar(0, b))->GetTimeUp(), c.built);
            EXPECT_EQ(TimeOf(Bar(0, b))->GetTimeDn(), c.bottom);
            // The bar counts in that meter; a short first bar is a pick-up in it.
            ASSERT_NE(Bar(0, b)->GetSuperGuideBar(), nullptr);
            if (b > 0 || c.quarters[0] * c.bottom >= 4 * c.built) {
                EXPECT_EQ(Bar(0, b)->GetSuperGuideBar()->GetBarTime(), CMFraction(c.built, c.bottom));
            }
        }
    }
}

TEST_F(LookalikeMetersTest, AFourAndAFiveOfOneColumnGoByTheStavesCount)
{
    struct Case
    {
        const char* name;
        std::vector<int> tops; // one sign per staff, over 4
        std::vector<int> built;
    };
    const Case cases[] = {
        {"one 5 under two 4s", {4, 4, 5}, {4, 4, 4}},
        {"one 4 among two 5s", {5, 4, 5}, {5, 5, 5}},
        {"one 4 and one 5", {4, 5}, {4, 5}},
        {"a 5 beside a 3", {3, 3, 5}, {3, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 100 * static_cast<int>(c.tops.size()) - 36);
        for (size_t s = 0; s < c.tops.size(); ++s) {
            const int staff = tree.AddStaff(system, 100 + 100 * static_cast<int>(s), kStaffSize);
            tree.AddBar(system, staff,
                        {semkit::Clef(2, 0), semkit::Time(c.tops[s], 4, false), semkit::Barline(400)});
        }
        Build(tree);
        for (size_t s = 0; s < c.tops.size(); ++s) {
            SCOPED_TRACE(s);
            ASSERT_NE(Bar(static_cast<int>(s), 0), nullptr);
            ASSERT_NE(TimeOf(Bar(static_cast<int>(s), 0)), nullptr);
            EXPECT_EQ(TimeOf(Bar(static_cast<int>(s), 0))->GetTimeUp(), c.built[s]);
        }
    }
}

} // namespace
