#include "BuilderFixture.h"
#include "InkBlocks.h"

#include "score/settings/CScScoreHeadView.h"

#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

namespace {

using CourtesyTimesTest = BuilderTest;

// What stands on a staff between its last bar line and its end.
enum class After
{
    Nothing,
    Digits,  // a time's two digits, unread pieces
    Printed, // the same digits on the page, whose ink the engine took (no piece)
    Speck,   // a dot of dirt, far smaller than a digit
};

TEST_F(CourtesyTimesTest, TheScoreAnnouncesTimeChangesAtASystemsEndAsThePageDoes)
{
    // Systems of one to three staves, 400 engine units long (a space is 6), the first in 4/4. Each later one
    // opens with 3/4 and 4/4 in turn, or prints 4/4 again (no change). Each system but the last ends with
    // the line given: 400 closes the staff at its end, 340 leaves room where the page may print the next
    // time; what stands there on each staff is given per staff. The page image (a pixel is an engine unit
    // here) shows the staff lines and whatever is printed.
    struct Case
    {
        std::vector<int> lastLines;
        std::vector<After> after; // per staff, at every system but the last
        bool change;
        unsigned char before;
        bool shown;
    };
    const Case cases[] = {
        {{340}, {After::Digits}, true, 0, true}, // announced: on, also where it was off
        {{340}, {After::Printed}, true, 0, true},
        {{340}, {After::Nothing}, true, 3, false}, // the staff runs on, but nothing is printed there: off
        {{340}, {After::Speck}, true, 3, false},
        {{340}, {After::Digits, After::Digits}, true, 0, true},
        // A sign stands on every staff; the engine may have taken one staff's digits for its own ink.
        {{340}, {After::Digits, After::Digits, After::Nothing}, true, 0, true},
        {{340}, {After::Digits, After::Nothing, After::Nothing}, true, 3, false},
        {{400}, {After::Nothing}, true, 3, false},      // the change comes with no sign before it: off
        {{340, 400}, {After::Digits}, true, 3, false}, // one change left unannounced: the engraver announces none
        {{340}, {After::Digits}, false, 0, false},     // no change at the system's start: the setting stays
        {{400}, {After::Nothing}, false, 3, true},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        score->GetHeadView()->SetShowPreChange(c.before);
        semkit::SemTree tree = DefaultTree();
        SemPageServices services;
        services.pageBitmap = QImage(700, 900, QImage::Format_Grayscale8);
        services.pageBitmap.fill(255);
        QPainter painter(&services.pageBitmap);
        const auto ink = [&](int x, int y, int w, int h) { painter.fillRect(x, y, w, h, Qt::black); };
        for (size_t k = 0; k <= c.lastLines.size(); ++k) {
            const int top = 100 + 200 * static_cast<int>(k);
            const int system = tree.AddSystem(top, 40, 400, 184);
            const int up = c.change && k % 2 == 1 ? 3 : 4;
            for (size_t t = 0; t < c.after.size(); ++t) {
                const int staffTop = top + 60 * static_cast<int>(t);
                const int staff = tree.AddStaff(system, staffTop, kStaffSize);
                const bool last = k == c.lastLines.size();
                const int line = last ? 400 : c.lastLines[k];
                const After after = last ? After::Nothing : c.after[t];
                tree.AddBar(system, staff, {semkit::Time(up, 4, false), semkit::Barline(200)});
                tree.AddBar(system, staff, {semkit::Barline(line)});
                for (int l = 0; l < 5; ++l)
                    ink(40, staffTop + 6 * l, 400, 1);
                // The digits stand on the staff a little after the line, each two spaces tall.
                if (after == After::Digits || after == After::Printed) {
                    ink(40 + line + 6, staffTop, 8, 12);
                    ink(40 + line + 6, staffTop + 13, 8, 12);
                }
                if (after == After::Digits) {
                    services.pieces.append(InkPiece(40 + line + 6, staffTop, 8, 12));
                    services.pieces.append(InkPiece(40 + line + 6, staffTop + 13, 8, 12));
                } else if (after == After::Speck) {
                    ink(40 + line + 8, staffTop + 11, 3, 3);
                    services.pieces.append(InkPiece(40 + line + 8, staffTop + 11, 3, 3));
                }
            }
        }
        painter.end();
        Build(tree, &services);
        const std::string name = std::to_string(c.lastLines.size()) + " " + std::to_string(c.lastLines.front()) +
                                 " staves " + std::to_string(c.after.size()) + " after " +
                                 std::to_string(static_cast<int>(c.after.back())) +
                                 (c.change ? " change" : " same");
        ASSERT_EQ(score->GetPage(0)->GetSystemCount(), static_cast<int>(c.lastLines.size()) + 1) << name;
        EXPECT_EQ(score->GetHeadView()->IsShowPreChangeTime(), c.shown) << name;
        // The key's courtesy setting is the page's other question: untouched.
        EXPECT_EQ(score->GetHeadView()->IsShowPreChangeKey(), (c.before & 1) != 0) << name;
    }
}

} // namespace
