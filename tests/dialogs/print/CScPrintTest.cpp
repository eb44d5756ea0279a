/*
 * Prints scores into PDF files in a temporary folder and reads them back with Poppler to check
 * page count, paper size, orientation and where the ink lies. MakeScore builds a score of a given
 * page size, ScorePdfExport or a CScPrint subclass writes it, and Load and Render turn the result
 * into a document and an image at one pixel a point. Other tests look at scale and zoom inside a
 * running print, at page ranges, copies and progress, and at a failed export that must keep the
 * old file.
 */
#include "dialogs/print/CScPrint.h"
#include "dialogs/print/ScorePdfExport.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/InkCanvas.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPrinterInfo>
#include <gtest/gtest.h>
#include <poppler-qt5.h>

#include <memory>

namespace {

// Pages as points, the unit of the score's size settings divided by four.
constexpr int kA4Width = 595;
constexpr int kA4Height = 842;

class CScPrintTest : public kit::ScoreTest
{
protected:
    // The music fonts and drawing utilities a printed page needs, in the notation layout.
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        ASSERT_TRUE(RegisterMusicFonts());
        CMDCUtils::CreateCMDCUtils();
        ApplicationMode::Set(ApplicationMode::kNotation);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse, with the base fixture last because it was set up first.
        ApplicationMode::Reset();
        CMDCUtils::DeleteCMDCUtils();
        kit::ScoreTest::TearDown();
    }
    // A score of pages of one size (points), each with two systems of four bars of two staves.
    void MakeScore(int pages, int widthPt = kA4Width, int heightPt = kA4Height)
    {
        // Replaces the score of an earlier call, so a test can build one score per table row.
        score = std::make_unique<CScScore>();
        // Four units make a point: an A4 page of 595 x 842 points is stored as 2380 x 3368. The
        // same size goes into the head settings and into each page below.
        score->GetHeadSize()->SetPageWidth(static_cast<unsigned short>(widthPt * 4));
        score->GetHeadSize()->SetPageHeight(static_cast<unsigned short>(heightPt * 4));
        // Two systems of four bars use up eight bars a page, so three pages need 24.
        kit::BuildParts(score.get(), {2}, pages * 8);
        for (CScStaff* staff : kit::AllStaves(score.get()))
            for (int b = 0; b < staff->GetBarCount(); ++b)
                staff->GetBarAt(b)->SetClefType(1);
        for (int i = 0; i < pages; ++i) {
            CScPage* page = kit::AppendPage(score.get());
            page->SetWidth(widthPt * 4);
            page->SetHeight(heightPt * 4);
            kit::AppendSystem(page, 4);
            kit::AppendSystem(page, 4);
        }
    }
    QString PdfPath(const QString& name) { return folder.path() + QLatin1Char('/') + name; }
    std::unique_ptr<Poppler::Document> Load(const QString& path)
    {
        // Poppler hands over a raw pointer that the caller must delete. It is null when the file
        // cannot be opened, which fails the expectation and leaves a null result for the test to
        // check.
        std::unique_ptr<Poppler::Document> document(Poppler::Document::load(path));
        EXPECT_TRUE(document && !document->isLocked()) << path.toStdString();
        return document;
    }
    QImage Render(Poppler::Document* document, int page)
    {
        // A page number outside the document gives no page and so a null image. At 72 dpi a pixel
        // is a point, which lets the tests compare pixel positions with page positions.
        std::unique_ptr<Poppler::Page> one(document->page(page));
        return one ? one->renderToImage(72.0, 72.0) : QImage();
    }

    std::unique_ptr<CScScore> score;
    kit::TempFolder folder;
};

// Remembers the progress each page print reports.
class RecordingPrint : public CScPrint
{
public:
    using CScPrint::CScPrint;
    QVector<int> progress;

protected:
    void ShowProgress(int percent) override
    {
        progress.append(percent);
        CScPrint::ShowProgress(percent);
    }
};

TEST_F(CScPrintTest, AThreePageScoreExportsThreeA4PagesWithTheInkWhereThePageHasIt)
{
    MakeScore(3);
    ScorePdfExport exporter;
    const QString path = PdfPath(QStringLiteral("three.pdf"));
    ASSERT_TRUE(exporter.Export(score.get(), path));
    std::unique_ptr<Poppler::Document> document = Load(path);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), 3);
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<Poppler::Page> page(document->page(i));
        // A4 is 210 x 297 mm, about 595.28 x 841.89 points, so the whole-number sizes match just
        // within a tolerance.
        EXPECT_NEAR(page->pageSizeF().width(), kA4Width, 1.0);
        EXPECT_NEAR(page->pageSizeF().height(), kA4Height, 1.0);
        const QImage image = Render(document.get(), i);
        const QRect ink = kit::InkBounds(image);
        ASSERT_FALSE(ink.isNull()) << "page " << i;
        // The systems start at the page's left and top margins, drawn at one point a pixel; the treble clef
        // rises up to a dozen points above the top line.
        EXPECT_NEAR(ink.left(), CScPage::kDefaultMargin / 4, 2) << "page " << i;
        EXPECT_LE(ink.top(), CScPage::kDefaultMargin / 4);
        EXPECT_GE(ink.top(), CScPage::kDefaultMargin / 4 - 14);
        if (i == 0)
            kit::SaveTestImage(image);
    }
}

TEST_F(CScPrintTest, ANarrowPageIsScaledToThePaperHeightAndCentredAcrossIt)
{
    // Half an A4 page wide: it fills the height and stands in the middle of the width.
    MakeScore(1, kA4Width / 2, kA4Height);
    const QString path = PdfPath(QStringLiteral("narrow.pdf"));
    ASSERT_TRUE(ScorePdfExport().Export(score.get(), path));
    std::unique_ptr<Poppler::Document> document = Load(path);
    ASSERT_TRUE(document);
    const QImage image = Render(document.get(), 0);
    const QRect ink = kit::InkBounds(image);
    ASSERT_FALSE(ink.isNull());
    CScPage* page = score->GetPage(0);
    CScSystem* system = page->GetSystemAt(0);
    // The page is 595 / 2 = 297 points wide after integer division, so it starts at (595 - 297) /
    // 2 = 149. The system's position is in quarter points and is added on top of that.
    const double pageLeft = (kA4Width - kA4Width / 2) / 2.0;
    const double systemLeft = pageLeft + system->GetPosX() / 4.0;
    EXPECT_NEAR(ink.left(), systemLeft, 2.0);
    EXPECT_LE(ink.right(), pageLeft + kA4Width / 2 + 1);
    kit::SaveTestImage(image);
}

TEST_F(CScPrintTest, PagesMuchWiderThanHighExportLandscape)
{
    const struct
    {
        double ratio;
        bool landscape;
    } cases[] = {{1.31, true}, {1.2, false}, {1.0, false}, {0.7, false}};
    for (const auto& c : cases) {
        const int height = 400;
        // Adding 0.5 before the cast rounds the width: ratio 1.31 gives 524 and 1.2 gives 480,
        // both on a height of 400. The rows place the switch to landscape somewhere between these
        // two ratios.
        MakeScore(1, static_cast<int>(height * c.ratio + 0.5), height);
        const QString path = PdfPath(QStringLiteral("ratio.pdf"));
        ASSERT_TRUE(ScorePdfExport().Export(score.get(), path));
        std::unique_ptr<Poppler::Document> document = Load(path);
        ASSERT_TRUE(document);
        std::unique_ptr<Poppler::Page> page(document->page(0));
        const QSizeF size = page->pageSizeF();
        EXPECT_EQ(size.width() > size.height(), c.landscape) << c.ratio;
    }
}

TEST_F(CScPrintTest, AnA4PageOnItsPaperAt600DpiDrawsAtZoom800Centred)
{
    MakeScore(1);
    // A printer whose paper rectangle is 4960 x 7016 pixels (A4 at 600 dpi as a printer reports it).
    class PaperPrint : public CScPrint
    {
    public:
        using CScPrint::CScPrint;

    protected:
        // Fixes the paper size, so the expected numbers do not depend on a printer driver.
        QRect PaperRect() override { return QRect(0, 0, 4960, 7016); }
    };
    PaperPrint printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PdfPath(QStringLiteral("zoom.pdf")));
    // Makes this the current printer that the static PrintCurrentPage() uses; the paper size and
    // the page scale are read after it.
    printer.BeginPrinting(QPrinterInfo(printer), score.get());
    ASSERT_EQ(printer.GetPaperWidth(), 4960);
    ASSERT_EQ(printer.GetPaperHeight(), 7016);
    const float scale = printer.ComputePageScale(0);
    // The smaller of the two ratios wins, so that the whole page fits: 4960 / 595 = 8.3361 across,
    // 7016 / 842 = 8.3325 down.
    EXPECT_NEAR(scale, 8.3325, 0.0005);
    EXPECT_EQ(CScPrint::ZoomForScale(scale), 800);
    ASSERT_TRUE(printer.GetDC()->BeginPaint(&printer, CMRect(0, 0, 4960, 7016)));
    EXPECT_TRUE(CScPrint::PrintCurrentPage(0));
    EXPECT_EQ(printer.GetDC()->GetZoom(), 800);
    // (4960 - 595 x 8.3325) / 2 and (7016 - 842 x 8.3325) / 2, truncated.
    EXPECT_EQ(printer.GetDC()->GetViewportOrg(), CMPoint(1, 0));
    // The score has page 0 alone, so the numbers on either side are refused.
    EXPECT_FALSE(printer.PrintPage(1)) << "there is no second page";
    EXPECT_FALSE(printer.PrintPage(-1));
    printer.GetDC()->EndPaint();
    printer.EndPrinting(QPrinterInfo(printer));
    EXPECT_FALSE(CScPrint::PrintCurrentPage(0)) << "no current printer after the end";
}

TEST_F(CScPrintTest, TheChosenPageRangeAndCopiesDecideWhatPrints)
{
    // A from of 0 means that no range is set. Range 2 to 9 of five pages is cut to 2 to 5, which
    // is four pages; 4 to 5 of three pages leaves nothing and reports no progress. Two copies of
    // three pages count as six steps, each cut to a whole percent: 100 / 6 gives 16 and 500 / 6
    // gives 83.
    const struct
    {
        int pages, from, to, copies;
        int expectedPages;
        QVector<int> progress;
    } cases[] = {
        {5, 0, 0, 1, 5, {20, 40, 60, 80, 100}},
        {5, 2, 9, 1, 4, {25, 50, 75, 100}},
        {3, 0, 0, 2, 6, {16, 33, 50, 66, 83, 100}},
        {3, 4, 5, 1, 0, {}},
    };
    for (const auto& c : cases) {
        MakeScore(c.pages);
        const QString path = PdfPath(QStringLiteral("range.pdf"));
        // The rows share one file name; without this, a row could read the file of the row before.
        QFile::remove(path);
        RecordingPrint printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        if (c.from > 0)
            printer.setFromTo(c.from, c.to);
        printer.setCopyCount(c.copies);
        const int state = printer.Print(score.get(), false);
        // A range that selects no page is not an error either.
        EXPECT_NE(state, QPrinter::Error);
        EXPECT_EQ(printer.progress, c.progress) << c.pages << " pages from " << c.from;
        if (c.expectedPages == 0)
            continue;
        std::unique_ptr<Poppler::Document> document = Load(path);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->numPages(), c.expectedPages) << c.pages << " pages from " << c.from;
    }
}

// Keeps the warning instead of showing it.
class QuietExport : public ScorePdfExport
{
public:
    QStringList warnings;

protected:
    void ShowWarning(const QString& title, const QString& text) override { warnings << title + ": " + text; }
};

TEST_F(CScPrintTest, AFailedExportWarnsAndKeepsTheOldFile)
{
    MakeScore(1);
    const QString path = PdfPath(QStringLiteral("kept.pdf"));
    {
        // The block closes the file, so its text is on disk before the export starts.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old file");
    }
    // A folder stands where the temporary file would be written, so the printer cannot write it.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("~$kept.pdf")));
    QuietExport exporter;
    EXPECT_FALSE(exporter.Export(score.get(), path));
    // The folder has to go before the second export can write its temporary file.
    ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral("~$kept.pdf")));
    EXPECT_EQ(exporter.warnings, QStringList{QStringLiteral("Warning: File error during conversion!")});
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the old file"));

    // A successful export replaces it and leaves no temporary file behind.
    EXPECT_TRUE(exporter.Export(score.get(), path));
    std::unique_ptr<Poppler::Document> document = Load(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->numPages(), 1);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.pdf")});
}

TEST_F(CScPrintTest, AnExportNameWithoutSuffixGetsPdf)
{
    EXPECT_EQ(ScorePdfExport::WithPdfSuffix(QStringLiteral("/a/score")), QStringLiteral("/a/score.pdf"));
    EXPECT_EQ(ScorePdfExport::WithPdfSuffix(QStringLiteral("/a/score.pdf")), QStringLiteral("/a/score.pdf"));
    // An empty name stays empty instead of becoming a bare suffix.
    EXPECT_EQ(ScorePdfExport::WithPdfSuffix(QString()), QString());
}

} // namespace
