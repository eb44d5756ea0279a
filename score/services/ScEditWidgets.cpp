#include "score/services/ScEditWidgets.h"

namespace {
// Set once at start-up by the editor (GUI thread); tests register and reset it.
ScEditWidgets gNeutralEditWidgets;
ScEditWidgets* gpEditWidgets = nullptr;
} // namespace

ScInPlaceEditor::~ScInPlaceEditor() = default;

ScEditWidgets::~ScEditWidgets() = default;

ScEditWidgets* ScEditWidgets::Get()
{
    return gpEditWidgets ? gpEditWidgets : &gNeutralEditWidgets;
}

void ScEditWidgets::Register(ScEditWidgets* widgets)
{
    gpEditWidgets = widgets;
}

void ScEditWidgets::Reset()
{
    gpEditWidgets = nullptr;
}
