// Where each system stands on its page goes out with the measure that opens it: the room it leaves inside the
// page's margins, its distance from the top or from the system above, and each part's distance from the part
// above it, so that a reader lays the page out as it stands here.

#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <memory>
#include <vector>

namespace {

using namespace mxtest;
using MusicXmlPrintLayout = kit::ScoreTest;

const MxElement* MeasureOf(const MxElement& root, int part, int measure)
{
    std::vector<const MxElement*> parts;
    for (const auto& child : root.GetChildren()) {
        if (child->GetKind() == MxKind::kPart)
            parts.push_back(child.get());
    }
    return parts.at(part)->GetChildren().at(measure).get();
}

// Tenths from model units: the printed staff is 40 tenths high, four line spaces.
double TenthsOf(int units, int lineSpace)
{
    return units * 10.0 / lineSpace;
}

// "left right" of the system margins of a print, "-" without them.
QString MarginsOf(const MxElement* print)
{
    const MxElement* margins = print ? print->Find(MxKind::kSystemMargins) : nullptr;
    if (!margins)
        return QStringLiteral("-");
    return margins->FindText(MxKind::kLeftMargin, QStringLiteral("?")) + QLatin1Char(' ') +
           margins->FindText(MxKind::kRightMargin, QStringLiteral("?"));
}

TEST_F(MusicXmlPrintLayout, TheFirstMeasureOpensTheFirstPageWithItsMarginsAndDistances)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 4);
    CScPage* page = score->GetPage(0);
    CScSystem* system = page->GetSystemAt(0);
    CScBar* flute = score->GetStaffAt(0)->GetBarAt(0);
    CScBar* oboe = score->GetStaffAt(1)->GetBarAt(0);
    const int space = flute->GetSuperSystemStaff()->GetStaffHeightPt();
    ASSERT_GT(space, 0);
    auto root = Exported(score.get());
    for (int part = 0; part < 2; ++part) {
        SCOPED_TRACE(part);
        const MxElement* print = MeasureOf(*root, part, 0)->GetChild(MxKind::kPrint);
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->GetAttribute("new-system"), QStringLiteral("yes"));
        EXPECT_FALSE(print->HasAttribute("new-page"));
        EXPECT_EQ(print->GetAttribute("page-number"), QStringLiteral("1"));
        // The staff names take the room between the page's margin and the system.
        const MxElement* margins = print->Find(MxKind::kSystemMargins);
        ASSERT_NE(margins, nullptr);
        EXPECT_NEAR(margins->FindText(MxKind::kLeftMargin).toDouble(),
                    TenthsOf(system->GetPosX() - page->GetLeftMargin(), space), 0.01);
        EXPECT_NEAR(
            margins->FindText(MxKind::kRightMargin).toInt(),
            TenthsOf(page->GetWidth() - page->GetRightMargin() - system->GetPosX() - system->GetWidth(),
                     space),
            1);
        EXPECT_NEAR(print->FindText(MxKind::kTopSystemDistance).toInt(),
                    TenthsOf(system->GetPosY() - page->GetTopMargin(), space), 1);
        EXPECT_EQ(print->Find(MxKind::kSystemDistance), nullptr);
        const MxElement* staffLayout = print->GetChild(MxKind::kStaffLayout);
        ASSERT_NE(staffLayout, nullptr);
        EXPECT_EQ(staffLayout->GetAttribute("number"), QStringLiteral("1"));
        // The second part's from the flute's bottom line to the oboe's top line; the first part's is the room
        // above the system's first staff.
        const int distance =
            part == 1 ? oboe->GetPositionOnPages().y() - 4 * space - flute->GetPositionOnPages().y()
                      : system->GetSystemStaffAt(0)->GetAboveSpace();
        EXPECT_NEAR(staffLayout->FindText(MxKind::kStaffDistance).toInt(), TenthsOf(distance, space), 1);
    }
}

TEST_F(MusicXmlPrintLayout, ASystemsMarginsAreWhereItStandsAndNeverBelowNothing)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 12);
    CScPage* page = score->GetPage(0);
    ASSERT_GE(page->GetSystemCount(), 2);
    CScSystem* system = page->GetSystemAt(1);
    const int space = system->GetSystemStaffAt(0)->GetStaffHeightPt();
    const int opening = system->GetFirstBarNo();
    const int inside = page->GetWidth() - page->GetLeftMargin() - page->GetRightMargin();
    const struct
    {
        int x;     // from the page's left margin, line spaces
        int width; // line spaces more than the room between the page's margins
        const char* margins;
    } cases[] = {
        {2, -5, "20.00 30"},
        // Left of the page's margin and past the right one.
        {-1, 2, "0.00 0"},
    };
    for (const auto& c : cases) {
        system->SetPosX(page->GetLeftMargin() + c.x * space);
        system->SetWidth(inside + c.width * space);
        auto root = Exported(score.get());
        EXPECT_EQ(MarginsOf(MeasureOf(*root, 0, opening)->GetChild(MxKind::kPrint)).toStdString(), c.margins)
            << c.x;
    }
    // A system at the page's very edge gives no margins.
    system->SetPosX(0);
    auto root = Exported(score.get());
    const MxElement* print = MeasureOf(*root, 0, opening)->GetChild(MxKind::kPrint);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(MarginsOf(print), QStringLiteral("-"));
    EXPECT_NE(print->Find(MxKind::kSystemDistance), nullptr);
}

} // namespace
