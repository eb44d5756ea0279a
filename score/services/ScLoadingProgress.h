#pragma once

#include <QString>

// The progress window of long work done on the GUI thread (reading an older project, importing a file,
// extracting a part, preparing playback): readers deep in the score model report through it without being
// handed a window. The window belongs to the dialogs library, a higher layer, which registers it here; until
// then (and in tests that register none) nothing shows. The form is that of every library's upward services
// (see CMAppServices).
class ScLoadingProgress
{
public:
    virtual ~ScLoadingProgress();

    static ScLoadingProgress* Get();
    // Not owned; null returns to the silent window.
    static void Register(ScLoadingProgress* progress);
    static void Reset();

    // A new window with a title (any earlier one closes), shown at once.
    virtual void Begin(const QString& title) {}
    // A percentage 0 to 100 and a status text (empty keeps the text shown); nothing without a window.
    virtual void Update(int percent, const QString& text) {}
    // Closes the window; nothing without one.
    virtual void End() {}
};
