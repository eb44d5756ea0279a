/*
 * Holds the single host that header and footer edits go through; Register replaces it, and Get
 * substitutes a do-nothing host while the pointer is null.
 */
#include "score/services/ScHeaderFooterHost.h"

#include "foundation/services/UnregisteredService.h"

namespace {
// Set once by the application at start-up (GUI thread); tests register and reset it.
ScHeaderFooterHost* gpHeaderFooterHost = nullptr;
} // namespace

ScHeaderFooterHost::~ScHeaderFooterHost() = default;

ScHeaderFooterHost* ScHeaderFooterHost::Get()
{
    if (gpHeaderFooterHost)
        return gpHeaderFooterHost;
    ReportUnregisteredService("ScHeaderFooterHost");
    // Built on the first call that finds no host, then shared by later ones, so callers must not
    // delete what Get returns.
    static HeadlessScHeaderFooterHost fallback;
    return &fallback;
}

void ScHeaderFooterHost::Register(ScHeaderFooterHost* host)
{
    gpHeaderFooterHost = host;
}

bool ScHeaderFooterHost::Unregister(const ScHeaderFooterHost* p)
{
    if (gpHeaderFooterHost != p)
        return false;
    gpHeaderFooterHost = nullptr;
    return true;
}

void ScHeaderFooterHost::Reset()
{
    gpHeaderFooterHost = nullptr;
}
