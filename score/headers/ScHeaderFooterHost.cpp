#include "score/headers/ScHeaderFooterHost.h"

namespace {
// Set once by the application at start-up (GUI thread); tests set and clear it.
IScHeaderFooterHost* gHeaderFooterHost = nullptr;
} // namespace

void ScHeaderFooterHost::SetProvider(IScHeaderFooterHost* provider)
{
    gHeaderFooterHost = provider;
}

IScHeaderFooterHost* ScHeaderFooterHost::Get()
{
    return gHeaderFooterHost;
}
