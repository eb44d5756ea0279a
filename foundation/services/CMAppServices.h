#pragma once

#include "foundation/core/CMString.h"
#include "foundation/services/ApplicationMode.h"

class QWidget;

// What foundation needs of the layers above it: the main window (cursors are set on it, warning boxes use it
// as parent) and the folder of the editor's theme images, which the environment files lay out. The
// application registers its implementation at start-up; a command-line tool or a test registers the
// headless one (HeadlessAppServices). GUI thread only; the application mode, which the worker reads too, is
// kept apart in ApplicationMode.
//
// Every library's upward services follow this form, in the library's services/ folder: a pure interface
// (every method = 0, so an implementation that leaves one out does not compile), Register (not owned; null
// unregisters), Get (the registered services; asked before anything registered them, it reports that through
// ReportUnregisteredService and answers with the headless host) and Reset (unregistered again; tests). The
// neutral answers live in a headless host class of their own beside the interface.
class CMAppServices
{
public:
    virtual ~CMAppServices();

    static CMAppServices* Get();
    static void Register(CMAppServices* pServices);
    // Unregisters p only when it is the one registered, so that a later registration stays in force; true when it
    // was.
    static bool Unregister(const CMAppServices* p);
    // Unregistered and application mode kNone, as before start-up.
    static void Reset();

    virtual QWidget* GetMainWindow() const = 0;
    // The folder holding the theme's NatureImage and TileImage folders; empty when there is none.
    virtual CMString GetThemeFolder() const = 0;
};

// No window and no theme folder: a command-line tool or a test without a main window.
class HeadlessAppServices : public CMAppServices
{
public:
    QWidget* GetMainWindow() const override { return nullptr; }
    CMString GetThemeFolder() const override { return CMString(); }
};
