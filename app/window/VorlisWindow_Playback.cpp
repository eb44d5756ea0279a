#include "app/window/VorlisWindow.h"

#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"

#include <QAction>
#include <QToolBar>

void VorlisWindow::cmd_ScorePlay()
{
    CFrameView* pFrame = GetFrameView();
    // A score that would start without a playable tempo asks for one; cancelled, nothing plays.
    if (!pFrame || !pFrame->EnsureFirstTempo())
        return;
    // No symbol tool stays armed while the score plays.
    for (QToolBar* pBar : {m_ui.toolBar_Note, m_ui.toolBar_NoteAttach1, m_ui.toolBar_NoteAttach2, m_ui.toolBar_Text,
                           m_ui.toolBar_Clef, m_ui.toolBar_Dynamic, m_ui.toolBar_MeasLine})
        for (QAction* pAction : pBar->actions())
            if (pAction->isCheckable())
                pAction->setChecked(false);
    pFrame->OnCmd_Play();
    SetControlPlayState(CScoreDoc::GetPlayingDoc() != nullptr);
}

void VorlisWindow::cmd_ScoreStop()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->OnCmd_Stop();
    SyncControlPlayState();
}

void VorlisWindow::cmd_playStopScore()
{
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
}

void VorlisWindow::SyncControlPlayState()
{
    // The view's timer notices the end of a play and stops the document; the actions follow here.
    const bool playing = CScoreDoc::GetPlayingDoc() != nullptr;
    if (playing != m_bControlsPlaying)
        SetControlPlayState(playing);
}
