#include "recognition/run/OcrRunProgress.h"

#include "foundation/thread/CMThread.h"
#include "recognition/services/OcrRunHost.h"

#include <QMutex>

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
}

int OcrProgressCallback(int nStage)
{
    if (g_bOcrStopNow.load(std::memory_order_acquire))
        return -1;
    OcrRunProgress* pProgress = OcrRunProgress::Get();
    pProgress->nStage.store(nStage, std::memory_order_relaxed);
    pProgress->nTotalValue.store(pProgress->nCompletedPages.load(std::memory_order_relaxed) * 100 + nStage,
                                 std::memory_order_relaxed);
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
