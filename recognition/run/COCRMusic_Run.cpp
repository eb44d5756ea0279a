// The recognition run over the pages of the scan project, on the recognition worker thread.

#include "recognition/run/COCRMusic.h"

#include "foundation/strings/CMStringList.h"
#include "foundation/thread/CMThread.h"
#include "platform/imaging/CxImage.h"
#include "recognition/builder/CLoadSem.h"
#include "recognition/builder/OcrTextReader.h"
#include "recognition/builder/PageBuilder.h"
#include "recognition/builder/SemClassificationLog.h"
#include "recognition/builder/SemPageServices.h"
#include "recognition/builder/SemSymbolClassifier.h"
#include "recognition/diag/DiagLog.h"
#include "recognition/run/CDlgOcrPreference.h"
#include "recognition/run/OcrModelSetup.h"
#include "recognition/run/OcrPagePool.h"
#include "recognition/run/OcrRunProgress.h"
#include "recognition/run/RecognitionUtilities.h"
#include "recognition/services/OcrRunHost.h"
#include "score/graphics/CScImageMsg.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/structure/CScPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <vector>

void SetOcrPageImages(const CxImage& page);

namespace {

// Marks of the four orientations: as loaded, turned right, turned left, upside down.
const char* const kAttemptMarks[4] = {"", "(R)", "(L)", "(Z)"};

bool IsRunStopRequested(const CMThread* pWorker)
{
    return (pWorker && pWorker->IsStopRequested()) || g_bOcrStopNow.load() || g_bOcrStopAfterPage.load();
}

// The page's resolution from its size against A4 at 300 dpi (turned for a landscape page); the larger of
// the two directions counts for both.
void EstimateResolution(const CxImage& image, int* pXDpi, int* pYDpi)
{
    double dRefWidth = 2480.0;
    double dRefHeight = 3508.0;
    if (image.GetWidth() > image.GetHeight())
        std::swap(dRefWidth, dRefHeight);
    int nX = static_cast<int>(image.GetWidth() / dRefWidth * 300.0);
    int nY = static_cast<int>(image.GetHeight() / dRefHeight * 300.0);
    *pXDpi = *pYDpi = std::max(nX, nY);
}

// A page of the run as the pool leaves it: loaded, reduced and recognised once as it lies, and what its
// build needs of the page alone made ready.
struct PreparedPage
{
    bool bSkipped = false;            // a stop came before the page was started
    std::unique_ptr<CxImage> pPage;   // as loaded; null when the file could not be read
    std::unique_ptr<CxImage> pBinary; // the copy the engine read
    int nEnlargement = 1;
    int nXDpi = 300;
    int nYDpi = 300;
    RecognizePageResult result;
    std::unique_ptr<OcrPageAhead> pAhead; // null when the engine could not read the page
};

} // namespace

struct OcrPageAhead
{
    SemPageServices services;
    // The page was built once on its own thread: the build into the score is answered from these.
    bool bBuilt = false;
    OcrReadingLog readings;
    SemClassificationLog classes;
};

int COCRMusic::AskPageRotation(CMThread* pWorker, int nStatus, int nPageIndex)
{
    auto pQuestion = std::make_shared<OcrQuestion>(OcrQuestionKind::PageRotation, nPageIndex, nStatus);
    return AskOcrQuestion(pWorker, pQuestion, nStatus);
}

int COCRMusic::AskFailedPage(CMThread* pWorker, int nStatus, int nPageIndex)
{
    auto pQuestion = std::make_shared<OcrQuestion>(OcrQuestionKind::FailedPage, nPageIndex, nStatus);
    int nAnswer = AskOcrQuestion(pWorker, pQuestion, nStatus);
    if (nAnswer == kOcrAnswerCancel)
        g_bOcrStopNow = true;
    return nAnswer;
}

void COCRMusic::AskReplaceFilePath(CMThread* pWorker, const CMString& oldPath, const CMString& newPath)
{
    auto pQuestion =
        std::make_shared<OcrQuestion>(OcrQuestionKind::ReplaceFilePath, -1, kOcrAnswerOk, oldPath, newPath);
    AskOcrQuestion(pWorker, pQuestion, kOcrAnswerOk);
}

// The turned page in the run's private folder, named after its source and the attempt's mark; a name that
// another page of the project already uses gets the page number, so no page replaces another's image.
CMString COCRMusic::SaveTurnedPage(int nPage, int nAttempt, const CxImage& image)
{
    CMString folder = GetOcrTempFolder();
    if (folder.isEmpty())
        return CMString();
    CMString source = GetPageSource(nPage);
    QString base = source.left(std::max(0, source.length() - 4));
    QString mark = QString::fromLatin1(kAttemptMarks[nAttempt]);
    QString target = QDir(folder).filePath(base + mark + QStringLiteral(".bmp"));
    for (int k = 0; k < GetPageCount(); ++k) {
        if (k != nPage && GetPagePath(k) == target) {
            target = QDir(folder).filePath(QStringLiteral("%1_%2%3.bmp").arg(base).arg(nPage + 1).arg(mark));
            break;
        }
    }
    QFile::remove(target);
    if (!image.Save(QFile::encodeName(target).constData(), CXIMAGE_FORMAT_BMP))
        return CMString();
    return CMString(target);
}

RecognizePageResult COCRMusic::RecognizeTurnedPage(const CxImage& binary, int* pnXDpi, int* pnYDpi) const
{
    EstimateResolution(binary, pnXDpi, pnYDpi);
    RecognizePageRequest request;
    request.pfnProgress = &OcrProgressCallback;
    // The builder reads the pieces, words and candidates the engine cut, not only its tree.
    request.bKeepBitmapPieces = true;
    request.bRecognizeTexts = CDlgOcrPreference::GetState_TextRecog();
    return m_recognizer(std::make_unique<CxImage>(binary), request);
}

int COCRMusic::PageThreadsFor(int nPages) const
{
    if (!m_bRecognizerReentrant || nPages <= 1)
        return 1;
    const int nThreads = m_nPageThreads > 0 ? m_nPageThreads : QThread::idealThreadCount();
    return std::max(1, std::min(nThreads, nPages));
}

bool COCRMusic::RecognizeFiles(CMThread* pWorker)
{
    if (pWorker && pWorker->IsStopRequested())
        return false;
    PreparePaper();
    const int nCount = GetPageCount();
    const int nStart = g_nOcrStartPage.load();
    if (nStart < 0 || nCount - nStart <= 0)
        return false;

    // The text reader lives as long as the run; then it is kept for the next run.
    struct EndTextReader
    {
        std::unique_ptr<OcrTextReader>* pReader;
        ~EndTextReader() { OcrTextReader::GiveBack(std::move(*pReader)); }
    } endTextReader{&m_pTextReader};

    OcrRunProgress* pProgress = OcrRunProgress::Get();
    pProgress->nCompletedPages = 0;
    pProgress->BeginPages(nCount - nStart);
    emit pProgress->resetControls(nCount - nStart);

    m_bNewScore = false;
    m_aPageWidths.clear();
    m_aPageHeights.clear();
    m_lastBuildWork = BuildWork();
    m_barNumbering = RunBarNumbering();
    int nFailureAnswer = kOcrAnswerOk;
    bool bCannotRead = false;
    bool bGaveUp = false;
    // Each page before this one has its page in the score, recognised or empty.
    int nFirstUnread = nStart;

    // The first attempt at each page (the page as it lies) is made ahead, on the pool's threads, with the
    // page's text readings and classifications; the pages are then taken here in order, built, and turned
    // and tried again here when the engine could not read them, so every question is asked from this thread
    // and the score is built in page order.
    std::vector<PreparedPage> prepared(static_cast<size_t>(nCount - nStart));
    std::atomic<bool> bRunEnded{false};
    const int nThreads = PageThreadsFor(nCount - nStart);
    // Pages take from half to twice the median: with only as many pages ahead as threads, the threads of
    // the short pages sat idle until the first, long page was built, and the document's last pages started
    // late. Twice as many keeps every thread busy while the held pages stay bounded.
    const int nLookAhead = 2 * nThreads;
    OcrPagePool pool(nStart, nCount, nThreads, nLookAhead, [&](int nPage) {
        PreparedPage& page = prepared[static_cast<size_t>(nPage - nStart)];
        if (bRunEnded.load() || IsRunStopRequested(pWorker)) {
            page.bSkipped = true;
            return;
        }
        const OcrProgressPageScope scope(nPage - nStart, &bRunEnded);
        page.pPage = LoadPageImageEnlarged(GetPagePath(nPage), &page.nEnlargement);
        if (page.pPage) {
            page.pBinary = std::make_unique<CxImage>(*page.pPage);
            page.result = RecognizeTurnedPage(*page.pBinary, &page.nXDpi, &page.nYDpi);
        }
        // The page's texts are read and its pieces classified here, in a build of the page of its own, and
        // the build into the score (in page order, on the run's thread) takes them over. On one thread the
        // page is built once, into the score.
        if (page.pPage && page.result.IsOk() && !IsRunStopRequested(pWorker) && !bRunEnded.load()) {
            page.pAhead = std::make_unique<OcrPageAhead>();
            const CLoadSem::StopQuestionScope stopQuestion(
                [&] { return bRunEnded.load() || IsRunStopRequested(pWorker); });
            PreparePageAhead(page.result, page.nXDpi, page.nYDpi, page.pBinary.get(),
                             nThreads > 1 && m_bOwnBuilder, page.pAhead.get());
        }
        // The page's copies are this thread's; nothing reads them after the engine.
        if (nThreads > 1)
            FreeOcrPageImages();
    });

    for (int i = nStart; i < GetPageCount(); ++i) {
        bGaveUp = false;
        const CMString path = GetPagePath(i);
        pProgress->nCompletedPages = i - nStart;
        emit pProgress->updateIndicesForOneFile(i - nStart, GetPageCount() - nStart);
        const QString pageText = QStringLiteral("%1 %2").arg(tr("Page")).arg(i + 1);
        emit pProgress->pageNumberChanged(pageText);
        emit pProgress->fileNameChanged(GetPageSource(i));

        pool.Wait(i);
        PreparedPage& ahead = prepared[static_cast<size_t>(i - nStart)];
        const OcrProgressPageScope scope(i - nStart, nullptr);
        std::unique_ptr<CxImage> pPage;
        std::unique_ptr<CxImage> pBinary;
        std::unique_ptr<OcrPageAhead> pAhead; // of the page as it lies; a turned page has none
        int nResult = 0;
        bool bStopped = false;
        int a = 0;
        for (; a < 4; ++a) {
            int nXDpi = 300;
            int nYDpi = 300;
            RecognizePageResult page;
            if (a == 0) {
                PreparedPage taken = std::move(ahead);
                ahead = PreparedPage();
                if (taken.bSkipped) {
                    // A stop came before the page was started: the page ends as one whose engine stopped.
                    bStopped = true;
                    if (g_bOcrStopAfterPage) {
                        nFailureAnswer = kOcrAnswerCancel;
                        g_bOcrStopNow = true;
                    }
                    break;
                }
                pPage = std::move(taken.pPage);
                if (!pPage) {
                    bCannotRead = true;
                    break;
                }
                m_nPageEnlargement = taken.nEnlargement;
                pBinary = std::move(taken.pBinary);
                page = std::move(taken.result);
                pAhead = std::move(taken.pAhead);
                nXDpi = taken.nXDpi;
                nYDpi = taken.nYDpi;
            } else {
                if (a == 1) {
                    if (AskPageRotation(pWorker, i + 1, i) == kOcrAnswerNo) {
                        bGaveUp = true;
                        break;
                    }
                    pAhead.reset();
                    pBinary->RotateRight();
                } else if (a == 2) {
                    pBinary = std::make_unique<CxImage>();
                    pPage->RotateLeft(pBinary.get());
                } else {
                    pBinary = std::make_unique<CxImage>();
                    pPage->Rotate180(pBinary.get());
                }
                SetOcrPageImages(*pBinary);
                emit pProgress->pageNumberChanged(QStringLiteral("%1 %2 %3")
                                                      .arg(tr("Page"))
                                                      .arg(i + 1)
                                                      .arg(QLatin1String(kAttemptMarks[a])));
                page = RecognizeTurnedPage(*pBinary, &nXDpi, &nYDpi);
            }
            nResult = page.IsOk() ? 1 : 0;
            if (IsRunStopRequested(pWorker)) {
                nResult = 0;
                bStopped = true;
                if (g_bOcrStopAfterPage) {
                    nFailureAnswer = kOcrAnswerCancel;
                    g_bOcrStopNow = true;
                }
                break;
            }
            if (nResult == 1) {
                if (a >= 1 && !g_bOcrStopAfterPage && page.resultTree && page.resultTree->pPages) {
                    CMString target = SaveTurnedPage(i, a, *pBinary);
                    if (!target.isEmpty() && GetPageAt(i)) {
                        AskReplaceFilePath(pWorker, GetPageAt(i)->m_strImagePath, target);
                        GetPageAt(i)->m_strImagePath = target;
                    }
                }
                if (page.resultTree && page.resultTree->pPages) {
                    const SEMPage& measured = page.resultTree->pPages[0];
                    const int32_t values[8] = {measured.nWidth,      measured.nHeight,    measured.nOrigWidth,
                                               measured.nOrigHeight, measured.nSkewAngle, measured.nRowOffset,
                                               measured.nColOffset,  measured.nSpacing};
                    SetPageInfo(i, values);
                }
                BuildPageScore(page, CDlgOcrPreference::GetState_UnrecogWithImage(), nXDpi, nYDpi,
                               pBinary.get(), a == 0 ? pAhead.get() : nullptr);
                // The scan beside the score is drawn from the page's file, whose pixels an enlarged page
                // read a whole factor more of; a turned page saved for it keeps the enlarged ones.
                if (a == 0 && m_nPageEnlargement > 1 && m_pScore && m_pScore->GetPageCount() > 0) {
                    if (CScPage* built = m_pScore->GetPage(m_pScore->GetPageCount() - 1))
                        built->SetSemDpi(built->GetSemDpi() / m_nPageEnlargement);
                }
                if (IsRunStopRequested(pWorker)) {
                    // The page is in the score; the run ends here.
                    bStopped = true;
                    if (g_bOcrStopAfterPage) {
                        nFailureAnswer = kOcrAnswerCancel;
                        g_bOcrStopNow = true;
                    }
                }
                break;
            }
            if (page.status == RecognizeStatus::Exception && a >= 3) {
                // The engine failed on the last orientation: ask right away.
                bGaveUp = true;
                nFailureAnswer = AskFailedPage(pWorker, nFailureAnswer, i);
                break;
            }
            FreeOcrPageImages();
        }

        // A page the stop interrupted was not read: it stays in the project without a score page, as the
        // pages after it do, for a later run to read.
        if (nResult == 0 && !g_bOcrStopAfterPage && !bStopped)
            AddEmptyPage(path, pBinary.get());
        if (nResult == 1 || !bStopped)
            nFirstUnread = i + 1;
        if ((a >= 4 || bStopped) && nResult == 0 && !bGaveUp) {
            bGaveUp = true;
            nFailureAnswer = AskFailedPage(pWorker, nFailureAnswer, i);
        }
        pBinary.reset();
        pPage.reset();
        pAhead.reset();
        FreeOcrPageImages();

        if (bGaveUp && nFailureAnswer == kOcrAnswerCancel) {
            bRunEnded = true;
            break;
        }
        if (bStopped || IsRunStopRequested(pWorker)) {
            bRunEnded = true;
            break;
        }
        int nNextSameFile = -1;
        CMString next = GetPageSource(i + 1);
        if (!next.isEmpty())
            nNextSameFile = next == GetPageSource(i) ? 1 : 0;
        pProgress->CompletePage(i - nStart);
        pProgress->nCompletedPages = i - nStart + 1;
        emit pProgress->pageDone(nNextSameFile);
    }

    if (bGaveUp && !g_bOcrStopAfterPage) {
        if (nFailureAnswer != kOcrAnswerOk)
            OcrRunHost::Get()->ReportRunFailure(OcrMessageText("msg_OCRFailed"));
        return false;
    }
    if (bCannotRead && !g_bOcrStopAfterPage) {
        OcrRunHost::Get()->ReportRunFailure(OcrMessageText("msg_CantReadImageFile"));
        return false;
    }
    if (!m_pScore) {
        if (!g_bOcrStopAfterPage)
            OcrRunHost::Get()->ReportRunFailure(LoadTableString(5, 69));
        return false;
    }
    // The staves that carry the bar-level symbols are marked as in a score made by hand: the first staff of
    // the first part, and that of the first strings group (or of the first singers' group).
    m_pScore->UpdateGuideMsgStaves(false);
    g_nOcrStartPage = nFirstUnread;
    return true;
}

void COCRMusic::PreparePageAhead(const RecognizePageResult& result, int nXDpi, int nYDpi,
                                 const CxImage* pBinaryImage, bool bBuild, OcrPageAhead* pAhead) const
{
    OcrPageBuildInput input;
    input.pResult = result.resultTree.get();
    input.pStaffData = &result.staffData;
    input.pEngineLists = &result;
    input.pBinaryImage = pBinaryImage;
    PrepareOcrPageServices(input, &pAhead->services);
    if (!bBuild || !input.pResult)
        return;

    // The page alone, into a new score on the project's paper, as the first page of a run is built. Its
    // tree is the page's own, which the builder numbers as it reads it: the build into the score reads a
    // copy of the tree as it came from the engine.
    SEMMusicData tree;
    if (!CopyOcrMusicData(*result.resultTree, &tree))
        return;
    struct FreeTree
    {
        SEMMusicData* pTree;
        ~FreeTree() { FreeOcrMusicData(pTree); }
    } freeTree{&tree};
    input.pResult = &tree;
    input.pServices = &pAhead->services;
    input.bNewScore = true;
    input.bReadingOnly = true;
    input.bKeepUnrecognised = CDlgOcrPreference::GetState_UnrecogWithImage();
    input.nXDpi = nXDpi;
    input.nYDpi = nYDpi;
    input.bTextRecognition = CDlgOcrPreference::GetState_TextRecog();
    input.bRecognizeExpressions = CDlgOcrPreference::GetState_UnrecogExpressions();
    std::unique_ptr<OcrTextReader> reader;
    if (input.bTextRecognition) {
        // The thread's own reader: Tesseract's engine is never shared between threads.
        reader = OcrTextReader::Take(CLoadSem::GetTessdataPath(), CLoadSem::GetRecognitionLanguage());
        if (reader)
            reader->WriteReadingsTo(&pAhead->readings);
        input.pTextReader = reader.get();
    }
    std::unique_ptr<SemSymbolClassifier> classifier;
    std::unique_ptr<SemLoggingClassifier> logging;
    if (AxMusicSymbolRecognizer* recognizer = GetSymbolRecognizer()) {
        classifier = std::make_unique<SemSymbolClassifier>(recognizer);
        logging = std::make_unique<SemLoggingClassifier>(classifier.get(), &pAhead->classes,
                                                         SemLoggingClassifier::Mode::Write);
        input.pClassifier = logging.get();
    }
    auto score = std::make_unique<CScScore>(nullptr);
    if (CScScoreHeadSize* pHeadSize = score->GetHeadSize()) {
        pHeadSize->SetPrintPaperWidth(m_sizePaper.width());
        pHeadSize->SetPrintPaperHeight(m_sizePaper.height());
        pHeadSize->SetPaperKind(static_cast<unsigned char>(m_nPaperKind));
        pHeadSize->SetViewportResolution(72);
    }
    std::vector<int> widths;
    std::vector<int> heights;
    const DiagLogSilence silence;
    BuildOcrPage(score.get(), input, &widths, &heights);
    score.reset();
    OcrTextReader::GiveBack(std::move(reader));
    pAhead->bBuilt = true;
}

void COCRMusic::BuildPageScore(const RecognizePageResult& result, bool bKeep, int nXDpi, int nYDpi,
                               const CxImage* pBinaryImage, OcrPageAhead* pAhead)
{
    OcrPageBuildInput input;
    input.pResult = result.resultTree.get();
    input.bKeepUnrecognised = bKeep;
    input.nXDpi = nXDpi;
    input.nYDpi = nYDpi;
    input.pBinaryImage = pBinaryImage;
    input.pStaffData = &result.staffData;
    input.pEngineLists = &result;
    input.pServices = pAhead ? &pAhead->services : nullptr;
    input.bTextRecognition = CDlgOcrPreference::GetState_TextRecog();
    input.bRecognizeExpressions = CDlgOcrPreference::GetState_UnrecogExpressions();
    const bool bBuiltAhead = pAhead && pAhead->bBuilt;
    // One text reader for all pages of the run: starting one costs more than reading a page's texts.
    if (input.bTextRecognition) {
        const QString language = CLoadSem::GetRecognitionLanguage();
        if (!m_pTextReader || !m_pTextReader->IsReady() || m_pTextReader->Language() != language) {
            OcrTextReader::GiveBack(std::move(m_pTextReader));
            m_pTextReader = OcrTextReader::Take(CLoadSem::GetTessdataPath(), language);
        }
        if (m_pTextReader)
            m_pTextReader->ReadReadingsFrom(bBuiltAhead ? &pAhead->readings : nullptr);
        input.pTextReader = m_pTextReader.get();
    }
    // The process's classifier names the pieces; without one (its networks did not load) none is named.
    std::unique_ptr<SemSymbolClassifier> classifier;
    std::unique_ptr<SemLoggingClassifier> logging;
    if (AxMusicSymbolRecognizer* recognizer = GetSymbolRecognizer()) {
        classifier = std::make_unique<SemSymbolClassifier>(recognizer);
        input.pClassifier = classifier.get();
        if (bBuiltAhead) {
            logging = std::make_unique<SemLoggingClassifier>(classifier.get(), &pAhead->classes,
                                                             SemLoggingClassifier::Mode::Read);
            input.pClassifier = logging.get();
        }
    }
    if (!m_bScoreStarted) {
        DeleteScore();
        NewScore();
        input.bNewScore = true;
        m_bScoreStarted = true;
        m_barNumbering = RunBarNumbering();
    } else {
        input.bNewScore = m_bNewScore;
        m_bNewScore = false;
    }
    input.pBarNumbering = &m_barNumbering;
    m_builder(m_pScore, input, &m_aPageWidths, &m_aPageHeights);
    m_pScore->SetAutoChannels(1);
    if (m_pTextReader)
        m_pTextReader->ReadReadingsFrom(nullptr);
    if (bBuiltAhead) {
        m_lastBuildWork.nReadingsServed += pAhead->readings.ServedCount();
        m_lastBuildWork.nReadingsMade += pAhead->readings.ReadCount();
        m_lastBuildWork.nClassesServed += pAhead->classes.ServedCount();
        m_lastBuildWork.nClassesMade += pAhead->classes.AskedCount();
    }
}

void COCRMusic::AddEmptyPage(const CMString& path, const CxImage* pBinaryImage)
{
    if (!m_bScoreStarted) {
        DeleteScore();
        NewScore();
        m_bScoreStarted = true;
        m_bNewScore = true;
    }
    auto* pPage = new CScPage(m_pScore->GetPageList());
    m_pScore->AddPage(pPage);
    pPage->SetUserEmptyPage(true);
    if (CScScoreHeadSize* pHeadSize = m_pScore->GetHeadSize()) {
        pPage->SetWidth(pHeadSize->GetPageWidth());
        pPage->SetHeight(pHeadSize->GetPageHeight());
    }
    if (!CDlgOcrPreference::GetState_UnrecogWithImage())
        return;
    // The page that could not be read shows its picture at its printed size.
    auto pImage = std::make_unique<CScImageMsg>(pPage);
    pImage->SetOffsetPoint(0, 0);
    if (!pImage->LoadImageFile(path))
        return;
    pImage->FitToResolution(pBinaryImage ? pBinaryImage->GetXDPI() : 0);
    pPage->AddSubObject(pImage.release());
}
