#pragma once

// How a recognition run reports to the GUI, and how the user's stop reaches the run.
//
// The worker never touches a widget. The engine's progress callback (OcrProgressCallback) only stores two
// atomics that the progress dialog's timer polls; texts and page counts travel as signals of the one
// OcrRunProgress object, which the dialog connects to on the GUI thread (queued, and dropped by Qt when
// the dialog is gone). The stop flags are atomics written by the GUI and read by the worker and the
// callback; a stop also answers the question the worker may be waiting on, so neither side can hang.

#include "recognition/services/OcrQuestion.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class CMThread;

// Stop at the engine's next stage check.
extern std::atomic<bool> g_bOcrStopNow;
// The user asked to end the run ("Stop here"); the current page is not built.
extern std::atomic<bool> g_bOcrStopAfterPage;

class OcrRunProgress : public QObject
{
    Q_OBJECT

public:
    // The one object of the process; made on first use, on the thread that first asks (the GUI thread).
    static OcrRunProgress* Get();

    // Read by the dialog's timer; written by the callback and the run.
    std::atomic<int> nStage{0};      // engine stage 0..100 of the current page
    std::atomic<int> nTotalValue{0}; // the run's pages' stages added up: completed pages * 100 + stages
    std::atomic<int> nCompletedPages{0};

    // Counters and flags back to their start (a new run, or the process reset).
    void ResetCounters();

    // Pages of a run are recognised on several threads at once; each reports its own stage, and the page
    // the run builds next (nCompletedPages) is the one whose stage the dialog shows. The run sizes the
    // table before any page thread starts.
    void BeginPages(int nPages);
    // Stage nStage of the run's page nRunPage (0 = the run's first page); any thread.
    void ReportPageStage(int nRunPage, int nStage);
    // The run's page is built or given up: it counts whole in the total from now on.
    void CompletePage(int nRunPage);

signals:
    // Queued to the progress dialog, in the order the run sends them.
    void resetControls(int nImageCount);
    void updateIndicesForOneFile(int nCurrentFileIndex, int nTotalFileCount);
    void pageNumberChanged(const QString& text);
    void fileNameChanged(const QString& fileName);
    // A page ended and the run goes on: nNextSameFile 1 when the next page comes from the same file, 0
    // when from another, -1 when there is no next page (a dialog in one-file mode ignores it).
    void pageDone(int nNextSameFile);

private:
    OcrRunProgress() = default;

    std::unique_ptr<std::atomic<int>[]> m_pnPageStages;
    int m_nPageStageCount = 0;
};

// The run's page whose engine pass runs on this thread, for the progress callback, from construction to
// destruction: nRunPage counts from the run's first page. While pEnd is set the callback also stops the
// engine (the run has ended and no longer waits for the page).
class OcrProgressPageScope
{
public:
    OcrProgressPageScope(int nRunPage, const std::atomic<bool>* pEnd);
    ~OcrProgressPageScope();
    OcrProgressPageScope(const OcrProgressPageScope&) = delete;
    OcrProgressPageScope& operator=(const OcrProgressPageScope&) = delete;

private:
    int m_nPreviousPage;
    const std::atomic<bool>* m_pPreviousEnd;
};

// The engine's progress callback: -1 once a stop is requested (or the run ended, see OcrProgressPageScope),
// else reports the stage of this thread's page and answers 0. A few atomic operations: it runs in the
// engine's inner loop.
int OcrProgressCallback(int nStage);

// GUI thread, "Stop here": the run ends (the page being recognised is not built, nothing more is asked) and
// the engine stops at its next stage check; a question the worker waits on gets its stop answer.
void RequestOcrStop(bool bNow);
// GUI thread: only the engine stops at its next stage check (the page is then given up); a question the
// worker waits on gets its stop answer.
void RequestOcrStopNow();
// Clears both stop flags (the main window after a stopped run; a new progress dialog).
void ClearOcrStopFlags();

// Worker thread: asks the question through the registered host and waits for the answer. Nothing is
// asked, and the status on entry comes back, when the worker or the user has asked to stop.
int AskOcrQuestion(const CMThread* pWorker, const std::shared_ptr<OcrQuestion>& pQuestion, int nStatus);

// The process reset: flags cleared, counters zeroed, no pending question, nobody listening to the run.
void ResetOcrRunProgress();
