#include "score/services/ScPreferenceStates.h"

namespace {
const IScPreferenceStates* gPreferenceProvider = nullptr;
} // namespace

void ScPreferenceStates::SetProvider(const IScPreferenceStates* provider)
{
    gPreferenceProvider = provider;
}

int ScPreferenceStates::GetPlaySetNoteUnit()
{
    return gPreferenceProvider ? gPreferenceProvider->GetState_PlaySet_NoteUnit() : 0;
}

bool ScPreferenceStates::IsHiddenObjectVisible()
{
    return gPreferenceProvider && gPreferenceProvider->GetState_HidenObjectVisible();
}
