#include "recognition/engine/Progress.h"

thread_local OcrProgressFn gpfnOcrProgress = nullptr;

namespace {

// The module's page state; the reset assigns a fresh one.
struct ProgressState
{
    int nLastStage = -1;
};

thread_local ProgressState gProgress;

} // namespace

int CheckProgressStop(int n)
{
    gProgress.nLastStage = n;
    OcrProgressFn pfn = gpfnOcrProgress;
    // Without a callback nobody can ask for a stop: go on.
    return pfn ? pfn(n) : 0;
}

int GetLastReportedStage()
{
    return gProgress.nLastStage;
}

void ResetProgressState()
{
    gProgress = ProgressState();
}
