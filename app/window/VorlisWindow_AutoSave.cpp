// The backup of unsaved work: written on the auto-save timer, never over the project file itself, offered at
// the next start and removed once the work is saved or let go.

#include "app/window/VorlisWindow.h"

#include "foundation/services/ApplicationMode.h"
#include "foundation/ui/InteractionHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

namespace {

QSettings BackupSettings()
{
    return QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
}

} // namespace

QString VorlisWindow::GetBackupPath() const
{
    if (m_strProjectPath.isEmpty()) {
        // A document without a file is kept in the user's own data folder, under a name of its kind.
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/AutoSave");
        QDir().mkpath(folder);
        const bool bNotation = ApplicationMode::Get() == ApplicationMode::kNotation;
        return folder + (bNotation ? QStringLiteral("/~Untitled.ctnf") : QStringLiteral("/~Untitled.ctvo"));
    }
    const QFileInfo info(QDir::fromNativeSeparators(m_strProjectPath));
    return info.absolutePath() + QStringLiteral("/~") + info.completeBaseName() + QLatin1Char('.') +
           info.suffix();
}

void VorlisWindow::OnTimerAutoSaveBackupFile()
{
    // The worker owns the score during a run; nothing is to be saved of a document that is saved or empty.
    if (IsSaved() || IsRecognitionRunning() || !m_ocrMusic.GetScore())
        return;
    const QString backup = GetBackupPath();
    SetBusyCursor(Qt::WaitCursor);
    bool bWritten = false;
    try {
        bWritten = m_ocrMusic.SaveBackupArchive(CMString(backup));
    } catch (...) {
        bWritten = false;
    }
    RestoreCursor();
    if (!bWritten)
        return;
    // One backup of the work at a time: a reopened backup is superseded by the new one.
    QSettings settings = BackupSettings();
    const QString previous = settings.value(QStringLiteral("LastBackupFile")).toString();
    if (!previous.isEmpty() && QDir::cleanPath(previous) != QDir::cleanPath(backup))
        QFile::remove(previous);
    settings.setValue(QStringLiteral("LastBackupFile"), backup);
}

void VorlisWindow::deleteAutoSavedBackupFile()
{
    QSettings settings = BackupSettings();
    const QString backup = settings.value(QStringLiteral("LastBackupFile")).toString();
    if (backup.isEmpty())
        return;
    QFile::remove(backup);
    settings.setValue(QStringLiteral("LastBackupFile"), QString());
}

void VorlisWindow::OfferAutoSavedProject()
{
    const QString backup = BackupSettings().value(QStringLiteral("LastBackupFile")).toString();
    if (backup.isEmpty())
        return;
    // A backup deleted since (by the user, or by a clean-up of the temporary folder) cannot be reopened:
    // Yes would only fail, so nothing is offered and the record goes.
    if (!QFileInfo::exists(backup)) {
        BackupSettings().setValue(QStringLiteral("LastBackupFile"), QString());
        return;
    }
    QMessageBox box(QMessageBox::Question, tr("Reopen Automatically Saved Project"),
                    tr("Do you want to reopen your automatically saved project?") + QStringLiteral("\n\n") +
                        backup + QLatin1Char('\n'),
                    QMessageBox::Yes | QMessageBox::No, this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    if (box.exec() != QMessageBox::Yes) {
        deleteAutoSavedBackupFile();
        return;
    }
    if (QFileInfo(backup).suffix() == QLatin1String("ctvo"))
        OpenScanProject(backup);
    else
        OpenNotationProject(backup, true);
    // The backup is not the user's file: the next save asks for a name, and the work counts as unsaved. The
    // title names the work, not the backup: its "~" goes, also behind a changed mark the open already set.
    m_strProjectPath.clear();
    m_strCurrentFile.clear();
    QString title = windowTitle();
    if (title.startsWith(QLatin1Char('*')))
        title = title.mid(1);
    if (title.startsWith(QLatin1Char('~')))
        title = title.mid(1);
    setWindowTitle(title);
    setChanged();
}
