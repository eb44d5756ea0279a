#include "editor/services/EditorHost.h"

namespace {
EditorHost gNeutralHost;
EditorHost* gRegisteredHost = nullptr;
} // namespace

EditorHost::~EditorHost() = default;

EditorHost* EditorHost::Get()
{
    return gRegisteredHost ? gRegisteredHost : &gNeutralHost;
}

void EditorHost::Register(EditorHost* host)
{
    gRegisteredHost = host;
}
