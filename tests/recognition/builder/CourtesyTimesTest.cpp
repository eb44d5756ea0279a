#include "BuilderFixture.h"

#include "score/settings/CScScoreHeadView.h"

namespace {

using CourtesyTimesTest = BuilderTest;

TEST_F(CourtesyTimesTest, TheScoreAnnouncesTimeChangesAtASystemsEndAsThePageDoes)
{
    // Two systems of one staff, 400 engine units long (a space is 6). The first is in 4/4; the second opens
    // with the time given. The first system's last line closes the staff at its end, or stands 60 units in,
    // where the page prints the next time after it.
    struct Case
    {
        int lastLine;
        int nextUp; // 0: the second system prints no time
        unsigned char before;
        bool shown;
    };
    const Case cases[] = {
        {340, 3, 0, true},  // announced: on, also where it was off
        {400, 3, 3, false}, // the change comes with no sign before it: off
        {340, 4, 0, false}, // 4/4 again is no change: the setting stays
        {400, 0, 3, true},  // no time printed on the second system: the setting stays
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        score->GetHeadView()->SetShowPreChange(c.before);
        semkit::SemTree tree = DefaultTree();
        const int first = tree.AddSystem(100, 40, 400, 64);
        tree.AddStaff(first, 100, kStaffSize);
        tree.AddBar(first, 0, {semkit::Time(4, 4, false), semkit::Barline(200)});
        tree.AddBar(first, 0, {semkit::Barline(c.lastLine)});
        const int second = tree.AddSystem(300, 40, 400, 64);
        tree.AddStaff(second, 300, kStaffSize);
        std::vector<SEMMsg> opening;
        if (c.nextUp > 0)
            opening.push_back(semkit::Time(c.nextUp, 4, false));
        opening.push_back(semkit::Barline(400));
        tree.AddBar(second, 0, opening);
        Build(tree);
        ASSERT_EQ(score->GetPage(0)->GetSystemCount(), 2) << c.lastLine;
        EXPECT_EQ(score->GetHeadView()->IsShowPreChangeTime(), c.shown) << c.lastLine << " " << c.nextUp;
        // The key's courtesy setting is the page's other question: untouched.
        EXPECT_EQ(score->GetHeadView()->IsShowPreChangeKey(), (c.before & 1) != 0) << c.lastLine;
    }
}

} // namespace
