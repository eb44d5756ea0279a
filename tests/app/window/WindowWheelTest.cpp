// The wheel over the score view in the notation layout: it scrolls the page shown and, at either end of a
// page, turns to the next or the previous page where the page view mode shows one page (or one pair) at a
// time.

#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace {

// The window with a score of at least three pages, at a zoom where one page is taller than the window.
class WindowWheelTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        CDlgPreference_General::ResetStates();
        Build();
        Window().showNormal();
        Window().resize(1200, 800);
        Window().SetAppMode(ApplicationMode::kNotation);
        QApplication::processEvents();
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 200);
        ASSERT_GE(m_pScore->GetPageCount(), 3);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
        CDlgPreference_General::ResetStates();
    }

    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    QScrollBar* Bar() { return View()->GetVertScrollBar(); }

    // The page view mode with the page shown, painted once (the wheel waits for the first paint).
    void ShowMode(int nMode, int nPage)
    {
        View()->SetPageViewMode(nMode, true);
        // The fitted modes keep their own zoom.
        if (nMode == 1 || nMode >= 3)
            View()->OnCmd_ChangeZoom(150);
        View()->ShowPage(nPage, false);
        View()->repaint();
        QApplication::processEvents();
    }
    // One notch of the wheel over the view; below 0 turns downwards.
    void Turn(int nDelta)
    {
        const QPointF at(100, 100);
        QWheelEvent wheel(at, View()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, nDelta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View(), &wheel);
        QApplication::processEvents();
    }

    std::unique_ptr<CScScore> m_pScore;
};

} // namespace

TEST_F(WindowWheelTest, DownAtThePageBottomTurnsToTheNextPageInTheModesThatShowOnePageAtATime)
{
    struct Case
    {
        int nMode;
        int nPage;   // shown before the notch, scrolled to its bottom
        int nPageTo; // shown afterwards
        int nBar;    // the scroll bar afterwards: 0 at its top, 1 where it was, -1 not looked at
    };
    const Case cases[] = {
        {1, 0, 1, 0},   // the next page, from its top
        {2, 0, 2, -1},  // the next pair: two fitted pages, nothing to scroll
        {0, 1, 2, -1},  // one fitted page
        {1, -1, -1, 1}, // the last page stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nMode);
        const int nLast = m_pScore->GetPageCount() - 1;
        const int nPage = c.nPage < 0 ? nLast : c.nPage;
        ShowMode(c.nMode, nPage);
        Bar()->setValue(Bar()->maximum());
        const int nBottom = Bar()->value();
        Turn(-120);
        EXPECT_EQ(View()->GetCurrentPage(), c.nPageTo < 0 ? nLast : c.nPageTo);
        if (c.nBar == 0) {
            EXPECT_EQ(Bar()->value(), Bar()->minimum());
        } else if (c.nBar == 1) {
            EXPECT_EQ(Bar()->value(), nBottom);
        }
    }
}

TEST_F(WindowWheelTest, DownWithinAPageScrollsItAndTheColumnModeNeverTurns)
{
    ShowMode(1, 0);
    ASSERT_GT(Bar()->maximum(), 200);
    Bar()->setValue(0);
    Turn(-120);
    EXPECT_EQ(View()->GetCurrentPage(), 0);
    EXPECT_GT(Bar()->value(), 0);

    ShowMode(4, 0);
    Bar()->setValue(Bar()->maximum());
    const int nBottom = Bar()->value();
    Turn(-120);
    EXPECT_EQ(Bar()->value(), nBottom);
    EXPECT_EQ(View()->GetCurrentPage(), 0);
}

TEST_F(WindowWheelTest, UpAtThePageTopShowsThePreviousPageFromItsBottomButNothingBeforePageOne)
{
    ShowMode(1, 1);
    Bar()->setValue(0);
    Turn(120);
    EXPECT_EQ(View()->GetCurrentPage(), 0);
    EXPECT_EQ(Bar()->value(), Bar()->maximum());
    EXPECT_GT(Bar()->value(), 0);

    Bar()->setValue(0);
    Turn(120);
    EXPECT_EQ(View()->GetCurrentPage(), 0);
    EXPECT_EQ(Bar()->value(), 0);
}

// Page Down and Page Up in the view scroll the page shown by the height of the window, and in the fitted
// modes, where there is nothing to scroll, go to the next or the previous page (pair).
TEST_F(WindowWheelTest, PageDownAndPageUpScrollAPageOrTurnAFittedOne)
{
    ShowMode(1, 0);
    Bar()->setValue(0);
    QTest::keyClick(View(), Qt::Key_PageDown);
    EXPECT_EQ(Bar()->value(), qMin(Bar()->pageStep(), Bar()->maximum()));
    EXPECT_GT(Bar()->value(), 0);
    QTest::keyClick(View(), Qt::Key_PageUp);
    EXPECT_EQ(Bar()->value(), 0);
    EXPECT_EQ(View()->GetCurrentPage(), 0);

    struct Case
    {
        int nMode;
        int nFrom;
        Qt::Key key;
        int nTo;
    };
    const Case cases[] = {{0, 1, Qt::Key_PageDown, 2},
                          {0, 1, Qt::Key_PageUp, 0},
                          {2, 0, Qt::Key_PageDown, 2},
                          {0, 0, Qt::Key_PageUp, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nMode);
        ShowMode(c.nMode, c.nFrom);
        QTest::keyClick(View(), c.key);
        EXPECT_EQ(View()->GetCurrentPage(), c.nTo);
    }
}
