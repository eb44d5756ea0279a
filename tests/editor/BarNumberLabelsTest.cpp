/*
 * Checks the labels the view draws next to the music, bar numbers and staff names, by asking the
 * view for a label's text or rectangle and by reading pixels of a grabbed image. Each test builds
 * a score, attaches it to the fixture's view, sets page view mode 1 and then paints. The drawn
 * rectangles are asked for after the grab, so the order of setting up, painting and asking has to
 * be kept. The test keeps ownership of the score while the view shows it.
 */
#include "EditorFixture.h"

#include "kit/SourceTree.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

using namespace editortest;

namespace {

using BarNumberLabelsTest = EditorTest;

TEST_F(BarNumberLabelsTest, APickupGoesUnnumberedAndTheFirstWholeBarIsOne)
{
    std::unique_ptr<CScScore> score = MakePagedScore(1);
    Attach(score.get());
    View()->SetPageViewMode(1, true);
    CScStaff* staff = score->GetStaffAt(0);
    CScGuideBar* first = score->GetPartList()->GetGuideStaff()->GetGuideBarAt(0);

    struct Case
    {
        bool pickup;
        QStringList labels; // bars 0 to 3
    };
    const Case cases[] = {
        {false, {"1", "2", "3", "4"}},
        {true, {"", "1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pickup ? "pickup" : "no pickup");
        // The same score serves both cases, so the flag is set in each pass, to false as well.
        // With a pickup, bar 0 has an empty label and bar 1 takes "1"; without one, bar 1 is "2".
        first->SetUpbeatBar(c.pickup);
        // The grab paints the view, so the rectangles asked for below belong to this case and not
        // to the one before.
        View()->grab();
        for (int b = 0; b < 4; ++b) {
            CScBar* bar = staff->GetBarAt(b);
            EXPECT_EQ(View()->GetBarLabel(bar), c.labels[b]) << "bar " << b;
            // What has no number is not drawn either.
            EXPECT_EQ(View()->GetDrawnBarNumberRect(bar).isEmpty(), c.labels[b].isEmpty()) << "bar " << b;
        }
    }
}

// A system opens with its clef, whose curl reaches above the staff: the number over the system's first bar
// stands clear of the clef's ink, a two-digit number as well as a one-digit one.
TEST_F(BarNumberLabelsTest, TheNumberOfASystemsFirstBarStandsClearOfItsClef)
{
    std::unique_ptr<CScScore> score = MakePagedScore(3);
    Attach(score.get());
    View()->SetPageViewMode(1, true);
    View()->resize(1200, 900);
    QApplication::processEvents();
    const QImage shown = View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    CScStaff* staff = score->GetStaffAt(0);
    int checked = 0;
    // These bars are numbered 1, 7 and 13, so the list has both one-digit numbers and a two-digit
    // one.
    for (int b : {0, 6, 12}) {
        // Cutting the label to the image keeps every pixel read below within bounds. A label
        // outside the grab becomes empty and is skipped.
        const QRect label = View()->GetDrawnBarNumberRect(staff->GetBarAt(b)).intersected(shown.rect());
        if (label.isEmpty())
            continue;
        ++checked;
        // The label is drawn in its own colour; black ink under it is the clef's.
        int black = 0;
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x) {
                const QRgb pixel = shown.pixel(x, y);
                // The comparison adds 1 for a pixel dark in all three channels. A label pixel of
                // (112, 112, 224) is not counted, because 112 is not below 110.
                black += qRed(pixel) < 110 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
            }
        EXPECT_EQ(black, 0) << "bar " << b + 1 << "'s number meets the clef";
    }
    // Guards against a run in which every label was skipped and nothing was compared.
    EXPECT_GT(checked, 0);
    shown.save(kit::OutputImagePath(QStringLiteral("bar-numbers-over-clefs.png")));
}

// A staff's name is printed where the staff begins; scrolled out of sight there, the view writes it at its
// left edge instead, when the preference asks for it.
TEST_F(BarNumberLabelsTest, StaffNamesShowAtTheLeftEdgeOnlyWhileTheStaffStartIsOutOfSight)
{
    std::unique_ptr<CScScore> score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 8);
    for (int staff = 0; staff < 2; ++staff)
        score->GetStaffAt(staff)->AddStaffName(CMString(staff == 0 ? "Flute" : "Oboe"), CMString(), CMString(),
                                               CMString(), 2, 0, CMString(), 0);
    score->PrepareStaffNames();
    Attach(score.get());
    View()->SetPageViewMode(1, true);
    // The zoom comes before the staff's start is measured, because LPtoDP converts at the scale
    // then in force.
    View()->OnCmd_ChangeZoom(300);
    CScSystem* system = score->GetPage(0)->GetSystemAt(0);
    CScSystemStaff* flute = system->GetSystemStaffAt(0);
    CScSystemStaff* oboe = system->GetSystemStaffAt(1);
    ASSERT_FALSE(QString(flute->GetDisplayStaffName()).isEmpty());
    // The system's top in sight.
    CMRect start = flute->GetBarAt(0)->GetBoundRect();
    // The bar's rectangle becomes a page position, then a position among the laid-out pages, and
    // last device pixels of the view. Each offset has to be added while the values are still
    // logical units.
    start.OffsetRect(CScPage::GetBarOriginOnPage(flute->GetBarAt(0)));
    start.OffsetRect(score->GetPage(0)->GetBasePosX(), score->GetPage(0)->GetBasePosY());
    View()->GetMDC()->LPtoDP(&start);
    const int startX = View()->mapTo(frame, QPoint(start.left(), 0)).x();

    // The name is expected only when the preference is on and the start is scrolled away. Each of
    // the other two rows drops one of these conditions.
    const struct
    {
        bool preference;
        bool scrolledPastTheStart;
        bool shown;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.preference) + " " + std::to_string(c.scrolledPastTheStart));
        CDlgPreference_General::SetState_StaffNameVisible(c.preference);
        // Puts the staff's top about 100 pixels below the viewport's top, so that only the
        // horizontal position decides whether the start is in sight.
        area->verticalScrollBar()->setValue(View()->mapTo(frame, QPoint(0, start.top())).y() - 100);
        area->horizontalScrollBar()->setValue(c.scrolledPastTheStart ? startX + 200 : 0);
        QApplication::processEvents();
        const QImage shown = View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (CScSystemStaff* staff : {flute, oboe}) {
            const QRect label = View()->GetDrawnStaffNameRect(staff);
            EXPECT_EQ(!label.isEmpty(), c.shown) << QString(staff->GetDisplayStaffName()).toStdString();
            if (label.isEmpty())
                continue;
            EXPECT_EQ(label.left(), View()->visibleRegion().boundingRect().left() + 5);
            int ink = 0;
            // An RGB32 pixel and QColor::rgb() both carry full alpha, so the equality compares
            // colour alone. Smoothed glyph edges differ from the exact colour, hence one matching
            // pixel is enough.
            for (int y = label.top(); y <= label.bottom(); ++y)
                for (int x = label.left(); x <= label.right(); ++x)
                    ink += shown.pixel(x, y) == QColor(112, 112, 224).rgb();
            EXPECT_GT(ink, 0) << "the name is written in the labels' colour";
        }
        if (c.shown)
            shown.copy(View()->visibleRegion().boundingRect())
                .save(kit::OutputImagePath(QStringLiteral("staff-names-at-the-left-edge.png")));
    }
    // The preference is static state that outlives the test. The last case already leaves it off;
    // this line keeps that so if the cases are reordered.
    CDlgPreference_General::SetState_StaffNameVisible(false);
}

} // namespace
