/*
 * Holds the one global pointer to the registered synthesizer devices, which it does not own; while
 * it is null, Get() reports that and answers with a headless object that is never registered, so a
 * later registration takes over at the next call.
 */
#include "score/services/ScSynthDevices.h"

#include "foundation/services/UnregisteredService.h"

namespace {
ScSynthDevices* gpSynthDevices = nullptr;
} // namespace

ScSynthDevices::~ScSynthDevices() = default;

ScSynthDevices* ScSynthDevices::Get()
{
    if (gpSynthDevices)
        return gpSynthDevices;
    ReportUnregisteredService("ScSynthDevices");
    static HeadlessScSynthDevices fallback;
    return &fallback;
}

void ScSynthDevices::Register(ScSynthDevices* devices)
{
    gpSynthDevices = devices;
}

bool ScSynthDevices::Unregister(const ScSynthDevices* p)
{
    if (gpSynthDevices != p)
        return false;
    gpSynthDevices = nullptr;
    return true;
}

void ScSynthDevices::Reset()
{
    gpSynthDevices = nullptr;
}
