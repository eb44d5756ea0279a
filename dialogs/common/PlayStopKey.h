#pragma once

#include <functional>

class QAction;
class QObject;
class QWidget;

// The Space key of a tool window: an action of the window with the shortcut Space whose trigger triggers the
// main window's play/stop action ("actionPlay_Score_Stop_Score", found by its object name below the main
// window of the application services), so that Space plays and stops while the tool window is active, as
// it does in the main window. Returns the action, which the window owns; when there is no main window or it
// holds no such action, the key is there but does nothing. A tool window of the main window hears the main
// window's own Space while it is active: there the key is disarmed (no shortcut) from the moment the window
// is shown, so that Space stays one key; a text field of the window still takes Space as a blank.
// The action carries the property "playStopKey" (true).
QAction* AddPlayStopKey(QWidget* pWindow);

// Whether the main window's own Space reaches the window while it is active: true for a tool window whose
// parent is the main window (Qt keeps the parent window's shortcuts live there), where a Space of the
// window's own beside it would make the key ambiguous, so that neither fires.
bool MainWindowSpaceReaches(QWidget* pWindow);

// Calls arm at once and again whenever the window may have changed its kind or parent (shown, activated,
// given another parent): window flags are set after a key is added, and the shortcut map is consulted only
// once the window is shown and active. The watch ends with pOwner.
void ArmOnWindowChange(QWidget* pWindow, QObject* pOwner, std::function<void()> arm);
