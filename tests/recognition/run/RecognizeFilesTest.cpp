/*
 * Runs COCRMusic::RecognizeFiles on tiny pages, mostly with stubs for the engine and the page
 * builder, and checks what a run reports, asks, builds and leaves behind. AddPages writes pages
 * whose width tells their index, StubRecognize reads the index back and lets outcomeOf decide the
 * attempt, and HostRecorder notes the questions and answers them at once. The start page, the stop
 * flags and the registered host are global, so a test that runs several times resets the first two
 * itself. The last tests cover parallel pages, a stop during a question, and the real engine.
 */
#include "recognition/run/COCRMusic.h"
#include "recognition/run/CDlgOcrPreference.h"

#include "foundation/thread/CMThread.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "platform/imaging/CxImage.h"
#include "recognition/builder/PageBuilder.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/run/OcrRunProgress.h"
#include "recognition/run/RecognitionUtilities.h"
#include "recognition/services/OcrRunHost.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScPage.h"

#include <QDir>
#include <QFileInfo>
#include <QSemaphore>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace {

// What the stub engine does with one attempt: recognise it, fail it, throw inside, or let a hook run first.
enum class Outcome
{
    Recognised,
    Failed,
    Exception,
};

// Pages are told apart by their size: page k of a test is (10 + k) pixels wide and 40 high, so a turned
// attempt shows as a wide image.
struct Attempt
{
    int nPage;
    // True for an image wider than high. A left and a right turn look alike here, and an
    // upside-down page looks upright.
    bool bTurned;
};

// Answers inside PostQuestion, before it returns, so a run has no wait for a user. Rotation and
// failed-page questions get the answers set in the fields below; other kinds get the question's
// own default.
class HostRecorder : public HeadlessOcrRunHost
{
public:
    void PostQuestion(const std::shared_ptr<OcrQuestion>& pQuestion) override
    {
        questions.push_back({pQuestion->Kind(), pQuestion->PageIndex(), pQuestion->StatusOnEntry(),
                             pQuestion->OldPath(), pQuestion->NewPath()});
        int nAnswer = pQuestion->DefaultAnswer();
        if (pQuestion->Kind() == OcrQuestionKind::PageRotation)
            nAnswer = nRotationAnswer;
        if (pQuestion->Kind() == OcrQuestionKind::FailedPage)
            nAnswer = nFailedAnswer;
        pQuestion->Answer(nAnswer);
    }
    void ReportRunFailure(const QString& message) override { failures.append(message); }

    struct Asked
    {
        OcrQuestionKind kind;
        int nPageIndex;
        int nStatus;
        QString oldPath;
        QString newPath;
    };
    std::vector<Asked> questions;
    QStringList failures;
    // Yes lets a page that failed upright be tried turned; No gives it up after that one attempt.
    int nRotationAnswer = kOcrAnswerYes;
    // Ok leaves an empty page and goes on to the next one; Cancel stops the run.
    int nFailedAnswer = kOcrAnswerOk;
};

// Makes a result of one page with the size of the image it was read from, which the tests find
// again in the page record. The tree owns both allocations and frees them through the deleter.
OcrResultTree MakeTree(const CxImage& image)
{
    auto* pData = new SEMMusicData{};
    pData->m_nPageCount = 1;
    pData->pPages = new SEMPage{};
    pData->pPages->nOrigWidth = image.GetWidth();
    pData->pPages->nOrigHeight = image.GetHeight();
    pData->pPages->nSpacing = 7 * 1024;
    return OcrResultTree(pData, [](const SEMMusicData* p) {
        delete p->pPages;
        delete p;
    });
}

// Holds a COCRMusic whose recogniser and builder are stubs that write into the fixture's vectors,
// where the tests read how the run went. A test steers the run through outcomeOf, onAttempt and
// the host's answers, or puts in a recogniser or builder of its own.
class RecognizeFilesTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        OcrRunHost::Register(&m_host);
        m_ocr.SetPageRecognizer([this](std::unique_ptr<CxImage> pImage, const RecognizePageRequest& request) {
            return StubRecognize(std::move(pImage), request);
        });
        // One score page per built page, so the tests can count what the run put into the score.
        m_ocr.SetPageBuilder([this](CScScore* pScore, const OcrPageBuildInput& input,
                                    std::vector<int>* pWidths, std::vector<int>* pHeights) {
            builtDpi.push_back(input.nXDpi);
            kit::AppendPage(pScore);
            pWidths->push_back(100);
            pHeights->push_back(200);
            return true;
        });
    }

    // Adds pages 0..n-1 of the given sources, each a one-bit BMP of its own width.
    void AddPages(const QStringList& sources)
    {
        for (int k = 0; k < sources.size(); ++k) {
            CxImage image;
            // Page 0 is 10 pixels wide, page 1 is 11, and so on. Up to page 29 the width stays
            // under the height of 40, which StubRecognize needs to tell upright from turned.
            image.Create(10 + k, 40, 1);
            image.SetPaletteColor(0, 0, 0, 0);
            image.SetPaletteColor(1, 255, 255, 255);
            QString path = m_folder.file(QStringLiteral("page%1.bmp").arg(k));
            ASSERT_TRUE(image.Save(QFile::encodeName(path).constData(), CXIMAGE_FORMAT_BMP));
            // The run reads the BMP at path; the source name tells which file the page came from
            // and gives a turned image its name.
            m_ocr.AddPage(CMString(path), CMString(sources[k]));
        }
    }

    // Plays the engine for one attempt: it notes the page, runs the hook, reports progress at 0,
    // 50 and 100, and then gives the outcome that outcomeOf chooses. A non-zero return from the
    // progress callback ends it with UserStop before outcomeOf is asked.
    RecognizePageResult StubRecognize(std::unique_ptr<CxImage> pImage, const RecognizePageRequest& request)
    {
        bool bTurned = pImage->GetWidth() > pImage->GetHeight();
        // Takes the side that carries the index: page 2 comes as 12 by 40 upright and as 40 by 12
        // turned, and both give 12 - 10 = 2.
        int nPage = (bTurned ? pImage->GetHeight() : pImage->GetWidth()) - 10;
        // Noted before outcomeOf runs, so the attempt number starts at 1 and attempts.back() is
        // the attempt at hand.
        attempts.push_back({nPage, bTurned});
        // Runs ahead of the first progress report, so a stop requested in the hook is already set
        // when the callback is asked.
        if (onAttempt)
            onAttempt(nPage);
        RecognizePageResult result;
        for (int nStage = 0; nStage <= 100; nStage += 50) {
            // Read before the callback, so each entry holds what the report before it left.
            totals.push_back(OcrRunProgress::Get()->nTotalValue.load());
            if (request.pfnProgress && request.pfnProgress(nStage) != 0) {
                result.status = RecognizeStatus::UserStop;
                return result;
            }
        }
        Outcome outcome =
            outcomeOf ? outcomeOf(nPage, static_cast<int>(attempts.size())) : Outcome::Recognised;
        if (outcome == Outcome::Exception) {
            result.status = RecognizeStatus::Exception;
            return result;
        }
        if (outcome == Outcome::Failed)
            return result;
        result.status = RecognizeStatus::Ok;
        result.resultTree = MakeTree(*pImage);
        return result;
    }

    int CountQuestions(OcrQuestionKind kind) const
    {
        int n = 0;
        for (const auto& asked : m_host.questions)
            n += asked.kind == kind ? 1 : 0;
        return n;
    }

    // Gives 0 when there is no score, so a count of 1 also shows that the score is still there.
    int CountEmptyPages() const
    {
        int n = 0;
        for (int i = 0; m_ocr.GetScore() && i < m_ocr.GetScore()->GetPageCount(); ++i)
            n += m_ocr.GetScore()->GetPage(i) && m_ocr.GetScore()->GetPage(i)->IsUserEmptyPage() ? 1 : 0;
        return n;
    }

    void TearDown() override
    {
        m_ocr.DeleteScore();
        kit::ScoreTest::TearDown();
    }

    kit::TempFolder m_folder;
    HostRecorder m_host;
    COCRMusic m_ocr;
    std::vector<Attempt> attempts;
    std::vector<int> totals;
    std::vector<int> builtDpi;
    // nAttempt counts over the whole run, not within a page. While this is empty, StubRecognize
    // recognises each attempt.
    std::function<Outcome(int nPage, int nAttempt)> outcomeOf;
    std::function<void(int nPage)> onAttempt;
};

} // namespace

TEST_F(RecognizeFilesTest, FivePagesOfOneFileAreReportedPageByPage)
{
    AddPages({"book.pdf", "book.pdf", "book.pdf", "book.pdf", "book.pdf"});
    std::vector<std::pair<int, int>> indices;
    std::vector<int> done;
    int nReset = -1;
    OcrRunProgress* pProgress = OcrRunProgress::Get();
    QObject::connect(pProgress, &OcrRunProgress::resetControls, [&](int n) { nReset = n; });
    QObject::connect(pProgress, &OcrRunProgress::updateIndicesForOneFile,
                     [&](int a, int b) { indices.emplace_back(a, b); });
    QObject::connect(pProgress, &OcrRunProgress::pageDone, [&](int n) { done.push_back(n); });

    EXPECT_TRUE(m_ocr.RecognizeFiles(nullptr));
    // The progress object outlives the test and the lambdas refer to the test's locals, so the
    // connections are cut right after the run.
    QObject::disconnect(pProgress, nullptr, nullptr, nullptr);

    EXPECT_EQ(nReset, 5);
    ASSERT_EQ(indices.size(), 5u);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(indices[static_cast<size_t>(k)], std::make_pair(k, 5));
    EXPECT_EQ(done, (std::vector<int>{1, 1, 1, 1, -1}));
    // The callback's total is completed pages * 100 + stage.
    ASSERT_EQ(totals.size(), 15u);
    // An entry trails its own report by one. Entry 4 is page 1 at stage 50 and shows the total
    // from stage 0, 1 * 100 + 0; entry 14 is page 4 at stage 100 and shows the one from stage 50,
    // 4 * 100 + 50.
    EXPECT_EQ(totals[1], 0);
    EXPECT_EQ(totals[4], 100);
    EXPECT_EQ(totals[14], 450);
    EXPECT_EQ(m_ocr.GetScore()->GetPageCount(), 5);
    // A full run leaves the start page behind the last page, so a further run would find nothing
    // to read.
    EXPECT_EQ(g_nOcrStartPage.load(), 5);
    EXPECT_EQ(m_ocr.GetPageAt(2)->nOrigWidth, 12);
    EXPECT_TRUE(m_host.questions.empty());
}

// The score of a run marks the staves that show the bar-level symbols as a score made by hand does: the first
// staff of the first part and the first staff of the first strings part (bracket group 7), no other.
TEST_F(RecognizeFilesTest, TheScoreOfARunMarksTheStavesThatShowBarLevelSymbols)
{
    m_ocr.SetPageBuilder([](CScScore* pScore, const OcrPageBuildInput&, std::vector<int>* pWidths,
                            std::vector<int>* pHeights) {
        if (pScore->GetStaffCount() == 0) {
            kit::BuildParts(pScore, {1, 1, 1}, 2);
            // Parts 1 and 2 form the strings group, so staff 1 is its first staff and staff 2 must
            // stay unmarked.
            for (int p : {1, 2})
                pScore->GetPartList()->GetPartAt(p)->SetBracketGroupID(7);
        }
        kit::AppendPage(pScore);
        pWidths->push_back(100);
        pHeights->push_back(200);
        return true;
    });
    AddPages({"quartet.png"});
    ASSERT_TRUE(m_ocr.RecognizeFiles(nullptr));
    CScScore* score = m_ocr.GetScore();
    ASSERT_EQ(score->GetStaffCount(), 3);
    EXPECT_TRUE(score->GetStaffAt(0)->IsGuideMsgShow());
    EXPECT_TRUE(score->GetStaffAt(1)->IsGuideMsgShow());
    EXPECT_FALSE(score->GetStaffAt(2)->IsGuideMsgShow());
}

TEST_F(RecognizeFilesTest, NothingToRecogniseSendsNothing)
{
    AddPages({"a.png"});
    // With one page, a start page of 1 leaves nothing to read.
    g_nOcrStartPage = 1;
    int nSignals = 0;
    QObject::connect(OcrRunProgress::Get(), &OcrRunProgress::resetControls, [&](int) { ++nSignals; });
    EXPECT_FALSE(m_ocr.RecognizeFiles(nullptr));
    QObject::disconnect(OcrRunProgress::Get(), nullptr, nullptr, nullptr);
    EXPECT_EQ(nSignals, 0);
    EXPECT_TRUE(attempts.empty());
}

TEST_F(RecognizeFilesTest, APageRecognisedOnlyTurnedLeftAsksFirstAndTakesTheTurnedImage)
{
    AddPages({"scan.png"});
    // Copied before the run, which puts the turned image's path in its place.
    const CMString original = m_ocr.GetPagePath(0);
    outcomeOf = [](int, int nAttempt) { return nAttempt == 3 ? Outcome::Recognised : Outcome::Failed; };

    EXPECT_TRUE(m_ocr.RecognizeFiles(nullptr));
    ASSERT_EQ(attempts.size(), 3u);
    EXPECT_FALSE(attempts[0].bTurned);
    EXPECT_TRUE(attempts[1].bTurned);
    ASSERT_EQ(m_host.questions.size(), 2u);
    EXPECT_EQ(m_host.questions[0].kind, OcrQuestionKind::PageRotation);
    EXPECT_EQ(m_host.questions[0].nStatus, 1); // the page number goes in
    EXPECT_EQ(m_host.questions[1].kind, OcrQuestionKind::ReplaceFilePath);

    // The name is made from the source name "scan.png", not from the file page0.bmp that was read.
    QString expected = QDir(GetOcrTempFolder()).filePath(QStringLiteral("scan(L).bmp"));
    EXPECT_EQ(m_host.questions[1].oldPath, original);
    EXPECT_EQ(m_host.questions[1].newPath, expected);
    EXPECT_EQ(m_ocr.GetPagePath(0), expected);
    CxImage saved(QFile::encodeName(expected).constData(), CXIMAGE_FORMAT_BMP);
    ASSERT_TRUE(saved.IsValid());
    EXPECT_EQ(saved.GetWidth(), 40);
    EXPECT_EQ(saved.GetHeight(), 10);
}

TEST_F(RecognizeFilesTest, TwoPagesOfOneSourceTurnedAlikeKeepImagesOfTheirOwn)
{
    // Same source and same turn: a file name made from these two alone would let the second image
    // overwrite the first.
    AddPages({"scan.png", "scan.png"});
    outcomeOf = [this](int, int) { return attempts.back().bTurned ? Outcome::Recognised : Outcome::Failed; };
    EXPECT_TRUE(m_ocr.RecognizeFiles(nullptr));
    EXPECT_NE(m_ocr.GetPagePath(0), m_ocr.GetPagePath(1));
    EXPECT_TRUE(QFileInfo::exists(m_ocr.GetPagePath(0)));
    EXPECT_TRUE(QFileInfo::exists(m_ocr.GetPagePath(1)));
}

TEST_F(RecognizeFilesTest, NoToTheRotationQuestionGivesThePageUpWithoutTheFailedPageQuestion)
{
    AddPages({"a.png", "b.png"});
    m_host.nRotationAnswer = kOcrAnswerNo;
    outcomeOf = [](int nPage, int) { return nPage == 0 ? Outcome::Failed : Outcome::Recognised; };

    EXPECT_TRUE(m_ocr.RecognizeFiles(nullptr));
    EXPECT_EQ(attempts.size(), 2u);
    EXPECT_EQ(CountQuestions(OcrQuestionKind::PageRotation), 1);
    EXPECT_EQ(CountQuestions(OcrQuestionKind::FailedPage), 0);
    // The page given up still takes its place in the score, so the page after it stays the second.
    EXPECT_EQ(CountEmptyPages(), 1);
    EXPECT_EQ(m_ocr.GetScore()->GetPageCount(), 2);
}

TEST_F(RecognizeFilesTest, AFailedPageIsAskedAboutAfterAllFourAttempts)
{
    // Page 0 fails in all four orientations. With Ok, page 1 follows and needs one attempt, 4 + 1
    // = 5; with Cancel, page 1 is not tried, which leaves 4.
    struct Case
    {
        int nAnswer;
        int nAttemptsExpected; // of both pages
        bool bStopNow;
    } cases[] = {{kOcrAnswerOk, 5, false}, {kOcrAnswerCancel, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nAnswer);
        COCRMusic ocr;
        ocr.SetPageRecognizer([this](std::unique_ptr<CxImage> pImage, const RecognizePageRequest& request) {
            return StubRecognize(std::move(pImage), request);
        });
        m_ocr.Close();
        attempts.clear();
        m_host.questions.clear();
        m_host.nFailedAnswer = c.nAnswer;
        // Cancel sets the stop flag and a run moves the start page. Both are global, so without
        // this reset one case would affect the next.
        ClearOcrStopFlags();
        g_nOcrStartPage = 0;
        for (int k = 0; k < 2; ++k) {
            CxImage image;
            image.Create(10 + k, 40, 1);
            QString path = m_folder.file(QStringLiteral("f%1.bmp").arg(k));
            ASSERT_TRUE(image.Save(QFile::encodeName(path).constData(), CXIMAGE_FORMAT_BMP));
            ocr.AddPage(CMString(path), CMString(QStringLiteral("f.png")));
        }
        outcomeOf = [](int nPage, int) { return nPage == 0 ? Outcome::Failed : Outcome::Recognised; };
        bool bDone = ocr.RecognizeFiles(nullptr);
        EXPECT_EQ(static_cast<int>(attempts.size()), c.nAttemptsExpected);
        EXPECT_EQ(CountQuestions(OcrQuestionKind::FailedPage), 1);
        EXPECT_EQ(m_host.questions.back().nPageIndex, 0);
        EXPECT_EQ(g_bOcrStopNow.load(), c.bStopNow);
        // A cancelled run gave its last page up: no score is taken, and the reason is told.
        EXPECT_EQ(bDone, !c.bStopNow);
        EXPECT_EQ(m_host.failures.size(), c.bStopNow ? 1 : 0);
        ocr.DeleteScore();
        m_host.failures.clear();
    }
}

TEST_F(RecognizeFilesTest, TheLastPageGivenUpWithOkEndsWithoutAScoreAndWithoutAMessage)
{
    AddPages({"a.png", "b.png"});
    // Page 1 is the last one; giving it up decides the result of the run, although page 0 was
    // read.
    outcomeOf = [](int nPage, int) { return nPage == 1 ? Outcome::Failed : Outcome::Recognised; };
    EXPECT_FALSE(m_ocr.RecognizeFiles(nullptr));
    EXPECT_TRUE(m_host.failures.isEmpty());
    // No page counts as done, so the next run begins with the first page again.
    EXPECT_EQ(g_nOcrStartPage.load(), 0);
}

TEST_F(RecognizeFilesTest, AnEngineExceptionOnTheLastOrientationAsksAtOnce)
{
    AddPages({"a.png"});
    // The first three orientations fail in the ordinary way and the fourth ends in an engine
    // exception.
    outcomeOf = [](int, int nAttempt) { return nAttempt == 4 ? Outcome::Exception : Outcome::Failed; };
    EXPECT_FALSE(m_ocr.RecognizeFiles(nullptr));
    EXPECT_EQ(attempts.size(), 4u);
    EXPECT_EQ(CountQuestions(OcrQuestionKind::FailedPage), 1);
    EXPECT_EQ(CountEmptyPages(), 1);
}

TEST_F(RecognizeFilesTest, AnUnreadablePageBecomesAnEmptyPageAndTheRunReportsIt)
{
    AddPages({"a.png", "b.png", "c.png"});
    // Removed after it was added, so the run knows the page but cannot open it.
    QFile::remove(m_ocr.GetPagePath(1));
    EXPECT_FALSE(m_ocr.RecognizeFiles(nullptr));
    // The engine sees the first and the third page; opening the second fails before an attempt is
    // made.
    EXPECT_EQ(attempts.size(), 2u);
    EXPECT_EQ(CountEmptyPages(), 1);
    EXPECT_EQ(m_ocr.GetScore()->GetPageCount(), 3);
    EXPECT_EQ(m_host.failures, QStringList{QStringLiteral("Cannot open image file.")});
}

TEST_F(RecognizeFilesTest, StopHereDuringPageTwoKeepsPageOneAndEndsTheRun)
{
    AddPages({"a.png", "b.png", "c.png"});
    // The user presses "Stop here" while the engine works on page 2.
    onAttempt = [](int nPage) {
        if (nPage == 1)
            RequestOcrStop(true);
    };
    EXPECT_TRUE(m_ocr.RecognizeFiles(nullptr));
    EXPECT_EQ(attempts.size(), 2u);
    EXPECT_EQ(m_ocr.GetScore()->GetPageCount(), 1);
    EXPECT_EQ(CountEmptyPages(), 0);
    EXPECT_TRUE(m_host.questions.empty());
    EXPECT_TRUE(m_host.failures.isEmpty());
    EXPECT_EQ(m_ocr.GetPageAt(0)->nOrigWidth, 10);
    // The record of the page that was stopped is not filled, so its width is still 0.
    EXPECT_EQ(m_ocr.GetPageAt(1)->nOrigWidth, 0);
    // Pages 2 and 3 were not read: the next run starts with page 2.
    EXPECT_EQ(g_nOcrStartPage.load(), 1);
}

// Closing the progress dialog (or Escape on it) stops the engine on the page at hand: that page was not
// read, and gets no empty page in the score that would stand for it.
TEST_F(RecognizeFilesTest, AStopAtOnceLeavesThePageAtHandUnread)
{
    AddPages({"a.png", "b.png", "c.png"});
    onAttempt = [](int nPage) {
        if (nPage == 1)
            RequestOcrStopNow();
    };
    m_ocr.RecognizeFiles(nullptr);
    EXPECT_EQ(attempts.size(), 2u);
    ASSERT_NE(m_ocr.GetScore(), nullptr);
    EXPECT_EQ(m_ocr.GetScore()->GetPageCount(), 1);
    EXPECT_EQ(CountEmptyPages(), 0);
    EXPECT_TRUE(m_host.failures.isEmpty());
}

// The text-recognition preference goes to the engine with every page it is asked to read, as it stands when
// the run starts.
TEST_F(RecognizeFilesTest, EveryPageIsAskedWithTheTextRecognitionPreference)
{
    std::mutex mutex;
    std::vector<bool> asked;
    m_ocr.SetPageRecognizer([&](std::unique_ptr<CxImage> pImage, const RecognizePageRequest& request) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            asked.push_back(request.bRecognizeTexts);
        }
        RecognizePageResult result;
        result.status = RecognizeStatus::Ok;
        result.resultTree = MakeTree(*pImage);
        return result;
    });
    for (bool bTexts : {false, true}) {
        SCOPED_TRACE(bTexts);
        // Puts the same object back to where it was before a run: no score, no pages, no stop, and
        // the first page next.
        m_ocr.DeleteScore();
        m_ocr.Close();
        asked.clear();
        ClearOcrStopFlags();
        g_nOcrStartPage = 0;
        AddPages({"a.png", "b.png"});
        CDlgOcrPreference::SetState_TextRecog(bTexts);
        EXPECT_TRUE(m_ocr.RecognizeFiles(nullptr));
        // One entry for each page, so the preference has to reach the second page as well as the
        // first.
        EXPECT_EQ(asked, (std::vector<bool>{bTexts, bTexts}));
    }
}

TEST_F(RecognizeFilesTest, TheResolutionIsEstimatedAgainstA4At300Dpi)
{
    // A4 at 300 dpi is 3508 by 2480 pixels. The first case is that page lying on its side; the
    // second has half of both sides, so 150. In the third the long side alone would give 300 *
    // 3000 / 3508, about 257, but the short side of 2480 matches A4, and 300 is expected.
    struct Case
    {
        int nWidth;
        int nHeight;
        int nDpi;
    } cases[] = {{3508, 2480, 300}, {1240, 1754, 150}, {2480, 3000, 300}};
    for (const Case& c : cases) {
        CxImage image;
        image.Create(c.nWidth, c.nHeight, 1);
        QString path = m_folder.file(QStringLiteral("r%1.bmp").arg(c.nWidth));
        ASSERT_TRUE(image.Save(QFile::encodeName(path).constData(), CXIMAGE_FORMAT_BMP));
        m_ocr.AddPage(CMString(path), CMString(QStringLiteral("r.png")));
    }
    m_ocr.SetPageRecognizer([](std::unique_ptr<CxImage> pImage, const RecognizePageRequest&) {
        RecognizePageResult result;
        result.status = RecognizeStatus::Ok;
        result.resultTree = MakeTree(*pImage);
        return result;
    });
    EXPECT_TRUE(m_ocr.RecognizeFiles(nullptr));
    EXPECT_EQ(builtDpi, (std::vector<int>{300, 150, 300}));
}

TEST_F(RecognizeFilesTest, WhileTheFirstPageIsSlowTheOtherThreadGoesOnToLaterPages)
{
    // Two threads, eight pages; the first page's engine holds on until four later pages have been read,
    // as a long first page does while the short pages after it are done. The other thread must not wait for
    // the first page to be built before it takes pages past the first two.
    AddPages({"a.png", "b.png", "c.png", "d.png", "e.png", "f.png", "g.png", "h.png"});
    std::mutex mutex;
    std::condition_variable changed;
    std::set<int> read;
    bool bLaterPagesRead = false;
    m_ocr.SetPageRecognizer(
        [&](std::unique_ptr<CxImage> pImage, const RecognizePageRequest&) {
            // The width is enough here: each page is recognised upright at the first attempt, so
            // no turned image comes.
            const int nPage = pImage->GetWidth() - 10;
            std::unique_lock<std::mutex> lock(mutex);
            if (nPage == 0) {
                // Waiting gives the lock up, so the other thread can enter its pages. If they do
                // not come within ten seconds, the wait returns false and the test fails instead
                // of hanging.
                bLaterPagesRead = changed.wait_for(lock, std::chrono::seconds(10), [&] {
                    return read.count(1) && read.count(2) && read.count(3) && read.count(4);
                });
            }
            read.insert(nPage);
            changed.notify_all();
            RecognizePageResult result;
            result.status = RecognizeStatus::Ok;
            result.resultTree = MakeTree(*pImage);
            return result;
        },
        true);
    m_ocr.SetPageThreads(2);
    // With a single thread, page 0 would wait out the whole time limit, so the test ends here
    // instead.
    ASSERT_EQ(m_ocr.PageThreadsFor(8), 2);

    EXPECT_TRUE(m_ocr.RecognizeFiles(nullptr));
    EXPECT_TRUE(bLaterPagesRead) << "pages 2 to 5 should be read while page 1 is still under way";
    EXPECT_EQ(read.size(), 8u);
    EXPECT_EQ(m_ocr.GetScore()->GetPageCount(), 8);
}

TEST_F(RecognizeFilesTest, AStopAnswersTheQuestionTheWorkerWaitsOn)
{
    // A host that hands the question on and lets the test answer it later, as the GUI would.
    class SlowHost : public HeadlessOcrRunHost
    {
    public:
        void PostQuestion(const std::shared_ptr<OcrQuestion>& pQuestion) override
        {
            pPending = pQuestion;
            posted.release();
        }
        // Shares ownership, so the question lives on after the worker has dropped its own pointer.
        std::shared_ptr<OcrQuestion> pPending;
        QSemaphore posted;
    } host;
    OcrRunHost::Register(&host);

    int nAnswer = 0;
    std::thread worker([&nAnswer] {
        auto pQuestion = std::make_shared<OcrQuestion>(OcrQuestionKind::FailedPage, 2, kOcrAnswerOk);
        // Default and fallback are both Ok, so a Cancel can come from the stop alone.
        nAnswer = AskOcrQuestion(nullptr, pQuestion, kOcrAnswerOk);
    });
    // Waits until the question is out; a stop requested earlier would keep it from being posted.
    host.posted.acquire();
    RequestOcrStop(true);
    worker.join();
    EXPECT_EQ(nAnswer, kOcrAnswerCancel);
    // The GUI's late answer finds the question still alive and is ignored.
    EXPECT_FALSE(host.pPending->Answer(kOcrAnswerOk));

    // Once stopped, nothing more is asked.
    auto pLater = std::make_shared<OcrQuestion>(OcrQuestionKind::PageRotation, 0, 7);
    // Comes back with the value passed in, without a post to the host.
    EXPECT_EQ(AskOcrQuestion(nullptr, pLater, 7), 7);
    // The one release was taken by acquire above, so a further post would show as 1.
    EXPECT_EQ(host.posted.available(), 0);
    // host is a local of this test, so the fixture's host is registered again before it goes out
    // of scope.
    OcrRunHost::Register(&m_host);
}

TEST_F(RecognizeFilesTest, ACorpusPageThroughTheRealEngine)
{
    // Without the variable, the corpus is looked for relative to the working directory.
    QByteArray corpus = qgetenv("CANTIVO_CORPUS");
    QString folder = corpus.isEmpty() ? QStringLiteral("../shared/corpus") : QString::fromLocal8Bit(corpus);
    QString page = QDir(folder).absoluteFilePath(
        QStringLiteral("pages/Abbott__Jane_Bingham_Just_for_Today-1-200dpi.png"));
    if (!QFileInfo::exists(page))
        GTEST_SKIP() << "no corpus (CANTIVO_CORPUS)";
    std::vector<uint8_t> model;
    ASSERT_TRUE(ModelWriter().Build(&model));
    ASSERT_TRUE(SetOcrModelData(model.data(), static_cast<int>(model.size())));

    COCRMusic ocr;
    ocr.AddPage(CMString(page), CMString(QFileInfo(page).fileName()));
    EXPECT_TRUE(ocr.RecognizeFiles(nullptr));
    EXPECT_TRUE(m_host.questions.empty());
    const OCRPageRecord* pRecord = ocr.GetPageAt(0);
    // Loaded separately from the run, so the size in the record is checked against the file
    // itself.
    CxImage loaded(QFile::encodeName(page).constData(), CXIMAGE_FORMAT_PNG);
    EXPECT_EQ(pRecord->nOrigWidth, loaded.GetWidth());
    EXPECT_EQ(pRecord->nOrigHeight, loaded.GetHeight());
    EXPECT_GT(pRecord->nSpacing, 0);
    ASSERT_NE(ocr.GetScore(), nullptr);
    ocr.DeleteScore();
}
