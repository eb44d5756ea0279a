// Recording from a MIDI keyboard through the main window: Record echoes and marks each key, Stop writes the
// notes and rests into the staff as one undo step, and the playback panel's position slider jumps a running
// play to another bar. A scripted input stands in for the keyboard, a device that keeps what it is sent for
// the sound card.
#include "WindowFixture.h"

#include "../../sound/player/SoundTestDoubles.h"
#include "../../sound/record/FakeMidiInputs.h"
#include "dialogs/bars/CDlgAskTempo.h"
#include "dialogs/mixer/CDlgPlayback.h"
#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/playback/CScScoreToMidi.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/record/CScRealTimeRecord.h"
#include "sound/record/MidiInputs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QThread>
#include <QSlider>

#include <vector>

namespace {

class RecordingWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        CDlgPreference_General::ResetStates();
        Build();
        Window().SetAppMode(ApplicationMode::kNotation);
        QApplication::processEvents();
        auto device = std::make_unique<EndlessDevice>(&m_bEnded);
        m_pDevice = device.get();
        CMidiPlayer::GetMusicPlayer()->InstallMusicDevice(0, std::move(device));
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 8);
        CScTempoMsg* mark = m_pScore->GetPartList()->GetGuideBarAt(0)->AddTempoMsg(nullptr, 100, true);
        mark->SetPlayValue(100);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        MidiInputs::Register(&m_keyboard);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (CScoreDoc* doc = CScoreDoc::GetPlayingDoc())
            doc->StopPlay();
        CScRealTimeRecord::Release();
        MidiInputs::Register(nullptr);
        if (m_pWindow)
            Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
        CDlgPreference_General::ResetStates();
    }
    CScBar* FirstBar() { return m_pScore->GetStaffAt(0)->GetBarAt(0); }
    int Count(int kind)
    {
        int n = 0;
        for (CScObject* o = FirstBar()->GetFirstSubObject(); o; o = o->GetNextObject())
            n += o->IsKindOf(kind) ? 1 : 0;
        return n;
    }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    // Bytes as the keyboard sends them, ticks into the first recorded bar.
    void Press(std::vector<unsigned char> bytes, int ticks)
    {
        CMidiPlayer::GetMusicPlayer()->SetCurrentBar(0);
        CMidiPlayer::GetMusicPlayer()->SetCurrentTick(ticks);
        m_keyboard.Press(std::move(bytes));
    }

    std::atomic<bool> m_bEnded{false};
    EndlessDevice* m_pDevice = nullptr;
    FakeMidiInputs m_keyboard;
    std::unique_ptr<CScScore> m_pScore;
};

TEST_F(RecordingWindowTest, KeysPlayedWhileRecordingBecomeNotesAndOneUndoTakesThemAway)
{
    Action("actionPlayback")->trigger();
    CDlgPlayback* panel = Window().GetPlaybackDialog();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(m_pScore->MoveCaretToBar(0, 1, false));
    Ui().actionRecord->setEnabled(true);
    Ui().actionRecord->trigger();
    CScoreDoc* doc = Window().GetFrameView()->GetScoreDoc();
    ASSERT_TRUE(doc->IsRecording());
    // The renderer knows the play records: it counts in and leaves the recorded staff silent.
    EXPECT_TRUE(doc->GetScoreToMidi()->IsRecording());
    EXPECT_EQ(doc->RecordedStaff(), 0);
    // The renderer starts the output device once its first bars are ready.
    for (int waited = 0; waited < 3000 && !CMidiPlayer::GetMusicPlayer()->IsPlaying(); waited += 5) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_TRUE(CMidiPlayer::GetMusicPlayer()->IsPlaying());
    // The view tells the input thread the staff's channel and sound.
    View()->TimerTick();
    m_pDevice->Recorder()->TakeSent();

    Press({0x90, 60, 100}, 0);
    Press({0x80, 60, 0}, 400);
    Press({0x90, 64, 90}, 960);
    View()->TimerTick();
    Press({0x80, 64, 0}, 1400);
    View()->TimerTick();
    EXPECT_EQ(Count(ScKind::kRecordNote), 2);
    // Every key was echoed on the flute's channel, after its sound.
    int echoed = 0;
    for (const RecordingPort::Sent& sent : m_pDevice->Recorder()->TakeSent())
        echoed += (sent.bytes[0] & 0xF0) == 0x90 || (sent.bytes[0] & 0xF0) == 0x80 ? 1 : 0;
    EXPECT_EQ(echoed, 4);

    CScActionManager* history = m_pScore->GetActionManager();
    const int steps = history->GetPosition();
    VorlisWindow::SetSaved(true);
    Ui().actionStop->trigger();
    EXPECT_FALSE(doc->IsRecording());
    EXPECT_EQ(doc->RecordedStaff(), -1);
    EXPECT_EQ(Count(ScKind::kRecordNote), 0);
    std::vector<std::pair<int, int>> chords;
    for (CScObject* o = FirstBar()->GetFirstSubObject(); o; o = o->GetNextObject())
        if (auto* chord = qobject_cast<CScStem*>(o))
            chords.emplace_back(chord->GetTimePosition(), chord->GetNoteHead(0)->GetMIDIKey());
    EXPECT_EQ(chords, (std::vector<std::pair<int, int>>{{0, 60}, {960, 64}}));
    EXPECT_EQ(Count(ScKind::kRest), 2);
    EXPECT_EQ(FirstBar()->GetVoiceDuration(1, true), 1920);
    EXPECT_EQ(history->GetPosition(), steps + 1);
    EXPECT_FALSE(VorlisWindow::IsSaved());

    // The window, the panel beside it and the recorded bar.
    QApplication::processEvents();
    View()->repaint();
    QImage shot = Window().grab().toImage();
    {
        QPainter painter(&shot);
        painter.drawImage(QPoint(shot.width() - panel->width() - 20, 120), panel->grab().toImage());
    }
    EXPECT_TRUE(shot.save(kit::OutputImagePath(QStringLiteral("recording-window.png"))));

    Ui().actionUndo->setEnabled(true);
    Ui().actionUndo->trigger();
    EXPECT_EQ(Count(ScKind::kStem), 0);
    EXPECT_EQ(Count(ScKind::kRest), 0);
}

TEST_F(RecordingWindowTest, WithoutAKeyboardRecordSaysSoAndStartsNothing)
{
    MidiInputs::Register(nullptr);
    ASSERT_TRUE(m_pScore->MoveCaretToBar(0, 1, false));
    uitest::BoxAnswerer answerer;
    Ui().actionRecord->setEnabled(true);
    Ui().actionRecord->trigger();
    EXPECT_EQ(answerer.Count(), 1);
    // The player's own box: every failed step of the connection, each on a line of its own.
    EXPECT_EQ(answerer.Seen().text,
              QStringLiteral("Error connecting MIDI input devices:\n\nNo MIDI input devices found!\n"));
    EXPECT_EQ(answerer.Seen().icon, QMessageBox::Critical);
    EXPECT_EQ(answerer.Seen().title, QStringLiteral("Cantivo"));
    EXPECT_EQ(answerer.Seen().pParent, nullptr);
    EXPECT_EQ(CScoreDoc::GetPlayingDoc(), nullptr);
}

TEST_F(RecordingWindowTest, ReleasingThePanelsPositionSliderPlaysOnFromThatBar)
{
    Action("actionPlayback")->trigger();
    CDlgPlayback* panel = Window().GetPlaybackDialog();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetBarList().size(), 8u);
    ASSERT_TRUE(m_pScore->MoveCaretToBar(0, 1, false));
    Ui().actionPlay->setEnabled(true);
    Ui().actionPlay->trigger();
    CScoreDoc* doc = Window().GetFrameView()->GetScoreDoc();
    ASSERT_TRUE(doc->IsPlayingDoc());
    const int starts = doc->GetPlayStartCount();

    // At 100 a minute a 4/4 bar lasts 2.4 s: second 7 lies in the third bar.
    auto* slider = panel->findChild<QSlider*>(QStringLiteral("horizontalSlider_Seconds"));
    emit slider->sliderPressed();
    slider->setValue(7);
    emit slider->sliderReleased();
    EXPECT_TRUE(doc->IsPlayingDoc());
    EXPECT_EQ(doc->GetPlayStartCount(), starts + 1);
    EXPECT_EQ(doc->GetScoreToMidi()->GetStartBarNo(), 2);
    ASSERT_NE(m_pScore->GetCurrentBar(false), nullptr);
    EXPECT_EQ(m_pScore->GetCurrentBar(false)->GetBarNo(), 2);
    // The handle snaps to the start of that bar.
    EXPECT_EQ(slider->value(), 4);
}

TEST_F(RecordingWindowTest, PlayAsksForAMissingTempoAndEscapeStillPlaysWithNothingInserted)
{
    // The test answers the question itself.
    uitest::FirstTempoAnswerer::Suspend(true);
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape);
        Window().GetFrameView()->DeleteDocument();
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        CScGuideBar* column = m_pScore->GetPartList()->GetGuideBarAt(0);
        // The window gave the new score its default tempo: it goes, as a score without one has none.
        while (CScObject* given = column->GetSubObjectOfKindAt(0, ScKind::kTempo))
            given->Delete(false);
        uitest::ModalDriver driver([escape](QWidget* modal) {
            auto* question = qobject_cast<CDlgAskTempo*>(modal);
            if (!question) {
                modal->close();
                return;
            }
            if (escape) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(question, &press);
                return;
            }
            question->findChild<QLineEdit*>(QStringLiteral("editTempo"))->setText(QStringLiteral("96"));
            question->onButtonOK();
        });
        Ui().actionPlay->setEnabled(true);
        Ui().actionPlay->trigger();
        EXPECT_EQ(driver.Seen(), 1);
        EXPECT_NE(CScoreDoc::GetPlayingDoc(), nullptr);
        auto* mark = qobject_cast<CScTempoMsg*>(column->GetSubObjectOfKindAt(0, ScKind::kTempo));
        if (escape) {
            EXPECT_EQ(mark, nullptr);
        } else {
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(mark->GetPlayValue(), 96);
            EXPECT_EQ(Window().GetTempoField()->text(), QStringLiteral("96"));
        }
        Ui().actionStop->trigger();
    }
    uitest::FirstTempoAnswerer::Suspend(false);
}

} // namespace
