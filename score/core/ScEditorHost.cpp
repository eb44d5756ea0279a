#include "score/core/ScEditorHost.h"

namespace {
// Set once at start-up by the main window (GUI thread); tests set and clear it.
IScEditorHost* gEditorHost = nullptr;
} // namespace

void ScEditorHost::SetProvider(IScEditorHost* provider)
{
    gEditorHost = provider;
}

IScEditorHost* ScEditorHost::Get()
{
    return gEditorHost;
}
