/*
 * Keeps one process-wide pointer to a host it does not own. Get reports a missing registration and
 * then falls back to a single headless host, created on first need.
 */
#include "editor/services/EditorHost.h"

#include "foundation/services/UnregisteredService.h"

namespace {
EditorHost* gRegisteredHost = nullptr;
} // namespace

EditorHost::~EditorHost() = default;

EditorHost* EditorHost::Get()
{
    if (gRegisteredHost)
        return gRegisteredHost;
    ReportUnregisteredService("EditorHost");
    static HeadlessEditorHost fallback;
    return &fallback;
}

void EditorHost::Register(EditorHost* host)
{
    gRegisteredHost = host;
}

bool EditorHost::Unregister(const EditorHost* p)
{
    if (gRegisteredHost != p)
        return false;
    gRegisteredHost = nullptr;
    return true;
}
