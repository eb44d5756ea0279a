#include "score/services/ScHeaderFooterHost.h"

namespace {
// Set once by the application at start-up (GUI thread); tests register and reset it.
ScHeaderFooterHost gNeutralHeaderFooterHost;
ScHeaderFooterHost* gpHeaderFooterHost = nullptr;
} // namespace

ScHeaderFooterHost::~ScHeaderFooterHost() = default;

ScHeaderFooterHost* ScHeaderFooterHost::Get()
{
    return gpHeaderFooterHost ? gpHeaderFooterHost : &gNeutralHeaderFooterHost;
}

void ScHeaderFooterHost::Register(ScHeaderFooterHost* host)
{
    gpHeaderFooterHost = host;
}

void ScHeaderFooterHost::Reset()
{
    gpHeaderFooterHost = nullptr;
}
