#include "recognition/run/OcrRunProgress.h"

#include "foundation/thread/CMThread.h"
#include "recognition/services/OcrRunHost.h"

#include <QMutex>

#include <algorithm>

std::atomic<bool> g_bOcrStopNow{false};
std::atomic<bool> g_bOcrStopAfterPage{false};

namespace {

// The question the worker waits on, if any. Guarded so that a stop either sees it (and answers it) or
// the worker sees the stop before it asks.
QMutex gPendingMutex;
std::shared_ptr<OcrQuestion> gpPendingQuestion;

bool IsStopRequested(const CMThread* pWorker)
{
    return (pWorker && pWorker->IsStopRequested()) || g_bOcrStopNow.load() || g_bOcrStopAfterPage.load();
}

} // namespace

OcrRunProgress* OcrRunProgress::Get()
{
    static OcrRunProgress* pProgress = new OcrRunProgress;
    return pProgress;
}

void OcrRunProgress::ResetCounters()
{
    nStage = 0;
    nTotalValue = 0;
    nCompletedPages = 0;
    m_pnPageStages.reset();
    m_nPageStageCount = 0;
}

void OcrRunProgress::BeginPages(int nPages)
{
    nStage = 0;
    nTotalValue = 0;
    m_nPageStageCount = std::max(0, nPages);
    m_pnPageStages.reset(new std::atomic<int>[static_cast<size_t>(m_nPageStageCount)]);
    for (int k = 0; k < m_nPageStageCount; ++k)
        m_pnPageStages[k].store(0, std::memory_order_relaxed);
}

void OcrRunProgress::ReportPageStage(int nRunPage, int nStage)
{
    // A page out of the table (a caller outside a run) still shows its stage, counted after the pages done.
    if (nRunPage < 0 || nRunPage >= m_nPageStageCount) {
        this->nStage.store(nStage, std::memory_order_relaxed);
        nTotalValue.store(nCompletedPages.load(std::memory_order_relaxed) * 100 + nStage,
                          std::memory_order_relaxed);
        return;
    }
    const int nBefore = m_pnPageStages[nRunPage].exchange(nStage, std::memory_order_relaxed);
    nTotalValue.fetch_add(nStage - nBefore, std::memory_order_relaxed);
    if (nRunPage == nCompletedPages.load(std::memory_order_relaxed))
        this->nStage.store(nStage, std::memory_order_relaxed);
}

void OcrRunProgress::CompletePage(int nRunPage)
{
    if (nRunPage < 0 || nRunPage >= m_nPageStageCount)
        return;
    const int nBefore = m_pnPageStages[nRunPage].exchange(100, std::memory_order_relaxed);
    nTotalValue.fetch_add(100 - nBefore, std::memory_order_relaxed);
    // The next page may be far on already: the dialog shows its stage, not the finished page's.
    if (nRunPage + 1 < m_nPageStageCount)
        nStage.store(m_pnPageStages[nRunPage + 1].load(std::memory_order_relaxed), std::memory_order_relaxed);
}

namespace {
// The page the engine on this thread works for, and the run's end flag (see OcrProgressPageScope).
thread_local int gnProgressPage = -1;
thread_local const std::atomic<bool>* gpProgressEnd = nullptr;
} // namespace

OcrProgressPageScope::OcrProgressPageScope(int nRunPage, const std::atomic<bool>* pEnd)
    : m_nPreviousPage(gnProgressPage), m_pPreviousEnd(gpProgressEnd)
{
    gnProgressPage = nRunPage;
    gpProgressEnd = pEnd;
}

OcrProgressPageScope::~OcrProgressPageScope()
{
    gnProgressPage = m_nPreviousPage;
    gpProgressEnd = m_pPreviousEnd;
}

int OcrProgressCallback(int nStage)
{
    if (g_bOcrStopNow.load(std::memory_order_acquire))
        return -1;
    if (gpProgressEnd && gpProgressEnd->load(std::memory_order_acquire))
        return -1;
    OcrRunProgress* pProgress = OcrRunProgress::Get();
    // Outside a run's page scope the page is the one the run is at.
    const int nPage =
        gnProgressPage >= 0 ? gnProgressPage : pProgress->nCompletedPages.load(std::memory_order_relaxed);
    pProgress->ReportPageStage(nPage, nStage);
    return 0;
}

namespace {
void AnswerPendingQuestion()
{
    QMutexLocker lock(&gPendingMutex);
    if (gpPendingQuestion)
        gpPendingQuestion->Answer(gpPendingQuestion->StopAnswer());
}
} // namespace

void RequestOcrStop(bool bNow)
{
    g_bOcrStopAfterPage = true;
    if (bNow)
        g_bOcrStopNow = true;
    AnswerPendingQuestion();
}

void RequestOcrStopNow()
{
    g_bOcrStopNow = true;
    AnswerPendingQuestion();
}

void ClearOcrStopFlags()
{
    g_bOcrStopNow = false;
    g_bOcrStopAfterPage = false;
}

int AskOcrQuestion(const CMThread* pWorker, const std::shared_ptr<OcrQuestion>& pQuestion, int nStatus)
{
    {
        QMutexLocker lock(&gPendingMutex);
        if (IsStopRequested(pWorker))
            return nStatus;
        gpPendingQuestion = pQuestion;
    }
    OcrRunHost::Get()->PostQuestion(pQuestion);
    int nAnswer = pQuestion->WaitForAnswer();
    QMutexLocker lock(&gPendingMutex);
    gpPendingQuestion.reset();
    return nAnswer;
}

void ResetOcrRunProgress()
{
    ClearOcrStopFlags();
    OcrRunProgress::Get()->ResetCounters();
    OcrRunProgress::Get()->disconnect();
    QMutexLocker lock(&gPendingMutex);
    gpPendingQuestion.reset();
}
