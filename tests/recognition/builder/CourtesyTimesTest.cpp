#include "BuilderFixture.h"

#include "score/settings/CScScoreHeadView.h"

#include <string>
#include <vector>

namespace {

using CourtesyTimesTest = BuilderTest;

TEST_F(CourtesyTimesTest, TheScoreAnnouncesTimeChangesAtASystemsEndAsThePageDoes)
{
    // Systems of one staff, 400 engine units long (a space is 6), the first in 4/4. Each later one opens
    // with 3/4 and 4/4 in turn, or prints 4/4 again (no change). Each system but the last ends with the line
    // given: 400 closes the staff at its end, 340 leaves room where the page prints the next time.
    struct Case
    {
        std::vector<int> lastLines;
        bool change;
        unsigned char before;
        bool shown;
    };
    const Case cases[] = {
        {{340}, true, 0, true},       // announced: on, also where it was off
        {{400}, true, 3, false},      // the change comes with no sign before it: off
        {{340, 400}, true, 3, false}, // one change left unannounced: the engraver announces none
        {{340}, false, 0, false},     // no change at the system's start: the setting stays
        {{400}, false, 3, true},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        score->GetHeadView()->SetShowPreChange(c.before);
        semkit::SemTree tree = DefaultTree();
        for (size_t k = 0; k <= c.lastLines.size(); ++k) {
            const int top = 100 + 200 * static_cast<int>(k);
            const int system = tree.AddSystem(top, 40, 400, 64);
            tree.AddStaff(system, top, kStaffSize);
            const int up = c.change && k % 2 == 1 ? 3 : 4;
            tree.AddBar(system, 0, {semkit::Time(up, 4, false), semkit::Barline(200)});
            tree.AddBar(system, 0, {semkit::Barline(k < c.lastLines.size() ? c.lastLines[k] : 400)});
        }
        Build(tree);
        const std::string name = std::to_string(c.lastLines.size()) + " " + std::to_string(c.lastLines.front()) +
                                 (c.change ? " change" : " same");
        ASSERT_EQ(score->GetPage(0)->GetSystemCount(), static_cast<int>(c.lastLines.size()) + 1) << name;
        EXPECT_EQ(score->GetHeadView()->IsShowPreChangeTime(), c.shown) << name;
        // The key's courtesy setting is the page's other question: untouched.
        EXPECT_EQ(score->GetHeadView()->IsShowPreChangeKey(), (c.before & 1) != 0) << name;
    }
}

} // namespace
