#pragma once

#include <QString>

class CScScore;

// What the frame's layout, navigation and playback commands ask of the main window and its dialogs: a number
// typed into the input dialog, a message box, the page image list, the project's changed mark and the page
// and staff dialogs. The main window registers its own host at start-up; a tool or a test without a window
// registers HeadlessFrameCommandHost.
class FrameCommandHost
{
public:
    virtual ~FrameCommandHost();

    // The registered host; never null (see CMAppServices for the unregistered case).
    static FrameCommandHost* Get();
    // Registers a host (null unregisters). The caller keeps ownership.
    static void Register(FrameCommandHost* host);
    // Unregisters p only when it is the one registered, so that a later registration stays in force; true when it
    // was.
    static bool Unregister(const FrameCommandHost* p);

    enum NumberKind
    {
        kBarNumber = 0,
        kPageNumber = 1,
    };
    // The integer input dialog, run modally on the main window with the range minimum..maximum, the range
    // text beside it and the start value. True when accepted; value then holds what was typed (the dialog
    // itself refuses an empty or non-numeric entry).
    virtual bool AskNumber(NumberKind kind, int minimum, int maximum, const QString& rangeText, int start,
                           int* value) = 0;
    // A message box with one OK button, titled with the application's name.
    virtual void ShowMessage(const QString& text) = 0;
    // Selects the entry of the page image whose identifier is id in the main window's file list.
    virtual void SelectPageImage(int id) = 0;
    // Marks the project as changed.
    virtual void SetChanged() = 0;
    // Shows the main window's edit tool window.
    virtual void ShowEditToolWindow() = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(const QString& text) = 0;

    enum ScoreDialog
    {
        kShowHideStaves = 0,
        kInsertPage = 1,
        kDeletePage = 2,
    };
    // Runs a dialog modally for the score; true when it was accepted (the dialog made its own undo step).
    virtual bool RunScoreDialog(ScoreDialog dialog, CScScore* score) = 0;
};

// No window: every dialog cancelled, nothing shown, nothing marked.
class HeadlessFrameCommandHost : public FrameCommandHost
{
public:
    bool AskNumber(NumberKind kind, int minimum, int maximum, const QString& rangeText, int start, int* value) override { return false; }
    void ShowMessage(const QString& text) override {}
    void SelectPageImage(int id) override {}
    void SetChanged() override {}
    void ShowEditToolWindow() override {}
    bool AskYesNo(const QString& text) override { return false; }
    bool RunScoreDialog(ScoreDialog dialog, CScScore* score) override { return false; }
};
