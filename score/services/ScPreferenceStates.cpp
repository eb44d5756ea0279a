#include "score/services/ScPreferenceStates.h"

namespace {
const IScPreferenceStates* gPreferenceProvider = nullptr;
} // namespace

void ScPreferenceStates::SetProvider(const IScPreferenceStates* provider)
{
    gPreferenceProvider = provider;
}

bool ScPreferenceStates::IsHiddenObjectVisible()
{
    return gPreferenceProvider && gPreferenceProvider->GetState_HidenObjectVisible();
}
