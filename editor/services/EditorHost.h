#pragma once

#include <QSize>
#include <QString>
#include <QVector>

// What the editor asks of the main window, the preferences and the dialogs. The main window registers its own
// host at start-up; until then the neutral host answers: notation preferences at their defaults, no question
// ever shown (every question answered by its default button), no tool bar above the score.
class EditorHost
{
public:
    virtual ~EditorHost();

    // The host in force: the registered one, else the neutral one. Never null.
    static EditorHost* Get();
    // Registers a host (null: back to the neutral one). The caller keeps ownership.
    static void Register(EditorHost* host);

    // General preferences the view and the frame read.
    virtual int GetState_PageViewMode() const { return 0; }
    virtual void SetState_PageViewMode(int) {}
    virtual int GetState_Edit_ScreenZoom() const { return 100; }
    virtual bool GetState_RepeatPlay() const { return false; }
    virtual bool GetState_TracePlayPosition() const { return true; }
    virtual bool GetState_PageNumVisible() const { return true; }
    virtual bool GetState_MeasNumVisible() const { return true; }
    // The main window's empty-workspace flag: no project loaded, the view shows only its grey area.
    virtual bool IsEmptyWorkspace() const { return false; }

    // The view's mouse: the window's hand tool (drag mode) scrolls by dragging; with editing switched off
    // before a layout is chosen the view only shows the pages.
    virtual bool IsDragMode() const { return false; }
    virtual bool IsEditingEnabled() const { return true; }

    // The incomplete-bars question: texts as shown, the bar list as one line. True to go on correcting.
    virtual bool AskContinueCorrection(const QString& text, const QString& bars, const QString& hint)
    {
        (void)text;
        (void)bars;
        (void)hint;
        return true;
    }
    // The save question with Yes, No and Cancel (Yes the default): kSaveYes, kSaveNo or kSaveCancel.
    enum SaveAnswer
    {
        kSaveYes = 0,
        kSaveNo = 1,
        kSaveCancel = 2,
    };
    virtual int AskSaveQuestion(const QString& text)
    {
        (void)text;
        return kSaveYes;
    }
    // The file name to save a document under; empty when the user cancels.
    virtual QString AskSaveFileName(const QString& title)
    {
        (void)title;
        return QString();
    }
    // The first-tempo question: the tempo the user enters, or 0 when the user cancels.
    virtual int AskFirstTempo(int proposed) { return proposed; }

    // ---- The frame's file, export and import commands.
    // A save or open dialog: the chosen path, empty when the user cancels.
    virtual QString AskExportSaveName(const QString& proposed, const QString& filter, const QString& selected)
    {
        (void)proposed;
        (void)filter;
        (void)selected;
        return QString();
    }
    virtual QString AskOpenName(const QString& filter)
    {
        (void)filter;
        return QString();
    }
    // "Combine documents?": true for Export, false for Cancel.
    virtual bool AskCombineDocuments() { return true; }
    // The MIDI export's warning that layout and texts are lost: true for OK.
    virtual bool AskMidiExportWarning() { return true; }
    // The MusicXML export-options dialog, shown with the stored value: the chosen value, or -1 when the user
    // cancels (the export then writes nothing).
    virtual int AskMusicXmlExportOptions(int current) { return current; }
    // Information and warning boxes of the export commands.
    virtual void ShowExportInformation(const QString& title, const QString& text)
    {
        (void)title;
        (void)text;
    }
    virtual void ShowExportWarning(const QString& text) { (void)text; }
    // The main window's list of page images: its entry count and the first entry's label.
    virtual int GetFileListCount() const { return 0; }
    virtual QString GetFirstFileLabel() const { return QString(); }
    // The table of page image sizes, rebuilt from the file list: one width and height per page, in order.
    virtual QVector<QSize> RebuildPageImageSizes() { return {}; }
    // The loading-progress notice while a file is read; hidden again by the call with an empty text.
    virtual void ShowLoadingProgress(const QString& text) { (void)text; }
    // The main window's request for a SoundFont when the stored one is missing ("You need to select Soundfont
    // file!" and a file choice): the chosen file, empty when the user cancels.
    virtual QString RequestSoundFont() { return QString(); }
};
