#pragma once

#include "foundation/core/CMString.h"
#include "foundation/services/ApplicationMode.h"

class QWidget;

// What foundation needs of the layers above it: the main window (cursors are set on it, warning boxes use it
// as parent) and the folder of the editor's theme images, which the environment files lay out. The
// application registers one implementation at start-up; until then every answer is the neutral one written
// here: no window, no theme folder. GUI thread only; the application mode, which the worker reads too, is
// kept apart in ApplicationMode.
//
// Every library's upward services follow this form, in the library's services/ folder: a class whose virtual
// functions answer neutrally, Register (not owned; null returns to the neutral answers), Get (the registered
// services or the neutral ones; never null) and Reset (the neutral ones again; tests).
class CMAppServices
{
public:
    virtual ~CMAppServices();

    static CMAppServices* Get();
    static void Register(CMAppServices* pServices);
    // The neutral services and application mode kNone, as before start-up.
    static void Reset();

    virtual QWidget* GetMainWindow() const { return nullptr; }
    // The folder holding the theme's NatureImage and TileImage folders; empty when there is none.
    virtual CMString GetThemeFolder() const { return CMString(); }
};
