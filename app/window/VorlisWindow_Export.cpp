// The window's export commands: the score shown goes out as PDF, MusicXML or a Standard MIDI File. Every
// command goes through RunScoreExport, the one place that calls the writers.

#include "app/window/VorlisWindow.h"

#include "dialogs/print/ScorePdfExport.h"
#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "musicxml/CMusicXML3.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QSettings>

namespace {

QSettings ExportSettings()
{
    return QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
}

// The export target that prepares the file for no program in particular.
constexpr int kNoPriorityTarget = 7;

} // namespace

void VorlisWindow::cmd_ExportAsPDF()
{
    RunScoreExport(kPdfExport);
}

void VorlisWindow::cmd_SaveXML()
{
    RunScoreExport(kMusicXmlExport);
}

void VorlisWindow::cmd_SaveMidi()
{
    RunScoreExport(kMidiExport);
}

QString VorlisWindow::ProposeExportName(const QString& folder, const QString& suffix) const
{
    const QString base = m_strProjectPath.isEmpty()
                             ? tr("Untitled")
                             : QFileInfo(QDir::fromNativeSeparators(m_strProjectPath)).completeBaseName();
    return (folder.isEmpty() ? QDir::currentPath() : folder) + QLatin1Char('/') + base + suffix;
}

bool VorlisWindow::RunScoreExport(ScoreExport kind)
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame && pFrame->GetScoreView() ? pFrame->GetCurrentScore() : nullptr;
    if (!pScore)
        return false;
    struct Kind
    {
        const char* pszFolderKey; // empty: the working folder, nothing remembered
        const char* pszSuffix;
        QString filter;
    };
    const Kind kinds[] = {{"", ".pdf", QStringLiteral("(*.pdf)")},
                          {"savedXmlPath", ".musicxml", tr("MusicXML file (*.musicxml *.xml)")},
                          {"savedMidiPath", ".mid", tr("MIDI file (*.mid)")}};
    const Kind& k = kinds[kind];
    const QString key = QLatin1String(k.pszFolderKey);
    const QString suffix = QLatin1String(k.pszSuffix);
    const QString proposal =
        key.isEmpty() ? QString() : ProposeExportName(ExportSettings().value(key).toString(), suffix);
    QString path = QFileDialog::getSaveFileName(this, tr("Save"), proposal, k.filter);
    if (path.isEmpty())
        return false;
    // A name typed without a suffix gets its kind's; one with its own suffix (".PDF" too) is used as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += suffix;
    if (!key.isEmpty())
        ExportSettings().setValue(key, QFileInfo(path).absolutePath());
    // The PDF export warns of its own failure ("File error during conversion!").
    if (kind == kPdfExport)
        return ScorePdfExport().Export(pScore, path);

    const bool bXml = kind == kMusicXmlExport;
    bool bWritten = false;
    QString why;
    if (bXml) {
        CMusicXML3 writer(pScore);
        bWritten = writer.WriteFile(path, kNoPriorityTarget);
        why = writer.GetErrorText();
    } else if (CScoreDoc* pDoc = pFrame->GetScoreDoc()) {
        // Written whole beside the target first: a failed export leaves an older file as it was.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            pDoc->ExportMidiFile(&file);
            bWritten = file.commit();
        }
        why = file.errorString();
    }
    if (!bWritten)
        QMessageBox::warning(this, tr("Warning"),
                             tr("Unable to save file") + QLatin1Char(' ') + QFileInfo(path).fileName() +
                                 (why.isEmpty() ? QString() : QStringLiteral("\n") + why));
    return bWritten;
}
