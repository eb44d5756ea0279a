/*
 * Keeps the one registered host pointer that Get returns, falling back to a reported headless host
 * while none is set.
 */
#include "editor/services/FrameCommandHost.h"

#include "foundation/services/UnregisteredService.h"

namespace {

FrameCommandHost* gHost = nullptr;

} // namespace

FrameCommandHost::~FrameCommandHost() = default;

FrameCommandHost* FrameCommandHost::Get()
{
    if (gHost)
        return gHost;
    ReportUnregisteredService("FrameCommandHost");
    // Built on the first call without a host, then shared by later ones.
    static HeadlessFrameCommandHost fallback;
    return &fallback;
}

void FrameCommandHost::Register(FrameCommandHost* host)
{
    gHost = host;
}

bool FrameCommandHost::Unregister(const FrameCommandHost* p)
{
    if (gHost != p)
        return false;
    gHost = nullptr;
    return true;
}
