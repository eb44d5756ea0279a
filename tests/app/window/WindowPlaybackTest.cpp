#include "kit/ModalDriver.h"
#include "WindowFixture.h"

#include "../../sound/player/SoundTestDoubles.h"
#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "editor/services/ScorePlayerLink.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/player/CMidiPlayer.h"

namespace {

// The window in the notation layout with a score in its frame, playing into a device that keeps what it is
// given.
class WindowPlaybackTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        CDlgPreference_General::ResetStates();
        Build();
        Window().SetAppMode(ApplicationMode::kNotation);
        QApplication::processEvents();
        ASSERT_NE(CMidiPlayer::GetMusicPlayer(), nullptr);
        CMidiPlayer::GetMusicPlayer()->InstallMusicDevice(0, std::make_unique<EndlessDevice>(&m_bEnded));
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 8);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (CScoreDoc* doc = CScoreDoc::GetPlayingDoc())
            doc->StopPlay();
        Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
        CDlgPreference_General::ResetStates();
    }
    CScoreDoc* Doc() { return Window().GetFrameView()->GetScoreDoc(); }
    void ExpectPlayingControls(bool playing)
    {
        EXPECT_EQ(Ui().actionStop->isEnabled(), playing);
        for (QAction* action : {Ui().actionPlay, Ui().actionRewind, Ui().actionSave, Ui().actionExport_as_MIDI,
                                Ui().actionPrint, Ui().actionUndo, Ui().actionRedo})
            EXPECT_EQ(action->isEnabled(), !playing) << action->objectName().toStdString();
    }

    std::atomic<bool> m_bEnded{false};
    std::unique_ptr<CScScore> m_pScore;
};

TEST_F(WindowPlaybackTest, PlayStartsTheFramesDocumentAndStopEndsIt)
{
    Ui().actionPlay->trigger();
    ASSERT_EQ(CScoreDoc::GetPlayingDoc(), Doc());
    ExpectPlayingControls(true);
    // The play needed a first tempo and got one.
    EXPECT_TRUE(Window().GetFrameView()->EnsureFirstTempo());

    Ui().actionStop->trigger();
    EXPECT_EQ(CScoreDoc::GetPlayingDoc(), nullptr);
    ExpectPlayingControls(false);
}

TEST_F(WindowPlaybackTest, SpacePlaysAndStopsInTurn)
{
    // Play is offered once the window holds a playable score (as after a recognition run).
    Ui().actionPlay->setEnabled(true);
    Ui().actionPlay_Score_Stop_Score->trigger();
    EXPECT_EQ(CScoreDoc::GetPlayingDoc(), Doc());
    Ui().actionPlay_Score_Stop_Score->trigger();
    EXPECT_EQ(CScoreDoc::GetPlayingDoc(), nullptr);
    Ui().actionPlay_Score_Stop_Score->trigger();
    EXPECT_EQ(CScoreDoc::GetPlayingDoc(), Doc());
}

TEST_F(WindowPlaybackTest, TheWindowRegistersTheMidiPlayerForTheViewsTimer)
{
    ASSERT_NE(ScorePlayerLink::Get(), nullptr);
    Ui().actionPlay->trigger();
    ASSERT_TRUE(Doc()->IsPlayingDoc());
    ASSERT_TRUE(WaitUntilTheRendererStartedThePlayer(Doc()->GetScoreToMidi()));
    // The end of playback, as the device thread posts it, reaches the view's timer through the link.
    CMidiPlayer::GetMusicPlayer()->PostPlayPosition(-1, 0, 0);
    Window().GetFrameView()->GetScoreView()->TimerTick();
    EXPECT_FALSE(Doc()->IsPlayingDoc());
}

} // namespace
