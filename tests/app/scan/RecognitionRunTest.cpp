#include "ScanFixture.h"
#include "kit/HeadlessHost.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "dialogs/recognition/CDlgScanPreferences.h"
#include "editor/services/EditorHost.h"
#include "recognition/builder/PageBuilder.h"
#include "recognition/run/OcrRunProgress.h"
#include "recognition/services/OcrRunHost.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>

#include <mutex>

using scantest::ScanTest;

namespace {

// The share of a pane's pixels that are the white paper of a page image (the pane's own background is grey).
double PaperShare(QWidget* pPane)
{
    const QImage shot = pPane->grab().toImage();
    int nWhite = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            nWhite += shot.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
    }
    return shot.isNull() ? 0.0 : static_cast<double>(nWhite) / (shot.width() * shot.height());
}

CScTempoMsg* FirstTempoMark(CScScore* pScore, int nIndex = 0)
{
    CScGuideBar* pColumn = pScore ? pScore->GetPartList()->GetGuideBarAt(0) : nullptr;
    return pColumn ? qobject_cast<CScTempoMsg*>(pColumn->GetSubObjectOfKindAt(nIndex, ScKind::kTempo)) : nullptr;
}

} // namespace

TEST_F(ScanTest, SourcesBecomeEntriesInNameOrderAndPageNIsRecordN)
{
    UseStubs();
    const QString c = scantest::DrawPage(m_folder.file(QStringLiteral("c.png")));
    const QString a = scantest::WritePdf(m_folder.file(QStringLiteral("a.pdf")), 2);
    const QString b = scantest::DrawPage(m_folder.file(QStringLiteral("b.jpg")));
    QString countingWord;
    onBuild = [&](int nPage) {
        if (nPage == 0)
            QMetaObject::invokeMethod(&Window(), [&] { countingWord = Window().GetProgressDialog()->GetCountingWord(); });
    };
    Window().AddImageFiles({c, a, b});
    ASSERT_TRUE(WaitForRunEnd());
    QApplication::processEvents();

    EXPECT_EQ(editorFiles, (QStringList{a, b, c}));
    EXPECT_EQ(EntryNames(), (QStringList{"a.pdf", "b.jpg", "c.png"}));
    EXPECT_EQ(countingWord, QStringLiteral("Files"));
    EXPECT_EQ(Window().GetFilesList()->GetPieceCount(), 4);
    EXPECT_TRUE(ListMatchesRecords());
    ASSERT_NE(Window().GetFrameView()->GetCurrentScore(), nullptr);
    EXPECT_EQ(Window().GetFrameView()->GetCurrentScore()->GetPageCount(), 4);
    EXPECT_EQ(g_nOcrStartPage.load(), 4);
    // The PDF's pages were rendered at 300 dpi: A4 is 2480 pixels wide (595 points of the PDF give 2479).
    EXPECT_NEAR(QImage(Window().GetFilesList()->GetPiecePath(0)).width(), 2480, 1);
    // "LastPath" is the folder the files came from.
    EXPECT_EQ(Settings().value("LastPath").toString(), QFileInfo(a).absolutePath());
    EXPECT_TRUE(boxTexts.isEmpty()) << boxTexts.join(QLatin1Char('|')).toStdString();
}

TEST_F(ScanTest, TheFirstPageDecidesWhetherTheScoreIsLandscape)
{
    UseStubs();
    struct Case
    {
        QSize image;
        int nPageWidth;
        int nPageHeight;
        int nPaperWidth;
        int nPaperHeight;
    } cases[] = {{{3000, 2000}, 3568, 2540, 297, 210},
                 {{2600, 2000}, 3568, 2540, 297, 210},
                 {{2590, 2000}, 2540, 3568, 210, 297},
                 {{2000, 2000}, 2540, 3568, 210, 297}};
    int k = 0;
    for (const Case& c : cases) {
        Window().ClearDocument();
        std::unique_ptr<CScScore> pShown = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(pShown.get(), false));
        Window().AddImageFiles({scantest::DrawPage(m_folder.file(QStringLiteral("p%1.png").arg(k++)), c.image)});
        ASSERT_TRUE(WaitForRunEnd());
        CScScoreHeadSize* pSize = pShown->GetHeadSize();
        EXPECT_EQ(pSize->GetPageWidth(), c.nPageWidth) << c.image.width();
        EXPECT_EQ(pSize->GetPageHeight(), c.nPageHeight) << c.image.width();
        EXPECT_EQ(pSize->GetPrintPaperWidth(), c.nPaperWidth) << c.image.width();
        EXPECT_EQ(pSize->GetPrintPaperHeight(), c.nPaperHeight) << c.image.width();
        Window().GetFrameView()->DeleteDocument();
    }
}

// Runs over pages whose widths tell them apart, and the user's "Stop here" while a page is taken into the
// score.
class StoppedRunTest : public ScanTest
{
protected:
    // Pages that the stub recognises, each a pixel wider than the one before, named from the prefix.
    QStringList DrawPages(const QString& prefix, int nFirstWidth, int nCount)
    {
        QStringList pages;
        for (int i = 0; i < nCount; ++i)
            pages << scantest::DrawPage(m_folder.file(QStringLiteral("%1%2.png").arg(prefix).arg(i)),
                                        QSize(nFirstWidth + i, 877));
        return pages;
    }
    // The user presses "Stop here" while the nth page built (counted over the test) goes into the score.
    void StopWhileBuilding(int nPage)
    {
        onBuild = [this, nPage](int nBuilding) {
            if (nBuilding != nPage)
                return;
            QMetaObject::invokeMethod(
                &Window(),
                [this] {
                    if (auto* pStop =
                            Window().GetProgressDialog()->findChild<QPushButton*>(QStringLiteral("pushButtonCancel")))
                        pStop->click();
                },
                Qt::QueuedConnection);
            while (!g_bOcrStopAfterPage.load())
                QThread::yieldCurrentThread();
        };
    }
    // The widths of the pages recognised from now on, in the order of their runs.
    void RecordWidths()
    {
        onRecognise = [this](int, const CxImage& image) {
            const std::lock_guard<std::mutex> lock(m_widthsLock);
            widths << static_cast<int>(image.GetWidth());
            return scantest::RecognisedPage(image);
        };
    }
    QList<int> Widths()
    {
        const std::lock_guard<std::mutex> lock(m_widthsLock);
        return widths;
    }
    QAction* RemainingPages()
    {
        Window().RefreshUiState();
        return Action("actionRecognize_Remaining_Pages");
    }
    CScScore* Score() { return Window().GetScanProject().GetScore(); }

    QList<int> widths;
    std::mutex m_widthsLock;
};

TEST_F(StoppedRunTest, StopHereInPageTwoOfFiveKeepsTwoPagesAndTheThreeUnreadPagesListed)
{
    UseStubs();
    StopWhileBuilding(1);
    Window().AddImageFiles(DrawPages(QStringLiteral("s"), 620, 5));
    ASSERT_TRUE(WaitForRunEnd());
    QApplication::processEvents();

    EXPECT_EQ(nBuilt.load(), 2);
    EXPECT_EQ(boxTexts, QStringList{QStringLiteral("Scanning process has been stopped.")});
    ASSERT_NE(Window().GetFrameView()->GetCurrentScore(), nullptr);
    EXPECT_EQ(Window().GetFrameView()->GetCurrentScore()->GetPageCount(), 2);
    EXPECT_EQ(EntryNames(), (QStringList{"s0.png", "s1.png", "s2.png", "s3.png", "s4.png"}));
    EXPECT_TRUE(ListMatchesRecords());
    EXPECT_EQ(g_nOcrStartPage.load(), 2);
    EXPECT_EQ(Window().GetReadPageCount(), 2);
    EXPECT_TRUE(RemainingPages()->isEnabled());
    EXPECT_FALSE(g_bOcrStopAfterPage.load());
    EXPECT_FALSE(g_bOcrStopNow.load());
}

// Recognize Remaining Pages reads the pages a stop left, and only those, into the score after its pages;
// Escape on its options reads nothing. A project saved with unread pages opens with them unread.
TEST_F(StoppedRunTest, TheRemainingPagesAreRecognisedIntoTheScoreAfterItsPages)
{
    for (const bool bReopened : {false, true}) {
        SCOPED_TRACE(bReopened ? "saved and opened again" : "straight after the stop");
        Window().ClearDocument();
        UseStubs();
        nBuilt = 0;
        StopWhileBuilding(1);
        RecordWidths();
        widths.clear();
        Window().AddImageFiles(DrawPages(QStringLiteral("s"), 620, 5));
        ASSERT_TRUE(WaitForRunEnd());
        QApplication::processEvents();
        ASSERT_EQ(Score()->GetPageCount(), 2);
        if (bReopened) {
            const QString project = m_folder.file(QStringLiteral("stopped.ctvo"));
            ASSERT_TRUE(Window().WriteProjectFile(project));
            Window().ClearDocument();
            ASSERT_TRUE(Window().OpenScanProject(project));
            ASSERT_NE(Score(), nullptr);
            ASSERT_EQ(Score()->GetPageCount(), 2);
            EXPECT_EQ(Window().GetFilesList()->GetPieceCount(), 5);
        }
        CScPage* pFirst = Score()->GetPage(0);
        CScPage* pSecond = Score()->GetPage(1);
        onBuild = nullptr;
        boxTexts.clear();

        // Escape on the options: nothing is read.
        m_pDriver = std::make_unique<uitest::ModalDriver>(
            [this](QWidget* pModal) {
                if (qobject_cast<CDlgScanPreferences*>(pModal))
                    QTest::keyClick(pModal, Qt::Key_Escape);
                else
                    Answer(pModal);
            },
            180000);
        ASSERT_TRUE(RemainingPages()->isEnabled());
        RemainingPages()->trigger();
        ASSERT_TRUE(WaitForRunEnd());
        EXPECT_EQ(nBuilt.load(), 2);
        EXPECT_EQ(Score()->GetPageCount(), 2);
        EXPECT_TRUE(RemainingPages()->isEnabled());

        m_pDriver = std::make_unique<uitest::ModalDriver>([this](QWidget* pModal) { Answer(pModal); }, 180000);
        RemainingPages()->trigger();
        ASSERT_TRUE(WaitForRunEnd());
        QApplication::processEvents();

        EXPECT_EQ(Widths(), (QList<int>{620, 621, 622, 623, 624}));
        EXPECT_EQ(nBuilt.load(), 5);
        ASSERT_NE(Score(), nullptr);
        EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), Score());
        EXPECT_EQ(Score()->GetPageCount(), 5);
        EXPECT_EQ(Score()->GetPage(0), pFirst);
        EXPECT_EQ(Score()->GetPage(1), pSecond);
        EXPECT_EQ(EntryNames(), (QStringList{"s0.png", "s1.png", "s2.png", "s3.png", "s4.png"}));
        EXPECT_TRUE(ListMatchesRecords());
        EXPECT_EQ(g_nOcrStartPage.load(), 5);
        EXPECT_FALSE(RemainingPages()->isEnabled());
        EXPECT_TRUE(boxTexts.isEmpty()) << boxTexts.join(QLatin1Char('|')).toStdString();
        VorlisWindow::SetSaved(true);
    }
}

// A stop after a first page without bars (a title page) leaves the pages that were not read listed and
// unread, without a score, the first of them shown in the Original pane, whether the stop was Escape while
// the next page was read or "Stop here" while the title page went into the score. Recognize Remaining Pages
// reads them into a score of their own.
TEST_F(StoppedRunTest, AStopAfterAFirstPageWithoutBarsKeepsTheUnreadPagesListedAndShown)
{
    for (const bool bEscape : {true, false}) {
        SCOPED_TRACE(bEscape ? "Escape while page two is read" : "Stop here while the title page is built");
        Window().ClearDocument();
        UseStubs();
        nBuilt = 0;
        boxTexts.clear();
        std::atomic<bool> bTitleBuilt{false};
        Window().GetScanProject().SetPageBuilder([&](CScScore* pScore, const OcrPageBuildInput&,
                                                     std::vector<int>* pWidths, std::vector<int>* pHeights) {
            const int nPage = nBuilt++;
            if (onBuild)
                onBuild(nPage);
            if (pScore->GetPartList()->GetPartCount() == 0)
                kit::BuildParts(pScore, {1}, 80);
            CScPage* pPage = kit::AppendPage(pScore);
            if (nPage > 0)
                kit::AppendSystem(pPage, 4);
            pWidths->push_back(pPage->GetWidth());
            pHeights->push_back(pPage->GetHeight());
            bTitleBuilt = true;
            return true;
        });
        onBuild = nullptr;
        onRecognise = nullptr;
        if (bEscape) {
            onRecognise = [&](int nPage, const CxImage& image) {
                if (nPage == 1) {
                    while (!bTitleBuilt.load())
                        QThread::yieldCurrentThread();
                    QMetaObject::invokeMethod(
                        &Window(), [this] { Window().GetProgressDialog()->reject(); }, Qt::QueuedConnection);
                    while (!g_bOcrStopNow.load())
                        QThread::yieldCurrentThread();
                }
                return scantest::RecognisedPage(image);
            };
        } else {
            StopWhileBuilding(0);
        }
        Window().AddImageFiles(DrawPages(QStringLiteral("s"), 620, 3));
        ASSERT_TRUE(WaitForRunEnd());
        QApplication::processEvents();

        EXPECT_EQ(nBuilt.load(), 1);
        EXPECT_EQ(Score(), nullptr);
        EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), nullptr);
        EXPECT_EQ(EntryNames(), (QStringList{"s1.png", "s2.png"}));
        EXPECT_EQ(Window().GetFilesList()->GetPieceCount(), 2);
        EXPECT_TRUE(ListMatchesRecords());
        EXPECT_TRUE(Window().HasDocument());
        EXPECT_EQ(g_nOcrStartPage.load(), 0);
        CFilesListItem* pFirst = Window().GetFilesList()->GetItemWidget(0);
        ASSERT_NE(pFirst, nullptr);
        EXPECT_EQ(pFirst->getInnerListWidget()->GetSelectedRow(), 0);
        EXPECT_TRUE(Window().GetImageSourceView()->HasImage());
        EXPECT_GT(PaperShare(Window().GetImageSourceView()), 0.2);
        ASSERT_TRUE(RemainingPages()->isEnabled());
        // The listed pages are a project: the File menu saves and closes it.
        auto* pFileMenu = Window().findChild<QMenu*>(QStringLiteral("menuFile"));
        ASSERT_NE(pFileMenu, nullptr);
        QMetaObject::invokeMethod(pFileMenu, "aboutToShow");
        EXPECT_TRUE(Action("actionOmcSave")->isEnabled());
        EXPECT_TRUE(Action("actionClose_File")->isEnabled());
        const QString project =
            m_folder.file(bEscape ? QStringLiteral("escaped.ctvo") : QStringLiteral("stopped.ctvo"));
        chosenFiles = QStringList{project};
        Action("actionOmcSave")->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(QFileInfo::exists(project));
        EXPECT_TRUE(VorlisWindow::IsSaved());

        onBuild = nullptr;
        onRecognise = nullptr;
        boxTexts.clear();
        RemainingPages()->trigger();
        ASSERT_TRUE(WaitForRunEnd());
        QApplication::processEvents();

        EXPECT_EQ(nBuilt.load(), 3);
        ASSERT_NE(Score(), nullptr);
        EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), Score());
        EXPECT_EQ(Score()->GetPageCount(), 2);
        EXPECT_EQ(EntryNames(), (QStringList{"s1.png", "s2.png"}));
        EXPECT_TRUE(ListMatchesRecords());
        EXPECT_EQ(g_nOcrStartPage.load(), 2);
        EXPECT_FALSE(RemainingPages()->isEnabled());
        EXPECT_TRUE(boxTexts.isEmpty()) << boxTexts.join(QLatin1Char('|')).toStdString();
        VorlisWindow::SetSaved(true);
    }
}

// A stop while the first page is being read, before any page went into a score, leaves the document as the
// run found it: its pages listed and unread, no score; Recognize Remaining Pages reads them all. Saved so, the
// project opens so.
TEST_F(StoppedRunTest, AStopDuringTheFirstPageKeepsItsPagesListedForRecognizeRemainingPages)
{
    for (const bool bReopened : {false, true}) {
        SCOPED_TRACE(bReopened ? "saved and opened again" : "straight after the stop");
        Window().ClearDocument();
        UseStubs();
        nBuilt = 0;
        widths.clear();
        onRecognise = [this](int, const CxImage& image) {
            bool bFirst = false;
            {
                const std::lock_guard<std::mutex> lock(m_widthsLock);
                widths << static_cast<int>(image.GetWidth());
                bFirst = widths.size() == 1;
            }
            if (bFirst) {
                // Escape on the progress dialog, while the page is read.
                QMetaObject::invokeMethod(
                    &Window(), [this] { Window().GetProgressDialog()->reject(); }, Qt::QueuedConnection);
                while (!g_bOcrStopNow.load())
                    QThread::yieldCurrentThread();
            }
            return scantest::RecognisedPage(image);
        };
        const QString pdf = scantest::WritePdf(m_folder.file(QStringLiteral("two.pdf")), 2);
        Window().AddImageFiles({pdf});
        ASSERT_TRUE(WaitForRunEnd());
        QApplication::processEvents();
        EXPECT_EQ(nBuilt.load(), 0);
        if (bReopened) {
            const QString project = m_folder.file(QStringLiteral("unread.ctvo"));
            ASSERT_TRUE(Window().WriteProjectFile(project));
            Window().ClearDocument();
            ASSERT_TRUE(Window().OpenScanProject(project));
        }

        EXPECT_EQ(Score(), nullptr);
        EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), nullptr);
        EXPECT_EQ(EntryNames(), QStringList{QStringLiteral("two.pdf")});
        EXPECT_EQ(Window().GetFilesList()->GetPieceCount(), 2);
        EXPECT_TRUE(ListMatchesRecords());
        EXPECT_TRUE(Window().HasDocument());
        EXPECT_EQ(g_nOcrStartPage.load(), 0);
        // The first page is selected and shown.
        CFilesListItem* pEntry = Window().GetFilesList()->GetItemWidget(0);
        ASSERT_NE(pEntry, nullptr);
        EXPECT_EQ(pEntry->getInnerListWidget()->GetSelectedRow(), 0);
        EXPECT_TRUE(Window().GetImageSourceView()->HasImage());
        EXPECT_GT(PaperShare(Window().GetImageSourceView()), 0.2);
        ASSERT_TRUE(RemainingPages()->isEnabled());

        RemainingPages()->trigger();
        ASSERT_TRUE(WaitForRunEnd());
        QApplication::processEvents();

        EXPECT_EQ(nBuilt.load(), 2);
        EXPECT_EQ(Widths().size(), 3);
        ASSERT_NE(Score(), nullptr);
        EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), Score());
        EXPECT_EQ(Score()->GetPageCount(), 2);
        EXPECT_EQ(EntryNames(), QStringList{QStringLiteral("two.pdf")});
        EXPECT_TRUE(ListMatchesRecords());
        EXPECT_EQ(g_nOcrStartPage.load(), 2);
        EXPECT_FALSE(RemainingPages()->isEnabled());
        VorlisWindow::SetSaved(true);
    }
}

// Pages added to a document that a stop left with unread pages come after those pages, which the run reads
// first.
TEST_F(StoppedRunTest, PagesAddedAfterAStopAreReadAfterTheUnreadPages)
{
    UseStubs();
    StopWhileBuilding(0);
    RecordWidths();
    Window().AddImageFiles(DrawPages(QStringLiteral("s"), 620, 3));
    ASSERT_TRUE(WaitForRunEnd());
    QApplication::processEvents();
    ASSERT_EQ(Score()->GetPageCount(), 1);
    onBuild = nullptr;

    boxAnswer = QMessageBox::Yes; // "Add to Document"
    ASSERT_FALSE(Window().AskAddToExistingDocument());
    Window().AddImageFiles(DrawPages(QStringLiteral("t"), 700, 1));
    ASSERT_TRUE(WaitForRunEnd());
    QApplication::processEvents();

    EXPECT_EQ(Widths(), (QList<int>{620, 621, 622, 700}));
    EXPECT_EQ(Score()->GetPageCount(), 4);
    EXPECT_EQ(EntryNames(), (QStringList{"s0.png", "s1.png", "s2.png", "t0.png"}));
    EXPECT_TRUE(ListMatchesRecords());
    EXPECT_EQ(g_nOcrStartPage.load(), 4);
    EXPECT_FALSE(RemainingPages()->isEnabled());
    VorlisWindow::SetSaved(true);
}

TEST_F(ScanTest, ACancelledTempoQuestionInsertsNoTempoAndTheFieldKeeps120)
{
    struct CancellingHost : HeadlessEditorHost
    {
        int AskFirstTempo(int) override { return 0; }
    } host;
    EditorHost::Register(&host);
    UseStubs();
    Window().AddImageFiles({scantest::DrawPage(m_folder.file(QStringLiteral("t.png")))});
    ASSERT_TRUE(WaitForRunEnd());
    CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pScore, nullptr);
    // Cancelled, the question leaves the score as the recognition made it; it plays at the default tempo.
    EXPECT_EQ(FirstTempoMark(pScore), nullptr);
    EXPECT_EQ(Window().GetTempoField()->text(), QStringLiteral("120"));
    kit::UseHeadless<EditorHost, HeadlessEditorHost>();
}

TEST_F(ScanTest, AFirstTempoMarkThatCannotBePlayedIsSetTo120InsteadOfGettingASecond)
{
    std::unique_ptr<CScScore> pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
    ASSERT_TRUE(Window().GetFrameView()->AttachDocument(pScore.get(), false));
    CScGuideBar* pColumn = pScore->GetPartList()->GetGuideBarAt(0);
    CScTempoMsg* pMark = pColumn->AddTempoMsg(nullptr, 120, true);
    ASSERT_NE(pMark, nullptr);
    pMark->SetPlayValue(400);
    Window().EnsureFirstTempoMark();
    EXPECT_EQ(FirstTempoMark(pScore.get()), pMark);
    EXPECT_EQ(pMark->GetPlayValue(), 120);
    EXPECT_EQ(FirstTempoMark(pScore.get(), 1), nullptr);
    EXPECT_EQ(Window().GetTempoField()->text(), QStringLiteral("120"));
    Window().GetFrameView()->DeleteDocument();
}

TEST_F(ScanTest, WhileTheWorkerAppendsToTheShownScoreTheWindowDoesNotReadIt)
{
    UseStubs();
    Window().AddImageFiles({scantest::DrawPage(m_folder.file(QStringLiteral("first.png")))});
    ASSERT_TRUE(WaitForRunEnd());
    CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pScore, nullptr);
    ASSERT_EQ(pScore, Window().GetScanProject().GetScore());

    // Pages added to the listed document are appended to the same score while the builder holds.
    QSemaphore release;
    ASSERT_TRUE(StartHeldRun(release));

    CScoreView* pView = Window().GetFrameView()->GetScoreView();
    EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), nullptr);
    EXPECT_EQ(pView->GetScore(), nullptr);
    pView->repaint();
    Window().GetImageSourceView()->repaint();
    Window().UpdateInstrumentBox();
    Window().ShowSourcePage(0, Window().GetFilesList()->GetPiecePath(0), 300, true, true);
    Window().GetImageSourceView()->repaint();
    // The pane could not take its page from the score, so its rendering is still asked for.
    EXPECT_TRUE(Window().GetImageSourceView()->IsRenderRequested());
    EXPECT_EQ(Window().GetScoreTempo(), 120);
    release.release();

    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), pScore);
    EXPECT_EQ(pScore->GetPageCount(), 2);
    EXPECT_TRUE(ListMatchesRecords());
}

TEST_F(ScanTest, StoppingAndWaitingAnswersTheQuestionTheWorkerWaitsOn)
{
    // A host that takes the question and never shows it, as when the GUI blocks before it gets to it.
    struct HoldingHost : HeadlessOcrRunHost
    {
        void PostQuestion(const std::shared_ptr<OcrQuestion>& pQuestion) override
        {
            pPending = pQuestion;
            posted.release();
        }
        std::shared_ptr<OcrQuestion> pPending;
        QSemaphore posted;
    } host;
    UseStubs();
    // Nothing is found on the page, so the run asks whether to turn it.
    onRecognise = [](int, const CxImage&) { return RecognizePageResult(); };
    OcrRunHost::Register(&host);
    Window().AddImageFiles({scantest::DrawPage(m_folder.file(QStringLiteral("q.png")))});
    ASSERT_TRUE(WaitUntil([&] { return host.posted.tryAcquire(); }, 60000));
    ASSERT_FALSE(host.pPending->IsAnswered());

    Window().StopRecognitionAndWait();
    EXPECT_TRUE(host.pPending->IsAnswered());
    EXPECT_EQ(host.pPending->WaitForAnswer(), host.pPending->StopAnswer());
    // The run has ended and its end is taken: nothing was recognised, so nothing is listed.
    EXPECT_FALSE(Window().IsRecognitionRunning());
    EXPECT_EQ(nRecognised.load(), 1);
    EXPECT_EQ(Window().GetFilesList()->count(), 0);
    EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), nullptr);
    kit::UseHeadless<OcrRunHost, HeadlessOcrRunHost>();
}
