#pragma once

class CMDC;
class CScObject;
class QMenu;
class QString;
class QStringList;

// What undo records ask of the main window, a higher layer than the score model. The main window registers
// its services at start-up; a tool or a test without a window registers HeadlessScEditorHost. The form is
// that of every library's upward services (see CMAppServices).
class ScEditorHost
{
public:
    virtual ~ScEditorHost();

    static ScEditorHost* Get();
    static void Register(ScEditorHost* host);
    // Unregisters p only when it is the one registered, so that a later registration stays in force; true when it
    // was.
    static bool Unregister(const ScEditorHost* p);
    static void Reset();

    // Sets the user-interface language kind (0 or 1); with record false nothing is recorded for undo.
    virtual void OnCmd_LanguageKind(int kind, bool record) = 0;
    // Puts the score in place of the book's current score and rebinds the document and views to it.
    virtual void ReplaceScore(CScObject* book, CScObject* score) = 0;
    // Sets the main window's mouse cursor to the Qt cursor shape of that number (0 the arrow); score objects
    // that take the mouse (the curves' handles, the slur and tie tools) show what a press would do.
    virtual void SetBusyCursor(int shape) = 0;
    // Opens the tuplet dialog for a tuplet of the score (a double click on it).
    virtual void OpenTupletDialog(CScObject* tuplet) = 0;
    // The entries of a note head's context menu, built by the view (its fillers of the head's submenus and
    // the custom-drawn ones): the drum-staff variant on drum staves; in the scan layout without the last
    // group. Without a view the menu stays as it is.
    virtual void FillNoteHeadContextMenu(QMenu* menu, bool drumStaff, bool scanLayout) = 0;
    // A separator and one entry of that text at the end of the view's menu, which opens the symbol's in-place
    // entry (a technique text's words) when chosen. Without a view the menu stays as it is.
    virtual void AddInPlaceEntryMenuItem(QMenu* menu, const QString& text, CScObject* symbol) = 0;
    // A warning box over the main window (a refused placement); without a window nothing is shown.
    virtual void ShowWarning(const QString& message) = 0;
    // The same with a title of its own (a refused conversion says "Error"); a host without a window shows it
    // as the plain warning.
    virtual void ShowTitledWarning(const QString& title, const QString& message);
    // A note that tells how a tool is used rather than refusing something (a marker clicked beside every
    // bar); a host without an information box of its own shows it as the plain warning.
    virtual void ShowInformation(const QString& message);
    // The drawing context of the score view being worked in, whose mapping (zoom, screen resolution) turns
    // a size on the screen into model units; null without a working view, as in tests and batch work.
    virtual CMDC* GetWorkingViewMDC() const = 0;
    // Refills the main window's feel (swing) box from the working score; without a window nothing.
    virtual void UpdateFeelBox() = 0;
    // The main window's select mode, in which a press on empty space keeps the arrow.
    virtual bool IsSelectMode() const = 0;
    // An edit by the mouse: the open project counts as changed.
    virtual void SetProjectChanged() = 0;
    // The selection became empty: the floating property window is disabled and emptied.
    virtual void ResetPropertyWindow() = 0;
    // Back to the arrow after a press that showed what it would do.
    virtual void RestoreCursor() = 0;
    // Escape left the tools: the window's checked symbol, accidental and hairpin tools are released.
    virtual void ReleaseInputTools() = 0;
    // A warning with OK and Cancel over the main window before an edit that throws content away; true for
    // OK. Without a window the answer is Cancel, so nothing is lost on a question nobody saw.
    virtual bool AskOkCancel(const QString& message) = 0;
    // The picture file the image tool places: a path, or the empty text when the user cancelled. Without a
    // window nobody is asked and the answer is the empty text.
    virtual QString AskImageFileName() = 0;
    // The words of the rotated text the tool places, one entry a line; false when the user cancelled. Without
    // a window nobody is asked: true with no lines, so the text starts as one empty line.
    virtual bool AskRotatedTextLines(QStringList* lines) = 0;
};

// No window and no working view: the requests do nothing, as in batch conversion and tests of the model.
class HeadlessScEditorHost : public ScEditorHost
{
public:
    void OnCmd_LanguageKind(int kind, bool record) override {}
    void ReplaceScore(CScObject* book, CScObject* score) override {}
    void SetBusyCursor(int shape) override {}
    void OpenTupletDialog(CScObject* tuplet) override {}
    void FillNoteHeadContextMenu(QMenu* menu, bool drumStaff, bool scanLayout) override {}
    void AddInPlaceEntryMenuItem(QMenu* menu, const QString& text, CScObject* symbol) override {}
    void ShowWarning(const QString& message) override {}
    CMDC* GetWorkingViewMDC() const override { return nullptr; }
    void UpdateFeelBox() override {}
    bool IsSelectMode() const override { return false; }
    void SetProjectChanged() override {}
    void ResetPropertyWindow() override {}
    void RestoreCursor() override {}
    void ReleaseInputTools() override {}
    bool AskOkCancel(const QString& message) override { return false; }
    QString AskImageFileName() override;
    bool AskRotatedTextLines(QStringList* lines) override;
};
