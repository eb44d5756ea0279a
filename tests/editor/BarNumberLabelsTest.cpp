#include "EditorFixture.h"

#include "kit/SourceTree.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"

#include <QApplication>
#include <QImage>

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
        first->SetUpbeatBar(c.pickup);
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
    for (int b : {0, 6, 12}) {
        const QRect label = View()->GetDrawnBarNumberRect(staff->GetBarAt(b)).intersected(shown.rect());
        if (label.isEmpty())
            continue;
        ++checked;
        // The label is drawn in its own colour; black ink under it is the clef's.
        int black = 0;
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x) {
                const QRgb pixel = shown.pixel(x, y);
                black += qRed(pixel) < 110 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
            }
        EXPECT_EQ(black, 0) << "bar " << b + 1 << "'s number meets the clef";
    }
    EXPECT_GT(checked, 0);
    shown.save(kit::OutputImagePath(QStringLiteral("bar-numbers-over-clefs.png")));
}

} // namespace
