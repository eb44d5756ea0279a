#pragma once

class QWidget;

// The process-wide services the editor reaches without an instance: the application mode, the start of the
// sound and score services, tool windows by id and the MIDI preview's polling. All static; GUI thread only.
class CScoreViewGUI
{
public:
    static int IsVrcApp();
    static void SetVrcApp(int nMode);

    // The string tables, the sound database and the MIDI player with its SoundFont synthesizer; once.
    static void InitSoundServices();
    // The score-object class registry, the drawing utilities and the hit tests' off-screen surface; once.
    static void InitScoreServices();
    static int GetSoundServicesStarts();
    static int GetScoreServicesStarts();

    // No tool window stands behind any id here: showing does nothing and every id reads as no window.
    static void ShowToolWindow(int nId, int nMode) {}
    static QWidget* GetToolWindow(int nId) { return nullptr; }
    // Ends the preview notes of the current output device whose time is up.
    static void PollMusicDevice();

    // Each action of the menu and of its sub-menus whose data is a command code (a number) takes that command's
    // default key as its shortcut; actions without a code, with a code the command table does not know or whose
    // command has no key keep theirs. The selection's context menu is passed here once it is built.
    static void SetMenuShortcuts(QWidget* pMenu);

    // The counters back to 0 (tests; the services themselves stay).
    static void ResetCounters();
};
