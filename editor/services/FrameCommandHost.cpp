#include "editor/services/FrameCommandHost.h"

namespace {

FrameCommandHost gNeutralHost;
FrameCommandHost* gHost = nullptr;

} // namespace

FrameCommandHost::~FrameCommandHost() = default;

FrameCommandHost* FrameCommandHost::Get()
{
    return gHost ? gHost : &gNeutralHost;
}

void FrameCommandHost::Register(FrameCommandHost* host)
{
    gHost = host;
}
