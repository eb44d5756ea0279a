#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMString.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QObject;

// What the environment files need of the layers above settings (in the form every library's upward services
// take, see CMAppServices): the main window's tool bar and tool windows, the theme of the score view, the MIDI
// player, the chord-suffix table and the command tables. The application registers its implementation at
// start-up; a tool or a test without a window registers HeadlessEnvServices: no window, no theme, no player,
// empty tables.
class CEnvServices
{
public:
    enum Background
    {
        kDesktop = 0,
        kPaper = 1,
    };

    virtual ~CEnvServices();

    // The registered services; never null (see CMAppServices for the unregistered case).
    static CEnvServices* Get();
    // Registers the services (not owned); null unregisters.
    static void Register(CEnvServices* services);
    // Unregisters p only when it is the one registered, so that a later registration stays in force; true when it
    // was.
    static bool Unregister(const CEnvServices* p);
    // Unregistered again (tests).
    static void Reset();

    // The score view's background theme.
    virtual bool HasTheme() const = 0;
    virtual CMString GetBackgroundImageName(Background which) const = 0;
    virtual CMColorRef GetBackgroundColor(Background which) const = 0;
    virtual int GetBackgroundImageDrawMode(Background which) const = 0;
    virtual void SetBackgroundImageName(Background which, const CMString& path) = 0;
    // Also drops the image, so the background is the plain colour.
    virtual void SetBackgroundColor(Background which, const CMColorRef& color) = 0;
    virtual void SetBackgroundImageDrawMode(Background which, int mode) = 0;

    // The MIDI player. The master volume runs 0..255.
    virtual bool HasMidiPlayer() const = 0;
    virtual int GetMasterVolume() const = 0;
    virtual void SetMasterVolume(int volume) = 0;
    virtual int GetSynthMode() const = 0;
    virtual void CheckSynthMode(int mode) = 0;

    // The main window's custom tool bar; its actions in tool-bar order.
    virtual bool HasCustomToolBar() const = 0;
    virtual QList<QObject*> GetCustomToolBarActions() const = 0;

    // The floating tool window of a kind 0..27: false when there is none.
    virtual bool GetToolWindow(int kind, QRect* frame, bool* visible) const = 0;
    virtual void MoveToolWindow(int kind, const QPoint& topLeft) = 0;
    virtual void ResizeToolWindow(int kind, const QSize& size) = 0;
    // 1 shown, 2 hidden.
    virtual void SetToolWindowShowState(int kind, int state) = 0;

    // The zoom in percent that the score view host remembers between views.
    virtual short GetRememberedZoom() const = 0;
    virtual void SetRememberedZoom(short zoom) = 0;

    // Copies the built-in note-mark offsets and tie and slur widths into the working tables.
    virtual void InitNoteMarkOffsets() = 0;

    // The built-in chord definitions: suffix name and interval digits ("(major)" 43, "7" 433).
    virtual int GetChordDefCount() const = 0;
    virtual CMString GetChordDefName(int index) const = 0;
    virtual int GetChordDefKeyNum(int index) const = 0;

    // How often a command id occurs in the command table of a kind (0 menu commands, 1 edit commands).
    virtual int CountCommandInTable(int kind, int commandId) const = 0;
};

// No window, theme or player, empty tables: a command-line tool or a test of the environment files.
class HeadlessEnvServices : public CEnvServices
{
public:
    bool HasTheme() const override { return false; }
    CMString GetBackgroundImageName(Background) const override { return CMString(); }
    CMColorRef GetBackgroundColor(Background) const override { return CMColorRef(255, 255, 255); }
    int GetBackgroundImageDrawMode(Background) const override { return 0; }
    void SetBackgroundImageName(Background, const CMString&) override {}
    void SetBackgroundColor(Background, const CMColorRef&) override {}
    void SetBackgroundImageDrawMode(Background, int) override {}
    bool HasMidiPlayer() const override { return false; }
    int GetMasterVolume() const override { return 0; }
    void SetMasterVolume(int) override {}
    int GetSynthMode() const override { return 0; }
    void CheckSynthMode(int) override {}
    bool HasCustomToolBar() const override { return false; }
    QList<QObject*> GetCustomToolBarActions() const override { return {}; }
    bool GetToolWindow(int, QRect*, bool*) const override { return false; }
    void MoveToolWindow(int, const QPoint&) override {}
    void ResizeToolWindow(int, const QSize&) override {}
    void SetToolWindowShowState(int, int) override {}
    short GetRememberedZoom() const override { return 100; }
    void SetRememberedZoom(short) override {}
    // The tie and slur widths, which settings owns, go back to their defaults; there are no note-mark tables.
    void InitNoteMarkOffsets() override;
    int GetChordDefCount() const override { return 0; }
    CMString GetChordDefName(int) const override { return CMString(); }
    int GetChordDefKeyNum(int) const override { return -1; }
    int CountCommandInTable(int, int) const override { return 0; }
};
