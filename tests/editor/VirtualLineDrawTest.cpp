// The dotted line drawn over the score view during a ruler drag: shown at its place, moved, and gone once
// it is erased, without the score being drawn again.

#include "EditorFixture.h"

#include "editor/CVirtualLineDraw.h"

#include <QApplication>

using namespace editortest;

namespace {

class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int paints = 0;
};

class VirtualLineDrawTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        score = MakePagedScore(1);
        Attach(score.get());
        View()->SetPageViewMode(1, true);
        View()->OnCmd_ChangeZoom(50);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        frame->DeleteDocument();
        score.reset();
        EditorTest::TearDown();
    }
    // Near-black pixels of a column of the view between two heights, as the next paint shows it.
    int DarkPixels(int x, int top, int bottom)
    {
        const QImage shot = View()->grab().toImage();
        int dark = 0;
        for (int y = top; y < bottom; ++y)
            dark += qGray(shot.pixel(x, y)) < 40 ? 1 : 0;
        return dark;
    }

    std::unique_ptr<CScScore> score;
};

TEST_F(VirtualLineDrawTest, TheLineIsDottedAtItsPlaceAndGoneOnceErased)
{
    // Left of the page the view shows only its grey ground.
    const int x = 8;
    ASSERT_EQ(DarkPixels(x, 10, 110), 0);
    {
        CVirtualLineDraw line(View(), CMRect(0, 10, View()->width(), 110), 1);
        EXPECT_EQ(line.GetPosition(), -1);
        line.MoveTo(x);
        const int dots = DarkPixels(x, 10, 110);
        // Dotted: about every other pixel of the hundred.
        EXPECT_GT(dots, 30);
        EXPECT_LT(dots, 80);
        // The same place again: erased and drawn anew.
        line.MoveTo(x);
        EXPECT_EQ(line.GetPosition(), x);
        EXPECT_GT(DarkPixels(x, 10, 110), 30);
        EXPECT_EQ(DarkPixels(x, 110, 200), 0);
        line.MoveTo(x + 4);
        const QImage shot = View()->grab().toImage();
        int old = 0;
        int moved = 0;
        for (int y = 10; y < 110; ++y) {
            old += qGray(shot.pixel(x, y)) < 40 ? 1 : 0;
            moved += qGray(shot.pixel(x + 4, y)) < 40 ? 1 : 0;
        }
        EXPECT_EQ(old, 0);
        EXPECT_GT(moved, 30);
        line.MoveTo(x + 4);
    }
    EXPECT_EQ(DarkPixels(x + 4, 10, 110), 0);
}

TEST_F(VirtualLineDrawTest, ALineNeverDrawnAsksForNoPaint)
{
    PaintCounter counter;
    View()->installEventFilter(&counter);
    {
        CVirtualLineDraw line(View(), CMRect(0, 0, 100, 100), 0);
    }
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    {
        CVirtualLineDraw line(View(), CMRect(0, 0, 100, 100), 0);
        line.MoveTo(50);
        QApplication::processEvents();
    }
    QApplication::processEvents();
    EXPECT_GE(counter.paints, 2);
    View()->removeEventFilter(&counter);
}

} // namespace
