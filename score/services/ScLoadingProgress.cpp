#include "score/services/ScLoadingProgress.h"

namespace {
// Set once at start-up (GUI thread); tests register and reset it.
ScLoadingProgress gSilentProgress;
ScLoadingProgress* gpLoadingProgress = nullptr;
} // namespace

ScLoadingProgress::~ScLoadingProgress() = default;

ScLoadingProgress* ScLoadingProgress::Get()
{
    return gpLoadingProgress ? gpLoadingProgress : &gSilentProgress;
}

void ScLoadingProgress::Register(ScLoadingProgress* progress)
{
    gpLoadingProgress = progress;
}

void ScLoadingProgress::Reset()
{
    gpLoadingProgress = nullptr;
}
