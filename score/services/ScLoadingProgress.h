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
    // Not owned; null unregisters.
    static void Register(ScLoadingProgress* progress);
    // Unregisters p only when it is the one registered, so that a later registration stays in force; true when it
    // was.
    static bool Unregister(const ScLoadingProgress* p);
    static void Reset();

    // A new window with a title (any earlier one closes), shown at once.
    virtual void Begin(const QString& title) = 0;
    // A percentage 0 to 100 and a status text (empty keeps the text shown); nothing without a window.
    virtual void Update(int percent, const QString& text) = 0;
    // Closes the window; nothing without one.
    virtual void End() = 0;
};

// No window: the progress of long work is not shown.
class HeadlessScLoadingProgress : public ScLoadingProgress
{
public:
    void Begin(const QString& title) override {}
    void Update(int percent, const QString& text) override {}
    void End() override {}
};
