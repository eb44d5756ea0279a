// The view's timer follows the sound library's player: the position marks the device thread would post reach
// the caret as bar columns of the play order, and the end of playback stops the document. The frame's play
// commands start the document's renderer from the caret bar, and the document shares its lock with it.

#include "EditorFixture.h"
#include "kit/HeadlessHost.h"

#include "../sound/player/SoundTestDoubles.h"
#include "editor/CMidiPlayerLink.h"
#include "editor/services/EditorHost.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartScore.h"
#include "score/playback/CScPlayOrder.h"
#include "score/playback/CScScoreLock.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/midi/CMidiSequence.h"
#include "sound/midi/CMidiTrack.h"
#include "sound/playback/CScScoreToMidi.h"
#include "sound/player/CMidiPlayer.h"

#include <QApplication>
#include <QThread>

using namespace editortest;

namespace {

class TracingHost : public HeadlessEditorHost
{
public:
    bool GetState_TracePlayPosition() const override { return true; }
    bool GetState_RepeatPlay() const override { return false; }
};

class PlayerLinkTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        CMidiPlayer::CreateMusicPlayer();
        CMidiPlayer::GetMusicPlayer()->InstallMusicDevice(0, std::make_unique<EndlessDevice>(&m_bEnded));
        ScorePlayerLink::Register(&link);
        EditorHost::Register(&host);
        score = MakePagedScore(1);
        // An end repeat after the second bar: the bars sound 0 1 0 1 2 3 4 5, so play positions and bar
        // columns part after the repeat.
        score->GetPartList()->GetGuideStaff()->GetGuideBarAt(1)->SetRepeatBarLine(2);
        Attach(score.get());
        View()->SetPageViewMode(1, true);
        View()->OnCmd_ChangeZoom(400);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (CScoreDoc* doc = CScoreDoc::GetPlayingDoc())
            doc->StopPlay();
        frame->DeleteDocument();
        ScorePlayerLink::Register(nullptr);
        kit::UseHeadless<EditorHost, HeadlessEditorHost>();
        CMidiPlayer::DestroyMusicPlayer();
        EditorTest::TearDown();
    }
    // A mark as the device thread posts it when the renderer's position mark sounds.
    void Sound(int playPosition)
    {
        CMidiPlayer::GetMusicPlayer()->PostPlayPosition(playPosition, 0, 0);
        View()->TimerTick();
    }

    std::atomic<bool> m_bEnded{false};
    CMidiPlayerLink link;
    TracingHost host;
    std::unique_ptr<CScScore> score;
};

TEST_F(PlayerLinkTest, TheCaretFollowsTheColumnsThePlayPositionsSound)
{
    CScoreDoc* doc = frame->GetScoreDoc();
    doc->StartPlay(0);
    ASSERT_TRUE(doc->IsPlayingDoc());
    ASSERT_TRUE(WaitUntilTheRendererStartedThePlayer(doc->GetScoreToMidi()));
    ASSERT_EQ(score->GetPlayOrder()->GetCount(), 8);
    struct Step
    {
        int position;
        int column;
    };
    const Step steps[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 2}, {7, 5}};
    for (const Step& step : steps) {
        Sound(step.position);
        EXPECT_EQ(doc->GetPlayBarIndex(), step.column) << "position " << step.position;
        EXPECT_FALSE(View()->GetPlayCaretRect().IsRectEmpty()) << "position " << step.position;
    }
    // A mark at an onset inside the bar hands its time on with the column.
    CMidiPlayer::GetMusicPlayer()->PostPlayPosition(4, 480, 0);
    View()->TimerTick();
    EXPECT_EQ(doc->GetPlayBarIndex(), 2);
    EXPECT_EQ(doc->GetPlayTime(), 480);
    // The repeat takes the caret back to the left of where it was.
    Sound(1);
    const int second = View()->GetPlayCaretRect().left();
    Sound(2);
    EXPECT_LT(View()->GetPlayCaretRect().left(), second);

    // The end of playback stops the document, and the caret goes.
    Sound(-1);
    EXPECT_FALSE(doc->IsPlayingDoc());
    EXPECT_EQ(CScoreDoc::GetPlayingDoc(), nullptr);
    View()->TimerTick();
    EXPECT_TRUE(View()->GetPlayCaretRect().IsRectEmpty());
}

TEST_F(PlayerLinkTest, TheLinkAnswersWhetherThePlayerPlays)
{
    EndlessDevice* device = nullptr;
    {
        auto owned = std::make_unique<EndlessDevice>(&m_bEnded);
        device = owned.get();
        CMidiPlayer::GetMusicPlayer()->InstallMusicDevice(0, std::move(owned));
    }
    EXPECT_FALSE(link.IsPlaying());
    device->StartAndWaitUntilLooping();
    EXPECT_TRUE(link.IsPlaying());
    CMidiPlayer::GetMusicPlayer()->StopPlay();
    EXPECT_FALSE(link.IsPlaying());
}

TEST_F(PlayerLinkTest, PlayStartsAtTheFirstHearingOfTheCaretBarAndStopEndsAnyPlay)
{
    CScoreDoc* doc = frame->GetScoreDoc();
    score->SetCaretBar(score->GetStaffAt(0)->GetBarAt(4));
    ASSERT_NE(score->GetCurrentBar(false), nullptr);
    ASSERT_EQ(score->GetCurrentBar(false)->GetBarNo(), 4);
    frame->OnCmd_Play();
    ASSERT_TRUE(doc->IsPlayingDoc());
    // Bar 4 is first heard at play position 6 (after 0 1 0 1 2 3).
    EXPECT_EQ(doc->GetScoreToMidi()->GetStartBarNo(), 6);

    frame->OnCmd_PlayStartStop();
    EXPECT_FALSE(doc->IsPlayingDoc());
    frame->OnCmd_PlayStartStop();
    EXPECT_TRUE(doc->IsPlayingDoc());
    frame->OnCmd_Stop();
    EXPECT_EQ(CScoreDoc::GetPlayingDoc(), nullptr);

    frame->OnCmd_PlayFromStart();
    EXPECT_TRUE(doc->IsPlayingDoc());
    EXPECT_EQ(doc->GetScoreToMidi()->GetStartBarNo(), 0);
}

TEST_F(PlayerLinkTest, AMetronomeToggledDuringThePlayIsHeardAtOnce)
{
    CDlgPreference_General::SetState_Play_PlayMetronome(false);
    CDlgPreference_General::SetState_Play_RecordMetronome(false);
    CScoreDoc* doc = frame->GetScoreDoc();
    doc->StartPlay(0);
    ASSERT_TRUE(doc->IsPlayingDoc());
    CScScoreToMidi* renderer = doc->GetScoreToMidi();
    // The play states are set after the silent pre-roll; the toggles below must not wait for another play.
    for (int i = 0; i < 500 && (renderer->GetRenderState() == CScScoreToMidi::kPreparing ||
                                renderer->GetRenderState() == CScScoreToMidi::kPreRoll);
         ++i)
        QThread::msleep(10);
    CMidiSequence* sequence = renderer->GetSequence();
    ASSERT_NE(sequence, nullptr);
    CMidiTrack* clicks = sequence->GetMetronomeTrack();
    ASSERT_FALSE(clicks->GetStatePlay());

    frame->OnCmd_PlayMetronome();
    EXPECT_TRUE(CDlgPreference_General::GetState_Play_PlayMetronome());
    EXPECT_TRUE(clicks->GetStatePlay());
    EXPECT_FALSE(clicks->GetStateMute());
    // The record metronome is not the one of a play.
    frame->OnCmd_RecordMetronome();
    EXPECT_TRUE(clicks->GetStatePlay());
    frame->OnCmd_PlayMetronome();
    EXPECT_FALSE(clicks->GetStatePlay());
    EXPECT_TRUE(clicks->GetStateMute());
}

TEST_F(PlayerLinkTest, TheDocumentSharesItsLockWithItsRendererAndEveryScoreOfItsBook)
{
    CScoreDoc* doc = frame->GetScoreDoc();
    CScScoreLock* lock = CScScoreLock::Of(score.get());
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock, doc->GetScoreLock());
    EXPECT_EQ(doc->GetScoreToMidi()->GetScoreLock(), lock);
    CScPartScore* part = kit::AddPartScore(score->GetDefPartScoreList(), QStringLiteral("Flute"));
    EXPECT_EQ(CScScoreLock::Of(part), lock);
    // Once the document goes, edits of the score no longer take its lock.
    frame->DeleteDocument();
    EXPECT_EQ(CScScoreLock::Of(score.get()), nullptr);
}

} // namespace
