// The recent lists of images, scan projects and notation projects: entries are kept in the settings store,
// newest first, without duplicates, at most kRecentCount of each.

#include "app/window/VorlisWindow.h"

#include "app/window/RecognitionOptionsQuestion.h"

#include "app/widgets/CFilesList.h"
#include "foundation/ui/InteractionHelpers.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QSettings>

namespace {

QString RecentKey(VorlisWindow::RecentList list)
{
    switch (list) {
    case VorlisWindow::kRecentFiles:
        return QStringLiteral("recentFileList");
    case VorlisWindow::kRecentScanProjects:
        return QStringLiteral("recentProjectList");
    case VorlisWindow::kRecentScoreProjects:
        break;
    }
    return QStringLiteral("recentScoreProjectList");
}

void RefreshRecentMenus(VorlisWindow::RecentList list)
{
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        auto* pWindow = qobject_cast<VorlisWindow*>(pWidget);
        if (!pWindow)
            continue;
        if (list == VorlisWindow::kRecentFiles)
            pWindow->UpdateRecentFileActions();
        else if (list == VorlisWindow::kRecentScanProjects)
            pWindow->UpdateRecentProjectActions();
        else
            pWindow->UpdateRecentScoreProjectActions();
    }
}

void PutFirst(VorlisWindow::RecentList list, const QString& path)
{
    QSettings settings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
    QStringList entries = settings.value(RecentKey(list)).toStringList();
    entries.removeAll(path);
    entries.prepend(path);
    while (entries.size() > VorlisWindow::kRecentCount)
        entries.removeLast();
    settings.setValue(RecentKey(list), entries);
    RefreshRecentMenus(list);
}

void TakeOut(VorlisWindow::RecentList list, const QString& path)
{
    QSettings settings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
    QStringList entries = settings.value(RecentKey(list)).toStringList();
    entries.removeAll(path);
    settings.setValue(RecentKey(list), entries);
    RefreshRecentMenus(list);
}

QString SenderPath(QObject* pSender)
{
    auto* pAction = qobject_cast<QAction*>(pSender);
    return pAction ? pAction->data().toString() : QString();
}

} // namespace

void VorlisWindow::AddRecentProject(const QString& path)
{
    PutFirst(kRecentScanProjects, path);
}

void VorlisWindow::AddRecentScoreProject(const QString& path)
{
    PutFirst(kRecentScoreProjects, path);
}

void VorlisWindow::RemoveRecentFile(const QString& path)
{
    TakeOut(kRecentFiles, path);
}

void VorlisWindow::RemoveRecentProject(const QString& path)
{
    TakeOut(kRecentScanProjects, path);
}

void VorlisWindow::RemoveRecentScoreProject(const QString& path)
{
    TakeOut(kRecentScoreProjects, path);
}

QString VorlisWindow::StrippedName(const QString& fullFileName)
{
    return QFileInfo(fullFileName).fileName();
}

bool VorlisWindow::CheckRecentFileExists(const QString& path, RecentList list)
{
    if (QFile::exists(path))
        return true;
    QMessageBox box(QMessageBox::Question, tr("Warning"),
                    QLatin1Char('"') + StrippedName(path) + QLatin1Char('"') +
                        tr(" could not be opened.<br>Do you want to remove it from the Recent list?"),
                    QMessageBox::Yes | QMessageBox::No, this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.button(QMessageBox::Yes)->setText(tr("Yes"));
    box.button(QMessageBox::No)->setText(tr("No"));
    if (box.exec() != QMessageBox::Yes)
        return false;
    if (list == kRecentFiles)
        RemoveRecentFile(path);
    else if (list == kRecentScanProjects)
        RemoveRecentProject(path);
    else
        RemoveRecentScoreProject(path);
    return false;
}

void VorlisWindow::OpenRecentEntry(RecentList list, const QString& path)
{
    if (!CheckRecentFileExists(path, list))
        return;
    if (list == kRecentFiles) {
        if (AskAddToExistingDocument() || !AskRecognitionOptions(this))
            return;
        SetBusyCursor(Qt::WaitCursor);
        m_nGroupsBeforeRun = m_ui.listWidget->count();
        const bool bAdded = m_ui.listWidget->AddFile(m_ui.listWidget->count(), new QListWidgetItem, path);
        RestoreCursor();
        if (bAdded) {
            setChanged();
            StartRecognition(1);
        }
        return;
    }
    if (HasDocument()) {
        const int nAnswer = AskSaveProject(true);
        // A save the user asked for that did not happen keeps the open document.
        if (nAnswer == QMessageBox::Cancel || (nAnswer == QMessageBox::Yes && !IsSaved()))
            return;
    }
    if (list == kRecentScanProjects)
        OpenScanProject(path);
    else
        OpenNotationProject(path, true);
    CheckDuplicateAbbreviations(true);
}

void VorlisWindow::openRecentFile()
{
    OpenRecentEntry(kRecentFiles, SenderPath(sender()));
}

void VorlisWindow::openRecentProject()
{
    OpenRecentEntry(kRecentScanProjects, SenderPath(sender()));
}

void VorlisWindow::openRecentScoreProject()
{
    OpenRecentEntry(kRecentScoreProjects, SenderPath(sender()));
}
