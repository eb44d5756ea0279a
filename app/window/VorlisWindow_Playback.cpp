#include "app/window/VorlisWindow.h"

#include "dialogs/mixer/CDlgMixer.h"
#include "dialogs/mixer/CMixerTrackItem.h"

#include "app/widgets/CFilesList.h"
#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "foundation/util/SettingsValue.h"
#include "score/root/CScScore.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CMusicDevice.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QToolBar>

void VorlisWindow::cmd_ScorePlay()
{
    CFrameView* pFrame = GetFrameView();
    // A score that would start without a playable tempo asks for one; cancelled, it plays at the player's
    // tempo with nothing inserted.
    if (!pFrame)
        return;
    if (pFrame->EnsureFirstTempo())
        UpdateTempoBox();
    // No symbol tool stays armed while the score plays.
    for (QToolBar* pBar : {m_ui.toolBar_Note, m_ui.toolBar_NoteAttach1, m_ui.toolBar_NoteAttach2, m_ui.toolBar_Text,
                           m_ui.toolBar_Clef, m_ui.toolBar_Dynamic, m_ui.toolBar_MeasLine})
        for (QAction* pAction : pBar->actions())
            if (pAction->isCheckable())
                pAction->setChecked(false);
    pFrame->OnCmd_Play();
    SetControlPlayState(CScoreDoc::GetPlayingDoc() != nullptr);
    if (CScoreDoc::GetPlayingDoc())
        NoticeSilentPlayback();
}

void VorlisWindow::NoticeSilentPlayback()
{
    CMidiPlayer* pPlayer = CMidiPlayer::GetMusicPlayer();
    CMusicDevice* pDevice = pPlayer ? pPlayer->GetMusicDevice() : nullptr;
    if (!pDevice || pDevice->IsHeard() || m_bSilentPlaybackNoticed)
        return;
    m_bSilentPlaybackNoticed = true;
    auto* pBox =
        new QMessageBox(QMessageBox::Information, tr("Playback"),
                        tr("No sound device was found: the score plays without sound. Connect speakers "
                           "or headphones and start Cantivo again, or choose a MIDI device."),
                        QMessageBox::Ok, this);
    pBox->setObjectName(QStringLiteral("noSoundDeviceNotice"));
    pBox->setAttribute(Qt::WA_DeleteOnClose);
    pBox->setModal(false);
    pBox->show();
}

void VorlisWindow::cmd_ScoreStop()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->OnCmd_Stop();
    SyncControlPlayState();
}

void VorlisWindow::cmd_playStopScore()
{
    // While an object is open for in-place editing the key is the editor's, wherever the focus went.
    CFrameView* pFrame = GetFrameView();
    CScoreView* pView = pFrame ? pFrame->GetScoreView() : nullptr;
    if (CScScore* pScore = pView ? pView->GetScore() : nullptr; pScore && pScore->IsEditStatus())
        return;
    // Space on a control of a mixer track is that control's: a blank in a part name, a tick of Mute or Solo.
    if (m_pMixer) {
        for (QWidget* pFocus = QApplication::focusWidget(); pFocus; pFocus = pFocus->parentWidget()) {
            if (qobject_cast<CMixerTrackItem*>(pFocus) && m_pMixer->isAncestorOf(pFocus))
                return;
        }
    }
    if (m_ui.actionPlay->isEnabled())
        cmd_ScorePlay();
    else if (m_ui.actionStop->isEnabled())
        cmd_ScoreStop();
}

void VorlisWindow::SetControlPlayState(bool playing)
{
    m_bControlsPlaying = playing;
    m_ui.actionStop->setEnabled(playing);
    for (QAction* pAction : {m_ui.actionPlay, m_ui.actionRewind, m_ui.actionRemove, m_ui.actionAddGraphic,
                             m_ui.actionDeleteGraphic, m_ui.actionMove_Graphic_File_Down,
                             m_ui.actionMove_Graphic_File_Up, m_ui.actionSave, m_ui.actionExport_as_MusicXML,
                             m_ui.actionExport_as_MIDI, m_ui.actionExport_to_Favorite_NotationEditor,
                             m_ui.actionPrint, m_ui.actionRedo, m_ui.actionUndo})
        pAction->setEnabled(!playing);
    // A page moved while its score plays would leave the play order behind.
    if (CFilesList* pList = GetFilesList())
        pList->SetDragDropEnabled(!playing);
}

void VorlisWindow::SyncControlPlayState()
{
    // The view's timer notices the end of a play and stops the document; the actions follow here.
    const bool playing = CScoreDoc::GetPlayingDoc() != nullptr;
    if (playing != m_bControlsPlaying)
        SetControlPlayState(playing);
}

void VorlisWindow::cmd_ScoreRewind()
{
    // The first page shows also when the caret already stands on bar 1.
    if (CFilesList* pList = GetFilesList())
        pList->SelectPiece(0, true, false);
    if (CFrameView* pFrame = GetFrameView())
        pFrame->OnCmd_Rewind();
}

void VorlisWindow::cmd_ScoreRecord()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->OnCmd_Record();
    SyncControlPlayState();
}

namespace {

// The Play menu's options: the checked state goes to the player through the frame and is kept for the next
// start. Without a frame nothing is passed on, and nothing stored either.
void ApplyPlaybackOption(CFrameView* pFrame, QAction* pAction, void (CFrameView::*set)(bool), const char* pszKey)
{
    if (!pFrame)
        return;
    (pFrame->*set)(pAction->isChecked());
    QSettings(gSettingsOrganization, gSettingsApplication)
        .setValue(QLatin1String(pszKey), pAction->isChecked() ? 1 : 0);
}

} // namespace

void VorlisWindow::on_actionTrackPlayingPosition()
{
    ApplyPlaybackOption(GetFrameView(), m_ui.actionTrack_Playing_Position, &CFrameView::SetTrackPlayingPosition,
                        "TrackPlayingPosition");
}

void VorlisWindow::on_actionSoundWhenEditing()
{
    ApplyPlaybackOption(GetFrameView(), m_ui.actionSound_When_Editing, &CFrameView::SetSoundWhenEditing,
                        "PlaySoundWhenEditing");
}

void VorlisWindow::on_actionGoToOriginalPositionWhenPause()
{
    ApplyPlaybackOption(GetFrameView(), m_ui.actionGo_to_Original_Position_When_Pause,
                        &CFrameView::SetJumpToStartWhenPaused, "GoToOriginalPositionWhenPause");
}

void VorlisWindow::on_actionRepeat()
{
    ApplyPlaybackOption(GetFrameView(), m_ui.actionRepeat, &CFrameView::SetRepeatPlay, "RepeatScorePlay");
}

void VorlisWindow::on_actionAllNotesOff()
{
    CMidiPlayer* pPlayer = CMidiPlayer::GetMusicPlayer();
    if (!pPlayer)
        return;
    // While the switch is on the device keeps every port silent and sends nothing it had scheduled.
    if (CMusicDevice* pDevice = pPlayer->GetMusicDevice())
        pDevice->SetAllNotesOff(m_ui.actionAll_Notes_Off->isChecked());
    if (CFrameView* pFrame = GetFrameView())
        pFrame->AllNotesOff();
}
