#pragma once

#include <QSize>
#include <QString>
#include <QVector>

// What the editor asks of the main window, the preferences and the dialogs. The main window registers its own
// host at start-up; a tool or a test without a window registers HeadlessEditorHost. The form is that of every
// library's upward services (see CMAppServices).
class EditorHost
{
public:
    virtual ~EditorHost();

    // The registered host; never null (see CMAppServices for the unregistered case).
    static EditorHost* Get();
    // Registers a host (null unregisters). The caller keeps ownership.
    static void Register(EditorHost* host);
    // Unregisters p only when it is the one registered, so that a later registration stays in force; true when it
    // was.
    static bool Unregister(const EditorHost* p);

    // General preferences the view and the frame read.
    virtual int GetState_PageViewMode() const = 0;
    virtual void SetState_PageViewMode(int) = 0;
    virtual int GetState_Edit_ScreenZoom() const = 0;
    virtual bool GetState_RepeatPlay() const = 0;
    virtual bool GetState_TracePlayPosition() const = 0;
    virtual bool GetState_PageNumVisible() const = 0;
    virtual bool GetState_MeasNumVisible() const = 0;
    // The main window's empty-workspace flag: no project loaded, the view shows only its grey area.
    virtual bool IsEmptyWorkspace() const = 0;

    // The view's mouse: the window's hand tool (drag mode) scrolls by dragging; with editing switched off
    // before a layout is chosen the view only shows the pages.
    virtual bool IsDragMode() const = 0;
    virtual bool IsEditingEnabled() const = 0;

    // The incomplete-bars question: texts as shown, the bar list as one line. True to go on correcting.
    virtual bool AskContinueCorrection(const QString& text, const QString& bars, const QString& hint) = 0;
    // The save question with Yes, No and Cancel (Yes the default): kSaveYes, kSaveNo or kSaveCancel.
    enum SaveAnswer
    {
        kSaveYes = 0,
        kSaveNo = 1,
        kSaveCancel = 2,
    };
    virtual int AskSaveQuestion(const QString& text) = 0;
    // The file name to save a document under; empty when the user cancels.
    virtual QString AskSaveFileName(const QString& title) = 0;
    // The first-tempo question: the tempo the user enters, or 0 when the user cancels.
    virtual int AskFirstTempo(int proposed) = 0;

    // ---- The frame's file, export and import commands.
    // A save or open dialog: the chosen path, empty when the user cancels.
    virtual QString AskExportSaveName(const QString& proposed, const QString& filter, const QString& selected) = 0;
    virtual QString AskOpenName(const QString& filter) = 0;
    // "Combine documents?": true for Export, false for Cancel.
    virtual bool AskCombineDocuments() = 0;
    // The MIDI export's warning that layout and texts are lost: true for OK.
    virtual bool AskMidiExportWarning() = 0;
    // The MusicXML export-options dialog, shown with the stored value: the chosen value, or -1 when the user
    // cancels (the export then writes nothing).
    virtual int AskMusicXmlExportOptions(int current) = 0;
    // Information and warning boxes of the export commands.
    virtual void ShowExportInformation(const QString& title, const QString& text) = 0;
    virtual void ShowExportWarning(const QString& text) = 0;
    // The main window's list of page images: its entry count and the first entry's label.
    virtual int GetFileListCount() const = 0;
    virtual QString GetFirstFileLabel() const = 0;
    // The table of page image sizes, rebuilt from the file list: one width and height per page, in order.
    virtual QVector<QSize> RebuildPageImageSizes() = 0;
    // The loading-progress notice while a file is read; hidden again by the call with an empty text.
    virtual void ShowLoadingProgress(const QString& text) = 0;
    // The main window's request for a SoundFont when the stored one is missing ("You need to select Soundfont
    // file!" and a file choice): the chosen file, empty when the user cancels.
    virtual QString RequestSoundFont() = 0;
};

// No window: notation preferences at their defaults, every question answered by its default button, no file
// ever chosen, nothing shown, no page images.
class HeadlessEditorHost : public EditorHost
{
public:
    int GetState_PageViewMode() const override { return 0; }
    void SetState_PageViewMode(int) override {}
    int GetState_Edit_ScreenZoom() const override { return 100; }
    bool GetState_RepeatPlay() const override { return false; }
    bool GetState_TracePlayPosition() const override { return true; }
    bool GetState_PageNumVisible() const override { return true; }
    bool GetState_MeasNumVisible() const override { return true; }
    bool IsEmptyWorkspace() const override { return false; }
    bool IsDragMode() const override { return false; }
    bool IsEditingEnabled() const override { return true; }
    bool AskContinueCorrection(const QString& text, const QString& bars, const QString& hint) override { return true; }
    int AskSaveQuestion(const QString& text) override { return kSaveYes; }
    QString AskSaveFileName(const QString& title) override { return QString(); }
    int AskFirstTempo(int proposed) override { return proposed; }
    QString AskExportSaveName(const QString& proposed, const QString& filter, const QString& selected) override { return QString(); }
    QString AskOpenName(const QString& filter) override { return QString(); }
    bool AskCombineDocuments() override { return true; }
    bool AskMidiExportWarning() override { return true; }
    int AskMusicXmlExportOptions(int current) override { return current; }
    void ShowExportInformation(const QString& title, const QString& text) override {}
    void ShowExportWarning(const QString& text) override {}
    int GetFileListCount() const override { return 0; }
    QString GetFirstFileLabel() const override { return QString(); }
    QVector<QSize> RebuildPageImageSizes() override { return {}; }
    void ShowLoadingProgress(const QString& text) override {}
    QString RequestSoundFont() override { return QString(); }
};
