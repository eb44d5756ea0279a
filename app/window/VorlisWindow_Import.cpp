// Starting a score from a MusicXML file: the file is read into a fresh notation project copied from the empty
// project that comes with the program, so that an imported score has every part of a project (pages, settings,
// a file to save to) from its first moment.

#include "app/window/VorlisWindow.h"

#include "app/widgets/CFilesList.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/io/CMFile.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/ui/InteractionHelpers.h"
#include "foundation/util/ResourceFolder.h"
#include "score/root/CScScore.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace {

QSettings ImportSettings()
{
    return QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
}

} // namespace

QString VorlisWindow::GetEmptyTemplatePath()
{
    return GetResourceFolder() + QStringLiteral("/templates/Empty.ctnf");
}

QString VorlisWindow::GetSavedMusicXMLPath()
{
    return ImportSettings().value(QStringLiteral("savedMusicXMLPath")).toString();
}

void VorlisWindow::SetSavedMusicXMLPath(const QString& path)
{
    ImportSettings().setValue(QStringLiteral("savedMusicXMLPath"), path);
}

void VorlisWindow::SetSavedVRCPath(const QString& folder)
{
    ImportSettings().setValue(QStringLiteral("savedVRCPath"), folder);
}

void VorlisWindow::cmd_actionImportMusicXML()
{
    // The file is chosen first: a cancelled choice leaves the open document as it was.
    const QString saved = GetSavedMusicXMLPath();
    QString filter = tr("Music XML file (*.xml *.musicxml *.mxl)");
    const QString path = QFileDialog::getOpenFileName(this, tr("Open"),
                                                      saved.isEmpty() ? QDir::currentPath() : saved, filter,
                                                      &filter);
    ImportMusicXMLFile(path);
}

bool VorlisWindow::IsImportWorkingCopy(const QString& path)
{
    const QString temp = CMFile::GetSystemFolder(CMFile::kFolderTemp);
    return !path.isEmpty() && !temp.isEmpty() &&
           QFileInfo(path).absolutePath() == QDir::cleanPath(temp + QStringLiteral("/ImportMusicXML"));
}

bool VorlisWindow::ImportMusicXMLFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    const QString emptyProject = GetEmptyTemplatePath();
    if (!QFileInfo(emptyProject).isFile()) {
        QMessageBox::warning(this, tr("Warning"), tr("Template file not found!"));
        return false;
    }
    CFrameView* pFrame = GetFrameView();
    if (!pFrame)
        return false;
    SetSavedMusicXMLPath(path);
    // The reader builds a score from nothing, read before the open document goes: a file that fails leaves
    // the document as it was, and the reader's own warning has said which file and why. Read into the
    // project's own score, the empty project's bar would stay in front of the file's bars.
    auto pRead = std::make_unique<CScScore>();
    bool bRead = false;
    {
        // The file becomes a notation project, so it is laid out by the notation layout's rules (a bar's head
        // keeps the room before its key), however the window stands now: read under the scan layout's, its
        // bars were all spaced anew at the first undo.
        const int nMode = ApplicationMode::Get();
        ApplicationMode::Set(ApplicationMode::kNotation);
        pFrame->ImportMusicXml(path, pRead.get(), &bRead);
        ApplicationMode::Set(nMode);
    }
    if (!bRead || !MayReplaceDocument())
        return false;
    const QString folder = CMFile::CreateTempFolder(CMString(QStringLiteral("ImportMusicXML")));
    const QString copy = folder + QStringLiteral("/New Project.ctnf");
    // The copy of a read-only installed file is read-only too; the project must take the user's saves.
    if (folder.isEmpty() || !QFile::copy(emptyProject, copy) ||
        !QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner)) {
        QMessageBox::warning(this, tr("Warning"), tr("File error during conversion!"));
        return false;
    }
    SetSavedVRCPath(QFileInfo(copy).absolutePath());
    // The score of the previous import lives in the same working copy: it goes, or the project would take
    // the new copy for the file it already holds.
    if (QString(m_ocrMusic.GetFilePath()) == copy)
        ClearDocument();
    if (!OpenNotationProject(copy, false) || !pFrame->GetCurrentScore()) {
        QMessageBox::warning(this, tr("Warning"), tr("File error during conversion!"));
        return false;
    }
    CScScore* pScore = pRead.release();
    pFrame->AttachDocument(pScore, false);
    m_ocrMusic.SetScore(pScore, true);
    UpdateInstrumentBox();
    if (CScoreView* pView = pFrame->GetScoreView())
        pView->ArrangePages();
    pFrame->update();
    return true;
}

QString VorlisWindow::FindPdfConverter()
{
    const QString beside =
        QCoreApplication::applicationDirPath() + QStringLiteral("/pdftomusicxml/pdftomusicxml");
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStandardPaths::findExecutable(QStringLiteral("pdftomusicxml"));
}

void VorlisWindow::cmd_actionImportPDFToMusicXML()
{
    // The converter is another program that is not always installed: say so before anything is closed.
    if (FindPdfConverter().isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("PDF file to a musicxml file"),
                             tr("The PDF to MusicXML converter is not installed.\nPlease install the program "
                                "\"pdftomusicxml\" and try again."));
        return;
    }
    if (IsRecognitionRunning())
        StopRecognitionAndWait();
    // The converted score replaces the document: unsaved work is offered for saving first, as for an import.
    if (HasDocument()) {
        cmd_CloseProject();
        if (HasDocument() && !IsSaved())
            return;
    }
    // The playback window followed the closed score; the converted one starts without it.
    ClosePlaybackDialog(-1);
    if (ApplicationMode::Get() != ApplicationMode::kScan) {
        SetAppMode(ApplicationMode::kScan);
        RefreshScanPanes();
    }
    const QString last = ImportSettings().value(QStringLiteral("LastPath")).toString();
    QStringList files = QFileDialog::getOpenFileNames(nullptr, tr("Select one file to open"),
                                                      last.isEmpty() ? QDir::currentPath() : last,
                                                      QStringLiteral("PDF files (*.pdf)"));
    files.sort(Qt::CaseSensitive);
    if (files.size() != 1 || QFileInfo(files[0]).suffix().toLower() != QLatin1String("pdf"))
        return;
    ConvertPdfToMusicXml(files[0]);
}

bool VorlisWindow::ConvertPdfToMusicXml(const QString& pdf)
{
    const QString converter = FindPdfConverter();
    if (converter.isEmpty())
        return false;
    const QString folder = CMFile::CreateTempFolder(CMString(QStringLiteral("PdfToMusicxml_Convertor")));
    if (folder.isEmpty())
        return false;
    const QString output =
        folder + QLatin1Char('/') + QFileInfo(pdf).completeBaseName() + QStringLiteral(".xml");
    // An argument list, never a command line: the file names go to the converter exactly as they are.
    QProcess process;
    process.setProgram(QDir::toNativeSeparators(converter));
    process.setArguments({QDir::toNativeSeparators(pdf), QDir::toNativeSeparators(output)});
    SetBusyCursor(Qt::WaitCursor);
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(30000)) {
        RestoreCursor();
        return false;
    }
    qDebug("Started converting to musicxml file");
    const bool bFinished = process.waitForFinished(30000);
    RestoreCursor();
    if (!bFinished) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    // The converter reports success with 1.
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 1) {
        qDebug("Conversion to musicxml file completed successfully");
        return ImportMusicXMLFile(output);
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("PDF file to a musicxml file"),
                    QStringLiteral("Converting to musicxml file failed. \n\nError: ") + process.errorString(),
                    QMessageBox::Close, this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.exec();
    return false;
}
