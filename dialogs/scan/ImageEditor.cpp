#include "dialogs/scan/ImageEditor.h"

#include <poppler-qt5.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <QLoggingCategory>

#include <memory>
#include <mutex>

namespace {

Q_LOGGING_CATEGORY(lcPoppler, "cantivo.scan.poppler")

// Poppler writes the faults it mends on its own (a damaged cross-reference table, an unknown font) to the
// standard error stream; a PDF it cannot read at all is told to the user. Its lines go to the program's log,
// heard with CANTIVO_DEBUG.
void LogFromPoppler(const QString& message, const QVariant&)
{
    qCInfo(lcPoppler).noquote() << message;
}

void RoutePopplerLog()
{
    static std::once_flag once;
    std::call_once(once, [] { Poppler::setDebugErrorFunction(LogFromPoppler, QVariant()); });
}

} // namespace

ImageEditor::ImageEditor(int nMode, QWidget* pParent) : QDialog(pParent), m_nMode(nMode), m_pList(new QListWidget(this))
{
    setObjectName(QStringLiteral("ImageEditor"));
    setWindowTitle(tr("Pages to recognise"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(tr("These pages will be recognised:"), this));
    pLayout->addWidget(m_pList);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pLayout->addWidget(pButtons);
    resize(480, 360);
}

void ImageEditor::LoadFiles(const QStringList& files, const QString& resultFolder)
{
    m_editedFiles.clear();
    m_failures.clear();
    m_pList->clear();
    for (const QString& file : files) {
        QString error;
        const QStringList pages = MakeSourcePages(file, resultFolder, &error);
        if (pages.isEmpty()) {
            m_failures << QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), error);
            m_pList->addItem(m_failures.back());
            continue;
        }
        m_editedFiles.insert(file, pages);
        m_pList->addItem(tr("%1: %n page(s)", nullptr, pages.size()).arg(QFileInfo(file).fileName()));
    }
}

QStringList ImageEditor::MakeSourcePages(const QString& path, const QString& resultFolder, QString* pError)
{
    QString error;
    QStringList pages;
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0) {
        QImageReader reader(path);
        if (reader.canRead() && reader.size().isValid())
            pages << path;
        else
            error = tr("Cannot open image file.");
    } else {
        RoutePopplerLog();
        std::unique_ptr<Poppler::Document> pDocument(Poppler::Document::load(path));
        if (!pDocument || pDocument->isLocked()) {
            error = tr("The PDF file cannot be read.");
        } else if (resultFolder.isEmpty() || !QDir().mkpath(resultFolder)) {
            error = tr("No folder for the pages.");
        } else {
            pDocument->setRenderHint(Poppler::Document::Antialiasing, true);
            pDocument->setRenderHint(Poppler::Document::TextAntialiasing, true);
            const QString base = QFileInfo(path).completeBaseName();
            for (int i = 0; i < pDocument->numPages(); ++i) {
                std::unique_ptr<Poppler::Page> pPage(pDocument->page(i));
                const QImage image = pPage ? pPage->renderToImage(kPdfDpi, kPdfDpi) : QImage();
                // A page that does not render fails the whole file: with a page missing the rest would be misnumbered.
                QString target = QDir(resultFolder).filePath(QStringLiteral("%1-%2.png").arg(base).arg(i + 1));
                for (int n = 2; QFileInfo::exists(target); ++n)
                    target = QDir(resultFolder).filePath(QStringLiteral("%1-%2 (%3).png").arg(base).arg(i + 1).arg(n));
                if (image.isNull() || !image.save(target, "PNG")) {
                    error = tr("Page %1 of the PDF file cannot be rendered.").arg(i + 1);
                    pages.clear();
                    break;
                }
                pages << target;
            }
            if (pages.isEmpty() && error.isEmpty())
                error = tr("The PDF file has no pages.");
        }
    }
    if (pError)
        *pError = error;
    return pages;
}
