#pragma once

class CFrameView;
class COCRMusic;
class QString;

// What the scan layout's widgets (the file list with its entries and pages, the source image pane) need of
// the window that holds them: the scan project whose page records follow the list, the editor frame beside
// them and the page operations that reach beyond the widgets. The window hands it to each widget when it
// builds its form; a widget without a host lists and draws but changes no records.
class ScanLayoutHost
{
public:
    virtual ~ScanLayoutHost() = default;

    // The scan project: page record n is overall page n of the file list.
    virtual COCRMusic& GetScanProject() = 0;
    // True while a recognition worker builds the project's score: nothing may read it then.
    virtual bool IsRecognitionRunning() const = 0;
    // The editor frame whose score view shows the project's score.
    virtual CFrameView* GetFrameView() const = 0;
    // True when the source pane stands beside the score view, false when above or below it.
    virtual bool IsSourceBesideScore() const = 0;
    // Shows overall page nIndex (its image at nResolution dots per inch) in the source pane, and with
    // bShowScorePage its score page; bQuiet keeps the file list where it is.
    virtual void ShowSourcePage(int nIndex, const QString& path, int nResolution, bool bShowScorePage,
                                bool bQuiet) = 0;
    // Asks whether to save the project before pages go (titled for removing unless bClosing); the
    // QMessageBox button pressed, or 0 when nothing was to be saved.
    virtual int AskSaveProject(bool bClosing) = 0;
    // Takes page record nIndex and its score page out of the project and marks the project changed.
    virtual void RemoveScanPage(int nIndex) = 0;
    // The pages were put in another order: the project has something to save.
    virtual void MarkProjectChanged() = 0;
    // The last page is gone: the window shows no document.
    virtual void ClearDocument() = 0;
};
