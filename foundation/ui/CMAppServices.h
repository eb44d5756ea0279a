#pragma once

class QWidget;

// What the layers below the main window need of it: the window itself (cursors are set on it, warning boxes
// use it as parent) and the process-wide application mode (0 none, 1 the notation layout, 2 the scan
// layout; some readers also test 3, which nothing sets). The main window registers itself and keeps the mode
// up to date; until it does there is no window and the mode is 0. GUI thread only.
class CMAppServices
{
public:
    enum
    {
        kModeNone = 0,
        kModeNotation = 1,
        kModeScan = 2
    };

    // The window is held through a guarded pointer, so it reads as null once the window is gone.
    static void RegisterMainWindow(QWidget* pWindow);
    static QWidget* GetMainWindow();

    static void SetApplicationMode(int nMode);
    static int GetApplicationMode();

    // No window and mode 0, as before start-up; tests use it as their reset.
    static void Reset();
};
