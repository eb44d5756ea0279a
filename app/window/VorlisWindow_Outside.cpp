// Files that reach the window from outside: dropped on it, or handed over by a second start of the program.
// A project file is opened; image and PDF files are added for recognition.

#include "app/window/VorlisWindow.h"

#include "app/widgets/CFilesList.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>

namespace {

bool IsPageSourceSuffix(const QString& suffix)
{
    static const QStringList kSuffixes = {
        QStringLiteral("pdf"),  QStringLiteral("png"),  QStringLiteral("bmp"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("tiff"), QStringLiteral("tif")};
    return kSuffixes.contains(suffix);
}

} // namespace

VorlisWindow::OutsideFile VorlisWindow::ClassifyOutsideFile(const QString& path, bool bDropped)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix == QLatin1String("ctvo"))
        return kScanProjectFile;
    if (suffix == QLatin1String("ctnf"))
        return kNotationProjectFile;
    // Scanners and cameras often write upper-case names: a drop accepts any case of "pdf".
    if (IsPageSourceSuffix(suffix) || (bDropped && suffix.toUpper() == QLatin1String("PDF")))
        return kPageSourceFile;
    return kIgnoredFile;
}

void VorlisWindow::dragEnterEvent(QDragEnterEvent* pEvent)
{
    if (pEvent->mimeData()->hasUrls())
        pEvent->acceptProposedAction();
}

void VorlisWindow::dropEvent(QDropEvent* pEvent)
{
    OpenDroppedUrls(pEvent->mimeData()->urls());
}

void VorlisWindow::OpenDroppedUrls(const QList<QUrl>& urls)
{
    QStringList sources;
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        const OutsideFile kind = ClassifyOutsideFile(path, true);
        if (kind == kScanProjectFile || kind == kNotationProjectFile) {
            // An open document goes first, with the chance to save it; a refusal ends the drop as well.
            if (!HasDocument() || AskCloseProject(true)) {
                if (kind == kNotationProjectFile)
                    OpenNotationProject(path, true);
                else
                    OpenScanProject(path);
            }
            return;
        }
        if (kind == kPageSourceFile)
            sources << path;
    }
    if (sources.isEmpty())
        return;
    AddImageFiles(sources);
    m_strProjectPath.clear();
}

void VorlisWindow::OpenFileFromSecondInstance(const QString& path)
{
    const bool bHadDocument = HasDocument();
    int nAnswer = QMessageBox::Yes;
    if (bHadDocument) {
        QMessageBox box(QMessageBox::Question, tr("Close"), tr("Do you want to close the open file?"),
                        QMessageBox::Yes | QMessageBox::No, this,
                        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        box.button(QMessageBox::Yes)->setText(tr("Yes"));
        box.button(QMessageBox::No)->setText(tr("No"));
        nAnswer = box.exec();
    }
    const OutsideFile kind = ClassifyOutsideFile(path, false);
    if (nAnswer != QMessageBox::Yes || (kind != kScanProjectFile && kind != kNotationProjectFile))
        return;
    cmd_CloseProject();
    if (bHadDocument && HasDocument())
        return;
    if (kind == kScanProjectFile)
        OpenScanProject(path);
    else
        OpenNotationProject(path, true);
}
