// The bar, staff and system layout commands of the main window. They stay thin: the editor frame and the
// score make the edit transactions; the window finds them, opens a dialog or calls the frame.

#include "app/window/DialogEditScope.h"
#include "app/window/EditCommandHelpers.h"
#include "app/window/VorlisWindow.h"

#include "dialogs/bars/CDlgBarProperties.h"
#include "dialogs/bars/CDlgBarStartValue.h"
#include "dialogs/bars/CDlgBarsPerSystem.h"
#include "dialogs/bars/CDlgChangeTempo.h"
#include "dialogs/bars/CDlgDeleteBars.h"
#include "dialogs/bars/CDlgInsertBars.h"
#include "dialogs/bars/CDlgShowBarNumber.h"
#include "dialogs/bars/CDlgStaffProperties.h"
#include "dialogs/bars/CDlgSystemsPerPage.h"
#include "dialogs/mixer/CDlgChangeInstrument.h"
#include "dialogs/mixer/CDlgMixer.h"
#include "dialogs/setup/CDlgEditHeaderFooter.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/strings/CMStringList.h"
#include "foundation/util/SettingsValue.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/selection/CScEdit.h"
#include "score/settings/CScScoreHeadView.h"

#include <QSettings>

namespace {

// The bar-number switch's undo name (entry of the action-name table).
constexpr int kNameBarNumbers = 91;

} // namespace

// The bar dialogs make their own undo step; the view is arranged again after an accepted one.
template <typename Dialog> static void RunBarDialog(VorlisWindow* pWindow)
{
    // With no frame or no current score the command ends silently, before the dialog is built, so
    // a dialog class used here can count on a non-null score. The class must have a constructor
    // taking the window and the score, and an exec() that returns a QDialog result.
    CFrameView* pFrame = pWindow->GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    if (!pScore)
        return;
    // Some dialogs close with OK after changing nothing (bar numbers hidden, no current bar): only a new
    // undo step counts as a change of the project.
    CScActionManager* pActions = pScore->GetActionManager();
    // The three values have to be read before the dialog exists, since they are the state its work
    // is measured against. Read after exec() they would already include its step and the
    // comparison below would find nothing.
    const int nStepsBefore = pActions->GetActionCount();
    const int nPositionBefore = pActions->GetPosition();
    const CScAction* pLastBefore = pActions->GetLastAction();
    Dialog dialog(pWindow, pScore);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // One difference is enough: a count going from 5 to 6 marks the project, and so does an
    // unchanged count with another position or another last action. The last action is tested for
    // null first, so a history that has none does not count as changed by that test.
    if (pActions->GetActionCount() != nStepsBefore || pActions->GetPosition() != nPositionBefore ||
        (pActions->GetLastAction() && pActions->GetLastAction() != pLastBefore))
        VorlisWindow::setChanged();
    // This runs after each accepted dialog, even one that left no undo step. The pages are
    // arranged before the refresh so that the views are refreshed with the new layout.
    if (CScoreView* pView = pFrame->GetScoreView()) {
        pView->ReArrangePages();
        pView->RefreshScoreViews(true);
    }
}

void VorlisWindow::OnCmd_actionInsert_Bars()
{
    // The dialog class is all that differs between this command and the seven after it; a change
    // to RunBarDialog reaches all eight.
    RunBarDialog<CDlgInsertBars>(this);
}

void VorlisWindow::OnCmd_actionDelte_Bars()
{
    RunBarDialog<CDlgDeleteBars>(this);
}

void VorlisWindow::OnCmd_actionBar_Properties()
{
    RunBarDialog<CDlgBarProperties>(this);
}

void VorlisWindow::OnCmd_actionChange_Tempo()
{
    RunBarDialog<CDlgChangeTempo>(this);
}

void VorlisWindow::OnCmd_actionShow_Bar_Number()
{
    RunBarDialog<CDlgShowBarNumber>(this);
}

void VorlisWindow::OnCmd_actionSetting_Bar_Number()
{
    RunBarDialog<CDlgBarStartValue>(this);
}

void VorlisWindow::OnCmd_actionChange_the_Number_of_Bars_per_System()
{
    RunBarDialog<CDlgBarsPerSystem>(this);
}

void VorlisWindow::OnCmd_actionChange_the_Number_of_Systems_per_Page()
{
    RunBarDialog<CDlgSystemsPerPage>(this);
}

// Unlike the bar dialogs this one is not modal, so it cannot go through RunBarDialog: show()
// returns at once, and what must follow an accepted dialog sits in a handler instead of after the
// call.
void VorlisWindow::OnCmd_actionStaff_Properties()
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    if (!pScore)
        return;
    // An edit in progress is ended before the dialog gets the score. This also happens when the
    // command merely brings an open dialog to the front.
    if (CScEdit* pEdit = pScore->GetEdit(); pEdit && pEdit->IsEditStatus())
        pEdit->EndEdit(true);
    // One dialog at a time. A closed one deletes itself later, so only a shown one counts as open.
    for (auto* pOpen : findChildren<CDlgStaffProperties*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (pOpen->isVisible()) {
            pOpen->raise();
            pOpen->activateWindow();
            return;
        }
    }
    // The dialog outlives this method, so it is made on the heap. Closing it deletes it, and if it
    // is never closed the window deletes it as its parent.
    auto* pDialog = new CDlgStaffProperties(this, pScore);
    pDialog->setAttribute(Qt::WA_DeleteOnClose);
    // Accepting marks the project without comparing undo steps as RunBarDialog does. The frame is
    // captured as it is now, while the view is asked for again when the handler runs. Passing the
    // window as context ends the connection if the window is destroyed.
    connect(pDialog, &QDialog::accepted, this, [pFrame]() {
        VorlisWindow::setChanged();
        if (CScoreView* pView = pFrame->GetScoreView())
            pView->RefreshScoreViews(true);
    });
    pDialog->show();
    if (CScoreView* pView = pFrame->GetScoreView())
        pView->RefreshScoreViews(true);
}

void VorlisWindow::OnCmd_actionInsert_a_Bar()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->InsertBarAfterCaret();
}

void VorlisWindow::OnCmd_actionDelete_Selected_Bars()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->DeleteSelectedBars();
}

void VorlisWindow::OnCmd_actionHide_Staff()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->HideStaff();
}

void VorlisWindow::OnCmd_actionShow_or_Hide_Staff()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->ShowOrHideStaffs();
}

void VorlisWindow::OnCmd_actionSystem_Break()
{
    CFrameView* pFrame = GetFrameView();
    if (!pFrame)
        return;
    pFrame->SystemBreak();
    // The pages are arranged again even when the bar already had its break.
    if (CScoreView* pView = pFrame->GetScoreView()) {
        // The order is the reverse of RunBarDialog: refresh first, then arrange, and with
        // ArrangePages instead of ReArrangePages.
        pView->RefreshScoreViews(true);
        pView->ArrangePages();
    }
}

void VorlisWindow::OnCmd_actionPage_Break()
{
    CFrameView* pFrame = GetFrameView();
    if (!pFrame)
        return;
    // As with the system break, no result is looked at, so the refresh and the arranging follow
    // whatever the call did.
    pFrame->PageBreak();
    if (CScoreView* pView = pFrame->GetScoreView()) {
        pView->RefreshScoreViews(true);
        pView->ArrangePages();
    }
}

void VorlisWindow::OnCmd_actionReset_Space_above_Systems()
{
    // One frame method serves three commands and the number picks what is reset: 0 the space above
    // systems, 1 the space above staves, 2 the system widths.
    if (CFrameView* pFrame = GetFrameView())
        pFrame->ResetSystemSpacing(0);
}

void VorlisWindow::OnCmd_actionReset_Space_above_Staves()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->ResetSystemSpacing(1);
}

void VorlisWindow::OnCmd_actionReset_System_Widths()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->ResetSystemSpacing(2);
}

void VorlisWindow::OnCmd_actionIncrease_the_Number_of_Bars_per_System()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->IncreaseBarsPerSystem();
}

void VorlisWindow::OnCmd_actionDecrease_the_Number_of_Bars_per_Systems()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->DecreaseBarsPerSystem();
}

void VorlisWindow::OnCmd_actionIncrease_the_Number_of_Systems_per_Page()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->IncreaseSystemsPerPage();
}

void VorlisWindow::OnCmd_actionDecrease_the_Number_of_Systems_per_Page()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->DecreaseSystemsPerPage();
}

void VorlisWindow::SetLayoutAutomation(QAction* pAction, const char* pszKey, void (CFrameView::*pfnSet)(bool))
{
    // Qt toggles a checkable action before it reports the trigger, so this is already the new
    // state. A click on a switch that was off reads true here, and true goes both to the frame and
    // to the settings.
    const bool bOn = pAction->isChecked();
    if (CFrameView* pFrame = GetFrameView())
        (pFrame->*pfnSet)(bOn);
    // Written with or without a score: the next start takes the switch as the user left it.
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    settings.setValue(QLatin1String(pszKey), bOn);
}

void VorlisWindow::OnCmd_actionAuto_Set_Bar_Width_When_Editing()
{
    // Each of these calls ties an action, a settings key and a frame setter together. The setters
    // share one signature, so a mixed-up pair would still compile. Renaming a key loses the user's
    // stored choice, as the old value stays under the old name.
    SetLayoutAutomation(m_ui.actionAuto_Set_Bar_Width_When_Editing, "LayoutAutoSetBarWidthWhenEditing",
                        &CFrameView::SetAutoBarWidth);
}

void VorlisWindow::OnCmd_actionAuto_Set_the_Number_of_Bars_per_System_When_Editing()
{
    SetLayoutAutomation(m_ui.actionAuto_Set_the_Number_of_Bars_per_System_When_Editing,
                        "LayoutAutoSetNumberBarsPerSystemWhenEditing", &CFrameView::SetAutoBarsPerSystem);
}

void VorlisWindow::OnCmd_actionAuto_Set_the_Number_of_Systems_per_Page_When_Editing()
{
    SetLayoutAutomation(m_ui.actionAuto_Set_the_Number_of_Systems_per_Page_When_Editing,
                        "LayoutAutoSetNumberSystemsPerPageWhenEditing", &CFrameView::SetAutoSystemsPerPage);
}

void VorlisWindow::on_actionBarNumber_triggered()
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    CScScoreHeadView* pHeadView = pScore ? pScore->GetHeadView() : nullptr;
    if (!pHeadView)
        return;
    // The new state comes from the score and not from the button, which may have toggled itself
    // already. With the flag on, bShow is false, both flags are cleared and the button is
    // unchecked below, whatever it showed before.
    const bool bShow = !pHeadView->IsViewFlag0();
    CMString name = LoadTableString(4, kNameBarNumbers);
    // The process is opened before the flags change so that the change falls inside the step. If
    // it does not open, the flags are still set, but EndProcess must not be called for a process
    // this method did not start.
    const bool bOpened = CScActionProcess::StartProcess(MakeActionCode("SeBN"), pScore, &name, true);
    pHeadView->SetViewFlag0(bShow);
    // Flag 4 follows flag 0 here, whereas OnCmd_actionHide_Bar_Number writes flag 0 alone.
    pHeadView->SetViewFlag4(bShow);
    pScore->UpdateBarNumberMsgs();
    pFrame->update();
    if (bOpened)
        CScActionProcess::EndProcess(true, pScore, nullptr, true);
    // The action must be checkable before setChecked can show a state. setChecked emits toggled
    // and not triggered, so it does not start this command again.
    m_ui.actionBarNumber->setCheckable(true);
    m_ui.actionBarNumber->setChecked(bShow);
    pScore->Invalidate();
}

void VorlisWindow::OnCmd_actionHide_Bar_Number()
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    CScScoreHeadView* pHeadView = pScore ? pScore->GetHeadView() : nullptr;
    if (!pHeadView)
        return;
    // Hiding numbers that are already hidden opens no process, so repeating the command adds no
    // step; the redraw below happens either way.
    if (pHeadView->IsViewFlag0()) {
        CMString name = LoadTableString(4, kNameBarNumbers);
        const bool bOpened = CScActionProcess::StartProcess(MakeActionCode("SeBN"), pScore, &name, true);
        pHeadView->SetViewFlag0(false);
        pScore->UpdateBarNumberMsgs();
        if (bOpened)
            CScActionProcess::EndProcess(true, pScore, nullptr, true);
    }
    pFrame->update();
    pScore->Invalidate();
}

void VorlisWindow::RunChordNoteSelection(int nCode)
{
    CFrameView* pFrame = GetFrameView();
    if (!pFrame)
        return;
    // A caller must spell its code exactly as the label does. A code that matches no label selects
    // the bottom note instead of being refused.
    switch (nCode) {
    case MakeActionCode("FTNo"):
        pFrame->OnCmd_SelectTopNote();
        break;
    case MakeActionCode("F2No"):
        pFrame->OnCmd_SelectSecondNote();
        break;
    case MakeActionCode("F3no"):
        pFrame->OnCmd_SelectThirdNote();
        break;
    default:
        pFrame->OnCmd_SelectBottomNote();
        break;
    }
}

void VorlisWindow::on_actionTopNote_triggered()
{
    RunChordNoteSelection(MakeActionCode("FTNo"));
}

void VorlisWindow::on_actionSecondNote_triggered()
{
    RunChordNoteSelection(MakeActionCode("F2No"));
}

void VorlisWindow::on_actionThirdNote_triggered()
{
    RunChordNoteSelection(MakeActionCode("F3no"));
}

void VorlisWindow::on_actionBottomNote_triggered()
{
    // This code has no label of its own in the switch and reaches the bottom note through the
    // default.
    RunChordNoteSelection(MakeActionCode("FBNo"));
}

void VorlisWindow::on_actionChange_Instrument_triggered()
{
    // The whole current score: every button of the dialog changes it at once, so that the dialog's tables
    // show the parts as they now are; OK keeps those changes as one undo step and Cancel takes them back.
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    if (!pScore)
        return;
    // Declared before the dialog, the scope is also destroyed after it, so it spans the dialog's
    // whole life.
    DialogEditScope edits(pScore);
    CDlgChangeInstrument dialog(this, nullptr);
    dialog.SetScore(pScore);
    // The scope is closed before the mixer, the instrument box and the pages are brought up to
    // date. After Cancel they then show the parts as restored and not the changes just taken back.
    edits.Close(dialog.exec() == QDialog::Accepted);
    if (m_pMixer)
        m_pMixer->FillTracks();
    UpdateInstrumentBox();
    if (CScoreView* pView = pFrame->GetScoreView())
        pView->ArrangePages();
    pFrame->update();
}

void VorlisWindow::OnCmd_actionEdit_Header_and_Footer()
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    if (!pScore)
        return;
    CDlgEditHeaderFooter dialog(this);
    dialog.SetHeaderFooter(pScore, 1);
    // Each write (OK, or Yes to the save question) redraws the score laid out again and marks the project.
    connect(&dialog, &CDlgEditHeaderFooter::saved, this, []() {
        editcommands::RefreshViews();
        VorlisWindow::setChanged();
    });
    // The result is not read, because the saved signal alone tells of a write: a dialog closed
    // without one leaves the project unmarked. The signal can come while exec() is still running,
    // so it has to be connected before this call.
    dialog.exec();
}
