// Pages of a document recognised on several threads at once give the score a run of one page at a time
// gives, and a stop ends the engine of every page under way.

#include "recognition/run/COCRMusic.h"

#include "../engine/StaffSearchPage.h"
#include "EmptyModelRun.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/TempFolder.h"
#include "musicxml/CMusicXML3.h"
#include "platform/imaging/CxImage.h"
#include "recognition/builder/CLoadSem.h"
#include "recognition/corpus/CorpusCheck.h"
#include "recognition/diag/DiagLog.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/RecognizePage.h"
#include "recognition/run/OcrModelSetup.h"
#include "recognition/run/OcrRunProgress.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "settings/strings/StringTables.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

QString CorpusPage(const QString& name)
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString folder = env.isEmpty() ? QStringLiteral("../shared/corpus") : QString::fromLocal8Bit(env);
    const QString path = QDir(folder).filePath(QStringLiteral("pages/%1.png").arg(name));
    return QFileInfo::exists(path) ? path : QString();
}

QDateTime PinnedClock()
{
    return QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);
}

// The pages through the run on nThreads threads, written as the converter writes them; empty when the run
// or the writing failed. The run's diagnostic log is open during it, as in the window, and its text is
// handed back.
QByteArray RecognisedMusicXml(const QStringList& pages, int nThreads, const QString& output,
                              int* pThreadsUsed, COCRMusic::BuildWork* pWork, QByteArray* pLog)
{
    COCRMusic ocr;
    for (const QString& page : pages)
        ocr.AddPage(CMString(page), CMString(QFileInfo(page).fileName()));
    ocr.SetPageThreads(nThreads);
    *pThreadsUsed = ocr.PageThreadsFor(pages.size());
    const int start = g_nOcrStartPage.exchange(0);
    DiagLogSetClock(&PinnedClock);
    DiagLogOpen(pages.first());
    const bool bRecognised = ocr.RecognizeFiles(nullptr);
    DiagLogClose();
    DiagLogSetClock(nullptr);
    QFile log(DiagLogGetPath());
    if (log.open(QIODevice::ReadOnly))
        *pLog = log.readAll();
    log.close();
    log.remove();
    g_nOcrStartPage = start;
    *pWork = ocr.GetLastBuildWork();
    QByteArray written;
    if (bRecognised && ocr.GetScore() && ocr.GetScore()->GetPageCount() == pages.size()) {
        CMusicXML3 writer(ocr.GetScore());
        QFile file(output);
        if (writer.WriteFile(output, 7) && file.open(QIODevice::ReadOnly))
            written = file.readAll();
    }
    ocr.DeleteScore();
    return written;
}

// Three pages of one song with lyrics, a title block and piano staves (the text reader, the classifier and
// every engine stage have work on each), recognised one page at a time and three at once. At once, each
// page's texts are read and its pieces classified on the page's own thread, and the build into the score
// in page order takes every reading and class over from there.
TEST(ParallelPagesTest, ThreePagesRecognisedAtOnceWriteTheMusicXmlOfOnePageAtATime)
{
    QStringList pages;
    for (int k = 1; k <= 3; ++k)
        pages.append(CorpusPage(QStringLiteral("Schubert__Franz_6_Wasserfluth-%1").arg(k)));
    if (pages.contains(QString()))
        GTEST_SKIP() << "no corpus";
    ASSERT_TRUE(RegisterMusicFonts());
    ASSERT_TRUE(CorpusCheck::EnsureEngineModel());
    ASSERT_TRUE(CreateSymbolRecognizer());
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    const int mode = ApplicationMode::Get();
    ApplicationMode::Set(ApplicationMode::kScan);

    kit::TempFolder folder;
    int nSerialThreads = 0;
    int nParallelThreads = 0;
    COCRMusic::BuildWork serialWork;
    COCRMusic::BuildWork parallelWork;
    QByteArray serialLog;
    QByteArray parallelLog;
    const QByteArray serial = RecognisedMusicXml(pages, 1, folder.file(QStringLiteral("serial.musicxml")),
                                                 &nSerialThreads, &serialWork, &serialLog);
    const QByteArray parallel = RecognisedMusicXml(pages, 3, folder.file(QStringLiteral("parallel.musicxml")),
                                                   &nParallelThreads, &parallelWork, &parallelLog);
    ApplicationMode::Set(mode);
    ReleaseSymbolRecognizer();

    EXPECT_EQ(nSerialThreads, 1);
    EXPECT_EQ(nParallelThreads, 3);
    ASSERT_FALSE(serial.isEmpty());
    EXPECT_GT(serial.count("<note"), 100) << "the pages should be read, not only their staves";
    ASSERT_EQ(parallel.size(), serial.size());
    EXPECT_TRUE(parallel == serial) << "the scores differ";
    // The pages built ahead on their threads write nothing of their own into the run's log.
    EXPECT_GT(serialLog.count('\n'), 10);
    EXPECT_TRUE(parallelLog == serialLog) << "the logs differ";
    EXPECT_EQ(serialWork.nReadingsServed + serialWork.nClassesServed, 0) << "one page at a time builds once";
    EXPECT_GT(parallelWork.nReadingsServed, 3 * 5) << "the texts of every page should be read ahead";
    EXPECT_GT(parallelWork.nClassesServed, 3) << "the pieces of every page should be classified ahead";
    EXPECT_EQ(parallelWork.nReadingsMade, 0) << "the build in page order should read no text itself";
    EXPECT_EQ(parallelWork.nClassesMade, 0) << "the build in page order should classify nothing itself";
}

// What the voice passes decide in the bars of a page, a row per staff's bar: each note's and rest's voice,
// value and dots, whether it shows, and its heads' keys.
QStringList PageVoices(CScScore* score, int nPage)
{
    QStringList rows;
    CScPage* page = score->GetPage(nPage);
    for (int s = 0; page && s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            if (!bar || !CLoadSem::StandsOnPage(bar, page))
                continue;
            QString row = QStringLiteral("staff %1 bar %2:").arg(s).arg(b);
            for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* note = qobject_cast<CScBaseNote*>(sub);
                if (!note)
                    continue;
                row += QStringLiteral(" v%1 t%2.%3%4")
                           .arg(note->GetVoice())
                           .arg(note->GetNoteType())
                           .arg(note->GetDotCount())
                           .arg(note->IsVisible() ? QString() : QStringLiteral(" hidden"));
                auto* stem = qobject_cast<CScStem*>(note);
                for (int h = 0; stem && h < stem->GetNoteHeadCount(); ++h)
                    row += QStringLiteral("/%1").arg(stem->GetNoteHead(h)->GetMIDIKey());
            }
            rows.append(row);
        }
    }
    return rows;
}

// The first page of a song recognised alone, and with its second page on two page threads: the build of
// the second page leaves the first as the build of the first left it.
TEST(ParallelPagesTest, TheSecondPageOfARunLeavesTheFirstPageAsARunOfItAloneBuildsIt)
{
    QStringList pages;
    for (int k = 1; k <= 2; ++k)
        pages.append(CorpusPage(QStringLiteral("Schubert__Franz_6_Wasserfluth-%1").arg(k)));
    if (pages.contains(QString()))
        GTEST_SKIP() << "no corpus";
    ASSERT_TRUE(RegisterMusicFonts());
    ASSERT_TRUE(CorpusCheck::EnsureEngineModel());
    ASSERT_TRUE(CreateSymbolRecognizer());
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    const int mode = ApplicationMode::Get();
    ApplicationMode::Set(ApplicationMode::kScan);
    const int start = g_nOcrStartPage.exchange(0);
    auto recognise = [&](const QStringList& document, QStringList* pFirstPage, QStringList* pSecondPage) {
        COCRMusic ocr;
        for (const QString& page : document)
            ocr.AddPage(CMString(page), CMString(QFileInfo(page).fileName()));
        ocr.SetPageThreads(2);
        g_nOcrStartPage = 0;
        const bool bRecognised = ocr.RecognizeFiles(nullptr);
        if (bRecognised && ocr.GetScore() && ocr.GetScore()->GetPageCount() == document.size()) {
            *pFirstPage = PageVoices(ocr.GetScore(), 0);
            if (pSecondPage)
                *pSecondPage = PageVoices(ocr.GetScore(), 1);
        }
        ocr.DeleteScore();
    };
    QStringList alone;
    QStringList first;
    QStringList second;
    recognise({pages[0]}, &alone, nullptr);
    recognise(pages, &first, &second);
    g_nOcrStartPage = start;
    ApplicationMode::Set(mode);
    ReleaseSymbolRecognizer();

    ASSERT_GT(alone.size(), 10) << "the first page's bars should be read";
    EXPECT_GT(alone.join(QString()).count(QStringLiteral(" v2 ")), 0)
        << "the page should hold a second voice";
    EXPECT_GT(second.size(), 10) << "the second page's bars should be read";
    ASSERT_EQ(first.size(), alone.size());
    for (int k = 0; k < alone.size(); ++k)
        EXPECT_EQ(first[k].toStdString(), alone[k].toStdString());
}

// Drawn pages of one staff with marks to cut, slow enough that all three are under way together.
class ParallelStopTest : public EmptyModelRunTest
{
};

TEST_F(ParallelStopTest, AStopRequestedWhileThreePagesRunEndsTheEngineOfEveryPage)
{
    COCRMusic ocr;
    for (int k = 0; k < 3; ++k) {
        stafftest::DrawnPage page(2480, 3508);
        for (int s = 0; s < 6; ++s) {
            const int top = 300 + s * 500;
            page.Staff(top, 20, 240, 2240, 2);
            for (int x = 400; x < 2100; x += 120)
                page.FillRect(top + 25, x, top + 40, x + 18 + k);
        }
        std::unique_ptr<CxImage> image(page.MakeImage());
        const QString name = QStringLiteral("page%1.bmp").arg(k);
        ASSERT_TRUE(image->Save(QFile::encodeName(folder.file(name)).constData(), CXIMAGE_FORMAT_BMP));
        ocr.AddPage(CMString(folder.file(name)), CMString(name));
    }

    // Each page's engine reports through the run's callback; once all three have passed their first stage
    // the stop is requested, as the dialog's button does from the GUI thread.
    std::mutex mutex;
    std::condition_variable changed;
    std::set<std::thread::id> threads;
    std::vector<RecognizePageResult> results;
    int nStarted = 0;
    bool bStopSent = false;
    std::thread stopper;
    static thread_local bool tbCounted;
    static std::function<void()> onFirstStage;
    onFirstStage = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        threads.insert(std::this_thread::get_id());
        ++nStarted;
        changed.notify_all();
        if (nStarted == 3 && !bStopSent) {
            bStopSent = true;
            stopper = std::thread([] { RequestOcrStop(true); });
        }
        // No page goes past its first stage before the other two have reached theirs (or the wait fails).
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return nStarted >= 3; });
    };
    ocr.SetPageRecognizer(
        [&](std::unique_ptr<CxImage> pImage, const RecognizePageRequest& request) {
            RecognizePageRequest counted = request;
            tbCounted = false;
            counted.pfnProgress = [](int n) {
                if (!tbCounted && n > 0) {
                    tbCounted = true;
                    onFirstStage();
                }
                return OcrProgressCallback(n);
            };
            RecognizePageResult result = RecognizePage(std::move(pImage), counted);
            std::lock_guard<std::mutex> lock(mutex);
            results.push_back(result);
            return result;
        },
        true);
    ocr.SetPageThreads(3);
    ClearOcrStopFlags();
    const int start = g_nOcrStartPage.exchange(0);
    const bool bDone = ocr.RecognizeFiles(nullptr);
    g_nOcrStartPage = start;
    if (stopper.joinable())
        stopper.join();
    ClearOcrStopFlags();
    onFirstStage = nullptr;

    EXPECT_FALSE(bDone) << "a stopped run builds no score";
    EXPECT_EQ(threads.size(), 3u) << "the three pages should run on three threads";
    ASSERT_EQ(results.size(), 3u) << "every page ran once and was not turned and tried again";
    for (const RecognizePageResult& result : results) {
        EXPECT_EQ(result.status, RecognizeStatus::UserStop);
        EXPECT_LT(result.nStageReached, 100);
    }
    if (ocr.GetScore()) {
        for (int k = 0; k < ocr.GetScore()->GetPageCount(); ++k)
            EXPECT_TRUE(ocr.GetScore()->GetPage(k)->IsUserEmptyPage());
        ocr.DeleteScore();
    }
}

} // namespace
