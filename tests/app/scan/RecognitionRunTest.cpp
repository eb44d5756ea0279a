#include "ScanFixture.h"
#include "kit/HeadlessHost.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "editor/services/EditorHost.h"
#include "recognition/run/OcrRunProgress.h"
#include "recognition/services/OcrRunHost.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>

using scantest::ScanTest;

namespace {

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

TEST_F(ScanTest, StopHereInPageTwoOfFiveKeepsTwoPagesAndDropsTheOtherEntries)
{
    UseStubs();
    QStringList pages;
    for (int i = 0; i < 5; ++i)
        pages << scantest::DrawPage(m_folder.file(QStringLiteral("s%1.png").arg(i)));
    onBuild = [this](int nPage) {
        if (nPage != 1)
            return;
        // The user presses "Stop here" while page 2 is being taken into the score.
        QMetaObject::invokeMethod(
            &Window(),
            [this] {
                if (auto* pStop = Window().GetProgressDialog()->findChild<QPushButton*>(QStringLiteral("pushButtonCancel")))
                    pStop->click();
            },
            Qt::QueuedConnection);
        while (!g_bOcrStopAfterPage.load())
            QThread::yieldCurrentThread();
    };
    Window().AddImageFiles(pages);
    ASSERT_TRUE(WaitForRunEnd());
    QApplication::processEvents();

    EXPECT_EQ(nRecognised.load(), 2);
    EXPECT_EQ(boxTexts, QStringList{QStringLiteral("Scanning process has been stopped.")});
    ASSERT_NE(Window().GetFrameView()->GetCurrentScore(), nullptr);
    EXPECT_EQ(Window().GetFrameView()->GetCurrentScore()->GetPageCount(), 2);
    EXPECT_EQ(EntryNames(), (QStringList{"s0.png", "s1.png"}));
    EXPECT_TRUE(ListMatchesRecords());
    EXPECT_EQ(g_nOcrStartPage.load(), 2);
    EXPECT_FALSE(g_bOcrStopAfterPage.load());
    EXPECT_FALSE(g_bOcrStopNow.load());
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
