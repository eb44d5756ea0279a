#include "app/window/VorlisWindow.h"

#include "dialogs/bars/CDlgShowStaffNames.h"
#include "dialogs/symbols/CDlgTuplet.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"

// ---- Tuplet ------------------------------------------------------------------------------------------------

void VorlisWindow::cmd_ChangeTuplet()
{
    EditTuplet(nullptr);
}

void VorlisWindow::EditTuplet(CScObject* pTuplet)
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    if (!pScore)
        return;
    if (CScEdit* pEdit = pScore->GetEdit())
        pEdit->EndEdit(true);
    CDlgTuplet dialog(this);
    dialog.Init(pScore, pTuplet);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (CScoreView* pView = pFrame->GetScoreView())
        pView->RefreshScoreViews(false);
    setChanged();
}

// ---- Staff names -------------------------------------------------------------------------------------------
// Each change in the dialog is its own undo step on the score; the view shows the names once it closes.

void VorlisWindow::cmd_ShowStaffName()
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    if (!pScore)
        return;
    CDlgShowStaffNames dialog(this, pScore);
    dialog.exec();
    if (CScoreView* pView = pFrame->GetScoreView())
        pView->RefreshScoreViews(false);
}
