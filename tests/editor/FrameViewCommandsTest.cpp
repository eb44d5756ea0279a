// The frame's view, voice, part-score and recording commands: page view modes and page jumps, the input voice
// shared by the scores of a book, part scores made without an undo step, and a recording that starts where
// its bar is first heard.

#include "EditorFixture.h"

#include "../sound/player/SoundTestDoubles.h"
#include "../sound/record/FakeMidiInputs.h"
#include "editor/CMidiPlayerLink.h"
#include "editor/services/EditorHost.h"
#include "editor/services/FrameCommandHost.h"
#include "kit/HeadlessHost.h"
#include "kit/score/PassiveInPlaceEditor.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditWidgets.h"
#include "score/services/ScEditorHost.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/playback/CScScoreToMidi.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/record/CMidiRecorder.h"
#include "sound/record/CScRealTimeRecord.h"
#include "sound/record/MidiInputs.h"

#include <QApplication>

#include <functional>

using namespace editortest;

namespace {

// Sends commands to the frame and reads the result back from the view, the score, the player and
// the recorder. Load builds the score, attaches it to the frame and lets pending events run, so a
// test calls it before any command. The derived fixture for playing and recording puts a player, a
// link and fake inputs in place before it loads. The playing document is kept statically, outside
// any one fixture, so teardown stops it before the document is deleted.
class FrameViewCommandsTest : public EditorTest
{
protected:
    void Load(int pages)
    {
        score = MakePagedScore(pages);
        Attach(score.get());
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test in the middle of a play, and the playing document would
        // then reach the next test.
        if (CScoreDoc* doc = CScoreDoc::GetPlayingDoc())
            doc->StopPlay();
        frame->DeleteDocument();
        EditorTest::TearDown();
    }

    // Owned by the test, not by the document: TearDown deletes the document while this score still
    // exists.
    std::unique_ptr<CScScore> score;
};

TEST_F(FrameViewCommandsTest, ActualSizeAgainOnlyActsAwayFromOneHundredPercent)
{
    Load(2);
    View()->SetPageViewMode(1, true);
    ASSERT_EQ(View()->GetViewMode(), 1);
    ASSERT_EQ(View()->GetZoomPercent(), 100);
    View()->OnCmd_ChangeZoom(150);
    ASSERT_EQ(View()->GetZoomPercent(), 150);
    // The view is already in mode 1, so the mode alone cannot show that the command acted; the
    // zoom falling from 150 to 100 does.
    frame->OnCmd_ChangeViewMode(MakeActionCode("VMD1"));
    EXPECT_EQ(View()->GetViewMode(), 1);
    EXPECT_EQ(View()->GetZoomPercent(), 100);

    frame->OnCmd_ChangeViewMode(MakeActionCode("VMD3"));
    EXPECT_EQ(View()->GetViewMode(), 3);
    // An identifier the command does not know asks for a mode the view has not got: the view stays.
    frame->OnCmd_ChangeViewMode(MakeActionCode("VMD9"));
    EXPECT_EQ(View()->GetViewMode(), 3);
}

// The view menu names its modes by their codes: actual size again brings a zoomed page back to 100 %, and a
// new mode shows the page that was first in sight.
TEST_F(FrameViewCommandsTest, TheViewMenusModeCodesActAsTheModeCommand)
{
    Load(4);
    View()->SetPageViewMode(1, true);
    View()->OnCmd_ChangeZoom(150);
    frame->OnCmd_PageViewMode(QStringLiteral("VMD1"));
    EXPECT_EQ(View()->GetViewMode(), 1);
    EXPECT_EQ(View()->GetZoomPercent(), 100);

    View()->SetPageViewMode(0, true);
    // Page index 2 is also where a step of mode 2 lands, as that mode moves two pages at a time,
    // so the change of mode can keep exactly this page first.
    View()->GoToPage(2, false, false);
    ASSERT_EQ(View()->GetFirstVisiblePageIndex(), 2);
    frame->OnCmd_PageViewMode(QStringLiteral("VMD2"));
    EXPECT_EQ(View()->GetViewMode(), 2);
    EXPECT_EQ(View()->GetFirstVisiblePageIndex(), 2);
}

TEST_F(FrameViewCommandsTest, PageStepsFollowTheViewMode)
{
    Load(6);
    struct Case
    {
        int mode;
        int from;
        bool next;
        int expected;
    };
    // Mode 0 moves one page and mode 2 moves two: from page 2, next gives 3 in mode 0 and 4 in
    // mode 2. The starting pages lie far enough inside the six pages that no step meets an end.
    const Case cases[] = {{0, 2, true, 3}, {0, 2, false, 1}, {2, 2, true, 4}, {2, 4, false, 2}};
    for (const Case& c : cases) {
        View()->SetPageViewMode(c.mode, true);
        View()->JumpToPage(c.from);
        // Checks the starting page first, so that a jump that missed is not taken for a wrong
        // step.
        ASSERT_EQ(View()->GetFirstVisiblePageIndex(), c.from) << "mode " << c.mode;
        if (c.next)
            frame->OnCmd_JmpNextPage();
        else
            frame->OnCmd_JmpPrevPage();
        EXPECT_EQ(View()->GetFirstVisiblePageIndex(), c.expected) << "mode " << c.mode << " from " << c.from;
    }

    View()->SetPageViewMode(0, true);
    frame->OnCmd_JmpFirstPage();
    EXPECT_EQ(View()->GetFirstVisiblePageIndex(), 0);
    frame->OnCmd_JmpLastPage();
    // Page indexes count from 0, so the last of six pages is 5.
    EXPECT_EQ(View()->GetFirstVisiblePageIndex(), 5);
}

TEST_F(FrameViewCommandsTest, PageJumpsWhileTheDocumentPlaysDoNothing)
{
    Load(4);
    View()->SetPageViewMode(0, true);
    View()->JumpToPage(1);
    ASSERT_EQ(View()->GetFirstVisiblePageIndex(), 1);
    // Marks the document as playing without starting a player, since the page commands need only
    // this state to hold back. If they all acted, the view would go from 1 to 2, 1, 0 and 3.
    CScoreDoc::SetPlayingDoc(frame->GetScoreDoc());
    frame->OnCmd_JmpNextPage();
    frame->OnCmd_JmpPrevPage();
    frame->OnCmd_JmpFirstPage();
    frame->OnCmd_JmpLastPage();
    // Cleared before the check, so that TearDown finds no playing document and does not stop a
    // play that never started.
    CScoreDoc::SetPlayingDoc(nullptr);
    EXPECT_EQ(View()->GetFirstVisiblePageIndex(), 1);
}

TEST_F(FrameViewCommandsTest, TheInputVoiceReachesThePartScoresOfTheBook)
{
    Load(1);
    CScPartScore* part = kit::AddPartScore(score->GetDefPartScoreList(), QStringLiteral("Flute"));
    ASSERT_NE(part, nullptr);
    ASSERT_NE(part->GetHeadVoice(), nullptr);
    // One call on the frame must reach both scores: the part score keeps its own voice setting,
    // and the two would drift apart if only the shown score were told.
    frame->SetViewVoice(3);
    EXPECT_EQ(score->GetHeadVoice()->GetCurrentVoice(), 3);
    EXPECT_EQ(part->GetHeadVoice()->GetCurrentVoice(), 3);
    // 0 shows every voice.
    frame->OnCmd_VoicePane(0);
    EXPECT_EQ(score->GetHeadVoice()->GetCurrentVoice(), 0);
    EXPECT_EQ(part->GetHeadVoice()->GetCurrentVoice(), 0);
}

TEST_F(FrameViewCommandsTest, APartScoreIsMadeOnceWithoutAnUndoStepAndTheMainScoreComesBack)
{
    Load(1);
    CScActionManager* history = score->GetActionManager();
    // With the history empty and marked as saved, a step recorded for the new part score would
    // show as a position above 0, and a change to the score as modified.
    history->Reset();
    history->MarkSaved();
    score->SetLockedAtLoad(true);
    ASSERT_FALSE(score->IsModified());
    // No part score exists for part 1 yet, so the one found after the command was made by it.
    ASSERT_EQ(score->GetDefPartScoreOfPart(1), nullptr);

    frame->OnCmd_ShowPartScore(1);
    CScPartScore* part = score->GetDefPartScoreOfPart(1);
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->IsKindOf(ScKind::kPartScore));
    EXPECT_EQ(frame->GetCurrentScore(), part);
    EXPECT_EQ(View()->GetScore(), part);
    EXPECT_EQ(history->GetPosition(), 0);
    EXPECT_FALSE(score->IsModified());

    frame->OnCmd_ShowOriginalScore();
    EXPECT_EQ(frame->GetCurrentScore(), score.get());
    // The second time the same part score is shown, not a new one.
    frame->OnCmd_ShowPartScore(1);
    // The same pointer as before proves reuse; a part score built anew would lose what had been
    // done in the first.
    EXPECT_EQ(score->GetDefPartScoreOfPart(1), part);
    EXPECT_EQ(frame->GetCurrentScore(), part);
}

TEST_F(FrameViewCommandsTest, AScoreOfOnePartHasNoPartScoreToShow)
{
    // A local score takes the place of the fixture's, which stays null because Load is not called.
    auto single = std::make_unique<CScScore>();
    kit::BuildParts(single.get(), {1}, 4);
    kit::AppendSystem(kit::AppendPage(single.get()), 4);
    Attach(single.get());
    frame->OnCmd_ShowPartScore(0);
    EXPECT_EQ(frame->GetCurrentScore(), single.get());
    EXPECT_EQ(single->GetDefPartScoreOfPart(0), nullptr);
    // The local score is destroyed at the end of this body, before TearDown runs, so the document
    // showing it has to go here already.
    frame->DeleteDocument();
}

TEST_F(FrameViewCommandsTest, TheMixerTransposesAPartOnlyWhileNothingPlays)
{
    Load(1);
    CScPart* part = score->GetStaffAt(1)->GetPart();
    ASSERT_NE(part, nullptr);
    const int steps = score->GetActionManager()->GetPosition();
    CScoreDoc::SetPlayingDoc(frame->GetScoreDoc());
    frame->OnMixerTransposeChange(1, -3);
    CScoreDoc::SetPlayingDoc(nullptr);
    // Read after playing has ended: the change made during play was dropped, not kept back to be
    // applied later.
    EXPECT_EQ(part->GetNoteTransposeEffect().GetTranspose(), 0);
    frame->OnMixerTransposeChange(1, -3);
    EXPECT_EQ(part->GetNoteTransposeEffect().GetTranspose(), -3);
    EXPECT_EQ(score->GetStaffAt(0)->GetPart()->GetNoteTransposeEffect().GetTranspose(), 0);
    // The mixer's transposition is a playing effect on the part and takes no undo step, so the
    // history stands where it stood before both calls.
    EXPECT_EQ(score->GetActionManager()->GetPosition(), steps);
}

TEST_F(FrameViewCommandsTest, EachDisplaySwitchInvertsItsOwnPreferenceOnly)
{
    using Prefs = CDlgPreference_General;
    // Pairs a switch of the frame with the static getter of the preference it should invert. The
    // name serves only the failure message.
    struct Case
    {
        const char* name;
        void (CFrameView::*toggle)();
        bool (*state)();
    };
    const Case cases[] = {
        {"MIDIMessageVisible", &CFrameView::ToggleMIDIMessageVisible, &Prefs::GetState_MIDIMessageVisible},
        {"PageLimitVisible", &CFrameView::TogglePageLimitVisible, &Prefs::GetState_PageLimitVisible},
        {"EmptyBarRestVisible", &CFrameView::ToggleEmptyBarRestVisible, &Prefs::GetState_EmptyBarRestVisible},
        {"CtrlPointVisible", &CFrameView::ToggleCtrlPointVisible, &Prefs::GetState_CtrlPointVisible},
        {"PageNumVisible", &CFrameView::TogglePageNumVisible, &Prefs::GetState_PageNumVisible},
        {"MeasNumVisible", &CFrameView::ToggleMeasNumVisible, &Prefs::GetState_MeasNumVisible},
        {"StaffNameVisible", &CFrameView::ToggleStaffNameVisible, &Prefs::GetState_StaffNameVisible},
        {"ErrorVisible", &CFrameView::ToggleErrorVisible, &Prefs::GetState_ErrorVisible},
    };
    // The preferences are static and outlive the test, so they are reset here for a known start
    // and again at the end for the tests that follow.
    Prefs::ResetStates();
    for (const Case& c : cases) {
        // Read anew in each round, because the switches thrown in earlier rounds stay thrown.
        std::vector<bool> before;
        for (const Case& each : cases)
            before.push_back(each.state());
        (frame->*c.toggle)();
        for (size_t i = 0; i < std::size(cases); ++i) {
            // Rows are told apart by their address in the table: the row under test must have
            // flipped, and the others must equal their value from before this one switch.
            const bool expected = &cases[i] == &c ? !before[i] : before[i];
            EXPECT_EQ(cases[i].state(), expected) << c.name << " changed " << cases[i].name;
        }
    }
    Prefs::ResetStates();
}

// What the player would show in its box about failed connections.
std::vector<QString> gInputErrorBoxes;
// Registered as a plain function, which can carry no state of its own, so the texts go into a list
// outside the fixture that SetUp empties for each test.
void KeepInputErrors(const QString& text)
{
    gInputErrorBoxes.push_back(text);
}

// Adds what playing and recording need to the base fixture. The player, its device, the link and
// the fake inputs are in place before the score is loaded, and teardown ends the play and the
// recording before it takes them away again.
class FrameRecordTest : public FrameViewCommandsTest
{
protected:
    void SetUp() override
    {
        FrameViewCommandsTest::SetUp();
        CMidiPlayer::CreateMusicPlayer();
        // The device is handed the address of the fixture's flag, so the player must be destroyed
        // before the fixture is; TearDown sees to that.
        CMidiPlayer::GetMusicPlayer()->InstallMusicDevice(0, std::make_unique<EndlessDevice>(&m_bEnded));
        ScorePlayerLink::Register(&link);
        MidiInputs::Register(&inputs);
        gInputErrorBoxes.clear();
        MidiInputs::RegisterErrorBox(&KeepInputErrors);
        Load(1);
        // An end repeat after the second bar: the bars sound 0 1 0 1 2 3 4 5.
        score->GetPartList()->GetGuideStaff()->GetGuideBarAt(1)->SetRepeatBarLine(2);
        // Staff 1 and bar 4 are both away from the start of the score, so a recording that ignored
        // the caret would show in the staff or in the position.
        score->SetCaretBar(score->GetStaffAt(1)->GetBarAt(4));
    }
    void TearDown() override
    {
        // The base class stops a play too, but it runs last, when the player and the link are
        // already gone, so the play has to end here first.
        if (CScoreDoc* doc = CScoreDoc::GetPlayingDoc())
            doc->StopPlay();
        CScRealTimeRecord::Release();
        // The registered link and inputs are members of this fixture; left registered, they would
        // be reached after their destruction by the next test.
        MidiInputs::RegisterErrorBox(nullptr);
        MidiInputs::Register(nullptr);
        ScorePlayerLink::Register(nullptr);
        CMidiPlayer::DestroyMusicPlayer();
        FrameViewCommandsTest::TearDown();
    }

    std::atomic<bool> m_bEnded{false};
    CMidiPlayerLink link;
    FakeMidiInputs inputs;
};

TEST_F(FrameRecordTest, RecordingStartsWhereTheCaretBarIsFirstHeardIntoTheCaretStaff)
{
    CScoreDoc* doc = frame->GetScoreDoc();
    frame->OnCmd_Record();
    ASSERT_TRUE(doc->IsRecording());
    // Bar 4 is first heard at play position 6 (after 0 1 0 1 2 3), not at position 4.
    EXPECT_EQ(doc->GetScoreToMidi()->GetStartBarNo(), 6);
    ASSERT_NE(CScRealTimeRecord::Get(), nullptr);
    EXPECT_EQ(CScRealTimeRecord::Get()->GetRecordStaff(), 1);
    // The recorded range opens at the start position.
    EXPECT_EQ(CScRealTimeRecord::Get()->GetFirstReachedPosition(), 6);

    // A second record while recording starts nothing new.
    const int starts = doc->GetPlayStartCount();
    frame->OnCmd_Record();
    EXPECT_EQ(doc->GetPlayStartCount(), starts);

    frame->OnCmd_Stop();
    EXPECT_FALSE(doc->IsRecording());
    EXPECT_EQ(CScRealTimeRecord::Get(), nullptr);
    // Stopping closes the one input client that the recording opened and ends the listening.
    EXPECT_EQ(inputs.clientsDisposed, 1);
    EXPECT_FALSE(inputs.IsListening());
}

TEST_F(FrameRecordTest, PlayClosesTheOpenInPlaceEditorAndLeavesNoteInput)
{
    // A local object that is registered globally, so it is put back with Reset at the end, before
    // it goes out of scope.
    kit::ReportingWidgets widgets;
    ScEditWidgets::Register(&widgets);
    score->GetEdit()->OpenTextEdit(QRect(0, 0, 100, 40), nullptr, 100);
    ASSERT_NE(score->GetEdit()->GetActiveEditWidget(), nullptr);
    // Brings the view into note input, so that the later check sees playback leave that state.
    View()->on_OnCmd_EditStatus_triggered();
    ASSERT_TRUE(View()->IsNotSelectStatus());
    frame->OnCmd_Play();
    ASSERT_TRUE(frame->GetScoreDoc()->IsPlayingDoc());
    EXPECT_EQ(widgets.closed, 1);
    EXPECT_EQ(score->GetEdit()->GetActiveEditWidget(), nullptr);
    EXPECT_FALSE(View()->IsNotSelectStatus());
    frame->OnCmd_Stop();
    ScEditWidgets::Reset();
}

// Counts how often the score reports a change of the project and behaves as the headless host in
// everything else. It makes a report visible even where the history and the modified flag stay the
// same.
class ChangeCountingEditorHost : public HeadlessScEditorHost
{
public:
    void SetProjectChanged() override { ++changes; }
    int changes = 0;
};

TEST_F(FrameRecordTest, PlayClearsASelectionOtherThanABarRangeWithoutAnUndoStep)
{
    ChangeCountingEditorHost changes;
    ScEditorHost::Register(&changes);
    CScPage* page = score->GetPage(0);
    auto* text = new CScTextMsg(page);
    page->AddSubObject(text);
    text->SetText(CMString("Allegro"));
    text->SetPosX(400);
    text->SetPosY(300);
    // Adding the text is setup, so the history is emptied after it; what is undone at the end
    // comes from the selecting.
    score->GetActionManager()->Reset();
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(1);
    struct Case
    {
        const char* name;
        // The selecting calls capture by reference and run only when their case's turn comes, so
        // the second selection is made after the first play has ended.
        std::function<void()> select;
        bool kept;
    };
    const Case cases[] = {
        {"object", [&] { score->GetSelect()->SelectObject(text, 0, true); }, false},
        {"bar range", [&] { score->GetSelect()->SelectBar(bar, bar->GetSuperSystemStaff(), 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        ASSERT_TRUE(score->GetSelect()->IsAnySelected());
        // Position and modified flag are read after the selecting, which takes a step itself; only
        // what the play adds would count as a difference.
        const int steps = score->GetActionManager()->GetPosition();
        const bool modified = score->IsModified();
        changes.changes = 0;
        frame->OnCmd_Play();
        ASSERT_TRUE(frame->GetScoreDoc()->IsPlayingDoc());
        EXPECT_EQ(score->GetSelect()->IsAnySelected(), c.kept);
        EXPECT_FALSE(text->IsSelected());
        EXPECT_EQ(score->GetActionManager()->GetPosition(), steps);
        EXPECT_EQ(score->IsModified(), modified);
        EXPECT_EQ(changes.changes, 0);
        frame->OnCmd_Stop();
        // A bar range survives the play, so the selection is cleared by hand before the undo check
        // that follows the loop.
        score->GetSelect()->ClearSelection(false);
    }
    // The selecting step taken before the play still undoes and redoes cleanly.
    EXPECT_EQ(score->GetActionManager()->Undo(), CScActionManager::kDone);
    EXPECT_FALSE(text->IsSelected());
    EXPECT_EQ(score->GetActionManager()->Redo(), CScActionManager::kDone);
    // Puts the usual headless host back before the counting one goes out of scope.
    kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
}

TEST_F(FrameRecordTest, EmptyBarRestsAreHiddenWhileRecordingAndComeBackAsTheUserHadThem)
{
    // The preference outlives the test, so the value found here is put back at the end.
    const bool saved = CDlgPreference_General::GetState_EmptyBarRestVisible();
    CScoreDoc* doc = frame->GetScoreDoc();
    // Starting from true shows that recording hides the rests; starting from false shows that
    // stopping restores the earlier value instead of simply switching them on.
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        CDlgPreference_General::SetState_EmptyBarRestVisible(shown);
        frame->OnCmd_Record();
        ASSERT_TRUE(doc->IsRecording());
        EXPECT_FALSE(CDlgPreference_General::GetState_EmptyBarRestVisible());
        frame->OnCmd_Stop();
        EXPECT_EQ(CDlgPreference_General::GetState_EmptyBarRestVisible(), shown);
    }
    // A plain play leaves them as they are.
    CDlgPreference_General::SetState_EmptyBarRestVisible(true);
    frame->OnCmd_Play();
    ASSERT_TRUE(doc->IsPlayingDoc());
    EXPECT_TRUE(CDlgPreference_General::GetState_EmptyBarRestVisible());
    frame->OnCmd_Stop();
    CDlgPreference_General::SetState_EmptyBarRestVisible(saved);
}

TEST_F(FrameRecordTest, TheRestCommandWhileRecordingWaitsInTheRecorderInsteadOfEditingTheCaretBar)
{
    constexpr int kRestCommand = 57097;
    CScoreDoc* doc = frame->GetScoreDoc();
    CScBar* bar = score->GetStaffAt(1)->GetBarAt(4);
    // Counts the rests by walking the bar's objects, since the bar may hold rests already; the
    // checks compare with the count before the command.
    auto rests = [bar]() {
        int n = 0;
        for (CScObject* o = bar->GetFirstSubObject(); o; o = o->GetNextObject())
            n += o->IsKindOf(ScKind::kRest) ? 1 : 0;
        return n;
    };
    CMidiRecorder* recorder = CMidiPlayer::GetMusicPlayer()->GetMidiRecorder();
    for (const bool recording : {true, false}) {
        SCOPED_TRACE(recording ? "recording" : "not playing");
        if (recording) {
            frame->OnCmd_Record();
            ASSERT_TRUE(doc->IsRecording());
        }
        // Empties the recorder's queue, so that what is taken out after the command came from the
        // command. The caret and the edit state are also set anew in both rounds, which leaves the
        // recording as the difference between them.
        recorder->RemoveAll();
        score->SetCaretBar(bar);
        score->GetEdit()->ResumeEdit();
        ASSERT_TRUE(score->IsEditStatus());
        const int before = rests();
        // The player's clock runs on while the command is handled, so the exact time cannot be
        // known. Reading the tick before and after gives the range in which the queued time must
        // lie.
        const auto earliest = static_cast<unsigned>(CMidiPlayer::GetMusicPlayer()->GetCurrentTick());
        View()->OnCmd_NoteInput(kRestCommand);
        const auto latest = static_cast<unsigned>(CMidiPlayer::GetMusicPlayer()->GetCurrentTick());
        // Taking the items empties the queue, which is why the one item is added again by hand
        // before the timer gets its turn.
        const std::vector<MIDIRECORDITEM> queued = recorder->TakeAll();
        if (recording) {
            EXPECT_EQ(rests(), before);
            ASSERT_EQ(queued.size(), 1u);
            // The item carries no bar, no time in the bar and no status; its place is known only
            // by the running time in nTime.
            EXPECT_EQ(queued[0].nBar, 0);
            EXPECT_EQ(queued[0].nTimeInBar, 0u);
            EXPECT_EQ(queued[0].nStatus, 0);
            EXPECT_GE(queued[0].nTime, earliest);
            EXPECT_LE(queued[0].nTime, latest);
            // What the timer hands to the recording is no key: no marker, and stopping writes no note from it.
            recorder->AddEvent(queued[0].nBar, queued[0].nTimeInBar, queued[0].nTime, 0, 0, 0);
            View()->TimerTick();
            EXPECT_EQ(bar->FindSubObject(ScKind::kRecordNote), nullptr);
            frame->OnCmd_Stop();
            EXPECT_EQ(bar->FindSubObject(ScKind::kStem), nullptr);
        } else {
            // With nothing playing, the same command edits the caret bar at once: one rest more,
            // and nothing waits in the recorder.
            EXPECT_EQ(rests(), before + 1);
            EXPECT_TRUE(queued.empty());
        }
    }
}

TEST_F(FrameRecordTest, TheTimerMarksStruckKeysAndStopWritesThemAsOneUndoStep)
{
    CScoreDoc* doc = frame->GetScoreDoc();
    frame->OnCmd_Record();
    ASSERT_TRUE(doc->IsRecording());
    // What the input thread stored: bar 4 is play position 6; an event of the count-in carries no bar start.
    CMidiRecorder* recorder = CMidiPlayer::GetMusicPlayer()->GetMidiRecorder();
    recorder->AddEvent(-2, 50, 50, 0x90, 64, 100);
    // Key 60 is struck at the start of play position 6 and released 400 ticks later; 0x90 and 0x80
    // are the MIDI status bytes for note on and note off. The count-in event uses key 64, so it
    // could not be mistaken for this note.
    recorder->AddEvent(6, 0, 5000, 0x90, 60, 100);
    recorder->AddEvent(6, 400, 5400, 0x80, 60, 0);
    View()->TimerTick();
    CScBar* bar = score->GetStaffAt(1)->GetBarAt(4);
    auto count = [bar](int kind) {
        int n = 0;
        for (CScObject* o = bar->GetFirstSubObject(); o; o = o->GetNextObject())
            n += o->IsKindOf(kind) ? 1 : 0;
        return n;
    };
    // Striking the key sets a marker and releasing it sets none, so two events give one marker.
    EXPECT_EQ(count(ScKind::kRecordNote), 1);
    // Three events were stored, but the one from the count-in is not kept, which leaves the strike
    // and the release.
    EXPECT_EQ(CScRealTimeRecord::Get()->GetItems().size(), 2u);

    CScActionManager* history = score->GetActionManager();
    const int steps = history->GetPosition();
    frame->OnCmd_Stop();
    EXPECT_EQ(CScRealTimeRecord::Get(), nullptr);
    // Stopping takes the marker out again and writes a real chord in its place.
    EXPECT_EQ(count(ScKind::kRecordNote), 0);
    auto* chord = qobject_cast<CScStem*>(bar->FindSubObject(ScKind::kStem));
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(chord->GetTimePosition(), 0);
    // The key was held for 400 ticks and is written as a quarter, type 3, which is 480 ticks in a
    // bar of 1920.
    EXPECT_EQ(chord->GetNoteType(), 3);
    EXPECT_EQ(chord->GetNoteHead(0)->GetMIDIKey(), 60);
    // The written voice fills the whole bar: the quarter takes 480 of the 1920 ticks, and rests
    // make up the other 1440.
    EXPECT_EQ(bar->GetVoiceDuration(1, true), 1920);
    // The chord and its rests go in as a single step, so the one Undo below has to remove them
    // all.
    EXPECT_EQ(history->GetPosition(), steps + 1);

    ASSERT_EQ(history->Undo(), CScActionManager::kDone);
    EXPECT_EQ(bar->FindSubObject(ScKind::kStem), nullptr);
    EXPECT_EQ(bar->FindSubObject(ScKind::kRest), nullptr);
}

TEST_F(FrameRecordTest, WithoutAnInputDeviceNothingRecordsAndTheInputsCloseAgain)
{
    inputs.sources = 0;
    // The second press shows that the first failed attempt left nothing open: after each press as
    // many clients are disposed as created, one after the first and two after the second.
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        frame->OnCmd_Record();
        EXPECT_EQ(inputs.clientsCreated, press);
        EXPECT_EQ(inputs.clientsDisposed, press);
        EXPECT_FALSE(frame->GetScoreDoc()->IsPlayingDoc());
        EXPECT_EQ(CScRealTimeRecord::Get(), nullptr);
        // Each press that finds no keyboard says so once.
        ASSERT_EQ(gInputErrorBoxes.size(), static_cast<size_t>(press));
        EXPECT_EQ(gInputErrorBoxes.back(),
                  QStringLiteral("Error connecting MIDI input devices:\n\nNo MIDI input devices found!\n"));
    }
}

TEST_F(FrameRecordTest, AKeyboardPluggedInAfterAQuietConnectionIsFoundByRecord)
{
    // The device choice connects quietly while no keyboard is there.
    inputs.sources = 0;
    // Passing false asks for the quiet connection: it finds no device and shows no box.
    CMidiPlayer::GetMusicPlayer()->ConnectMidiInput(false);
    EXPECT_EQ(CMidiPlayer::GetMusicPlayer()->GetCountMidiInputDevices(), 0);
    EXPECT_TRUE(gInputErrorBoxes.empty());
    // The keyboard appears only after the first connection found none, so Record has to look for
    // devices again; a remembered count of 0 would keep it from starting.
    inputs.sources = 1;
    frame->OnCmd_Record();
    EXPECT_TRUE(frame->GetScoreDoc()->IsRecording());
    EXPECT_TRUE(inputs.IsListening());
    EXPECT_TRUE(gInputErrorBoxes.empty());
}

TEST_F(FrameRecordTest, PlayWhileTheDocumentPlaysLeavesItPlayingAndStartStopEndsIt)
{
    CScoreDoc* doc = frame->GetScoreDoc();
    frame->OnCmd_Play();
    ASSERT_TRUE(doc->IsPlayingDoc());
    // Either of the two play commands below would raise this count if it started the play afresh.
    // Start/stop is the one that acts on a running play, and it ends it.
    const int starts = doc->GetPlayStartCount();
    frame->OnCmd_Play();
    frame->OnCmd_PlayFromStart();
    EXPECT_EQ(doc->GetPlayStartCount(), starts);
    frame->OnCmd_PlayStartStop();
    EXPECT_FALSE(doc->IsPlayingDoc());
}

TEST_F(FrameRecordTest, RewindPutsTheCaretOnTheFirstBarAndLeavesPlaybackAlone)
{
    CScoreDoc* doc = frame->GetScoreDoc();
    frame->OnCmd_Play();
    ASSERT_TRUE(doc->IsPlayingDoc());
    const int starts = doc->GetPlayStartCount();
    frame->OnCmd_Rewind();
    // SetUp left the caret on bar 4, so bar 0 here is the work of the rewind. The unchanged start
    // count shows that the play ran on and was not restarted from the new caret.
    ASSERT_NE(score->GetCurrentBar(false), nullptr);
    EXPECT_EQ(score->GetCurrentBar(false)->GetBarNo(), 0);
    EXPECT_TRUE(doc->IsPlayingDoc());
    EXPECT_EQ(doc->GetPlayStartCount(), starts);
}

} // namespace
