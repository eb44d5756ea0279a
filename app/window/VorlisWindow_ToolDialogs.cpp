/*
 * Runs the dialogs that edit tuplets, staff names and systems on the score of the current frame.
 * The tuplet and staff-name dialogs are modal and live on the stack, so their commands finish only
 * after the user closes them. The system manager and system editor stay open beside the score; the
 * window holds a pointer to each, and a repeated command brings the open one forward. Staff names
 * and manager work on each other: the manager can call up the staff-name dialog, which in turn
 * makes the manager rebuild itself.
 */
#include "app/window/VorlisWindow.h"

#include "app/window/DialogEditScope.h"
#include "app/window/EditCommandHelpers.h"

#include "dialogs/bars/CDlgShowStaffNames.h"
#include "dialogs/symbols/CDlgTuplet.h"
#include "dialogs/systems/CDlgSystemEditor.h"
#include "dialogs/systems/CDlgSystemManager.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"

#include <QMessageBox>
#include <QScreen>

// ---- Tuplet
// ------------------------------------------------------------------------------------------------

void VorlisWindow::cmd_ChangeTuplet()
{
    // No particular object is given here; the null goes on to the dialog's Init unchanged.
    EditTuplet(nullptr);
}

void VorlisWindow::EditTuplet(CScObject* pTuplet)
{
    CFrameView* pFrame = GetFrameView();
    // The uses of pFrame further down have no null test of their own: they rely on a score being
    // returned only when there is a frame.
    CScScore* pScore = editcommands::ScoreWithEditEnded(pFrame);
    if (!pScore)
        return;
    CDlgTuplet dialog(this);
    dialog.Init(pScore, pTuplet);
    // A cancelled dialog leaves before the refresh and before the document is marked as changed.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (CScoreView* pView = pFrame->GetScoreView())
        pView->RefreshScoreViews(false);
    setChanged();
}

// ---- Staff names
// ------------------------------------------------------------------------------------------- Each change in
// the dialog is its own undo step on the score; the view shows the names once it closes.

void VorlisWindow::cmd_ShowStaffName()
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    if (!pScore)
        return;
    // Declared before the dialog, so the scope is destroyed after it.
    DialogEditScope edits(pScore);
    CDlgShowStaffNames dialog(this, pScore);
    // An open system manager shows a changed abbreviation at once.
    if (m_pSystemManager)
        connect(&dialog, &CDlgShowStaffNames::instrumentAbbreviationChanged, m_pSystemManager.data(),
                &CDlgSystemManager::On_Reinit);
    // Close stands first in the condition so that it runs however the dialog ended and whether or
    // not a manager is open. When it returns false, an open manager is rebuilt, since it may have
    // followed changes through the signal above.
    if (!edits.Close(dialog.exec() == QDialog::Accepted) && m_pSystemManager)
        m_pSystemManager->On_Reinit();
    if (CScoreView* pView = pFrame->GetScoreView())
        pView->RefreshScoreViews(false);
}

// ---- System manager and system editor
// ------------------------------------------------------------------------

CDlgSystemManager* VorlisWindow::GetSystemManager() const
{
    return m_pSystemManager;
}

CDlgSystemEditor* VorlisWindow::GetSystemEditor() const
{
    return m_pSystemEditor;
}

// The message box blocks until it is dismissed; only then does the manager open, and only if the
// caller asked for it.
void VorlisWindow::CheckDuplicateAbbreviations(bool bOpenManager)
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    if (!pScore || !pScore->FindAbbreviationConflicts())
        return;
    QMessageBox box(QMessageBox::Information, tr("Information"),
                    tr("Some instrument abbreviations are duplicated. Please check instrument names in the score."),
                    QMessageBox::Ok, this);
    box.exec();
    if (bOpenManager)
        cmd_SystemManager();
}

void VorlisWindow::cmd_SystemManager()
{
    CFrameView* pFrame = GetFrameView();
    // Runs before the test for an open manager, so even merely raising the window ends an edit in
    // progress. cmd_SystemEditor tests first and leaves the edit alone in that case.
    CScScore* pScore = editcommands::ScoreWithEditEnded(pFrame);
    if (!pScore)
        return;
    if (m_pSystemManager) {
        m_pSystemManager->raise();
        m_pSystemManager->activateWindow();
        return;
    }
    m_pSystemManager = new CDlgSystemManager(this, pScore);
    // Guarded: the manager may outlast the frame when the window closes with it open.
    QPointer<CFrameView> pGuardedFrame = pFrame;
    m_pSystemManager->SetViewRefresh([pGuardedFrame] {
        if (!pGuardedFrame)
            return;
        pGuardedFrame->update();
        if (CScoreView* pView = pGuardedFrame->GetScoreView())
            pView->RefreshScoreViews(false);
    });
    // The frame is looked up on each call, so scrolling goes to the view shown at that moment.
    m_pSystemManager->SetScrollTo([this](CScObject* pObject) {
        CScoreView* pView = GetFrameView() ? GetFrameView()->GetScoreView() : nullptr;
        if (!pView || !pObject)
            return;
        const CMPoint position = pView->GetMDC()->LPtoDP(pObject->GetAbsolutePos());
        CMRect rect = pObject->GetBoundRect();
        // Converted to device units like the position; only the width and height of this rectangle
        // are used.
        pView->GetMDC()->LPtoDP(&rect);
        pView->EnsureVisible(position.x(), position.y(), rect.Width(), rect.Height());
    });
    // The recognition run's score, which the window keeps equal to the frame's.
    m_pSystemManager->SetScoreSource([this]() -> CScScore* {
        if (CScScore* pOwn = m_ocrMusic.GetScore())
            return pOwn;
        return GetFrameView() ? GetFrameView()->GetCurrentScore() : nullptr;
    });
    connect(m_pSystemManager.data(), &CDlgSystemManager::pageSelected, this, &VorlisWindow::pageSelected);
    connect(m_pSystemManager.data(), &CDlgSystemManager::fixAbbreviationsConflicts, this,
            &VorlisWindow::cmd_ShowStaffName);
    m_pSystemManager->show();
    if (CScoreView* pView = pFrame->GetScoreView())
        pView->RefreshScoreViews(false);
}

void VorlisWindow::cmd_SystemEditor(bool bOpenFromAssistant)
{
    if (m_pSystemEditor) {
        m_pSystemEditor->raise();
        m_pSystemEditor->activateWindow();
        return;
    }
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = editcommands::ScoreWithEditEnded(pFrame);
    if (!pScore)
        return;
    m_pSystemEditor = new CDlgSystemEditor(this, pScore);
    // Created once and kept by the window, so later editors get the same object; the editor
    // receives only a plain pointer.
    if (!m_pScoreSwapBook)
        m_pScoreSwapBook = std::make_unique<CScObject>();
    m_pSystemEditor->SetScoreBook(m_pScoreSwapBook.get());
    m_pSystemEditor->SetDocumentScore([this]() -> CScScore* {
        CFrameView* pView = GetFrameView();
        return pView ? pView->GetCurrentScore() : nullptr;
    });
    connect(m_pSystemEditor.data(), &CDlgSystemEditor::pageSelected, this, &VorlisWindow::pageSelected);
    if (bOpenFromAssistant) {
        // Beside the assistant, clear of the score it explains.
        if (QScreen* pScreen = screen()) {
            const QRect area = pScreen->availableGeometry();
            // QRect::bottom() is top + height - 1: on a 1920 x 1040 area at 0,0 an editor 400 high
            // goes to x = 50, y = 1039 - 400 - 50 = 589.
            m_pSystemEditor->move(area.left() + 50, area.bottom() - m_pSystemEditor->height() - 50);
        }
    }
    m_pSystemEditor->show();
    if (CScoreView* pView = pFrame->GetScoreView())
        pView->RefreshScoreViews(false);
}
