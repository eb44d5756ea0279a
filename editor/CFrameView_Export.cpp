// The frame's export and import commands: the checks, dialogs, default names and remembered folders around
// the MusicXML reader and writer, the Standard MIDI File writer and the note list, and the hand-over of a
// score to another notation program.

#include "editor/CFrameView.h"

#include "editor/CScoreDoc.h"
#include "editor/services/EditorHost.h"
#include "foundation/strings/CMStringList.h"
#include "foundation/util/SettingsValue.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/export/MusicXmlExportTarget.h"
#include "score/services/ScLoadingProgress.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadInfo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>
#include <QUuid>

namespace {

QString RememberedFolder(const QString& key)
{
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    const QString folder = settings.value(key).toString();
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

const char kUnableToSave[] = "Unable to save file";
// A MIDI file whose buffer could not be written: string table 5.
constexpr int kMessagesTable = 5;
constexpr int kMessageNotSaved = 5;
const char kMusicXmlFilter[] = "Music XML file (*.musicxml *.xml)";

// What every MusicXML file the window writes is prepared with, as the converter prepares its own: the lyrics
// pass. A chord symbol keeps the time the score gives it: one on a beat where a longer note still sounds, or
// on a rest, has no note of its own to be moved to, and writing a file is no edit of the score.
void PrepareForMusicXml(CScScore* score)
{
    score->PrepareLyricsForExport();
}

// Splits a desktop entry's Exec value into its arguments: blanks separate them, double quotes keep blanks
// and take a backslash before ", `, $ and \ as that character. An unclosed quote makes the line unusable.
bool SplitExecLine(const QString& line, QStringList* arguments)
{
    QString current;
    bool inQuotes = false;
    bool started = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < line.size() &&
                QStringLiteral("\"`$\\").contains(line[i + 1])) {
                current += line[++i];
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            started = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (started)
                arguments->append(current);
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (inQuotes)
        return false;
    if (started)
        arguments->append(current);
    return true;
}

// The Exec value of the entry's "[Desktop Entry]" group; empty when there is none.
QString ReadExecLine(const QString& desktopFile)
{
    QFile file(desktopFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    in.setCodec("UTF-8");
    bool inEntry = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inEntry && line.startsWith(QLatin1String("Exec=")))
            return line.mid(5).trimmed();
    }
    return QString();
}

} // namespace

QString CFrameView::DefaultExportName(const QString& rememberedFolder, const QString& firstLabel,
                                      const QString& extension)
{
    const QString folder = rememberedFolder.isEmpty() ? QDir::currentPath() : rememberedFolder;
    if (firstLabel.isEmpty())
        return folder;
    const int dot = firstLabel.lastIndexOf(QLatin1Char('.'));
    const QString base = dot >= 0 ? firstLabel.left(dot) : firstLabel;
    return folder + QLatin1Char('/') + base + extension;
}

QString CFrameView::ExportLabelOf(const QString& firstLabel, CScScore* score)
{
    if (!firstLabel.isEmpty() || !score || !score->GetHeadInfo())
        return firstLabel;
    QString title = QString(score->GetHeadInfo()->GetTitle()).simplified();
    title.remove(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")));
    // A title that is all dots would name the folder itself.
    if (title.count(QLatin1Char('.')) == title.size())
        return QString();
    // The name's extension is what follows its last point: one at the end keeps a title's own points.
    return title + QLatin1Char('.');
}

void CFrameView::RememberExportFolder(const QString& settingsKey, const QString& chosenPath)
{
    const int slash = chosenPath.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash >= 0 ? chosenPath.left(slash) : QString();
    if (folder.isEmpty())
        return;
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    settings.setValue(settingsKey, folder);
}

bool CFrameView::WriteMidiFile(const QString& path)
{
    if (!m_pDoc || path.isEmpty())
        return false;
    QBuffer buffer;
    buffer.buffer().reserve(0x400000);
    if (!buffer.open(QIODevice::ReadWrite))
        return false;
    m_pDoc->ExportMidiFile(&buffer);
    if (buffer.data().isEmpty())
        return false;
    // The whole file is built first and then replaces the target in one rename, so a failed write leaves
    // the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(buffer.data()) != buffer.data().size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void CFrameView::ExportMusicXml(QString&)
{
    EditorHost* host = EditorHost::Get();
    const QString title = tr("Export as MusicXML");
    if (!m_pDoc) {
        host->ShowExportInformation(title, tr("Switch to Score View to export MusicXML."));
        return;
    }
    CScScore* score = m_pDoc->GetCurrentScore();
    if (!score || score->GetBarCount() <= 0) {
        host->ShowExportInformation(title, tr("There is no recognized score to export yet."));
        return;
    }
    // The pages of one file are one document; only pages from several files are combined by the export.
    if (host->GetFileListCount() > 1 && !host->AskCombineDocuments())
        return;
    if (CheckIncompleteMeasures(this, score))
        return;
    const QString proposed = DefaultExportName(RememberedFolder(QStringLiteral("savedXmlPath")),
                                               ExportLabelOf(host->GetFirstFileLabel(), score),
                                               QStringLiteral(".musicxml"));
    const QString path = host->AskExportSaveName(proposed, tr(kMusicXmlFilter), QString());
    if (path.isEmpty())
        return;
    const int options = host->AskMusicXmlExportOptions(MusicXmlExportTarget::GetPreference());
    if (options < 0)
        return;
    MusicXmlExportTarget::SetPreference(options);
    PrepareForMusicXml(score);
    CMusicXML3 writer(score);
    if (!writer.WriteFile(path, options))
        host->ShowExportWarning(tr(kUnableToSave));
    RememberExportFolder(QStringLiteral("savedXmlPath"), path);
    SelectArrowTool();
}

void CFrameView::ExportMidi(QString&)
{
    CScScore* score = m_pDoc ? m_pDoc->GetCurrentScore() : nullptr;
    if (!score || score->GetBarCount() <= 0)
        return;
    EditorHost* host = EditorHost::Get();
    if (CheckIncompleteMeasures(this, score))
        return;
    if (!host->AskMidiExportWarning())
        return;
    const QString proposed = DefaultExportName(RememberedFolder(QStringLiteral("savedMidiPath")),
                                               ExportLabelOf(host->GetFirstFileLabel(), score),
                                               QStringLiteral(".mid"));
    const QString path = host->AskExportSaveName(proposed, tr("MIDI file (*.mid)"), QString());
    if (path.isEmpty())
        return;
    if (!WriteMidiFile(path)) {
        host->ShowExportWarning(LoadTableString(kMessagesTable, kMessageNotSaved));
        return;
    }
    RememberExportFolder(QStringLiteral("savedMidiPath"), path);
    SelectArrowTool();
}

void CFrameView::ExportFile(bool, QString&)
{
    CScScore* score = m_pDoc ? m_pDoc->GetCurrentScore() : nullptr;
    if (!score)
        return;
    EditorHost* host = EditorHost::Get();
    if (host->GetFileListCount() > 1 && !host->AskCombineDocuments())
        return;
    if (CheckIncompleteMeasures(this, score))
        return;
    const QString xmlFilter = tr(kMusicXmlFilter);
    const QString path = host->AskExportSaveName(
        DefaultExportName(QString(), ExportLabelOf(host->GetFirstFileLabel(), score), QStringLiteral(".musicxml")),
        xmlFilter + QStringLiteral(";;") + tr("MIDI file (*.mid)"), xmlFilter);
    if (path.isEmpty())
        return;
    const QString kind = path.right(3).toUpper();
    if (kind == QLatin1String("MID")) {
        if (!WriteMidiFile(path)) {
            host->ShowExportWarning(LoadTableString(kMessagesTable, kMessageNotSaved));
            return;
        }
    } else if (kind == QLatin1String("XML")) {
        // The tool bar's save is the window's MusicXML export too: its file is the menu export's.
        PrepareForMusicXml(score);
        CMusicXML3 writer(score);
        if (!writer.WriteFile(path, MusicXmlExportTarget::kNoPriority))
            host->ShowExportWarning(tr(kUnableToSave));
    } else if (kind == QLatin1String("CSV")) {
        if (!ExportNoteList(path, score, host->RebuildPageImageSizes()))
            host->ShowExportWarning(tr(kUnableToSave));
    }
    SelectArrowTool();
}

void CFrameView::ImportMusicXml(const QString& path, CScScore* score, bool* result)
{
    if (result)
        *result = false;
    if (path.isEmpty() || !QFileInfo::exists(path) || !score)
        return;
    EditorHost* host = EditorHost::Get();
    CMusicXML3 reader(score);
    // A large file takes seconds: the loading window shows how many of its parts are read.
    reader.SetProgressCallback([](int done, int total) {
        ScLoadingProgress::Get()->Update(total > 0 ? done * 100 / total : 0, QString());
    });
    host->ShowLoadingProgress(tr("Converting is in progress."));
    const bool read = reader.ReadFile(path);
    host->ShowLoadingProgress(QString());
    // The caller's own warning says only that the import failed; the reader knows why.
    if (!read)
        host->ShowExportWarning(reader.GetErrorText());
    if (result)
        *result = read;
}

QString CFrameView::NotationEditorExportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/TempFiles/");
}

QStringList CFrameView::NotationEditorCommand(const QString& applicationPath, const QString& filePath)
{
    if (!applicationPath.endsWith(QLatin1String(".desktop")))
        return {applicationPath, filePath};
    QStringList words;
    if (!SplitExecLine(ReadExecLine(applicationPath), &words) || words.isEmpty())
        return {};
    QStringList command;
    bool fileGiven = false;
    for (const QString& word : words) {
        if (word == QLatin1String("%f") || word == QLatin1String("%F") || word == QLatin1String("%u") ||
            word == QLatin1String("%U")) {
            command << filePath;
            fileGiven = true;
            continue;
        }
        // The icon, name and entry codes say nothing about the file; an argument made only of them goes.
        if (word == QLatin1String("%i") || word == QLatin1String("%c") || word == QLatin1String("%k"))
            continue;
        QString argument;
        for (int i = 0; i < word.size(); ++i) {
            if (word[i] == QLatin1Char('%') && i + 1 < word.size()) {
                const QChar code = word[++i];
                if (code == QLatin1Char('%')) {
                    argument += QLatin1Char('%');
                } else if (QStringLiteral("fFuU").contains(code)) {
                    argument += filePath;
                    fileGiven = true;
                }
                continue;
            }
            argument += word[i];
        }
        command << argument;
    }
    if (!fileGiven)
        command << filePath;
    return command;
}

bool CFrameView::ExportToNotationEditor(const QString& applicationPath, QString& fileName)
{
    CScScore* score = m_pDoc ? m_pDoc->GetCurrentScore() : nullptr;
    if (!score)
        return false;
    EditorHost* host = EditorHost::Get();
    const QString folder = NotationEditorExportFolder();
    QDir().mkpath(folder);
    if (fileName.isEmpty())
        fileName = QUuid::createUuid().toString();
    // Only the name's last component counts: a name with folders in it never leads outside the export
    // folder.
    const QString path = folder + QFileInfo(fileName).completeBaseName() + QStringLiteral(".xml");
    PrepareForMusicXml(score);
    CMusicXML3 writer(score);
    if (!writer.WriteFile(path, MusicXmlExportTarget::kNoPriority)) {
        host->ShowExportWarning(tr(kUnableToSave));
        return false;
    }
    const QStringList command = NotationEditorCommand(applicationPath, path);
    // Started detached with an argument list, never through a shell, and never waited for.
    if (command.isEmpty() || !QProcess::startDetached(command.first(), command.mid(1))) {
        host->ShowExportWarning(tr("The notation program \"%1\" could not be started.").arg(applicationPath));
        return false;
    }
    return true;
}
