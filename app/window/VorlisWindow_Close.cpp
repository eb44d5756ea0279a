// Closing the document and leaving the program. Every path that drops the document goes through one save
// question, and a save the user chose but that did not happen keeps the document (and the program) open.

#include "app/window/VorlisWindow.h"

#include "app/widgets/CFilesList.h"
#include "foundation/services/ApplicationMode.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QTimer>

int VorlisWindow::AskSaveProject(bool bClosing)
{
    if (IsSaved())
        return 0;
    const int nAnswer = QMessageBox::question(
        this, bClosing ? tr("Close") : tr("Remove"), tr("Do you want to save your project?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (nAnswer == QMessageBox::Yes) {
        if (ApplicationMode::Get() == ApplicationMode::kNotation)
            cmd_SaveVRC();
        else
            cmd_SaveOMC();
    }
    if (bClosing && (nAnswer == QMessageBox::Yes || nAnswer == QMessageBox::No)) {
        closeAllDialogs(-1);
        ShowCloseButton(false);
    }
    return nAnswer;
}

bool VorlisWindow::AskCloseProject(bool bNewDocument)
{
    int nAnswer = 0;
    if (!IsSaved() && m_ui.listWidget->count() > 0) {
        const QString text =
            bNewDocument
                ? tr("The current project will be closed. Do you want to save it before creating a new one?")
                : tr("The current project will be closed.\nDo you want to save it?");
        nAnswer =
            QMessageBox::question(this, tr("Close"), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (nAnswer == QMessageBox::Cancel)
            return false;
        if (nAnswer == QMessageBox::Yes) {
            if (ApplicationMode::Get() == ApplicationMode::kNotation)
                cmd_SaveVRC();
            else
                cmd_SaveOMC();
            // A save that was refused, or a name dialog that was cancelled, leaves the work only in memory.
            if (!IsSaved())
                return false;
        }
    }
    if (nAnswer != QMessageBox::No && m_strProjectPath.isEmpty())
        return false;
    ClearDocument();
    // Saved, or let go on purpose: its backup has nothing left to offer.
    deleteAutoSavedBackupFile();
    return true;
}

void VorlisWindow::cmd_CloseProject()
{
    if (!AskCloseProject(false))
        return;
    UpdateWindowTitle();
    ShowCloseButton(m_ui.listWidget->count() > 0);
    if (ApplicationMode::Get() != ApplicationMode::kScan) {
        SetAppMode(ApplicationMode::kScan);
        RefreshScanPanes();
    }
    if (m_pAutoSaveTimer->isActive())
        m_pAutoSaveTimer->stop();
    m_pShowOriginalAction->setVisible(false);
    m_ui.actionFull_Screen->setChecked(false);
}

bool VorlisWindow::ConfirmExit()
{
    closeAllDialogs(-1);
    if (m_ui.listWidget->GetPieceCount() > 0) {
        if (QMessageBox::question(this, tr("Close"), tr("Are you sure you want to exit?"),
                                  QMessageBox::Ok | QMessageBox::Cancel,
                                  QMessageBox::Cancel) == QMessageBox::Cancel)
            return false;
        const int nAnswer = AskSaveProject(true);
        if (nAnswer == QMessageBox::Cancel)
            return false;
        // The user asked for the work to be kept: a save that did not happen must not end the program.
        if (nAnswer == QMessageBox::Yes && !IsSaved())
            return false;
    }
    ShowCloseButton(false);
    return true;
}

void VorlisWindow::closeEvent(QCloseEvent* pEvent)
{
    if (m_ui.listWidget->count() == 0) {
        pEvent->accept();
        return;
    }
    if (!ConfirmExit()) {
        pEvent->ignore();
        return;
    }
    // The work was saved or let go on purpose: its backup has nothing left to offer.
    deleteAutoSavedBackupFile();
    m_pAutoSaveTimer->stop();
    pEvent->accept();
}
