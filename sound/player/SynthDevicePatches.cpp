/*
 * Keeps one plain process-wide pointer to the registered patch definitions, neither owned nor
 * locked; null stands for none.
 */
#include "sound/player/SynthDevicePatches.h"

namespace {
SynthDevicePatches* gpSynthDevicePatches = nullptr;
} // namespace

SynthDevicePatches::~SynthDevicePatches() = default;

SynthDevicePatches* SynthDevicePatches::Get()
{
    return gpSynthDevicePatches;
}

void SynthDevicePatches::Register(SynthDevicePatches* patches)
{
    gpSynthDevicePatches = patches;
}

void SynthDevicePatches::Reset()
{
    gpSynthDevicePatches = nullptr;
}
