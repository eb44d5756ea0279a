#include "score/services/ScEditorHost.h"

namespace {
// Set once at start-up by the main window (GUI thread); tests register and reset it.
ScEditorHost gNeutralEditorHost;
ScEditorHost* gpEditorHost = nullptr;
} // namespace

ScEditorHost::~ScEditorHost() = default;

ScEditorHost* ScEditorHost::Get()
{
    return gpEditorHost ? gpEditorHost : &gNeutralEditorHost;
}

void ScEditorHost::Register(ScEditorHost* host)
{
    gpEditorHost = host;
}

void ScEditorHost::Reset()
{
    gpEditorHost = nullptr;
}
