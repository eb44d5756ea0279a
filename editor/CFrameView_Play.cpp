#include "editor/CFrameView.h"

#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "editor/services/FrameCommandHost.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/playback/CScScoreToMidi.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CMusicDevice.h"
#include "sound/record/CScRealTimeRecord.h"

#include <algorithm>

namespace {

CScScore* WorkingScore()
{
    CScoreView* view = CScoreView::GetWorkingScoreView();
    return view ? view->GetScore() : nullptr;
}

} // namespace

void CFrameView::OnCmd_Play()
{
    CScoreDoc* doc = GetScoreDoc();
    CScScore* score = GetCurrentScore();
    // A second start of the document that plays would restart it; the command leaves it playing.
    if (!doc || !score || doc->IsPlayingDoc() || !doc->PreparePlay())
        return;
    CScBar* start = score->GetPlayStartBar();
    // The document starts where the bar is first heard in the play order; a bar it never plays starts the
    // play at its beginning.
    doc->StartPlay(start ? std::max(start->GetBarNo(), 0) : 0);
}

void CFrameView::OnCmd_PlayFromStart()
{
    CScoreDoc* doc = GetScoreDoc();
    if (!doc || doc->IsPlayingDoc() || !doc->PreparePlay())
        return;
    doc->StartPlay(0);
}

void CFrameView::OnCmd_Stop()
{
    // Whichever document plays stops, the frame's own or another.
    // A recording turns into notation as its document stops.
    if (CScoreDoc* playing = CScoreDoc::GetPlayingDoc())
        playing->StopPlay();
}

void CFrameView::OnCmd_PlayStartStop()
{
    if (CScoreDoc::GetPlayingDoc())
        OnCmd_Stop();
    else
        OnCmd_Play();
}

void CFrameView::OnCmd_Rewind()
{
    CScScore* score = GetCurrentScore();
    if (!score)
        return;
    if (!score->GetCurrentBar(false))
        score->MoveCaretToFirstBar();
    score->MoveCaretToBar(0, 1, false);
    if (CScoreView* view = CScoreView::GetWorkingScoreView()) {
        view->UpdateRulers();
        view->ScrollToCurrentPage(false, false);
        view->update();
    }
}

void CFrameView::OnCmd_Record()
{
    CScScore* score = WorkingScore();
    CScoreDoc* doc = GetScoreDoc();
    if (!score || !doc || doc->IsRecording())
        return;
    CScBar* bar = score->GetCurrentBar(false);
    // MIDI input belongs to the notation layout.
    if (!bar || !CMidiPlayer::GetMusicPlayer() || ApplicationMode::Get() != ApplicationMode::kNotation)
        return;
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    // A connection made without a source (the one a device choice makes quietly) is made afresh, so that a
    // keyboard plugged in since is found and a missing one is reported now.
    if (player->GetCountMidiInputDevices() <= 0)
        player->DisconnectMidiInput();
    player->ConnectMidiInput(true);
    if (player->GetCountMidiInputDevices() <= 0) {
        player->DisconnectMidiInput();
        return;
    }
    CScStaff* staff = score->GetCurrentStaff(false);
    // The document takes a bar number and starts where that bar is first heard in the play order, as a
    // play from the caret does; repeats before the bar do not move the start.
    doc->StartRecording(std::max(bar->GetBarNo(), 0), staff ? staff->GetStaffNo() : 0);
}

void CFrameView::OnCmd_TestPlay()
{
    CDlgPreference_General::SetState_Play_TestPlay(!CDlgPreference_General::GetState_Play_TestPlay());
    if (CScScore* score = WorkingScore())
        score->RecalcPlaybackTimes();
}

void CFrameView::OnCmd_PlayMetronome()
{
    if (!GetScoreDoc())
        return;
    CDlgPreference_General::SetState_Play_PlayMetronome(
        !CDlgPreference_General::GetState_Play_PlayMetronome());
    UpdatePlayingMetronome();
}

void CFrameView::OnCmd_RecordMetronome()
{
    if (!GetScoreDoc())
        return;
    CDlgPreference_General::SetState_Play_RecordMetronome(
        !CDlgPreference_General::GetState_Play_RecordMetronome());
    UpdatePlayingMetronome();
}

void CFrameView::UpdatePlayingMetronome()
{
    // The clicks of the whole play are rendered already; only the metronome track's play state decides
    // whether they sound, so a toggle is heard at once rather than at the next play. The preferences are the
    // whole program's, so the play follows them whichever frame or panel toggled. A renderer still preparing
    // has no tracks yet and sets the states itself after its pre-roll.
    CScoreDoc* doc = CScoreDoc::GetPlayingDoc();
    CScScoreToMidi* renderer = doc ? doc->GetScoreToMidi() : nullptr;
    if (renderer && renderer->GetRenderState() != CScScoreToMidi::kPreparing)
        renderer->UpdateTrackPlayStates();
}

void CFrameView::OnCmd_ReverbMode(int commandId)
{
    // '_RV1' to '_RV7': the last character is the mode's digit.
    const int digit = commandId & 0xFF;
    if ((commandId & ~0xFF) != (MakeActionCode("_RV0") & ~0xFF) || digit < '1' || digit > '7')
        return;
    CScScore* score = GetCurrentScore();
    if (!score || !score->GetHeadPlay())
        return;
    unsigned char mode = static_cast<unsigned char>(digit - '0');
    CMString name = LoadTableString(4, 355);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("RvMd"), score, &name, true);
    score->GetHeadPlay()->SetReverbMode(mode);
    if (opened)
        CScActionProcess::EndProcess(true, score, &mode, true);
}

void CFrameView::OnMixerTransposeChange(int staffNo, int transpose)
{
    if (CScoreDoc::GetPlayingDoc())
        return;
    CScScore* score = GetCurrentScore();
    CScStaff* staff = GetScoreDoc() && score ? score->GetStaffAt(staffNo) : nullptr;
    auto* part = staff ? qobject_cast<CScPart*>(staff->GetSuperObjectOfKind(ScKind::kPart)) : nullptr;
    if (!part)
        return;
    // Effects are replaced whole, never edited in place; the mixer's change is no undo step.
    CScNoteTransposeEffect effect = part->GetNoteTransposeEffect();
    effect.SetTranspose(static_cast<short>(transpose));
    part->SetNoteTransposeEffect(effect);
    FrameCommandHost::Get()->SetChanged();
}

void CFrameView::SetSoundWhenEditing(bool on)
{
    CDlgPreference_General::SetState_EditingNotePlay(on);
}

void CFrameView::SetTrackPlayingPosition(bool on)
{
    CDlgPreference_General::SetState_TracePlayPosition(on);
}

void CFrameView::SetJumpToStartWhenPaused(bool on)
{
    CDlgPreference_General::SetState_JumpOriginalPosition(on);
}

void CFrameView::SetRepeatPlay(bool on)
{
    CDlgPreference_General::SetState_RepeatPlay(on);
}

void CFrameView::AllNotesOff()
{
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    if (CMusicDevice* device = player ? player->GetMusicDevice() : nullptr)
        device->AllNotesOff();
}
