// The audio exports of the frame: the score becomes a Standard MIDI File in a private working folder, which a
// synthesizer of the export's own renders offline into an MP3 or WAV file. The live player's synthesizer is
// never used, and no sound device is needed.

#include "editor/CFrameView.h"

#include "editor/CScoreDoc.h"
#include "editor/services/EditorHost.h"
#include "foundation/io/CMFile.h"
#include "foundation/strings/CMStringList.h"
#include "foundation/util/SettingsValue.h"
#include "platform/sound/MidiFileRender.h"
#include "platform/sound/SynthEngine.h"
#include "score/root/CScScore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSaveFile>
#include <QSettings>

#include <memory>

namespace {

const char kConversionError[] =
    "File error during conversion! Check if the .mp3 file is open in another program.";
// A sound file that is in the way and cannot be replaced: string table 5.
constexpr int kMessagesTable = 5;
constexpr int kMessageNotWritable = 9;

// The SoundFont of the settings, else the system's General MIDI one; when neither names a file, the one the
// user picks. The choice is stored back. Empty when there is none.
QString ResolveSoundFont()
{
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    QString path = settings.value(QStringLiteral("savedMusicFontPath")).toString();
    if (path.isEmpty())
        path = FindDefaultSoundFont();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        path = EditorHost::Get()->RequestSoundFont();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QString();
    settings.setValue(QStringLiteral("savedMusicFontPath"), path);
    return path;
}

// "SoundfontVolume" in percent; an absent value is stored as 100.
double SoundFontVolume()
{
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    int percent = ReadSettingsInt(settings, QStringLiteral("SoundfontVolume"), -1);
    if (percent == -1) {
        percent = 100;
        settings.setValue(QStringLiteral("SoundfontVolume"), percent);
    }
    return percent / 100.0;
}

void StopAnyPlayback()
{
    if (CScoreDoc* playing = CScoreDoc::GetPlayingDoc())
        playing->StopPlay();
}

// Both audio exports render the whole score before they return: the window shows the share rendered so far.
// It has no cancel button, since the offline rendering cannot be stopped half-way.
std::unique_ptr<QProgressDialog> ShowConversionProgress()
{
    auto progress = std::make_unique<QProgressDialog>(
        QCoreApplication::translate("CFrameView", "Converting is in progress."), QString(), 0, 100);
    progress->setWindowTitle(QApplication::applicationDisplayName());
    progress->setWindowFlags(progress->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    progress->setWindowModality(Qt::WindowModal);
    progress->setValue(0);
    progress->setFixedSize(progress->sizeHint());
    progress->setStyleSheet(QStringLiteral(
        "QDialog {background-color: rgb(43, 43, 43);} QLabel {background-color: rgb(43, 43, 43); color: "
        "rgb(255, "
        "255, 255); } QProgressBar {border: 1px solid #292929; background-color:#7F7F7F; text-align: center; "
        "color:white;} QProgressBar::chunk { background-color:#0099CC; width: 1px; margin: 0px;}"));
    progress->show();
    QApplication::processEvents();
    return progress;
}

} // namespace

QString CFrameView::AudioBaseName(const QString& currentFileName)
{
    QString base = QFileInfo(currentFileName).fileName();
    const int dot = base.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    return base.replace(QLatin1Char('/'), QLatin1Char('_'));
}

void CFrameView::ExportMp3(QString& name)
{
    CScScore* score = m_pDoc ? m_pDoc->GetCurrentScore() : nullptr;
    if (!score || score->GetBarCount() <= 0)
        return;
    EditorHost* host = EditorHost::Get();
    const QString font = ResolveSoundFont();
    if (font.isEmpty())
        return;
    const QString base = AudioBaseName(name);
    QString folder;
    {
        QSettings settings(gSettingsOrganization, gSettingsApplication);
        folder = settings.value(QStringLiteral("savedMP3Path")).toString();
    }
    if (folder.isEmpty())
        folder = QDir::currentPath();
    const QString path =
        host->AskExportSaveName(folder + QLatin1Char('/') + base, QStringLiteral("(*.mp3)"), QString());
    if (path.isEmpty())
        return;
    RememberExportFolder(QStringLiteral("savedMP3Path"), path);
    // The export renders with its own synthesizer; a playing score would still hold the document's renderer.
    StopAnyPlayback();
    const QString work = CMFile::CreateTempFolder(CMString(QStringLiteral("AudioConverter")));
    const QString midi = work + QStringLiteral("/~$") + base + QStringLiteral(".mid");
    if (work.isEmpty() || !WriteMidiFile(midi)) {
        host->ShowExportWarning(tr(kConversionError));
        return;
    }
    const double volume = SoundFontVolume();

    std::unique_ptr<QProgressDialog> progress = ShowConversionProgress();
    const MidiFileRender::Progress onProgress = [&progress](int percent) { progress->setValue(percent); };

    // The encoded file replaces the target only when it is complete.
    QSaveFile out(path);
    bool ok =
        out.open(QIODevice::WriteOnly) && MidiFileRender::RenderToMp3(midi, font, volume, &out, onProgress);
    if (ok)
        ok = out.commit();
    else
        out.cancelWriting();
    progress->close();
    if (!ok)
        host->ShowExportWarning(tr(kConversionError));
}

void CFrameView::ExportWav()
{
    CScScore* score = m_pDoc ? m_pDoc->GetCurrentScore() : nullptr;
    if (!score || score->GetBarCount() <= 0)
        return;
    EditorHost* host = EditorHost::Get();
    m_pDoc->PrepareSave();
    StopAnyPlayback();
    const QString path = host->AskExportSaveName(QString(), QString(), QString());
    if (path.isEmpty())
        return;
    const QFileInfo target(path);
    if (target.exists() && (!target.isFile() || !target.isWritable())) {
        host->ShowExportWarning(LoadTableString(kMessagesTable, kMessageNotWritable));
        return;
    }
    const QString font = ResolveSoundFont();
    if (font.isEmpty())
        return;
    const QString work = CMFile::CreateTempFolder(CMString(QStringLiteral("AudioConverter")));
    const QString midi = work + QStringLiteral("/~$") + AudioBaseName(path) + QStringLiteral(".mid");
    // Rendered beside the target under a "~$" name first: the old file goes only once the new one is whole.
    const QString temporary = target.absolutePath() + QStringLiteral("/~$") +
                              target.fileName().replace(QLatin1Char('/'), QLatin1Char('_'));
    bool ok = !work.isEmpty() && WriteMidiFile(midi);
    if (ok) {
        std::unique_ptr<QProgressDialog> progress = ShowConversionProgress();
        QFile out(temporary);
        ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
             MidiFileRender::RenderToWav(midi, font, SoundFontVolume(), &out,
                                         [&progress](int percent) { progress->setValue(percent); });
        out.close();
        progress->close();
        ok = ok && out.error() == QFileDevice::NoError;
    }
    if (ok && target.exists())
        ok = QFile::remove(path);
    if (ok)
        ok = QFile::rename(temporary, path);
    if (!ok) {
        QFile::remove(temporary);
        host->ShowExportWarning(tr("The sound file \"%1\" could not be written.").arg(path));
        return;
    }
    SelectArrowTool();
}
