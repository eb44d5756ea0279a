#include "score/services/ScPreferenceStates.h"

#include "settings/prefs/CScTupletDefInfo.h"

namespace {
ScPreferenceStates gNeutralPreferenceStates;
ScPreferenceStates* gpPreferenceStates = nullptr;
CScTupletDefInfo gNeutralTupletDefInfo;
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
    gNeutralPreferenceStates = ScPreferenceStates();
    gNeutralTupletDefInfo = CScTupletDefInfo();
}

CScTupletDefInfo* ScPreferenceStates::GetTupletDefInfo() const
{
    return &gNeutralTupletDefInfo;
}
