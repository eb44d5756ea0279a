/*
 * Tests how the score view places pages, zooms and scrolls in its view modes. A test attaches a
 * paged score, chooses a mode by number, usually sets a zoom, and then compares page positions,
 * scroll bars and frame size. Three coordinate systems meet here: logical units of the score,
 * device pixels of the view, and the scroll area's viewport. The view lies in the frame and the
 * scroll bars move the frame, so a view position is mapped to the frame and reduced by the scroll
 * values to find where it is seen. Later tests use the same mapping to check that the caret is in
 * sight.
 */
#include "EditorFixture.h"

#include "foundation/services/ApplicationMode.h"
#include "kit/score/PassiveInPlaceEditor.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/selection/CScEdit.h"
#include "score/services/ScEditWidgets.h"
#include "score/structure/CScPage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

using namespace editortest;

namespace {

class ScoreViewPagesTest : public EditorTest
{
};

TEST_F(ScoreViewPagesTest, InARowTheSecondPageStartsItsWidthAndFortyUnitsRightOfTheFirst)
{
    auto score = MakePagedScore(2, 2400);
    Attach(score.get());
    View()->SetPageViewMode(3, true);
    CScPage* first = score->GetPage(0);
    CScPage* second = score->GetPage(1);
    // The pages are 2400 units wide and stand 40 apart, so the second starts at 2400 + 40 = 2440
    // from the first. These are logical units and do not depend on the zoom.
    EXPECT_EQ(second->GetBasePosX() - first->GetBasePosX(), 2440);
    EXPECT_EQ(second->GetBasePosY(), first->GetBasePosY());
    EXPECT_TRUE(first->IsVisible());
    EXPECT_TRUE(second->IsVisible());
}

TEST_F(ScoreViewPagesTest, ARowNarrowerThanTheViewportStandsInItsMiddleAndAWiderOneAtTheLeft)
{
    struct Case
    {
        int pages;
        int zoom;
        bool centred;
    };
    // At 25 % one page is a narrow strip in the 800-pixel area; at 100 % three pages overflow it.
    for (const Case& c : {Case{1, 25, true}, Case{2, 25, true}, Case{3, 100, false}}) {
        auto score = MakePagedScore(c.pages);
        Attach(score.get());
        View()->SetPageViewMode(3, true);
        View()->OnCmd_ChangeZoom(c.zoom);
        View()->ArrangePages();
        const QRect first = View()->GetPageDeviceRect(score->GetPage(0));
        const QRect last = View()->GetPageDeviceRect(score->GetPage(c.pages - 1));
        // The part of the view the scroll area shows, right of the ruler.
        const int shown = area->viewport()->width() - View()->x();
        if (c.centred) {
            // 20 pixels is where a row too wide for the viewport begins, so a centred row has to
            // start further in.
            EXPECT_GT(first.left(), 20) << c.pages << " pages at " << c.zoom;
            // The middle is that of the area less a vertical bar, whether or not the bar is up.
            const int bar = area->verticalScrollBar()->sizeHint().width();
            // For a centred row, the left gap equals the gap after the last page, so left and
            // right edge add up to the width. A strip from 290 to 490 in a width of 780 gives 780.
            // The tolerance allows for the scroll bar's width and some rounding.
            EXPECT_NEAR(first.left() + last.right(), shown, bar + 8) << c.pages << " pages at " << c.zoom;
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << c.pages << " pages at " << c.zoom;
        } else {
            EXPECT_EQ(first.left(), 20) << c.pages << " pages at " << c.zoom;
        }
        // The vertical bar coming up moves no page: the pages' places are saved with the score.
        frame->setFixedHeight(3 * area->height());
        QApplication::processEvents();
        ASSERT_TRUE(area->verticalScrollBar()->isVisible());
        View()->ArrangePages();
        EXPECT_EQ(View()->GetPageDeviceRect(score->GetPage(0)).left(), first.left()) << c.pages << " pages";
        // The document goes before the score it shows, which is destroyed at the end of this pass.
        frame->DeleteDocument();
    }
}

TEST_F(ScoreViewPagesTest, InAColumnPagesFollowDownwards)
{
    auto score = MakePagedScore(3);
    Attach(score.get());
    View()->SetPageViewMode(4, true);
    EXPECT_EQ(score->GetPage(1)->GetBasePosY() - score->GetPage(0)->GetBasePosY(), score->GetPage(0)->GetHeight() + 40);
    EXPECT_EQ(score->GetPage(2)->GetBasePosX(), score->GetPage(0)->GetBasePosX());
}

// In mode 2 pages are shown in pairs that start at an even index. Going to page 3 makes page 2
// current and shows 2 and 3. The vertical bar counts pairs, so it stands at 1.
TEST_F(ScoreViewPagesTest, TwoPagesShowTheEvenPairAndTheBarCountsPairs)
{
    auto score = MakePagedScore(5);
    Attach(score.get());
    View()->SetPageViewMode(2, true);
    View()->GoToPage(3, false, false);
    EXPECT_EQ(View()->GetCurrentPage(), 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(score->GetPage(i)->IsVisible(), i == 2 || i == 3) << "page " << i;
    EXPECT_EQ(area->verticalScrollBar()->value(), 1);
    // The pair sits side by side about the centre.
    const CMRect left = View()->GetPageDeviceRect(score->GetPage(2));
    const CMRect right = View()->GetPageDeviceRect(score->GetPage(3));
    EXPECT_LT(left.right(), View()->width() / 2);
    // The right page begins at least 2 pixels past the middle, which leaves a gap between the two.
    EXPECT_GE(right.left(), View()->width() / 2 + 2);
}

TEST_F(ScoreViewPagesTest, OnePageFittedShowsOnlyTheCurrentPageInsideTheView)
{
    auto score = MakePagedScore(3);
    Attach(score.get());
    View()->SetPageViewMode(0, true);
    View()->GoToPage(1, false, false);
    EXPECT_FALSE(score->GetPage(0)->IsVisible());
    EXPECT_TRUE(score->GetPage(1)->IsVisible());
    const CMRect page = View()->GetPageDeviceRect(score->GetPage(1));
    EXPECT_GE(page.left(), 2);
    EXPECT_GE(page.top(), 2);
    EXPECT_LE(page.bottom(), View()->height());
    EXPECT_LE(page.right(), View()->width());
    // With one fitted page at a time the vertical bar counts pages, so page 1 gives the value 1.
    EXPECT_EQ(area->verticalScrollBar()->value(), 1);
}

TEST_F(ScoreViewPagesTest, APageLargerThanTheViewStartsTwoPixelsIn)
{
    auto score = MakePagedScore(1);
    Attach(score.get());
    View()->SetPageViewMode(1, true);
    View()->OnCmd_ChangeZoom(400);
    View()->resize(300, 300);
    // The view was resized directly, so the pages are arranged again for the new size before their
    // places are read.
    View()->ArrangePages();
    const CMRect page = View()->GetPageDeviceRect(score->GetPage(0));
    EXPECT_EQ(page.left(), 2);
    EXPECT_EQ(page.top(), 2);
}

// The rectangle's tighter side decides: one of the view's shape at 100 % zooms by the ratio of the widths.
TEST_F(ScoreViewPagesTest, ZoomToARectangleFillsWhatTheViewShows)
{
    auto score = MakePagedScore(2);
    Attach(score.get());
    // The measure is the viewport, the part the user sees, and not the view, which may be larger.
    const QSize seen = area->viewport()->size();
    const struct
    {
        QSize rect;
        int zoom;
    } cases[] = {
        {seen / 2, 200},                                   // the view's shape
        {QSize(seen.width() / 4, 10), 400},                // the width decides, held at 400
        {QSize(seen.width() / 2, seen.height() / 8), 200}, // flat: the width decides
        {QSize(seen.width() / 8, seen.height() / 2), 200}, // tall: the height decides
        {seen * 20, 10},                                   // held at 10
        {seen, 100},                                       // the view itself: nothing changes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.rect.width()).arg(c.rect.height()).toStdString());
        View()->SetPageViewMode(1, true);
        // Each case starts from 100 again, so no result builds on the one before. The smaller of
        // the two ratios decides: half the width and an eighth of the height give 2 and 8, hence
        // 200. A rectangle 20 times as large would give 5 and is held at 10.
        View()->OnCmd_ChangeZoom(100);
        ASSERT_EQ(View()->GetZoomPercent(), 100);
        View()->ZoomToRect(QRect(QPoint(40, 40), c.rect));
        EXPECT_EQ(View()->GetZoomPercent(), c.zoom);
    }
}

// The step depends on the starting zoom and on the direction. Zooming in adds 10 at 95, 20 at 100
// and 190, and 50 at 200. Zooming out takes 10 at 119, 20 at 120 and 125, and 50 at 400. Results
// are not rounded to even steps, so 190 leads to 210, and the ends 10 and 400 stay where they are.
TEST_F(ScoreViewPagesTest, AutomaticZoomSteps)
{
    const struct
    {
        int from;
        bool in;
        int to;
    } cases[] = {{190, true, 210}, {120, false, 100}, {400, true, 400}, {95, true, 105}, {200, true, 250},
                 {125, false, 105}, {119, false, 109}, {10, false, 10}, {100, true, 120}, {400, false, 350}};
    for (const auto& c : cases)
        EXPECT_EQ(CScoreView::NextZoom(c.from, c.in), c.to) << c.from << (c.in ? " in" : " out");
}

TEST_F(ScoreViewPagesTest, ZoomStepInAtTheLimitChangesNothing)
{
    auto score = MakePagedScore(1);
    Attach(score.get());
    View()->SetPageViewMode(1, true);
    View()->OnCmd_ChangeZoom(400);
    // The size is compared as well, since a step without effect must not resize the frame either.
    const QSize frameSize = frame->size();
    View()->StepZoom(true);
    EXPECT_EQ(View()->GetZoomPercent(), 400);
    EXPECT_EQ(frame->size(), frameSize);
    View()->StepZoom(false);
    EXPECT_EQ(View()->GetZoomPercent(), 350);
}

TEST_F(ScoreViewPagesTest, ZoomOutsideTheRangeKeepsZoomAndLayout)
{
    auto score = MakePagedScore(2);
    Attach(score.get());
    View()->SetPageViewMode(3, true);
    View()->OnCmd_ChangeZoom(150);
    const QSize frameSize = frame->size();
    const int x = score->GetPage(1)->GetBasePosX();
    // 9 and 401 lie just outside the accepted range of 10 to 400. A refused value is dropped and
    // not clamped, so the zoom remains 150 and neither the frame nor the pages move.
    for (int value : {9, 401, 0, -5, 0x564D4430 /* a command code */}) {
        View()->OnCmd_ChangeZoom(value);
        EXPECT_EQ(View()->GetZoomPercent(), 150) << value;
        EXPECT_EQ(frame->size(), frameSize) << value;
        EXPECT_EQ(score->GetPage(1)->GetBasePosX(), x) << value;
    }
}

TEST_F(ScoreViewPagesTest, ZoomResizesTheFrameToTheContentAndRowModeKeepsItsZoom)
{
    auto score = MakePagedScore(2);
    Attach(score.get());
    View()->SetPageViewMode(3, true);
    View()->OnCmd_ChangeZoom(200);
    const int rowWidth = frame->width();
    const CMRect second = View()->GetPageDeviceRect(score->GetPage(1));
    EXPECT_LE(second.right(), View()->width());
    // A logical unit takes zoom / 400 pixels, so a page of 2400 units is 1200 pixels wide at 200
    // %. The frame has to hold two pages and the space around them, hence more than twice that.
    EXPECT_GT(rowWidth, 2 * score->GetPage(0)->GetWidth() * 200 / 400);
    // Leaves the row and comes back. The row's zoom has to be remembered meanwhile and applied
    // again on return.
    View()->SetPageViewMode(1, false);
    View()->SetPageViewMode(3, false);
    EXPECT_EQ(View()->GetZoomPercent(), 200);
    EXPECT_EQ(View()->GetRowZoom(), 200);
}

TEST_F(ScoreViewPagesTest, TheSameModeWithoutForceChangesNothing)
{
    auto score = MakePagedScore(2);
    Attach(score.get());
    View()->SetPageViewMode(3, true);
    // 7 is a marker no arrangement would give the second page. It survives while nothing is
    // arranged and disappears once the forced call lays the pages out.
    score->GetPage(1)->SetBasePosX(7);
    View()->SetPageViewMode(3, false);
    EXPECT_EQ(score->GetPage(1)->GetBasePosX(), 7);
    View()->SetPageViewMode(3, true);
    EXPECT_NE(score->GetPage(1)->GetBasePosX(), 7);
}

TEST_F(ScoreViewPagesTest, ZoomAndPageChangesReachTheViewSyncHook)
{
    // The callback is a plain function pointer, so its lambda cannot capture and the list has to
    // be static. It is cleared because it keeps its contents if the test is run again in the same
    // process.
    static QVector<QPair<unsigned, int>> seen;
    seen.clear();
    CScoreView::SetViewNotifyCallback([](unsigned kind, void* data) {
        // The data is read as an int only for kinds 0 and 2. Other kinds are noted with -1 and
        // their pointer is left alone.
        seen.append({kind, kind == 0 || kind == 2 ? *static_cast<int*>(data) : -1});
    });
    auto score = MakePagedScore(3);
    Attach(score.get());
    View()->SetPageViewMode(1, true);
    View()->OnCmd_ChangeZoom(150);
    View()->GoToPage(2, false, false);
    // Kind 0 reports the new zoom in percent, and kind 2 the index of the new page.
    EXPECT_TRUE(seen.contains(qMakePair(0u, 150)));
    EXPECT_TRUE(seen.contains(qMakePair(2u, 2)));
}

TEST_F(ScoreViewPagesTest, AnUndoInTheScanLayoutTellsTheSourcePaneAndInTheNotationLayoutDoesNot)
{
    static int told;
    CScoreView::SetViewNotifyCallback([](unsigned kind, void*) { told += kind == 5 ? 1 : 0; });
    auto score = MakePagedScore(2);
    Attach(score.get());
    View()->SetPageViewMode(1, true);
    // The application mode is shared by the whole process, so it is remembered here and put back
    // at the end.
    const int mode = ApplicationMode::Get();
    for (const int layout : {ApplicationMode::kScan, ApplicationMode::kNotation}) {
        SCOPED_TRACE(layout);
        ApplicationMode::Set(layout);
        // A step that moves no page: nothing is arranged anew by it.
        CMString name(QStringLiteral("Margin"));
        // The margin change is wrapped in a named process, which gives Undo a step to take back.
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("PgMa"), score.get(), &name, true));
        score->GetPage(0)->ChangeTopMargin(score->GetPage(0)->GetTopMargin() + 8);
        CScActionProcess::EndProcess(true, nullptr, nullptr, false);
        // Reset after the edit, so that only notices sent by the undo are counted.
        told = 0;
        frame->Undo();
        EXPECT_EQ(told > 0, layout == ApplicationMode::kScan);
    }
    ApplicationMode::Set(mode);
    // Takes the callback out again, so that views in later tests do not call it.
    CScoreView::SetViewNotifyCallback(nullptr);
}

} // namespace

namespace {

TEST_F(ScoreViewPagesTest, JumpingToAPageInARowScrollsItIntoSight)
{
    auto score = MakePagedScore(3);
    Attach(score.get());
    View()->SetPageViewMode(3, true);
    View()->OnCmd_ChangeZoom(150);
    // The test means something only if the row is wider than the viewport and scrolling is
    // possible.
    ASSERT_GT(area->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
    View()->JumpToPage(2);
    const QRect page = View()->GetPageDeviceRect(score->GetPage(2));
    const int scrolled = area->horizontalScrollBar()->value();
    EXPECT_GT(scrolled, 0);
    // The page's left edge is inside the viewport now.
    const int left = page.left() + View()->mapTo(frame, QPoint(0, 0)).x() - scrolled;
    EXPECT_GE(left, 0);
    EXPECT_LT(left, area->viewport()->width());
}

TEST_F(ScoreViewPagesTest, FittingThePageHeightShowsAllPagesInARowAsHighAsTheView)
{
    auto score = MakePagedScore(2);
    Attach(score.get());
    View()->on_OnCmd_FitPageHeight_triggered();
    EXPECT_EQ(View()->GetViewMode(), 3);
    EXPECT_EQ(View()->GetFitMode(), 1);
    const QRect page = View()->GetPageDeviceRect(score->GetPage(0));
    EXPECT_LE(page.height(), View()->height());
    // The fitted page may fall short of the view's height by up to 12 pixels, which leaves room
    // for its margins.
    EXPECT_GE(page.height(), View()->height() - 12);
    // A zoom step leaves the fit.
    View()->StepZoom(false);
    EXPECT_EQ(View()->GetFitMode(), 0);
}

TEST_F(ScoreViewPagesTest, ZoomAndPageLayoutChangesCloseTheOpenInPlaceEditor)
{
    kit::ReportingWidgets widgets;
    ScEditWidgets::Register(&widgets);
    auto score = MakePagedScore(2);
    Attach(score.get());
    View()->SetPageViewMode(1, true);
    View()->OnCmd_ChangeZoom(100);
    struct Change
    {
        const char* what;
        void (*apply)(CScoreView*);
    };
    // The entries run in this order on one view, each starting from the state the previous one
    // left. Each has to change something: the zoom goes from 100 to 150, the step goes on from
    // there, and the mode changes from 1 to 4. An entry without effect would leave the editor open
    // and fail.
    const Change changes[] = {
        {"zoom", [](CScoreView* v) { v->OnCmd_ChangeZoom(150); }},
        {"zoom step", [](CScoreView* v) { v->StepZoom(true); }},
        {"view mode", [](CScoreView* v) { v->SetPageViewMode(4, false); }},
        {"fit height", [](CScoreView* v) { v->on_OnCmd_FitPageHeight_triggered(); }},
        {"fit width", [](CScoreView* v) { v->on_OnCmd_FitPageWidth_triggered(); }},
        {"mode zoom", [](CScoreView* v) { v->SetModeZoom(120); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // The count is taken anew in each pass, so the check below asks for exactly one closing
        // per change.
        const int closed = widgets.closed;
        score->GetEdit()->OpenTextEdit(QRect(0, 0, 100, 40), nullptr, 100);
        ASSERT_NE(score->GetEdit()->GetActiveEditWidget(), nullptr);
        change.apply(View());
        EXPECT_EQ(widgets.closed, closed + 1);
        EXPECT_EQ(score->GetEdit()->GetActiveEditWidget(), nullptr);
    }
    // A zoom that stays as it is moves nothing, and leaves the editor open.
    score->GetEdit()->OpenTextEdit(QRect(0, 0, 100, 40), nullptr, 100);
    View()->OnCmd_ChangeZoom(View()->GetZoomPercent());
    EXPECT_NE(score->GetEdit()->GetActiveEditWidget(), nullptr);
    // The editor left open on purpose is closed before its widgets are unregistered and destroyed.
    score->GetEdit()->CloseEditWidgets();
    ScEditWidgets::Reset();
}

} // namespace

namespace {

// Adds key presses and a caret test in viewport coordinates, so that tests can ask whether the
// user would see the caret after a command.
class ScoreViewCaretScrollTest : public ScoreViewPagesTest
{
protected:
    // sendEvent delivers at once and directly to the view, so no keyboard focus is needed and the
    // result can be checked on return.
    void Press(int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(View(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(View(), &release);
    }
    QPoint Scrolled() const
    {
        return QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    }
    // The caret's band in the scroll area's viewport, as far as it is drawn above and below the staff.
    QRect CaretInViewport(CScScore* score) const
    {
        // The rectangle is normalized first, so that top is above bottom and the reach widens it
        // on both sides. The reach is added in logical units, before LPtoDP, and therefore grows
        // with the zoom.
        CMRect caret = score->GetCaretRect();
        caret.NormalizeRect();
        caret.setTop(caret.top() - CScoreView::kEditCaretReach);
        caret.setBottom(caret.bottom() + CScoreView::kEditCaretReach);
        View()->GetMDC()->LPtoDP(&caret);
        return QRect(caret).translated(View()->mapTo(frame, QPoint(0, 0)) - Scrolled());
    }
    bool InSight(const QRect& rect) const
    {
        // The whole band has to lie inside the viewport; a caret cut off at an edge counts as out
        // of sight.
        return QRect(QPoint(0, 0), area->viewport()->size()).contains(rect);
    }
};

// A bar jump to the last page scrolls the caret into sight where the pages stand together, and on a single
// page larger than the view.
TEST_F(ScoreViewCaretScrollTest, JumpingToTheLastBarScrollsTheCaretIntoSight)
{
    for (int mode : {1, 3, 4}) {
        SCOPED_TRACE(mode);
        auto score = MakePagedScore(3);
        Attach(score.get());
        CScoreView::SetWorkingScoreView(View());
        View()->SetPageViewMode(mode, true);
        View()->OnCmd_ChangeZoom(150);
        // Starts at the top left corner, so that a caret on the last page comes into sight only if
        // the jump itself scrolls.
        area->horizontalScrollBar()->setValue(0);
        area->verticalScrollBar()->setValue(0);
        score->SetCaretBarAndTime(score->GetStaffAt(0)->GetBarAt(0), 0);
        Press(Qt::Key_End, Qt::ControlModifier);
        ASSERT_EQ(score->GetCurrentPage(false), score->GetPage(2));
        // A null rectangle would make the test of sight below meaningless.
        ASSERT_FALSE(score->GetCaretRect().IsRectNull());
        const QRect shown = CaretInViewport(score.get());
        EXPECT_TRUE(InSight(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                    << shown.height();
        frame->DeleteDocument();
    }
}

// Rewinding takes the caret to the first bar and the view with it, wherever the pages stand.
TEST_F(ScoreViewCaretScrollTest, RewindingBringsTheFirstBarIntoSight)
{
    for (int mode : {0, 1, 4}) {
        SCOPED_TRACE(mode);
        auto score = MakePagedScore(3);
        Attach(score.get());
        CScoreView::SetWorkingScoreView(View());
        View()->SetPageViewMode(mode, true);
        View()->OnCmd_ChangeZoom(150);
        score->SetCaretBarAndTime(score->GetStaffAt(0)->GetBarAt(14), 0);
        View()->ScrollToCurrentPage(false, false);
        // Makes sure the rewind has something to do. The caret alone is not enough to tell,
        // because it can be in sight on a later page, so the scroll position and the current page
        // are looked at too.
        ASSERT_FALSE(InSight(CaretInViewport(score.get())) && Scrolled() == QPoint(0, 0) && View()->GetCurrentPage() == 0);
        frame->OnCmd_Rewind();
        EXPECT_EQ(score->GetCurrentBar(true), score->GetStaffAt(0)->GetBarAt(0));
        EXPECT_EQ(score->GetCurrentPage(false), score->GetPage(0));
        // Where only one page is shown, the view has to turn back to the first page as well as
        // scroll.
        EXPECT_TRUE(score->GetPage(0)->IsVisible());
        EXPECT_TRUE(InSight(CaretInViewport(score.get())));
        frame->DeleteDocument();
    }
}

// A caret already in sight leaves the view where the user scrolled it; a deletion before the caret brings a
// caret out of sight back, as the caret keys do.
TEST_F(ScoreViewCaretScrollTest, TheViewScrollsOnlyForACaretOutOfSight)
{
    auto score = MakePagedScore(3);
    Attach(score.get());
    CScoreView::SetWorkingScoreView(View());
    View()->SetPageViewMode(4, true);
    View()->OnCmd_ChangeZoom(150);
    score->SetCaretBarAndTime(score->GetStaffAt(0)->GetBarAt(0), 0);
    // An offset of 20 on both bars differs from the resting position 0, so any needless scrolling,
    // even a return to the corner, would be noticed.
    area->horizontalScrollBar()->setValue(20);
    area->verticalScrollBar()->setValue(20);
    ASSERT_TRUE(InSight(CaretInViewport(score.get())));
    // Tab moves the caret to the next bar, which is still in sight here, so the scroll position
    // must stay at (20, 20).
    Press(Qt::Key_Tab, Qt::NoModifier);
    ASSERT_EQ(score->GetCurrentBar(true), score->GetStaffAt(0)->GetBarAt(1));
    EXPECT_EQ(Scrolled(), QPoint(20, 20));

    score->SetCaretBarAndTime(score->GetStaffAt(0)->GetBarAt(14), 0);
    // In the column the last page stands far below, so scrolling back to the top takes the caret
    // at bar 14 out of sight.
    area->verticalScrollBar()->setValue(0);
    ASSERT_FALSE(InSight(CaretInViewport(score.get())));
    frame->OnCmd_Clear();
    EXPECT_TRUE(InSight(CaretInViewport(score.get())));
}

} // namespace

// With the zoom tool each click zooms one step about the point clicked: the spot of the page under the
// pointer stays under it, in or out.
TEST_F(ScoreViewPagesTest, TheZoomToolZoomsAboutTheClickedPoint)
{
    // The second pass zooms out from the zoom the first pass reached, so both directions run on
    // the same score.
    auto score = MakePagedScore(1);
    Attach(score.get());
    View()->SetPageViewMode(1, true);
    View()->OnCmd_ChangeZoom(150);
    QApplication::processEvents();
    for (const bool bIn : {true, false}) {
        SCOPED_TRACE(bIn ? "in" : "out");
        View()->on_OnCmd_Zoom_triggered(bIn);
        const QPoint inViewport(300, 250);
        const QPoint clicked = View()->mapFrom(area->viewport(), inViewport);
        // The page spot is taken in logical units before the click, because these stay the same
        // when the zoom changes while device pixels do not.
        const QPoint spot = View()->GetMDC()->DPtoLP(CMPoint(clicked));
        const int nZoom = View()->GetZoomPercent();
        QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, clicked);
        // Lets the resizing and scrolling that follow the click finish before positions are
        // measured.
        QApplication::processEvents();
        // Without a change of zoom the spot would stay in place by itself and the check below
        // would prove nothing.
        ASSERT_NE(View()->GetZoomPercent(), nZoom);
        // The same logical spot is converted back at the new zoom and mapped to the viewport.
        // Conversion and scrolling work in whole pixels, so a total shift of 2 is allowed.
        const QPoint after = View()->mapTo(area->viewport(), QPoint(View()->GetMDC()->LPtoDP(CMPoint(spot))));
        EXPECT_LE((after - inViewport).manhattanLength(), 2) << after.x() << "," << after.y();
    }
}
