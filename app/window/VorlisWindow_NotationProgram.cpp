// Handing the score to another notation program, and the audio export. A program is known by its command on
// PATH or, failing that, by a desktop entry of the user's or the system's application folders; the frame writes
// the MusicXML file and starts the program detached with an argument list.

#include "app/window/VorlisWindow.h"

#include "app/widgets/CFilesList.h"
#include "app/widgets/CFilesListItem.h"
#include "dialogs/prefs/CDlgOcrPreferencePage.h"
#include "dialogs/prefs/CDlgPreferences.h"
#include "editor/CFrameView.h"
#include "platform/sound/SynthEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

namespace {

QSettings ProgramSettings()
{
    return QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
}

// The commands tried on PATH and the start of a desktop entry's file name, per program code.
struct KnownProgram
{
    const char* apszCommands[3];
    const char* pszEntryPrefix;
};
const KnownProgram kKnownPrograms[VorlisWindow::kOtherNotationProgram] = {
    {{"sibelius", nullptr, nullptr}, "sibelius"},
    {{"notion", nullptr, nullptr}, "notion"},
    {{"musescore", "mscore", nullptr}, "musescore"},
    {{"tessara", nullptr, nullptr}, "tessara"},
    {{"dorico", nullptr, nullptr}, "dorico"},
    {{"finale", "finale-demo", nullptr}, "finale"},
};

} // namespace

QString VorlisWindow::FindApplication(const QString& folder, const QString& prefix)
{
    // Newest first: "musescore4" before "musescore3" in reverse name order.
    const QStringList entries = QDir(folder).entryList({QStringLiteral("*.desktop")}, QDir::Files,
                                                       QDir::Name | QDir::Reversed | QDir::IgnoreCase);
    for (const QString& entry : entries) {
        if (!entry.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        // "notion.desktop" and "notion-4.desktop" are the program, "notionary.desktop" is another one.
        const QChar next = entry.at(prefix.size());
        if (!next.isLetter())
            return folder + QLatin1Char('/') + entry;
    }
    return QString();
}

void VorlisWindow::DetectNotationPrograms()
{
    m_notationPrograms.clear();
    const QStringList entryFolders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const KnownProgram& program : kKnownPrograms) {
        QString found;
        for (const char* pszCommand : program.apszCommands) {
            if (pszCommand && found.isEmpty())
                found = QStandardPaths::findExecutable(QLatin1String(pszCommand));
        }
        for (int i = 0; found.isEmpty() && i < entryFolders.size(); ++i)
            found = FindApplication(entryFolders[i], QLatin1String(program.pszEntryPrefix));
        m_notationPrograms << found;
    }
    QSettings settings = ProgramSettings();
    if (!settings.contains(QStringLiteral("OtherMusicEditor")))
        settings.setValue(QStringLiteral("OtherMusicEditor"), QString());
    m_notationPrograms << settings.value(QStringLiteral("OtherMusicEditor")).toString();
}

void VorlisWindow::LoadFavoriteNotationEditor()
{
    QSettings settings = ProgramSettings();
    bool bNumber = false;
    const int nStored = settings.value(QStringLiteral("FavoriteNotationEditor")).toInt(&bNumber);
    m_nFavoriteNotationEditor = nStored;
    if (!bNumber || nStored < 0 || nStored > kNoNotationProgram) {
        m_nFavoriteNotationEditor = kNoNotationProgram;
        settings.setValue(QStringLiteral("FavoriteNotationEditor"), kNoNotationProgram);
    }
}

QString VorlisWindow::GetNotationProgramPath(int nCode) const
{
    return nCode >= 0 && nCode < m_notationPrograms.size() ? m_notationPrograms[nCode] : QString();
}

void VorlisWindow::cmd_ExportToNotationEditor()
{
    CFrameView* pFrame = GetFrameView();
    if (!pFrame)
        return;
    if (m_nFavoriteNotationEditor >= kNoNotationProgram) {
        RunScoreExport(kMusicXmlExport);
        return;
    }
    QString program = GetNotationProgramPath(m_nFavoriteNotationEditor);
    if (!QFileInfo::exists(program)) {
        const QString text = tr("The path to the notation software is invalid: %1%2%3 Do you want to choose the "
                                "path now?")
                                 .arg(QStringLiteral("<br><br>"),
                                      program.isEmpty() ? QStringLiteral("EMPTY") : program.toHtmlEscaped(),
                                      QStringLiteral("<br><br><br>"));
        QMessageBox box(QMessageBox::NoIcon, tr("Invalid path"), text, QMessageBox::Yes | QMessageBox::No, this);
        box.setTextFormat(Qt::RichText);
        if (box.exec() != QMessageBox::Yes)
            return;
        // The preferences window is not modal: it found the programs again as it opened, and the user's own
        // choice there reaches the table when it is applied, for the next export.
        cmd_SetPreference();
        program = GetNotationProgramPath(m_nFavoriteNotationEditor);
        if (!QFileInfo::exists(program))
            return;
    }
    QString name;
    if (m_strProjectPath.isEmpty()) {
        if (m_ui.listWidget->count() > 0) {
            name = m_ui.listWidget->GetItemWidget(0)->GetText();
            const int dot = name.lastIndexOf(QLatin1Char('.'));
            if (dot >= 0)
                name.truncate(dot);
        }
    } else {
        name = m_strProjectPath.left(m_strProjectPath.size() - 5);
    }
    pFrame->ExportToNotationEditor(program, name);
}

QString VorlisWindow::GetSoundFontPath()
{
    const QString stored = ProgramSettings().value(QStringLiteral("savedMusicFontPath")).toString();
    if (!stored.isEmpty() && QFileInfo(stored).isFile())
        return stored;
    // The General MIDI SoundFont that Debian installs; not written back, so a later installed one still counts.
    return FindDefaultSoundFont();
}

void VorlisWindow::SetSoundFontPath(const QString& path)
{
    ProgramSettings().setValue(QStringLiteral("savedMusicFontPath"), path);
}

void VorlisWindow::cmd_SaveMP3()
{
    RunScoreExport(kMp3Export);
}

void VorlisWindow::cmd_SetPreference()
{
    if (m_pPreferences) {
        m_pPreferences->raise();
        m_pPreferences->activateWindow();
        return;
    }
    auto* pDialog = new CDlgPreferences(this);
    pDialog->setAttribute(Qt::WA_DeleteOnClose);
    m_pPreferences = pDialog;
    DetectNotationPrograms();
    // The Common page edits the window's table and favourite in place when it is applied.
    pDialog->SetNotationEditors(&m_notationPrograms, &m_nFavoriteNotationEditor);
    pDialog->show();
}
