#pragma once

#include <QString>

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
};
