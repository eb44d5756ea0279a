#include "dialogs/recognition/CDlgOCRProgress.h"
#include "dialogs/recognition/OcrRunDialogHost.h"

#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "platform/imaging/CxImage.h"
#include "recognition/builder/PageBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "recognition/run/OcrRunProgress.h"
#include "score/root/CScScore.h"

#include <QApplication>
#include <QPushButton>
#include <QSemaphore>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Answers the message boxes in the user's place and keeps what they showed.
class ScriptedProgressDialog : public CDlgOCRProgress
{
public:
    using CDlgOCRProgress::CDlgOCRProgress;
    int nAnswer = QMessageBox::Ok;          // of the failed-page question
    int nRotationAnswer = QMessageBox::Yes; // of the rotation question
    QStringList shown;

protected:
    int ShowQuestionBox(const QString& title, const QString& text,
                        QMessageBox::StandardButtons buttons) override
    {
        shown.append(title + QLatin1Char('|') + text);
        return buttons.testFlag(QMessageBox::Yes) ? nRotationAnswer : nAnswer;
    }
};

class CDlgOCRProgressTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        OcrRunHost::Register(&m_host);
        m_host.SetMessageHandler([this](const QString& message) { messages.append(message); });
        m_ocr.SetPageBuilder(
            [](CScScore* pScore, const OcrPageBuildInput&, std::vector<int>*, std::vector<int>*) {
                kit::AppendPage(pScore);
                return true;
            });
    }
    void TearDown() override
    {
        m_ocr.DeleteScore();
        kit::ScoreTest::TearDown();
    }

    // Creates the dialog as the main window does at the start of a run of nFiles files.
    void OpenDialog(int nFiles)
    {
        m_pDialog = new ScriptedProgressDialog;
        m_host.SetDialog(m_pDialog);
        m_pDialog->SetTotalFileCount(nFiles);
        m_pDialog->SetCurrentFileIndex(0);
        m_pDialog->SetOneFile(nFiles == 1);
        m_pDialog->UpdateCountingWord();
        m_pDialog->ShowProgress();
        // The completed count as it stands after each counter change of the run.
        QObject::connect(
            OcrRunProgress::Get(), &OcrRunProgress::updateIndicesForOneFile, m_pDialog,
            [this] { counts.append(m_pDialog->GetCompletedText()); }, Qt::QueuedConnection);
        QObject::connect(
            OcrRunProgress::Get(), &OcrRunProgress::pageDone, m_pDialog,
            [this] { counts.append(m_pDialog->GetCompletedText()); }, Qt::QueuedConnection);
    }

    void AddPages(const QStringList& sources)
    {
        for (int k = 0; k < sources.size(); ++k) {
            CxImage image;
            image.Create(10 + k, 40, 1);
            QString path = m_folder.file(QStringLiteral("page%1.bmp").arg(k));
            ASSERT_TRUE(image.Save(QFile::encodeName(path).constData(), CXIMAGE_FORMAT_BMP));
            m_ocr.AddPage(CMString(path), CMString(sources[k]));
        }
    }

    // Runs the recognition on a worker thread while this thread serves the dialog, as the application does.
    bool RunOnWorker()
    {
        std::atomic<bool> bDone{false};
        bool bResult = false;
        std::thread worker([&] {
            bResult = m_ocr.RecognizeFiles(nullptr);
            bDone = true;
        });
        while (!bDone)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        worker.join();
        QCoreApplication::processEvents();
        m_host.FinishRun();
        return bResult;
    }

    kit::TempFolder m_folder;
    OcrRunDialogHost m_host;
    COCRMusic m_ocr;
    QPointer<ScriptedProgressDialog> m_pDialog;
    QStringList counts;
    QStringList messages;
};

RecognizePageResult Recognised(const CxImage& image)
{
    RecognizePageResult result;
    result.status = RecognizeStatus::Ok;
    auto* pData = new SEMMusicData{};
    pData->m_nPageCount = 1;
    pData->pPages = new SEMPage{};
    pData->pPages->nOrigWidth = image.GetWidth();
    result.resultTree = OcrResultTree(pData, [](const SEMMusicData* p) {
        delete p->pPages;
        delete p;
    });
    return result;
}

} // namespace

TEST_F(CDlgOCRProgressTest, OneFileOfFivePagesCountsPages)
{
    AddPages({"book.pdf", "book.pdf", "book.pdf", "book.pdf", "book.pdf"});
    m_ocr.SetPageRecognizer(
        [](std::unique_ptr<CxImage> pImage, const RecognizePageRequest&) { return Recognised(*pImage); });
    OpenDialog(1);
    EXPECT_EQ(m_pDialog->GetCountingWord(), QStringLiteral("Pages"));
    EXPECT_TRUE(RunOnWorker());
    EXPECT_EQ(counts, QStringList({"0/5", "1/5", "1/5", "2/5", "2/5", "3/5", "3/5", "4/5", "4/5", "5/5"}));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(m_pDialog.isNull() || !m_pDialog->isVisible());
    delete m_pDialog;
}

TEST_F(CDlgOCRProgressTest, TwoFilesCountFiles)
{
    AddPages({"a.pdf", "a.pdf", "a.pdf", "b.png"});
    m_ocr.SetPageRecognizer(
        [](std::unique_ptr<CxImage> pImage, const RecognizePageRequest&) { return Recognised(*pImage); });
    OpenDialog(2);
    EXPECT_EQ(m_pDialog->GetCountingWord(), QStringLiteral("Files"));
    EXPECT_TRUE(RunOnWorker());
    // Page starts and ends alternate; in the file mode only the page ends change the count, which reads
    // 0/2, 0/2, 1/2, 2/2 after the four pages (a file counts once its last page is done).
    EXPECT_EQ(counts, QStringList({"0/2", "0/2", "0/2", "0/2", "0/2", "1/2", "1/2", "2/2"}));
    delete m_pDialog;
}

TEST_F(CDlgOCRProgressTest, StopHereDuringPageTwoEndsTheRunAndTellsTheUser)
{
    AddPages({"a.png", "b.png", "c.png"});
    QSemaphore stopped;
    OpenDialog(3);
    QObject::connect(m_pDialog, &CDlgOCRProgress::processCanceled, [&stopped] { stopped.release(); });
    QPushButton* pStop = m_pDialog->findChild<QPushButton*>(QStringLiteral("pushButtonCancel"));
    ASSERT_NE(pStop, nullptr);
    std::atomic<int> nPagesSeen{0};
    m_ocr.SetPageRecognizer([&](std::unique_ptr<CxImage> pImage, const RecognizePageRequest& request) {
        int nPage = nPagesSeen++;
        if (nPage == 1) {
            // The user presses "Stop here" while the engine works on page 2; the engine goes on to its next
            // stage check.
            QMetaObject::invokeMethod(pStop, "click", Qt::QueuedConnection);
            stopped.acquire();
            RecognizePageResult result;
            result.status = request.pfnProgress(40) != 0 ? RecognizeStatus::UserStop : RecognizeStatus::Ok;
            return result;
        }
        return Recognised(*pImage);
    });
    EXPECT_TRUE(RunOnWorker());
    EXPECT_EQ(nPagesSeen.load(), 2);
    ASSERT_NE(m_ocr.GetScore(), nullptr);
    EXPECT_EQ(m_ocr.GetScore()->GetPageCount(), 1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Scanning process has been stopped.")});
    EXPECT_FALSE(g_bOcrStopAfterPage.load());
    EXPECT_FALSE(g_bOcrStopNow.load());
    delete m_pDialog;
}

TEST_F(CDlgOCRProgressTest, TheQuestionsOfAPageNothingIsFoundOn)
{
    AddPages({"a.png"});
    OpenDialog(1);
    m_pDialog->nRotationAnswer = QMessageBox::Yes;
    m_pDialog->nAnswer = QMessageBox::Cancel;
    std::atomic<int> nAttempts{0};
    m_ocr.SetPageRecognizer([&](std::unique_ptr<CxImage>, const RecognizePageRequest&) {
        ++nAttempts;
        return RecognizePageResult();
    });
    EXPECT_FALSE(RunOnWorker());
    EXPECT_EQ(nAttempts.load(), 4);
    ASSERT_EQ(m_pDialog->shown.size(), 2);
    EXPECT_TRUE(m_pDialog->shown[0].startsWith(
        QStringLiteral("Rotate Page|Page 1 was not recognized and image rotation will be used")))
        << m_pDialog->shown[0].toStdString();
    EXPECT_EQ(
        m_pDialog->shown[1],
        QStringLiteral("|Cantivo couldn't recognize any element on page 1. Do you want to skip this page?"));
    // Cancel closed the dialog and stopped the engine; the run told why it failed.
    EXPECT_EQ(m_pDialog->result(), QDialog::Rejected);
    EXPECT_TRUE(g_bOcrStopNow.load());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Sorry, I could not recognize the notation")));
    delete m_pDialog;
}

TEST_F(CDlgOCRProgressTest, ADialogDestroyedWhileTheWorkerWaitsAnswersTheQuestion)
{
    // A host that says when the worker's question is on its way to the GUI thread.
    class SignallingHost : public OcrRunDialogHost
    {
    public:
        void PostQuestion(const std::shared_ptr<OcrQuestion>& pQuestion) override
        {
            OcrRunDialogHost::PostQuestion(pQuestion);
            posted.release();
        }
        QSemaphore posted;
    } host;
    OcrRunHost::Register(&host);
    OpenDialog(1);
    host.SetDialog(m_pDialog);
    std::atomic<bool> bDone{false};
    int nAnswer = 0;
    std::thread worker([&] {
        auto pQuestion = std::make_shared<OcrQuestion>(OcrQuestionKind::PageRotation, 0, 1);
        nAnswer = AskOcrQuestion(nullptr, pQuestion, 1);
        bDone = true;
    });
    // The question is posted to the GUI thread; the dialog goes before it is shown.
    host.posted.acquire();
    delete m_pDialog;
    worker.join();
    EXPECT_TRUE(bDone.load());
    EXPECT_EQ(nAnswer, kOcrAnswerNo);
    // The queued question finds no dialog and an answered question: nothing is shown, nothing breaks.
    QCoreApplication::processEvents();
    EXPECT_EQ(OcrProgressCallback(10), -1);
    OcrRunHost::Register(&m_host);
}
