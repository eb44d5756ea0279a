#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMString.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QObject;

// What the environment files need of the layers above settings (in the form every library's upward services
// take, see CMAppServices): the main window's
// tool bar and tool windows, the theme of the score view, the MIDI player, the chord-suffix table and the
// command tables. The application registers one implementation at start-up; until then (and in tests that
// register nothing) every answer is the neutral one written here: no window, no theme, no player,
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

    // The registered services, or the neutral ones; never null.
    static CEnvServices* Get();
    // Registers the services (not owned); null returns to the neutral ones.
    static void Register(CEnvServices* services);
    // The neutral services again (tests).
    static void Reset();

    // The score view's background theme.
    virtual bool HasTheme() const { return false; }
    virtual CMString GetBackgroundImageName(Background which) const { return CMString(); }
    virtual CMColorRef GetBackgroundColor(Background which) const { return CMColorRef(255, 255, 255); }
    virtual int GetBackgroundImageDrawMode(Background which) const { return 0; }
    virtual void SetBackgroundImageName(Background which, const CMString& path) {}
    // Also drops the image, so the background is the plain colour.
    virtual void SetBackgroundColor(Background which, const CMColorRef& color) {}
    virtual void SetBackgroundImageDrawMode(Background which, int mode) {}

    // The MIDI player. The master volume runs 0..255.
    virtual bool HasMidiPlayer() const { return false; }
    virtual int GetMasterVolume() const { return 0; }
    virtual void SetMasterVolume(int volume) {}
    virtual int GetSynthMode() const { return 0; }
    virtual void CheckSynthMode(int mode) {}

    // The main window's custom tool bar; its actions in tool-bar order.
    virtual bool HasCustomToolBar() const { return false; }
    virtual QList<QObject*> GetCustomToolBarActions() const { return {}; }

    // The floating tool window of a kind 0..27: false when there is none.
    virtual bool GetToolWindow(int kind, QRect* frame, bool* visible) const { return false; }
    virtual void MoveToolWindow(int kind, const QPoint& topLeft) {}
    virtual void ResizeToolWindow(int kind, const QSize& size) {}
    // 1 shown, 2 hidden.
    virtual void SetToolWindowShowState(int kind, int state) {}

    // The zoom in percent that the score view host remembers between views.
    virtual short GetRememberedZoom() const { return 100; }
    virtual void SetRememberedZoom(short zoom) {}

    // Copies the built-in note-mark offsets and tie and slur widths into the working tables.
    virtual void InitNoteMarkOffsets();

    // The built-in chord definitions: suffix name and interval digits ("(major)" 43, "7" 433).
    virtual int GetChordDefCount() const { return 0; }
    virtual CMString GetChordDefName(int index) const { return CMString(); }
    virtual int GetChordDefKeyNum(int index) const { return -1; }

    // How often a command id occurs in the command table of a kind (0 menu commands, 1 edit commands).
    virtual int CountCommandInTable(int kind, int commandId) const { return 0; }
};
