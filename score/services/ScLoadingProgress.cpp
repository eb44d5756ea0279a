#include "score/services/ScLoadingProgress.h"

#include "foundation/services/UnregisteredService.h"

namespace {
// Set once at start-up (GUI thread); tests register and reset it.
ScLoadingProgress* gpLoadingProgress = nullptr;
} // namespace

ScLoadingProgress::~ScLoadingProgress() = default;

ScLoadingProgress* ScLoadingProgress::Get()
{
    if (gpLoadingProgress)
        return gpLoadingProgress;
    ReportUnregisteredService("ScLoadingProgress");
    static HeadlessScLoadingProgress fallback;
    return &fallback;
}

void ScLoadingProgress::Register(ScLoadingProgress* progress)
{
    gpLoadingProgress = progress;
}

bool ScLoadingProgress::Unregister(const ScLoadingProgress* p)
{
    // A null p with nothing registered passes this test and returns true, so the result alone does
    // not prove that a window was registered.
    if (gpLoadingProgress != p)
        return false;
    gpLoadingProgress = nullptr;
    return true;
}

void ScLoadingProgress::Reset()
{
    gpLoadingProgress = nullptr;
}
