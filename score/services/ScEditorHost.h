#pragma once

class CMDC;
class CScObject;
class QMenu;
class QString;

// What undo records ask of the main window, a higher layer than the score model. The main window registers
// its services at start-up; until then the requests do nothing (a score edited without a window, as in tests
// and batch conversion, has no language switch and no book whose score could be swapped). The form is that
// of every library's upward services (see CMAppServices).
class ScEditorHost
{
public:
    virtual ~ScEditorHost();

    static ScEditorHost* Get();
    static void Register(ScEditorHost* host);
    static void Reset();

    // Sets the user-interface language kind (0 or 1); with record false nothing is recorded for undo.
    virtual void OnCmd_LanguageKind(int kind, bool record) {}
    // Puts the score in place of the book's current score and rebinds the document and views to it.
    virtual void ReplaceScore(CScObject* book, CScObject* score) {}
    // Sets the main window's mouse cursor to the Qt cursor shape of that number (0 the arrow); score objects
    // that take the mouse (the curves' handles, the slur and tie tools) show what a press would do.
    virtual void SetBusyCursor(int shape) {}
    // Opens the tuplet dialog for a tuplet of the score (a double click on it).
    virtual void OpenTupletDialog(CScObject* tuplet) {}
    // The entries of a note head's context menu, built by the view (its fillers of the head's submenus and
    // the custom-drawn ones): the drum-staff variant on drum staves; in the scan layout without the last
    // group. Without a view the menu stays as it is.
    virtual void FillNoteHeadContextMenu(QMenu* menu, bool drumStaff, bool scanLayout) {}
    // A warning box over the main window (a refused placement); without a window nothing is shown.
    virtual void ShowWarning(const QString& message) {}
    // The drawing context of the score view being worked in, whose mapping (zoom, screen resolution) turns
    // a size on the screen into model units; null without a working view, as in tests and batch work.
    virtual CMDC* GetWorkingViewMDC() const { return nullptr; }
    // Refills the main window's feel (swing) box from the working score; without a window nothing.
    virtual void UpdateFeelBox() {}
    // The main window's select mode, in which a press on empty space keeps the arrow.
    virtual bool IsSelectMode() const { return false; }
    // An edit by the mouse: the open project counts as changed.
    virtual void SetProjectChanged() {}
    // The selection became empty: the floating property window is disabled and emptied.
    virtual void ResetPropertyWindow() {}
    // Back to the arrow after a press that showed what it would do.
    virtual void RestoreCursor() {}
    // Escape left the tools: the window's checked symbol, accidental and hairpin tools are released.
    virtual void ReleaseInputTools() {}
    // A warning with OK and Cancel over the main window before an edit that throws content away; true for
    // OK. Without a window the answer is Cancel, so nothing is lost on a question nobody saw.
    virtual bool AskOkCancel(const QString& message) { return false; }
};
