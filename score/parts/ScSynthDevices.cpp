/*
 * Keeps one shared provider pointer, null until set and never deleted here, so its owner manages
 * its lifetime.
 */
#include "score/parts/ScSynthDevices.h"

namespace {
const IScSynthDevices* g_pSynthDevices = nullptr;
} // namespace

namespace ScSynthDevices {

void SetProvider(const IScSynthDevices* provider)
{
    g_pSynthDevices = provider;
}

const IScSynthDevices* Get()
{
    return g_pSynthDevices;
}

} // namespace ScSynthDevices
