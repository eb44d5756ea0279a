#include "score/services/ScSymbolDialogs.h"

#include "foundation/services/UnregisteredService.h"

namespace {
// Set once at start-up by the main window (GUI thread); tests register their own and reset.
HeadlessSymbolDialogs gHeadlessSymbolDialogs;
ScSymbolDialogs* gpSymbolDialogs = nullptr;
} // namespace

ScSymbolDialogs::~ScSymbolDialogs() = default;

ScSymbolDialogs* ScSymbolDialogs::Get()
{
    if (gpSymbolDialogs)
        return gpSymbolDialogs;
    ReportUnregisteredService("ScSymbolDialogs");
    return &gHeadlessSymbolDialogs;
}

void ScSymbolDialogs::Register(ScSymbolDialogs* dialogs)
{
    gpSymbolDialogs = dialogs;
}

bool ScSymbolDialogs::Unregister(const ScSymbolDialogs* dialogs)
{
    if (gpSymbolDialogs != dialogs)
        return false;
    gpSymbolDialogs = nullptr;
    return true;
}

void ScSymbolDialogs::Reset()
{
    gpSymbolDialogs = nullptr;
}
