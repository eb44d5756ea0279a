#include "score/services/ScEditWidgets.h"

#include <QtGlobal>

namespace {
// Set once at start-up by the main window (GUI thread); tests register and reset it.
ScEditWidgets* gpEditWidgets = nullptr;
} // namespace

ScInPlaceEditor::~ScInPlaceEditor() = default;

ScEditWidgets::~ScEditWidgets() = default;

ScEditWidgets* ScEditWidgets::Get()
{
    if (!gpEditWidgets) {
        // A caller that reaches the editor's widgets before anything registered them is a fault of start-up
        // order or of a test that forgot its host: say so instead of opening nothing unnoticed.
        Q_ASSERT_X(false, "ScEditWidgets::Get", "no editor widgets registered");
        static bool bWarned = false;
        if (!bWarned) {
            bWarned = true;
            qWarning("ScEditWidgets: asked before any editor widgets were registered; nothing opens");
        }
        static HeadlessScEditWidgets fallback;
        return &fallback;
    }
    return gpEditWidgets;
}

ScEditWidgets* ScEditWidgets::GetRegistered()
{
    return gpEditWidgets;
}

void ScEditWidgets::Register(ScEditWidgets* widgets)
{
    gpEditWidgets = widgets;
}

bool ScEditWidgets::Unregister(const ScEditWidgets* p)
{
    if (gpEditWidgets != p)
        return false;
    gpEditWidgets = nullptr;
    return true;
}

void ScEditWidgets::Reset()
{
    gpEditWidgets = nullptr;
}
