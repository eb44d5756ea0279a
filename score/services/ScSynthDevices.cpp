#include "score/services/ScSynthDevices.h"

namespace {
ScSynthDevices gNeutralSynthDevices;
ScSynthDevices* gpSynthDevices = nullptr;
} // namespace

ScSynthDevices::~ScSynthDevices() = default;

ScSynthDevices* ScSynthDevices::Get()
{
    return gpSynthDevices ? gpSynthDevices : &gNeutralSynthDevices;
}

void ScSynthDevices::Register(ScSynthDevices* devices)
{
    gpSynthDevices = devices;
}

void ScSynthDevices::Reset()
{
    gpSynthDevices = nullptr;
}
