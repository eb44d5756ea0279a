// A new score from one of the user's templates: the template becomes a document without a file, shown in the
// notation layout and counted as changed, so that closing it asks before the work is lost.

#include "app/window/VorlisWindow.h"

#include "app/widgets/CFilesList.h"
#include "dialogs/newscore/CDlgNewScore.h"
#include "editor/CFrameView.h"
#include "foundation/services/ApplicationMode.h"

#include <QDir>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QStandardPaths>

QString VorlisWindow::GetTemplatesPath()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                         QStringLiteral("/Cantivo/Templates/");
    QDir().mkpath(path);
    return path;
}

void VorlisWindow::cmd_actionNewScore()
{
    // In the scan layout a new document is an empty page list, got by closing the open one; with nothing
    // open there is nothing to close, and the command offers what its name says: a score from a template.
    const bool bFromTemplate = ApplicationMode::Get() == ApplicationMode::kNotation || !HasDocument();
    m_bNewDocumentResult = bFromTemplate ? NewScoreFromTemplate() : AskCloseProject(true);
}

bool VorlisWindow::NewScoreFromTemplate()
{
    const QString folder = GetTemplatesPath();
    const QStringList templates =
        QDir(folder).entryList({QStringLiteral("*.cttf")}, QDir::Files) +
        QDir(CDlgNewScore::GetShippedTemplatesPath()).entryList({QStringLiteral("*.cttf")}, QDir::Files);
    if (templates.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Cantivo"),
                                 tr("No templates found!\nPlease add them to the folder:\n") + folder);
        return false;
    }
    // The open document is offered for saving first but let go only once the new score is created: the
    // wizard works on a score of its own, so that until Create neither the project nor the window changes
    // and a cancelled wizard leaves the window as it was.
    if (HasDocument() && !MayLetGoOfProject(false))
        return false;
    CScScore* pScore = nullptr;
    {
        CDlgNewScore dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            pScore = dialog.TakeCreatedScore();
    }
    if (!pScore)
        return false;
    // A new score is laid out with the rulers in view.
    CFrameView* pFrame = GetFrameView();
    if (pFrame && !pFrame->GetRulerShowInfo())
        pFrame->OnCmd_ShowHideRuler();
    closeAllDialogs(-1);
    ShowCloseButton(false);
    if (HasDocument() || m_ocrMusic.GetPageCount() > 0) {
        ClearDocument();
        deleteAutoSavedBackupFile();
    }
    m_ocrMusic.SetScore(pScore, true);
    ShowNotationProject();
    // A document without a file: the first save asks for its name.
    m_strProjectPath.clear();
    UpdateWindowTitle();
    setChanged();
    UpdateInstrumentBox();
    EnsureFirstTempoMark();
    setUpdatesEnabled(true);
    repaint();
    displayDialogs();
    ShowCloseButton(true);
    ChangeTitleIfWereChanges();
    return true;
}
