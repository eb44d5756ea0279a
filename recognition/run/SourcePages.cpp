/*
 * Turns a source path into the list of page images that recognition reads. An image path is
 * checked and passed through, while a PDF is loaded with Poppler and rendered page by page into
 * PNG files. Both ways meet at the end, where either the pages or an error text is filled in.
 */
#include "recognition/run/SourcePages.h"

#include <poppler-qt5.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>

#include <memory>
#include <mutex>

namespace SourcePages {

namespace {

Q_LOGGING_CATEGORY(lcPoppler, "cantivo.scan.poppler")

QString Tr(const char* text)
{
    return QCoreApplication::translate("ImageEditor", text);
}

// Poppler writes the faults it mends on its own (a damaged cross-reference table, an unknown font) to the
// standard error stream; a PDF it cannot read at all is told to the user. Its lines go to the program's log,
// heard with CANTIVO_DEBUG.
void LogFromPoppler(const QString& message, const QVariant&)
{
    qCInfo(lcPoppler).noquote() << message;
}

void RoutePopplerLog()
{
    // The handler is set for the whole process, so one call is enough, even with several threads
    // asking.
    static std::once_flag once;
    std::call_once(once, [] { Poppler::setDebugErrorFunction(LogFromPoppler, QVariant()); });
}

} // namespace

bool IsPdf(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}

QStringList MakeSourcePages(const QString& path, const QString& resultFolder, QString* pError)
{
    QString error;
    QStringList pages;
    if (!IsPdf(path)) {
        QImageReader reader(path);
        // Looks at the format and the stated size without decoding the pixels, so damage further
        // in is not noticed here.
        if (reader.canRead() && reader.size().isValid())
            pages << path;
        else
            error = Tr("Cannot open image file.");
    } else {
        // Must come before the load, which may already report faults.
        RoutePopplerLog();
        std::unique_ptr<Poppler::Document> pDocument(Poppler::Document::load(path));
        // A document still locked needs a password, and none is asked for here.
        if (!pDocument || pDocument->isLocked()) {
            error = Tr("The PDF file cannot be read.");
        } else if (resultFolder.isEmpty() || !QDir().mkpath(resultFolder)) {
            error = Tr("No folder for the pages.");
        } else {
            pDocument->setRenderHint(Poppler::Document::Antialiasing, true);
            pDocument->setRenderHint(Poppler::Document::TextAntialiasing, true);
            // Drops only the last suffix: "suite.v2.pdf" gives "suite.v2".
            const QString base = QFileInfo(path).completeBaseName();
            for (int i = 0; i < pDocument->numPages(); ++i) {
                std::unique_ptr<Poppler::Page> pPage(pDocument->page(i));
                // A page that cannot be opened becomes a null image, so it fails in the same
                // branch as one that cannot be rendered or saved.
                const QImage image = pPage ? pPage->renderToImage(kPdfDpi, kPdfDpi) : QImage();
                QString target =
                    QDir(resultFolder).filePath(QStringLiteral("%1-%2.png").arg(base).arg(i + 1));
                // If "suite-1.png" is taken, "suite-1 (2).png" is tried next, then "(3)", until a
                // name is free.
                for (int n = 2; QFileInfo::exists(target); ++n)
                    target = QDir(resultFolder)
                                 .filePath(QStringLiteral("%1-%2 (%3).png").arg(base).arg(i + 1).arg(n));
                if (image.isNull() || !image.save(target, "PNG")) {
                    error = Tr("Page %1 of the PDF file cannot be rendered.").arg(i + 1);
                    pages.clear();
                    break;
                }
                pages << target;
            }
            // An error already set by a failed page is kept. Only a document with zero pages gets
            // this text.
            if (pages.isEmpty() && error.isEmpty())
                error = Tr("The PDF file has no pages.");
        }
    }
    // Written on success too, so an old text in the caller's string is cleared.
    if (pError)
        *pError = error;
    return pages;
}

} // namespace SourcePages
