/*
 * Asks the registered provider for the mode at each call, so nothing is cached here.
 */
#include "score/services/ScApplicationMode.h"

namespace {
const IScApplicationMode* gAppModeProvider = nullptr;
} // namespace

void ScApplicationMode::SetProvider(const IScApplicationMode* provider)
{
    gAppModeProvider = provider;
}

int ScApplicationMode::Get()
{
    return gAppModeProvider ? gAppModeProvider->IsVrcApp() : kNone;
}
