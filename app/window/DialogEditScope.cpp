#include "app/window/DialogEditScope.h"

#include "app/window/VorlisWindow.h"
#include "editor/CScoreView.h"
#include "score/root/CScScore.h"

DialogEditScope::DialogEditScope(CScScore* pScore) : m_pScore(pScore), m_bSavedBefore(VorlisWindow::IsSaved())
{
    if (CScActionManager* pActions = pScore ? pScore->GetActionManager() : nullptr) {
        m_checkpoint = pActions->GetCheckpoint();
        // What Redo would bring back is kept out of the dialog's way: its first change would discard it.
        pActions->SetRedoAside();
    }
}

bool DialogEditScope::Close(bool bAccepted)
{
    CScActionManager* pActions = m_pScore ? m_pScore->GetActionManager() : nullptr;
    if (!pActions)
        return false;
    if (!bAccepted) {
        pActions->RollBack(m_checkpoint);
        pActions->RestoreRedoAside();
        VorlisWindow::SetSaved(m_bSavedBefore);
        // The view painted what the dialog changed while it was open; taking it back refreshes only what the
        // undone records mark, which misses a staff's name: the whole picture is drawn again.
        if (CScoreView* pView = CScoreView::GetWorkingScoreView()) {
            pView->InvalidateScoreImage();
            pView->update();
            if (CScoreView* pFriend = pView->GetFriendScoreView()) {
                pFriend->InvalidateScoreImage();
                pFriend->update();
            }
        }
        return false;
    }
    pActions->JoinSince(m_checkpoint);
    const bool bChanged = pActions->GetPosition() != m_checkpoint.nPosition;
    // A kept change is a new step that Redo cannot jump; an OK that changed nothing leaves Redo as it was.
    if (bChanged)
        pActions->DiscardRedoAside();
    else
        pActions->RestoreRedoAside();
    if (bChanged)
        VorlisWindow::setChanged();
    return bChanged;
}
