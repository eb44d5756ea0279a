#include "app/window/DialogEditScope.h"

#include "app/window/VorlisWindow.h"
#include "score/root/CScScore.h"

DialogEditScope::DialogEditScope(CScScore* pScore) : m_pScore(pScore), m_bSavedBefore(VorlisWindow::IsSaved())
{
    if (CScActionManager* pActions = pScore ? pScore->GetActionManager() : nullptr)
        m_checkpoint = pActions->GetCheckpoint();
}

bool DialogEditScope::Close(bool bAccepted)
{
    CScActionManager* pActions = m_pScore ? m_pScore->GetActionManager() : nullptr;
    if (!pActions)
        return false;
    if (!bAccepted) {
        pActions->RollBack(m_checkpoint);
        VorlisWindow::SetSaved(m_bSavedBefore);
        return false;
    }
    pActions->JoinSince(m_checkpoint);
    const bool bChanged = pActions->GetPosition() != m_checkpoint.nPosition;
    if (bChanged)
        VorlisWindow::setChanged();
    return bChanged;
}
