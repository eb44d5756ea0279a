#include "score/services/ScSymbolDialogs.h"

#include <QtGlobal>

namespace {
// Set once at start-up by the main window (GUI thread); tests register their own and reset.
HeadlessSymbolDialogs gHeadlessSymbolDialogs;
ScSymbolDialogs* gpSymbolDialogs = nullptr;
} // namespace

ScSymbolDialogs::~ScSymbolDialogs() = default;

ScSymbolDialogs* ScSymbolDialogs::Get()
{
    Q_ASSERT_X(gpSymbolDialogs, "ScSymbolDialogs::Get", "asked before the symbol dialogs were registered");
    return gpSymbolDialogs ? gpSymbolDialogs : &gHeadlessSymbolDialogs;
}

void ScSymbolDialogs::Register(ScSymbolDialogs* dialogs)
{
    gpSymbolDialogs = dialogs;
}

void ScSymbolDialogs::Reset()
{
    gpSymbolDialogs = nullptr;
}
