// The frame's own buttons on scores shown offscreen: the rulers and their unit kept in the preferences, a bar
// back or on, the voice and edit buttons and the part score for a second window.

#include "EditorFixture.h"
#include "kit/HeadlessHost.h"

#include "editor/CCornerView.h"
#include "editor/CHRulerView.h"
#include "editor/CVRulerView.h"
#include "editor/services/FrameCommandHost.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/parts/CScPartScore.h"
#include "score/selection/CScEdit.h"
#include "kit/score/PassiveInPlaceEditor.h"
#include "score/services/ScEditWidgets.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QToolButton>

using namespace editortest;

namespace {

// Overrides one request and leaves the rest to the headless base, so the edit button test can
// count how often the tool window was asked for. The count is public because that test sets it
// back to 0 before each press.
class CountingHost : public HeadlessFrameCommandHost
{
public:
    void ShowEditToolWindow() override { ++toolWindows; }
    int toolWindows = 0;
};

// The ruler, edit and tool window preferences are static state that outlives a test, so their four
// values are taken in SetUp, before the score is attached, and written back in TearDown.
class FrameButtonsTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        FrameCommandHost::Register(&host);
        ScEditWidgets::Register(&widgets);
        savedRulerVisible = CDlgPreference_General::GetState_RulerVisible();
        savedRulerKind = CDlgPreference_General::GetState_RulerKind();
        savedEditState = CDlgPreference_General::GetState_EditState();
        savedToolWindow = CDlgPreference_General::GetState_EditToolWindowVisible();
        score = kit::MakeNewScore({"Flute", "Oboe"}, 6);
        Attach(score.get());
        CScoreView::SetWorkingScoreView(View());
    }
    // The order matters. The frame lets go of the score before the score is destroyed, and both
    // registrations are dropped while host and widgets, members registered by address, still
    // exist. The base takes down the frame last.
    void TearDown() override
    {
        frame->DeleteDocument();
        score.reset();
        CDlgPreference_General::SetState_RulerVisible(savedRulerVisible);
        CDlgPreference_General::SetState_RulerKind(savedRulerKind);
        CDlgPreference_General::SetState_EditState(savedEditState);
        CDlgPreference_General::SetState_EditToolWindowVisible(savedToolWindow);
        ScEditWidgets::Reset();
        kit::UseHeadless<FrameCommandHost, HeadlessFrameCommandHost>();
        EditorTest::TearDown();
    }

    // Returns the horizontal ruler's state and adds a failure when the vertical ruler or the
    // corner differs, so one call checks three widgets. isHidden() reads the widget's own hidden
    // flag and does not depend on whether its parents are on screen.
    bool RulersShown() const
    {
        const bool h = !frame->GetHRulerView()->isHidden();
        EXPECT_EQ(h, !frame->GetVRulerView()->isHidden());
        EXPECT_EQ(h, !frame->GetCornerView()->isHidden());
        return h;
    }

    CountingHost host;
    kit::ReportingWidgets widgets;
    std::unique_ptr<CScScore> score;
    bool savedRulerVisible = false;
    int savedRulerKind = 0;
    bool savedEditState = false;
    bool savedToolWindow = false;
};

// The notify callback is a plain function pointer and cannot capture, so its count lives at file
// level. A test that uses it has to start it at 0.
int gArrangedNotices = 0;

void CountArranged(unsigned kind, void*)
{
    gArrangedNotices += kind == CScoreView::kNotifyPagesArranged ? 1 : 0;
}

TEST_F(FrameButtonsTest, TheRulerSwitchesToggleAndLeaveThePreferencesAsTheyLeaveTheFrame)
{
    ASSERT_TRUE(RulersShown());
    gArrangedNotices = 0;
    CScoreView::SetViewNotifyCallback(&CountArranged);
    int notices = 0;
    // From shown rulers, three presses give hidden, shown, hidden. The notice count only has to
    // grow with a press, so several notices for one switch are accepted.
    for (bool expected : {false, true, false}) {
        frame->OnCmd_ShowHideRuler();
        EXPECT_EQ(RulersShown(), expected);
        EXPECT_EQ(frame->GetRulerShowInfo(), expected);
        EXPECT_EQ(CDlgPreference_General::GetState_RulerVisible(), expected);
        // The scanned page beside the score hears of the new arrangement.
        EXPECT_GT(gArrangedNotices, notices);
        notices = gArrangedNotices;
    }
    // The callback is set on the class and not on this one view, so without this line it would go
    // on counting in later tests.
    CScoreView::SetViewNotifyCallback(nullptr);
    // The pages are placed again around the rulers, at the zoom the user chose, in every page view mode.
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        View()->SetPageViewMode(mode, true);
        // A zoom of 130 percent in these two modes shows up a switch that works the zoom out
        // afresh. Modes 0 and 2 are compared at the zoom they come with.
        if (mode == 1 || mode == 3)
            View()->SetModeZoom(130);
        ASSERT_EQ(View()->GetViewMode(), mode);
        const int zoom = View()->GetZoomPercent();
        frame->OnCmd_ShowHideRuler();
        EXPECT_EQ(View()->GetZoomPercent(), zoom);
        frame->OnCmd_ShowHideRuler();
        EXPECT_EQ(View()->GetZoomPercent(), zoom);
    }
    ASSERT_EQ(frame->GetRulerKind(), 0);
    for (int expected : {1, 0, 1}) {
        frame->OnCmd_RulerUnit();
        EXPECT_EQ(frame->GetRulerKind(), expected);
        EXPECT_EQ(CDlgPreference_General::GetState_RulerKind(), expected);
    }
}

TEST_F(FrameButtonsTest, TheCornerButtonSwitchesTheRulerUnitAndNamesIt)
{
    auto* button = frame->GetCornerView()->findChild<QToolButton*>(QStringLiteral("rulerunit_2"));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(frame->GetRulerKind(), 0);
    EXPECT_TRUE(button->isVisibleTo(frame));
    EXPECT_EQ(button->text(), QStringLiteral("in"));
    const struct
    {
        int kind;
        const char* text;
    } steps[] = {{1, "cm"}, {0, "in"}, {1, "cm"}};
    for (const auto& step : steps) {
        button->click();
        EXPECT_EQ(frame->GetRulerKind(), step.kind);
        EXPECT_EQ(CDlgPreference_General::GetState_RulerKind(), step.kind);
        EXPECT_EQ(button->text(), QString::fromLatin1(step.text));
    }
    // It goes with the rulers.
    frame->OnCmd_ShowHideRuler();
    // isVisibleTo() asks whether the button would be seen if the frame were, so hiding its parent,
    // the corner view, is enough to make this false.
    EXPECT_FALSE(button->isVisibleTo(frame));
    frame->OnCmd_ShowHideRuler();
    EXPECT_TRUE(button->isVisibleTo(frame));
}

TEST_F(FrameButtonsTest, TheStoredRulerPreferencesApplyOnceALayoutIsChosen)
{
    CDlgPreference_General::SetState_RulerVisible(false);
    CDlgPreference_General::SetState_RulerKind(1);
    ApplicationMode::Set(ApplicationMode::kNone);
    // The stored values, hidden and kind 1, differ from what the frame shows, so the two checks
    // below prove that the call left the frame alone.
    frame->ApplyRulerPreferences();
    EXPECT_TRUE(RulersShown());
    EXPECT_EQ(frame->GetRulerKind(), 0);

    ApplicationMode::Set(ApplicationMode::kNotation);
    frame->ApplyRulerPreferences();
    EXPECT_FALSE(RulersShown());
    EXPECT_EQ(frame->GetRulerKind(), 1);
    // Applied again, they change nothing.
    frame->ApplyRulerPreferences();
    EXPECT_FALSE(RulersShown());
    EXPECT_EQ(frame->GetRulerKind(), 1);
}

TEST_F(FrameButtonsTest, TheBarButtonsMoveTheCaretABarBackOrOnAndStopAtTheEnds)
{
    ASSERT_TRUE(score->MoveCaretToBar(2, 1, false));
    struct Step
    {
        const char* button;
        void (CFrameView::*slot)();
        int bar;
    };
    // From bar 2 the presses lead to 3, 4, 3 and 2. The slots are member pointers, so one loop
    // covers both buttons.
    const Step steps[] = {
        {"next", &CFrameView::OnCmd_NextMeasBtn, 3}, {"next", &CFrameView::OnCmd_NextMeasBtn, 4},
        {"previous", &CFrameView::OnCmd_PrevMeasBtn, 3}, {"previous", &CFrameView::OnCmd_PrevMeasBtn, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        (frame->*step.slot)();
        EXPECT_EQ(score->GetCurrentBarNo(), step.bar);
    }
    // The score has bars 0 to 5. At either end JumpBar answers false and the caret stays in its
    // bar.
    ASSERT_TRUE(score->MoveCaretToBar(0, 1, false));
    EXPECT_FALSE(View()->JumpBar(CScoreView::kCmdPreviousBar));
    EXPECT_EQ(score->GetCurrentBarNo(), 0);
    ASSERT_TRUE(score->MoveCaretToBar(5, 1, false));
    EXPECT_FALSE(View()->JumpBar(CScoreView::kCmdNextBar));
    EXPECT_EQ(score->GetCurrentBarNo(), 5);
    // Another identifier moves nothing.
    EXPECT_FALSE(View()->JumpBar(CScoreView::kCmdNextBar + 1));
    EXPECT_EQ(score->GetCurrentBarNo(), 5);
}

TEST_F(FrameButtonsTest, TheVoiceButtonClosesTheOpenInPlaceEditor)
{
    score->GetEdit()->OpenTextEdit(QRect(0, 0, 100, 40), nullptr, 100);
    ASSERT_NE(score->GetEdit()->GetActiveEditWidget(), nullptr);
    frame->OnCmd_VoiceBtn();
    EXPECT_EQ(widgets.closed, 1);
    EXPECT_EQ(score->GetEdit()->GetActiveEditWidget(), nullptr);
}

TEST_F(FrameButtonsTest, TheEditButtonSwitchesEditingOnOnlyBeforeALayoutIsChosen)
{
    struct Case
    {
        int mode;
        bool toolWindowWanted;
        bool editing;
        int toolWindows;
    };
    // Without a layout the press turns editing on and shows the rulers, and the tool window is
    // asked for when the preference wants it. In the notation layout the same press changes none
    // of these.
    const Case cases[] = {
        {ApplicationMode::kNone, true, true, 1},
        {ApplicationMode::kNone, false, true, 0},
        {ApplicationMode::kNotation, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.toolWindowWanted);
        // The cases share one frame and one host, so the count, the edit state, the preferences
        // and the rulers are all put back before the press.
        host.toolWindows = 0;
        View()->SetEditEnableState(false);
        CDlgPreference_General::SetState_EditState(false);
        CDlgPreference_General::SetState_EditToolWindowVisible(c.toolWindowWanted);
        frame->SetRulerShowInfo(false);
        ApplicationMode::Set(c.mode);
        frame->OnCmd_EditBtn();
        EXPECT_EQ(View()->GetEditEnableState(), c.editing);
        EXPECT_EQ(CDlgPreference_General::GetState_EditState(), c.editing);
        EXPECT_EQ(RulersShown(), c.editing);
        EXPECT_EQ(host.toolWindows, c.toolWindows);
    }
}

TEST_F(FrameButtonsTest, AViewThatDoesNotEditPlacesNothing)
{
    View()->resize(800, 1100);
    View()->SetViewMode(1);
    View()->SetZoomPercent(100);
    View()->grab();
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(1);
    // Walks the bar's linked list of sub-objects and counts the stems, so one placed note raises
    // the result by one.
    auto notes = [bar]() {
        int count = 0;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            count += sub->IsKindOf(ScKind::kStem) ? 1 : 0;
        return count;
    };
    // The click handler takes view pixels, so the spot, 60 units right of the bar's position and
    // two line spaces above it, is converted with the view's mapping. Size, mode and zoom are set
    // first because the conversion depends on them.
    const QPoint onStaff = View()->GetMDC()->LPtoDP(bar->GetPositionOnPages() + CMPoint(60, -2 * bar->GetLineSpace()));
    score->GetEdit()->ResumeEdit();
    ASSERT_TRUE(score->GetEdit()->IsEditStatus());
    const int before = notes();
    View()->SetEditEnableState(false);
    // The same click is sent twice with the score in edit status both times. The view's own edit
    // switch is the one difference, so it alone explains the note that appears the second time.
    EXPECT_TRUE(View()->OnLeftButtonDownBody(onStaff, 0));
    EXPECT_EQ(notes(), before);
    View()->SetEditEnableState(true);
    EXPECT_TRUE(View()->OnLeftButtonDownBody(onStaff, 0));
    EXPECT_EQ(notes(), before + 1);
    score->GetEdit()->EndEdit(false);
}

TEST_F(FrameButtonsTest, SwitchingThePartScoreMakesTheCurrentStaffsPartScoreWithoutAnUndoStep)
{
    ASSERT_TRUE(score->MoveCaretToBar(1, 1, false));
    ASSERT_TRUE(score->MoveCaret(4)); // a staff down: the oboe's
    score->SetModified(false);
    ASSERT_EQ(score->GetDefPartScoreOfPart(1), nullptr);
    frame->SwitchPartScore();
    CScPartScore* made = score->GetDefPartScoreOfPart(1);
    ASSERT_NE(made, nullptr);
    // The first part gets no part score: the switch works for the staff the caret is on.
    EXPECT_EQ(score->GetDefPartScoreOfPart(0), nullptr);
    EXPECT_EQ(score->GetActionManager()->GetActionCount(), 0);
    // This window keeps the main score; a second switch finds the part score made.
    EXPECT_EQ(frame->GetCurrentScore(), score.get());
    frame->SwitchPartScore();
    // Comparing the pointer, and not just for null, shows that the second switch did not build a
    // replacement.
    EXPECT_EQ(score->GetDefPartScoreOfPart(1), made);
}

TEST_F(FrameButtonsTest, SwitchingThePartScoreOfAOnePartScoreDoesNothing)
{
    auto solo = kit::MakeNewScore({"Flute"}, 2);
    Attach(solo.get());
    ASSERT_TRUE(solo->MoveCaretToBar(0, 1, false));
    frame->SwitchPartScore();
    EXPECT_EQ(solo->GetDefPartScoreOfPart(0), nullptr);
    // solo is destroyed when this body ends, before TearDown runs, so the frame has to give it up
    // here.
    frame->DeleteDocument();
}

} // namespace
