#include "score/services/ScPreferenceStates.h"

namespace {
ScPreferenceStates gNeutralPreferenceStates;
ScPreferenceStates* gpPreferenceStates = nullptr;
} // namespace

ScPreferenceStates::~ScPreferenceStates() = default;

ScPreferenceStates* ScPreferenceStates::Get()
{
    return gpPreferenceStates ? gpPreferenceStates : &gNeutralPreferenceStates;
}

void ScPreferenceStates::Register(ScPreferenceStates* states)
{
    gpPreferenceStates = states;
}

void ScPreferenceStates::Reset()
{
    gpPreferenceStates = nullptr;
}
