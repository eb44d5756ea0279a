/*
 * Gives the score model one registered source of preferences, and builds the headless source with
 * its own tuplet defaults.
 */
#include "score/services/ScPreferenceStates.h"

#include "foundation/services/UnregisteredService.h"
#include "settings/prefs/CScTupletDefInfo.h"

namespace {
ScPreferenceStates* gpPreferenceStates = nullptr;
} // namespace

ScPreferenceStates::~ScPreferenceStates() = default;

ScPreferenceStates* ScPreferenceStates::Get()
{
    if (gpPreferenceStates)
        return gpPreferenceStates;
    ReportUnregisteredService("ScPreferenceStates");
    // One object serves all unregistered calls, so a re-flow choice set through it is still set at
    // the next Get.
    static HeadlessScPreferenceStates fallback;
    return &fallback;
}

void ScPreferenceStates::Register(ScPreferenceStates* states)
{
    gpPreferenceStates = states;
}

bool ScPreferenceStates::Unregister(const ScPreferenceStates* p)
{
    if (gpPreferenceStates != p)
        return false;
    gpPreferenceStates = nullptr;
    return true;
}

void ScPreferenceStates::Reset()
{
    gpPreferenceStates = nullptr;
}

HeadlessScPreferenceStates::HeadlessScPreferenceStates() : m_pTupletDefInfo(std::make_unique<CScTupletDefInfo>())
{
}

// Defined here because the unique_ptr member needs the complete CScTupletDefInfo to delete it, and
// the header only forward-declares that class.
HeadlessScPreferenceStates::~HeadlessScPreferenceStates() = default;
