#pragma once

#include <QString>

class CScScore;

// What the frame's layout, navigation and playback commands ask of the main window and its dialogs: a number
// typed into the input dialog, a message box, the page image list, the project's changed mark and the page
// and staff dialogs. The main window registers its own host at start-up; until then the neutral host cancels
// every dialog, shows nothing and marks nothing.
class FrameCommandHost
{
public:
    virtual ~FrameCommandHost();

    // The host in force: the registered one, else the neutral one. Never null.
    static FrameCommandHost* Get();
    // Registers a host (null: back to the neutral one). The caller keeps ownership.
    static void Register(FrameCommandHost* host);

    enum NumberKind
    {
        kBarNumber = 0,
        kPageNumber = 1,
    };
    // The integer input dialog, run modally on the main window with the range minimum..maximum, the range
    // text beside it and the start value. True when accepted; value then holds what was typed (the dialog
    // itself refuses an empty or non-numeric entry).
    virtual bool AskNumber(NumberKind kind, int minimum, int maximum, const QString& rangeText, int start,
                           int* value)
    {
        (void)kind;
        (void)minimum;
        (void)maximum;
        (void)rangeText;
        (void)start;
        (void)value;
        return false;
    }
    // A message box with one OK button, titled with the application's name.
    virtual void ShowMessage(const QString& text) { (void)text; }
    // Selects the entry of the page image whose identifier is id in the main window's file list.
    virtual void SelectPageImage(int id) { (void)id; }
    // Marks the project as changed.
    virtual void SetChanged() {}
    // Shows the main window's edit tool window.
    virtual void ShowEditToolWindow() {}
    // A question with Yes and No; true for Yes. The neutral host answers No.
    virtual bool AskYesNo(const QString& text)
    {
        (void)text;
        return false;
    }

    enum ScoreDialog
    {
        kShowHideStaves = 0,
        kInsertPage = 1,
        kDeletePage = 2,
    };
    // Runs a dialog modally for the score; true when it was accepted (the dialog made its own undo step).
    virtual bool RunScoreDialog(ScoreDialog dialog, CScScore* score)
    {
        (void)dialog;
        (void)score;
        return false;
    }
};
