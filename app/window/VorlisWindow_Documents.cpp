#include "app/window/VorlisWindow.h"

#include "app/widgets/CFilesList.h"
#include "app/widgets/CFilesListItem.h"
#include "editor/CFrameView.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/ui/InteractionHelpers.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadView.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

namespace {

QSettings WindowSettings()
{
    return QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
}

// Folder, "/", complete base name and the suffix: a name keeps its stem and always gets the kind's suffix.
QString WithSuffix(const QString& path, const QString& suffix)
{
    const QFileInfo info(path);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + suffix;
}

// A title as a file name: one line, without the folder separators and the characters other systems refuse
// in names, and never a name that starts with a dot (hidden) or "~" (taken for a backup).
QString FileStemOfTitle(const QString& title)
{
    QString stem;
    for (const QChar c : title) {
        if (c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
            stem += QLatin1Char(' ');
        else
            stem += c;
    }
    stem = stem.simplified();
    while (stem.startsWith(QLatin1Char('.')) || stem.startsWith(QLatin1Char('~')))
        stem = stem.mid(1).trimmed();
    return stem;
}

} // namespace

void VorlisWindow::cmd_SaveOMC()
{
    SaveProject(false, true);
}

void VorlisWindow::cmd_SaveOMCAs()
{
    SaveProject(true, true);
}

void VorlisWindow::cmd_SaveVRC()
{
    SaveProject(false, false);
}

void VorlisWindow::cmd_SaveVRCAs()
{
    SaveProject(true, false);
}

QString VorlisWindow::GetDefaultProjectFolder()
{
    // The writable place, not a located one: a user without a documents folder yet would otherwise be
    // offered a folder at the root of the disk.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.endsWith(QLatin1Char('/')))
        documents.chop(1);
    const QString folder = documents + QLatin1Char('/') + QCoreApplication::applicationName();
    QDir().mkpath(folder);
    return folder;
}

void VorlisWindow::SaveProject(bool bSaveAs, bool bScanProject)
{
    QString name = m_strProjectPath;
    // An imported score is saved under a name the user gives: its working copy would go with the next import.
    const bool bUnnamed = m_strProjectPath.isEmpty() || IsImportWorkingCopy(m_strProjectPath);
    if (bUnnamed || bSaveAs) {
        const QString folder = bScanProject ? WindowSettings().value(QStringLiteral("savedOMCPath")).toString()
                                            : GetDefaultProjectFolder();
        name = AskProjectFileName(this, folder, bUnnamed ? QString() : m_strProjectPath, bScanProject);
    }
    if (name.isEmpty()) {
        setChanged();
        return;
    }
    if (!bScanProject)
        name = WithSuffix(name, QStringLiteral(".ctnf"));

    // A project is written in concert pitch; the view the user has comes back whatever the write did.
    CScScore* pWorking = m_ocrMusic.GetScore();
    const bool bTransposed = !bScanProject && pWorking && pWorking->GetHeadView() &&
                             pWorking->GetHeadView()->IsViewTransScore();
    if (bTransposed)
        pWorking->ToggleTransposedView(false);
    const bool bWritten = WriteProjectFile(name);
    if (bTransposed)
        pWorking->ToggleTransposedView(false);
    SetSaved(bWritten);
    if (!bWritten) {
        ShowSaveError(name);
        return;
    }
    m_strProjectPath = name;
    deleteAutoSavedBackupFile();
    if (!bScanProject && ApplicationMode::Get() != ApplicationMode::kNotation) {
        setUpdatesEnabled(false);
        EnterNotationLayout();
        ReapplyPageViewMode();
        setUpdatesEnabled(true);
        repaint();
    }
    UpdateWindowTitle();
    if (bScanProject) {
        AddRecentProject(name);
        RememberScanProjectFolder(name);
    } else {
        AddRecentScoreProject(name);
    }
    ChangeTitleIfWereChanges();
}

QString VorlisWindow::AskProjectFileName(QWidget* pParent, const QString& folder, const QString& proposed,
                                         bool bScanProject)
{
    const QString filter = bScanProject ? tr("Ctvo file (*.ctvo)") : tr("Cantivo Notation file (*.ctnf)");
    const QString suffix = bScanProject ? QStringLiteral(".ctvo") : QStringLiteral(".ctnf");
    QString proposal = proposed;
    if (proposal.isEmpty()) {
        VorlisWindow* pWindow = qobject_cast<VorlisWindow*>(pParent);
        CFilesList* pList = pWindow ? pWindow->GetFilesList() : nullptr;
        CFilesListItem* pItem = pList && pList->count() > 0 ? pList->GetItemWidget(0) : nullptr;
        // Pages name the project after their first source; a score made in the window has no source, so its
        // title, or "Untitled", names it instead: a document without a file must still get one.
        QString stem = pItem ? QFileInfo(pItem->GetText()).baseName() : QString();
        CScScore* pScore = pWindow ? pWindow->m_ocrMusic.GetScore() : nullptr;
        if (stem.isEmpty() && pScore && pScore->GetHeadInfo())
            stem = FileStemOfTitle(QString(pScore->GetHeadInfo()->GetTitle()));
        if (stem.isEmpty())
            stem = tr("Untitled");
        proposal = (folder.isEmpty() ? QDir::homePath() : folder) + QLatin1Char('/') + stem + suffix;
    }
    proposal = WithSuffix(proposal, suffix);
    QString selected = filter;
    const QString answer = QFileDialog::getSaveFileName(pParent, tr("Save"), proposal, filter, &selected);
    return answer.isEmpty() ? QString() : QDir::toNativeSeparators(answer);
}

bool VorlisWindow::WriteProjectFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    SetBusyCursor(Qt::WaitCursor);
    bool bWritten = false;
    try {
        bWritten = m_ocrMusic.SaveProjectArchive(CMString(path));
    } catch (...) {
        bWritten = false;
    }
    RestoreCursor();
    return bWritten;
}

void VorlisWindow::ShowSaveError(const QString& path)
{
    QString message = tr("Unable to save file");
    const QString fileName = QFileInfo(path).fileName();
    if (!path.isEmpty() && !fileName.isEmpty())
        message += QLatin1Char(' ') + fileName;
    QMessageBox::critical(nullptr, tr("Error"), message, QMessageBox::Ok);
}

void VorlisWindow::RememberScanProjectFolder(const QString& path)
{
    const QString folder = QFileInfo(path).dir().canonicalPath();
    if (!folder.isEmpty())
        WindowSettings().setValue(QStringLiteral("savedOMCPath"), QDir::toNativeSeparators(folder));
}

void VorlisWindow::ChangeTitleIfWereChanges()
{
    QString title = windowTitle();
    if (title.isEmpty())
        return;
    // An empty window has nothing to save, whatever its last change was.
    const bool bChanged = !IsSaved() && HasDocument();
    if (!bChanged && title.startsWith(QLatin1Char('*')))
        setWindowTitle(title.mid(1));
    else if (bChanged && !title.startsWith(QLatin1Char('*')))
        setWindowTitle(QLatin1Char('*') + title);
}
