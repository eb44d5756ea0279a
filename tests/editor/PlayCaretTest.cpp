#include "EditorFixture.h"
#include "kit/HeadlessHost.h"

#include "editor/services/EditorHost.h"
#include "editor/services/ScorePlayerLink.h"
#include "score/core/KindCode.h"
#include "score/selection/CScSelectItem.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/record/CScRealTimeRecord.h"

#include <QApplication>
#include <QTest>

using namespace editortest;

namespace {

// A player whose MIDI thread is the test: it posts positions and the end of playback as the real one would.
class ScriptedPlayer : public ScorePlayerLink
{
public:
    bool IsPlaying() const override { return playing; }
    void ServiceOutput() override { ++serviced; }
    void TakeRecorded(QVector<RecordedEvent>* events) override
    {
        *events = recorded;
        recorded.clear();
    }
    bool playing = true;
    QVector<RecordedEvent> recorded;
    int serviced = 0;
};

class RepeatingHost : public HeadlessEditorHost
{
public:
    bool GetState_RepeatPlay() const override { return repeat; }
    bool GetState_TracePlayPosition() const override { return trace; }
    bool IsDragMode() const override { return drag; }
    bool repeat = false;
    bool trace = true;
    bool drag = false;
};

class PlayCaretTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ScorePlayerLink::Register(&player);
        EditorHost::Register(&host);
        score = MakePagedScore(1);
        Attach(score.get());
        View()->SetPageViewMode(1, true);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        ScorePlayerLink::Register(nullptr);
        kit::UseHeadless<EditorHost, HeadlessEditorHost>();
        EditorTest::TearDown();
    }

    ScriptedPlayer player;
    RepeatingHost host;
    std::unique_ptr<CScScore> score;
};

TEST_F(PlayCaretTest, TheCaretMovesBarByBarInItsColour)
{
    // A model unit to the pixel, so the width reads exactly.
    View()->OnCmd_ChangeZoom(400);
    CScoreDoc* doc = frame->GetScoreDoc();
    doc->StartPlay(0);
    int lastLeft = -1;
    for (int bar = 0; bar < 3; ++bar) {
        player.PostStatus(ScorePlayerLink::kStatusPosition, bar, 0);
        View()->TimerTick();
        const CMRect caret = View()->GetPlayCaretRect();
        ASSERT_FALSE(caret.IsRectEmpty()) << bar;
        EXPECT_GT(caret.left(), lastLeft) << bar;
        lastLeft = caret.left();
        if (bar == 0) {
            // The first bar's caret lies in sight, at the page's left.
            const QImage image = View()->grab().toImage();
            EXPECT_EQ(QColor(image.pixel(QRect(caret).center())), QColor(1, 152, 207));
        }
        // 12 model units wide, plus the pixel kept on each side.
        EXPECT_EQ(caret.Width(), View()->GetMDC()->LPtoDP(CScoreView::kPlayCaretWidth) + 2) << bar;
    }
    EXPECT_EQ(player.serviced, 3);
}

// The player hands on the time of every onset it sounds: the caret stands at that time slice, inside the bar,
// over the whole system, and starts again at the left of the next bar.
TEST_F(PlayCaretTest, TheCaretStandsAtTheTimeSliceBeingPlayed)
{
    View()->OnCmd_ChangeZoom(400);
    kit::FillWithQuarters(score.get());
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(1);
    CScGuideBar* column = bar->GetSuperGuideBar();
    ASSERT_NE(column, nullptr);
    ASSERT_TRUE(column->CalcSpacing());
    const int quarter = score->GetNoteTicks(3, 0);
    CScoreDoc* doc = frame->GetScoreDoc();
    doc->StartPlay(0);
    // The lower staff lies beyond the reach of a caret drawn over the upper staff alone.
    CMRect lowerBar = GetRectOnPages(score->GetStaffAt(1)->GetBarAt(1));
    ASSERT_GT(lowerBar.bottom(), GetRectOnPages(bar).bottom() + 40);
    View()->GetMDC()->LPtoDP(&lowerBar);
    int lastLeft = -1;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "onset " << i);
        player.PostStatus(ScorePlayerLink::kStatusPosition, 1, i * quarter);
        View()->TimerTick();
        EXPECT_EQ(doc->GetPlayTime(), i * quarter);
        const CMRect caret = View()->GetPlayCaretRect();
        ASSERT_FALSE(caret.IsRectEmpty());
        const int x = GetPositionOnPages(bar).x() + column->GetPosXAtTime(i * quarter, 0);
        // The pixel kept on each side.
        EXPECT_EQ(caret.left(), View()->GetMDC()->LPtoDP(CMPoint(x, 0)).x() - 1);
        EXPECT_GT(caret.left(), lastLeft);
        lastLeft = caret.left();
        // The lower staff's notes sound at the same time: the caret reaches down over them.
        EXPECT_LE(caret.top(), lowerBar.top());
        EXPECT_GE(caret.bottom(), lowerBar.bottom());
    }
    doc->StopPlay();
}

// A left press held in the view keeps the play as it is until the release: the end of playback is noticed
// after it. A press flag left over from a release that went elsewhere holds nothing.
TEST_F(PlayCaretTest, APressHeldInTheViewHoldsTheTickUntilItsRelease)
{
    CScoreDoc* doc = frame->GetScoreDoc();
    doc->StartPlay(0);
    View()->show();
    const QPoint below(5, View()->height() - 5);
    QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, below);
    ASSERT_TRUE(QApplication::mouseButtons() & Qt::LeftButton);
    CScoreView::SetMouseDown(true);
    player.PostStatus(ScorePlayerLink::kStatusEnd, -1, 0);
    View()->TimerTick();
    EXPECT_TRUE(doc->IsPlayingDoc());
    EXPECT_EQ(player.serviced, 1);
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, below);
    CScoreView::SetMouseDown(true);
    View()->TimerTick();
    EXPECT_FALSE(doc->IsPlayingDoc());
    CScoreView::SetMouseDown(false);
}

// The window's drag mode gives the hand on the next tick, without a mouse move; it goes when the mode ends.
TEST_F(PlayCaretTest, TheDragModeGivesTheHandOnTheTick)
{
    host.drag = true;
    View()->TimerTick();
    EXPECT_EQ(View()->GetMouseState(), CScoreView::kMouseHand);
    host.drag = false;
    View()->TimerTick();
    EXPECT_EQ(View()->GetMouseState(), CScoreView::kMouseIdle);
    // A zoom tool keeps its state.
    View()->SetMouseState(CScoreView::kMouseZoomIn);
    View()->TimerTick();
    EXPECT_EQ(View()->GetMouseState(), CScoreView::kMouseZoomIn);
}

TEST_F(PlayCaretTest, TheEndOfPlaybackStopsOrRestartsAtBarZero)
{
    CScoreDoc* doc = frame->GetScoreDoc();
    doc->StartPlay(2);
    player.PostStatus(ScorePlayerLink::kStatusEnd, -1, 0);
    View()->TimerTick();
    EXPECT_FALSE(doc->IsPlayingDoc());
    EXPECT_TRUE(View()->GetPlayCaretRect().IsRectEmpty());

    host.repeat = true;
    doc->StartPlay(2);
    player.PostStatus(ScorePlayerLink::kStatusEnd, -1, 0);
    View()->TimerTick();
    EXPECT_TRUE(doc->IsPlayingDoc());
    EXPECT_EQ(doc->GetPlayBarIndex(), 0);
    EXPECT_EQ(doc->GetPlayStartCount(), 3);

    // While recording the end always stops.
    doc->SetRecording(true);
    player.PostStatus(ScorePlayerLink::kStatusEnd, -1, 0);
    View()->TimerTick();
    EXPECT_FALSE(doc->IsPlayingDoc());
}

TEST_F(PlayCaretTest, AStoppedPlayLeavesTheCaretWhereItStoppedOrWhereItBegan)
{
    const bool savedJump = CDlgPreference_General::GetState_JumpOriginalPosition();
    const struct
    {
        bool trace;
        bool jumpBack;
        int caretBar;
    } cases[] = {
        {true, false, 3},  // the caret follows the play and stays where it stopped
        {true, true, 1},   // back to where the play began, as asked
        {false, false, 1}, // the view did not follow the play: the caret stays with its start
    };
    CScoreDoc* doc = frame->GetScoreDoc();
    ASSERT_GT(score->GetStaffAt(0)->GetBarCount(), 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "trace " << c.trace << " back " << c.jumpBack);
        host.trace = c.trace;
        CDlgPreference_General::SetState_JumpOriginalPosition(c.jumpBack);
        ASSERT_TRUE(score->MoveCaretToBar(0, 1, true));
        doc->StartPlay(1);
        player.PostStatus(ScorePlayerLink::kStatusPosition, 3, 0);
        View()->TimerTick();
        ASSERT_EQ(doc->GetPlayBarIndex(), 3);
        doc->StopPlay();
        CScBar* caret = score->GetCurrentBar(false);
        ASSERT_NE(caret, nullptr);
        EXPECT_EQ(caret->GetBarNo(), c.caretBar);
    }
    // The end of the score stops the play where it ended.
    host.trace = true;
    CDlgPreference_General::SetState_JumpOriginalPosition(false);
    doc->StartPlay(0);
    player.PostStatus(ScorePlayerLink::kStatusPosition, 2, 0);
    View()->TimerTick();
    player.PostStatus(ScorePlayerLink::kStatusEnd, -1, 0);
    View()->TimerTick();
    ASSERT_FALSE(doc->IsPlayingDoc());
    EXPECT_EQ(score->GetCurrentBar(false)->GetBarNo(), 2);
    CDlgPreference_General::SetState_JumpOriginalPosition(savedJump);
}

TEST_F(PlayCaretTest, ATickWithoutADocumentDoesNothing)
{
    frame->DeleteDocument();
    bool quit = false;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { quit = true; });
    View()->TimerTick();
    QApplication::processEvents();
    EXPECT_FALSE(quit);
    EXPECT_EQ(player.serviced, 1);
}

TEST_F(PlayCaretTest, WhileRecordingTheTimerHandsEveryEventWithABarToTheRecording)
{
    CScoreDoc* doc = frame->GetScoreDoc();
    CScRealTimeRecord::Create(score.get())->SetRecordStaff(0);
    doc->StartPlay(0);
    doc->SetRecording(true);
    player.PostStatus(ScorePlayerLink::kStatusPosition, 1, 0);
    // Bar, time in bar, time, status, key, velocity; the count-in's event knows no bar start.
    player.recorded = {{1, 240, 1200, 0x90, 60, 100}, {-2, 30, 30, 0x90, 62, 100}, {1, 480, 1440, 0x80, 60, 0}};
    View()->TimerTick();
    EXPECT_TRUE(player.recorded.isEmpty());
    const std::vector<GUESSITEM>& items = CScRealTimeRecord::Get()->GetItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].nStartPosition, 1);
    EXPECT_EQ(items[0].nStartTick, 240);
    EXPECT_EQ(items[1].nMessage, 0x003C80u);
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(1);
    EXPECT_NE(bar->FindSubObject(ScKind::kRecordNote), nullptr);
    doc->SetRecording(false);
    doc->StopPlay();
    CScRealTimeRecord::Release();
}

} // namespace

namespace {

TEST_F(PlayCaretTest, WhatTheOverlayReceivesShowsOnOnePaint)
{
    View()->grab();
    CMDC* dc = View()->GetOverlayDC();
    // A model unit a quarter pixel at 100 %: 40 units make 10 pixels.
    dc->FillSolidRect(CMRect(0, 0, 40, 40), CMColorRef(255, 0, 0));
    View()->ReleaseOverlayDC(dc);
    const QImage first = View()->grab().toImage();
    EXPECT_EQ(QColor(first.pixel(4, 4)), QColor(255, 0, 0));
    const QImage second = View()->grab().toImage();
    EXPECT_NE(QColor(second.pixel(4, 4)), QColor(255, 0, 0));
}

} // namespace

namespace {

TEST_F(PlayCaretTest, TwoPagesFollowThePlayingBarToItsPair)
{
    auto long4 = MakePagedScore(4);
    Attach(long4.get());
    View()->SetPageViewMode(2, true);
    CScoreDoc* doc = frame->GetScoreDoc();
    doc->StartPlay(0);
    // Six bars a page: bar 19 stands on the fourth page.
    player.PostStatus(ScorePlayerLink::kStatusPosition, 19, 0);
    View()->TimerTick();
    EXPECT_EQ(View()->GetCurrentPage(), 2);
    EXPECT_TRUE(long4->GetPage(3)->IsVisible());
    EXPECT_FALSE(long4->GetPage(0)->IsVisible());
}

TEST_F(PlayCaretTest, InARowTheViewScrollsToThePlayingBar)
{
    auto long4 = MakePagedScore(4);
    Attach(long4.get());
    View()->SetPageViewMode(3, true);
    CScoreDoc* doc = frame->GetScoreDoc();
    doc->StartPlay(0);
    player.PostStatus(ScorePlayerLink::kStatusPosition, 19, 0);
    View()->TimerTick();
    EXPECT_GT(area->horizontalScrollBar()->value(), 0);
    const QRect caret = View()->GetPlayCaretRect();
    const int x = View()->mapTo(frame, caret.topLeft()).x() - area->horizontalScrollBar()->value();
    EXPECT_GE(x, 0);
    EXPECT_LT(x, area->viewport()->width());
}

} // namespace
