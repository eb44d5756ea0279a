// The keyboard's quick note editing: actions that exist for their shortcuts and hand the work to the score
// view, the editor frame or the selection. Nothing here acts while an object is open for in-place editing,
// as the keys then belong to the editor.

#include "app/window/VorlisWindow.h"

#include "app/widgets/CFilesList.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/structure/CScBar.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QKeySequence>

namespace {

// The chord a selected object stands for: itself, or a head's chord; only chords that stand in a bar.
CScStem* SelectedStem(CScObject* pObject)
{
    CScStem* pStem = qobject_cast<CScStem*>(pObject);
    if (auto* pHead = qobject_cast<CScNoteHead*>(pObject))
        pStem = pHead->GetSuperStem();
    return pStem && qobject_cast<CScBar*>(pStem->GetSuperObject()) ? pStem : nullptr;
}

int ScoreTimeOf(CScStem* pStem)
{
    return static_cast<CScBar*>(pStem->GetSuperObject())->GetStartTime() + pStem->GetTimePosition();
}

// The neighbouring chord: in the bar first, then note by note across bars past every rest.
CScStem* NeighbourStem(CScStem* pStart, bool bRight, bool bSameVoice)
{
    if (CScStem* pNext = bRight ? pStart->GetNextStem(true, false) : pStart->GetPrevStem(true, false))
        return pNext;
    for (CScBaseNote* pNote = bRight ? pStart->GetNextNote(true, bSameVoice, true)
                                     : pStart->GetPrevNote(true, bSameVoice, true);
         pNote; pNote = bRight ? pNote->GetNextNote(true, bSameVoice, true)
                               : pNote->GetPrevNote(true, bSameVoice, true)) {
        if (auto* pStem = qobject_cast<CScStem*>(pNote))
            return pStem;
    }
    return nullptr;
}

} // namespace

// The window's arrow shortcuts step and move notes; a selection of marks or texts alone (a dynamic, "dolce",
// a technique text) is the view's to move by the arrow keys, which these shortcuts took before it saw them.
static void ForwardArrowToSelectedObjects(CScoreView* pView, int nKey)
{
    CScScore* pScore = pView ? pView->GetScore() : nullptr;
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    if (!pSelect || !pSelect->IsObjectSelectMode() || pSelect->GetSelectedCount() == 0)
        return;
    pView->OnCmd_ArrowKey(nKey);
}

void VorlisWindow::StepSelectionToNote(bool bRight)
{
    CFrameView* pFrame = GetFrameView();
    CScoreView* pView = pFrame ? pFrame->GetScoreView() : nullptr;
    CScScore* pScore = pView ? pView->GetScore() : nullptr;
    if (pScore && pScore->IsEditStatus()) {
        // While notes are entered the arrows walk the caret; right after an entered note, the right arrow
        // fills the rest of its bar with a rest.
        pView->OnCmd_ArrowKey(bRight ? Qt::Key_Right : Qt::Key_Left);
        return;
    }
    if (!pScore || !pScore->GetEdit() || !pScore->GetSelect())
        return;
    CScSelect* pSelect = pScore->GetSelect();
    CScStem* pStart = nullptr;
    int nStartTime = 0;
    for (int i = 0; i < pSelect->GetSelectedCount(); ++i) {
        CScStem* pStem = SelectedStem(pSelect->GetSelectedObject(i));
        if (!pStem)
            continue;
        const int nTime = ScoreTimeOf(pStem);
        if (!pStart || (bRight ? nTime > nStartTime : nTime < nStartTime)) {
            pStart = pStem;
            nStartTime = nTime;
        }
    }
    if (!pStart) {
        // Marks and texts selected without a note move by the arrow keys as in the view itself.
        ForwardArrowToSelectedObjects(pView, bRight ? Qt::Key_Right : Qt::Key_Left);
        return;
    }
    const bool bSameVoice = pScore->GetHeadVoice() && pScore->GetHeadVoice()->GetCurrentVoice() != 0;
    CScStem* pTarget = NeighbourStem(pStart, bRight, bSameVoice);
    CScBar* pBar = pTarget ? pTarget->GetSuperBar() : nullptr;
    if (!pBar)
        return;

    CScBar* pStartBar = pStart->GetSuperBar();
    const int nStartPage = pScore->GetPageIndexOfBar(pStartBar->GetIndexInSuper());
    const int nTargetPage = pScore->GetPageIndexOfBar(pBar->GetIndexInSuper());
    if (nTargetPage >= 0 && nTargetPage != nStartPage) {
        pView->ShowPage(nTargetPage, false);
        pView->UpdateRulers();
        if (CFilesList* pList = GetFilesList(); pList && nTargetPage < pList->count())
            pList->SelectPiece(nTargetPage, true, false);
    }
    pScore->MoveCaretToBar(pBar->GetIndexInSuper(), 1, false);

    CMRect rect = pTarget->GetAbsoluteRect();
    pView->GetMDC()->LPtoDP(&rect);
    const int nX = bRight ? rect.left() + rect.Width() : rect.left() - rect.Width();
    const int nY = bRight ? rect.top() + rect.Height() : rect.top() - rect.Height();
    pView->EnsureVisible(nX, nY, 50, 50);

    pSelect->SelectObject(pTarget, 0, true);
    pView->RefreshScoreViews(true);
    // Stepping through the notes by ear: the chord sounds as one entered does, when the user has that on.
    pTarget->PlayNotesWhenEditing();
}

void VorlisWindow::cmd_selectLeftNote()
{
    StepSelectionToNote(false);
}

void VorlisWindow::cmd_selectRightNote()
{
    StepSelectionToNote(true);
}

// Up and Down move the selected notes (or the note being entered) by a staff step, as the arrow keys of the
// score view do; the score decides whether the selection can move, and a selection of rests alone moves by
// the rests' own steps (the vertical byte is 0 then).
static void MoveSelectedNotes(CFrameView* pFrame, bool bUp)
{
    CScoreView* pView = pFrame ? pFrame->GetScoreView() : nullptr;
    CScScore* pScore = pView ? pView->GetScore() : nullptr;
    if (!pScore || pScore->IsEditStatus())
        return;
    unsigned char nVertical = 0;
    if (!pScore->CanMoveSelectionByKey(&nVertical)) {
        // Symbols selected by themselves (marks, texts, lines) move by the view's own arrow step: the menu's
        // shortcut takes the key before the view sees it.
        pView->OnCmd_ArrowKey(bUp ? Qt::Key_Up : Qt::Key_Down);
        return;
    }
    pScore->MoveNotesByKey(bUp ? 3 : 4, nVertical != 0);
    VorlisWindow::setChanged();
    pView->RefreshScoreViews(true);
}

void VorlisWindow::cmd_moveSelectedNoteUp()
{
    MoveSelectedNotes(GetFrameView(), true);
}

void VorlisWindow::cmd_moveSelectedNoteDown()
{
    MoveSelectedNotes(GetFrameView(), false);
}

void VorlisWindow::cmd_selectCurrentBar()
{
    CFrameView* pFrame = GetFrameView();
    CScoreView* pView = pFrame ? pFrame->GetScoreView() : nullptr;
    CScScore* pScore = pView ? pView->GetScore() : nullptr;
    if (!pScore || pScore->IsEditStatus() || !pScore->GetSelect())
        return;
    CScBar* pBar = pScore->GetCurrentBar(true);
    if (!pBar)
        return;
    // The caret's bar alone, in place of whatever was selected.
    pScore->GetSelect()->ClearSelection(true);
    pScore->GetSelect()->SelectBar(pBar, nullptr, 0);
    pView->RefreshScoreViews(true);
}

void VorlisWindow::cmd_delete()
{
    CFrameView* pFrame = GetFrameView();
    CScoreView* pView = pFrame ? pFrame->GetScoreView() : nullptr;
    CScScore* pScore = pView ? pView->GetScore() : nullptr;
    if (!pScore || pScore->IsEditStatus())
        return;
    pFrame->OnCmd_Delete();
    setChanged();
}

void VorlisWindow::cmd_dottedNote()
{
    OnCmd_Dot(1031);
}

void VorlisWindow::cmd_moveNotesUpToOneOctave()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->OnCmd_MoveOneOctave(MakeActionCode("_OCU"));
}

void VorlisWindow::cmd_moveNotesDownToOneOctave()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->OnCmd_MoveOneOctave(MakeActionCode("_OCD"));
}

void VorlisWindow::cmd_ShowHiddenElements()
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    if (!pScore)
        return;
    CDlgPreference_General::SetState_HidenObjectVisible(m_ui.actionShow_Hidden_Elements->isChecked());
    pFrame->update();
    pScore->Invalidate();
    if (CScoreView* pView = pFrame->GetScoreView())
        pView->RefreshScoreViews(true);
}

void VorlisWindow::cmd_switchToSelectMode()
{
    CFrameView* pFrame = GetFrameView();
    if (CScoreView* pView = pFrame ? pFrame->GetScoreView() : nullptr) {
        // Esc is this action's key, and the window's key filter runs it before the view sees the key: the
        // view's own Escape (leave a tool, end an in-place edit or empty the selection and reset the property
        // window) must happen here, or Escape in the view would only switch the tool.
        pView->OnCmd_ESC();
        pFrame->SelectArrowTool();
        for (QAction* pAction : {m_ui.actionDrag, m_ui.actionZoomIn, m_ui.actionZoomOut, m_ui.actionEraser})
            pAction->setChecked(false);
        pView->SetMouseState(CScoreView::kMouseIdle);
        // The view's Escape ran: the toggle below, which runs it when it switches select mode on, must not
        // run it a second time (a drag Escape took back would go on as a new one).
        SetSelectMode(true);
    }
    cmd_SelectOrEdit();
    m_ui.actionSelectOrEdit->setChecked(true);
    // Escape means "select", whichever way the toggle above went.
    SetSelectMode(true);
}

