/*
 * Prints a score's pages centred on the paper and scaled to fit it. Print runs the whole job:
 * optional dialog, PrepareForPrinting, then PrintPages, which opens the painter and sends the
 * pages one by one through PrintCurrentPage to PrintPage. BeginPrinting does the same preparation
 * for a caller without starting the page loop, and EndPrinting closes it. The preparation must
 * come first, because it sets the page and paper sizes that the scale and the centring are
 * computed from.
 */
#include "dialogs/print/CScPrint.h"

#include "foundation/draw/CMDC.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/structure/CScPage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProgressDialog>

namespace {

// The printer that PrintCurrentPage draws with. PrepareForPrinting sets it as its last step;
// Print, EndPrinting and the destructor clear it, and while it is null no page is drawn.
CScPrint* gCurrentPrinter = nullptr;

// Model units are quarter points: 288 logical units per inch.
constexpr int kLogicalPerInch = 288;
constexpr int kUnitsPerPoint = 4;
// The zoom is scale x 96 percent; with 75 device units per inch one point is then exactly `scale` device
// pixels (75 x 96 / 100 = 72 points per inch).
constexpr int kPrintDeviceResolution = 75;
constexpr float kLandscapeRatio = 1.3f;

const char* const kProgressStyle =
    "QDialog {background-color: rgb(43, 43, 43);} "
    "QLabel {background-color: rgb(43, 43, 43); color: rgb(255, 255, 255); } "
    "QProgressBar {border: 1px solid #292929; background-color:#7F7F7F; text-align: center; color:white;} "
    "QProgressBar::chunk { background-color:#0099CC; width: 1px; margin: 0px;}";

} // namespace

CScPrint::CScPrint(QPrinter::PrinterMode mode) : QPrinter(mode), m_pDC(std::make_unique<CMDC>()) {}

CScPrint::CScPrint(const QPrinterInfo& info, QPrinter::PrinterMode mode)
    : QPrinter(info, mode), m_pDC(std::make_unique<CMDC>())
{
    gCurrentPrinter = nullptr;
}

CScPrint::~CScPrint()
{
    // Only this printer's own entry is cleared, so destroying one printer does not end the job of
    // another, and no pointer to a destroyed printer stays behind.
    if (gCurrentPrinter == this)
        gCurrentPrinter = nullptr;
    delete m_pProgress;
}

void CScPrint::SetTexts(const QString& title, const QString& label)
{
    m_title = title;
    m_label = label;
}

int CScPrint::Print(CScScore* score, bool showDialog)
{
    if (!isValid())
        return printerState();
    m_pScore = score;
    if (showDialog) {
        QPrintDialog dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return QPrinter::Aborted;
    }
    // Taken after the dialog, since the user may have picked another printer there.
    const QPrinterInfo info(*this);
    PrepareForPrinting(info);
    const int state = PrintPages();
    gCurrentPrinter = nullptr;
    return state;
}

bool CScPrint::PageSetup()
{
    QPageSetupDialog dialog(this);
    return dialog.exec() == QDialog::Accepted;
}

void CScPrint::BeginPrinting(const QPrinterInfo& info, CScScore* score)
{
    m_pScore = score;
    PrepareForPrinting(info);
}

void CScPrint::EndPrinting(const QPrinterInfo& info)
{
    Q_UNUSED(info);
    gCurrentPrinter = nullptr;
}

void CScPrint::PrepareForPrinting(const QPrinterInfo& info)
{
    m_pDC->SetPrintingState(true);
    m_pDC->SetResolution(kLogicalPerInch);
    m_pDC->SetDeviceResolution(kPrintDeviceResolution);
    CScScoreHeadSize* size = m_pScore ? m_pScore->GetHeadSize() : nullptr;
    // Model units become whole points: a width of 2380 gives 595. Without a score both sizes are
    // 0, which ComputePageScale answers with scale 1.
    m_nPageWidth = size ? size->GetPageWidth() / kUnitsPerPoint : 0;
    m_nPageHeight = size ? size->GetPageHeight() / kUnitsPerPoint : 0;
    if (outputFormat() == QPrinter::PdfFormat) {
        setPageOrientation(QPageLayout::Portrait);
        // The height test keeps the division from a zero divisor. A page of 842 x 595 points has
        // the ratio 1.42 and turns to landscape; one of 700 x 600 has 1.17 and stays portrait.
        if (m_nPageWidth > m_nPageHeight && m_nPageHeight > 0 &&
            static_cast<double>(m_nPageWidth) / m_nPageHeight > static_cast<double>(kLandscapeRatio))
            setPageOrientation(QPageLayout::Landscape);
    } else {
        qDebug() << "Printer Name:" << info.printerName();
        const QList<int> resolutions = info.supportedResolutions();
        for (int dpi : resolutions)
            qDebug() << "dpi:" << dpi;
        if (!resolutions.isEmpty() && resolutions.last() > 0)
            setResolution(resolutions.last());
    }
    // The page is centred on the paper itself, so the painter's origin is the paper's corner.
    setFullPage(true);
    // Must follow the choice of orientation and resolution, as the pixel size depends on both:
    // Letter paper at 600 dpi is 5100 x 6600.
    const QRect paper = PaperRect();
    m_nPaperWidth = paper.width();
    m_nPaperHeight = paper.height();
    gCurrentPrinter = this;
}

QRect CScPrint::PaperRect()
{
    return pageLayout().fullRectPixels(resolution());
}

void CScPrint::CreateProgressDialog()
{
    // The dialog has no parent that would delete it, so the one of an earlier job goes here and
    // the last one in the destructor.
    delete m_pProgress;
    // The null button text leaves out the cancel button.
    m_pProgress = new QProgressDialog(m_label, QString(), 0, 100, nullptr);
    m_pProgress->setWindowTitle(m_title);
    m_pProgress->setWindowFlags(m_pProgress->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_pProgress->setWindowModality(Qt::WindowModal);
    m_pProgress->setValue(0);
    m_pProgress->setFixedSize(m_pProgress->size());
    m_pProgress->setStyleSheet(QString::fromLatin1(kProgressStyle));
    m_pProgress->show();
    // Lets the dialog appear before the page loop keeps the thread busy.
    QCoreApplication::processEvents();
}

void CScPrint::ShowProgress(int percent)
{
    if (m_pProgress)
        m_pProgress->setValue(percent);
    qDebug() << "Printing pages %: " << percent;
}

int CScPrint::PrintPages()
{
    if (!m_pScore)
        return printerState();
    // A printer that cannot begin (a PDF file that cannot be written) prints nothing: that is an error, not
    // the idle state the printer is left in.
    if (!m_pDC->BeginPaint(this, CMRect(0, 0, m_nPaperWidth, m_nPaperHeight)))
        return QPrinter::Error;
    CreateProgressDialog();
    m_pDC->save();
    m_pDC->SetClipRect(CMRect(0, 0, 100000, 100000));
    const int pageCount = m_pScore->GetPageCount();
    // Qt counts pages from 1 and gives 0 for an unset range, so -1 here becomes the first page.
    // Pages 3 to 5 give first = 2, last = 4 and n = 3. A range that starts past the last page
    // prints no page.
    int first = fromPage() - 1;
    if (first < pageCount) {
        if (first < 0)
            first = 0;
        int last = toPage() - 1;
        if (toPage() == 0 || last >= pageCount)
            last = pageCount - 1;
        const int n = last - first + 1;
        // A printer that makes the copies itself (CUPS) is sent each page once; a PDF file gets every copy.
        const int copies = supportsMultipleCopies() ? 1 : copyCount();
        const int total = n * copies;
        bool started = false;
        for (int c = 0; c < copies && n > 0; ++c) {
            for (int j = 0; j < n; ++j) {
                // Beginning to paint already opens the first sheet; a new page before it would
                // leave a blank one in front.
                if (started)
                    newPage();
                started = true;
                // Each copy runs through the whole range, so copies come out collated: 2, 3, 4, 2,
                // 3, 4, or 4, 3, 2 each time with the last page first.
                const int index = pageOrder() == QPrinter::LastPageFirst ? last - j : first + j;
                // For 3 pages in 2 copies, the second page of the second copy gives (3 + 1 + 1) /
                // 6, shown as 83.
                const double progress = static_cast<double>(c * n + j + 1) / total * 100.0;
                ShowProgress(static_cast<int>(progress));
                PrintCurrentPage(index);
            }
        }
    }
    m_pDC->restore();
    m_pDC->EndPaint();
    return printerState();
}

bool CScPrint::PrintCurrentPage(int index)
{
    if (!gCurrentPrinter)
        return false;
    return gCurrentPrinter->PrintPage(index);
}

// Device pixels per point, the smaller ratio so that the page fits both ways: 595 x 842 points on
// 5100 x 6600 pixels gives 8.57 and 7.84, so 7.84 is used.
float CScPrint::ComputePageScale(int index)
{
    Q_UNUSED(index);
    if (m_nPageWidth <= 0 || m_nPageHeight <= 0)
        return 1.0f;
    const float byWidth = static_cast<float>(m_nPaperWidth) / static_cast<float>(m_nPageWidth);
    const float byHeight = static_cast<float>(m_nPaperHeight) / static_cast<float>(m_nPageHeight);
    return std::min(byWidth, byHeight);
}

// Adding 0.5 rounds to the nearest percent: a scale of 7.84 gives 752.64 and so 753.
int CScPrint::ZoomForScale(float scale)
{
    return static_cast<short>(static_cast<int>(scale * 96.0f + 0.5f));
}

bool CScPrint::PrintPage(int index)
{
    if (!m_pScore || index < 0 || index >= m_pScore->GetPageCount())
        return false;
    m_pDC->SetAntialiasing(false);
    m_fScale = ComputePageScale(index);
    CScPage* page = m_pScore->GetPage(index);
    // A missing page within the range counts as handled; false is kept for a missing score or an
    // index out of range.
    if (!page)
        return true;
    const float pageWidth = static_cast<float>(page->GetWidth() / kUnitsPerPoint);
    const float pageHeight = static_cast<float>(page->GetHeight() / kUnitsPerPoint);
    // Half of the paper left over goes on each side: 5100 pixels less 595 x 7.84 leaves about 435,
    // so the page starts at 217. The page's own size is used here, while the scale comes from the
    // size in the score's head.
    const int x0 = static_cast<int>((static_cast<float>(m_nPaperWidth) - pageWidth * m_fScale) / 2.0f);
    const int y0 = static_cast<int>((static_cast<float>(m_nPaperHeight) - pageHeight * m_fScale) / 2.0f);
    m_pDC->SetWindowOrg(0, 0);
    m_pDC->SetViewportOrg(x0, y0);
    m_pDC->SetZoom(ZoomForScale(m_fScale));
    // Every voice prints alike: the score's current voice is cleared while the page draws.
    CScScoreHeadVoice* voice = m_pScore->GetHeadVoice();
    const unsigned char currentVoice = voice ? voice->GetCurrentVoice() : 0;
    if (voice)
        voice->SetCurrentVoice(0);
    page->Draw(m_pDC.get(), m_pScore);
    if (voice)
        voice->SetCurrentVoice(currentVoice);
    return true;
}
