#pragma once

#include "app/window/WindowFrameCommandHost.h"
#include "dialogs/common/CDlgLoadingProgress.h"
#include "dialogs/prefs/GeneralPreferenceStates.h"
#include "dialogs/services/DialogsHost.h"
#include "dialogs/setup/HeaderFooterDialogHost.h"
#include "dialogs/symbols/ClefQuestionDialog.h"
#include "dialogs/symbols/SymbolDialogs.h"
#include "editor/CMidiPlayerLink.h"
#include "editor/services/EditorHost.h"
#include "editor/services/EditorScoreHost.h"
#include "editor/texts/CInPlaceEditorFactory.h"
#include "foundation/services/CMAppServices.h"
#include "score/services/InstrumentCatalogue.h"
#include "score/texts/CTextsCorrector.h"
#include "settings/services/CEnvServices.h"
#include "sound/instruments/SoundInstrumentCatalogue.h"

class VorlisWindow;

// The editor's preferences are the program's general preference states: the page view mode the view starts
// with and stores, the zoom of a new score, playback and numbering options.
class WindowEditorHost : public EditorHost
{
public:
    int GetState_PageViewMode() const override;
    void SetState_PageViewMode(int mode) override;
    int GetState_Edit_ScreenZoom() const override;
    bool GetState_RepeatPlay() const override;
    bool GetState_TracePlayPosition() const override;
    bool GetState_PageNumVisible() const override;
    bool GetState_MeasNumVisible() const override;
    // The frame's exports ask their file name and report their failures on the main window; a name typed
    // without a suffix gets the first one of the chosen filter.
    QString AskExportSaveName(const QString& proposed, const QString& filter, const QString& selected) override;
    void ShowExportInformation(const QString& title, const QString& text) override;
    void ShowExportWarning(const QString& text) override;
    int GetFileListCount() const override;
    QString GetFirstFileLabel() const override;
    // Says that a SoundFont is needed and lets the user choose one (VorlisWindow_Tempo.cpp).
    QString RequestSoundFont() override;

    // The hand tool (D) scrolls the view by dragging.
    bool IsDragMode() const override;
    // The window chooses a layout at start, so editing is never switched off before it.
    bool IsEditingEnabled() const override { return true; }
    // The view paints its grey area by itself when it holds no document; the window adds nothing.
    bool IsEmptyWorkspace() const override { return false; }
    bool AskContinueCorrection(const QString& text, const QString& bars, const QString& hint) override;
    int AskSaveQuestion(const QString& text) override;
    QString AskSaveFileName(const QString& title) override;
    int AskFirstTempo(int proposed) override;
    QString AskOpenName(const QString& filter) override;
    bool AskCombineDocuments() override;
    bool AskMidiExportWarning() override;
    int AskMusicXmlExportOptions(int current) override;
    QVector<QSize> RebuildPageImageSizes() override;
    void ShowLoadingProgress(const QString& text) override;
};

// The application dialogs' questions: the window itself, its open project and its templates folder.
class WindowDialogsHost : public DialogsHost
{
public:
    explicit WindowDialogsHost(VorlisWindow* pWindow) : m_pWindow(pWindow) {}
    QWidget* GetMainWindow() const override;
    QString GetActiveProjectPath() const override;
    QString GetTemplatesPath() const override;
    void StopPlayback() override;
    QString GetSoundFontPath() const override;
    void SelectSoundFontFile() override;

private:
    VorlisWindow* m_pWindow;
};

// Each tick of the score view's timer first lets the MIDI device end the notes that editing sounded once their
// length is up; without it such a note sounded until the next one.
class WindowPlayerLink : public CMidiPlayerLink
{
public:
    void ServiceOutput() override;
};

// What the lower libraries ask of the main window, answered by the window: foundation's main window and theme
// folder, the environment files' MIDI player, and the score's undo records (the language switch, the busy
// cursor, warnings; the working view's context as the editor answers it); with them the general preference
// states the score reads, the header and footer dialog, the clef question and the loading progress window.
// Registered by the window's construction, unregistered by its destruction.
class CMainWindowServices : public CMAppServices, public CEnvServices, public EditorScoreHost
{
public:
    explicit CMainWindowServices(VorlisWindow* pWindow);

    void RegisterAll();
    void UnregisterAll();

    // CMAppServices
    QWidget* GetMainWindow() const override;
    CMString GetThemeFolder() const override;

    // CEnvServices
    bool HasMidiPlayer() const override;
    int GetMasterVolume() const override;
    void SetMasterVolume(int volume) override;
    int GetSynthMode() const override;
    void CheckSynthMode(int mode) override;
    // The score view's theme (the desktop around the pages and the paper), which the view paints.
    bool HasTheme() const override { return true; }
    CMString GetBackgroundImageName(Background which) const override;
    CMColorRef GetBackgroundColor(Background which) const override;
    int GetBackgroundImageDrawMode(Background which) const override;
    void SetBackgroundImageName(Background which, const CMString& path) override;
    void SetBackgroundColor(Background which, const CMColorRef& color) override;
    void SetBackgroundImageDrawMode(Background which, int mode) override;
    // The window has no custom tool bar of the user's.
    bool HasCustomToolBar() const override { return false; }
    QList<QObject*> GetCustomToolBarActions() const override { return {}; }
    // The window's tool windows are docked; none floats with a stored frame.
    bool GetToolWindow(int, QRect*, bool*) const override { return false; }
    void MoveToolWindow(int, const QPoint&) override {}
    void ResizeToolWindow(int, const QSize&) override {}
    void SetToolWindowShowState(int, int) override {}
    short GetRememberedZoom() const override { return m_nRememberedZoom; }
    void SetRememberedZoom(short zoom) override { m_nRememberedZoom = zoom; }
    // The tie and slur widths go back to their defaults; the note-mark offsets are the score's built-in ones.
    void InitNoteMarkOffsets() override;
    // The chord library is filled from the score's built-in suffix table.
    int GetChordDefCount() const override;
    CMString GetChordDefName(int index) const override;
    int GetChordDefKeyNum(int index) const override;
    // The command tables are the editor's built-in ones; none is counted here.
    int CountCommandInTable(int, int) const override { return 0; }

    // ScEditorHost
    void OnCmd_LanguageKind(int kind, bool record) override;
    void SetBusyCursor(int shape) override;
    void ShowWarning(const QString& message) override;
    void ShowTitledWarning(const QString& title, const QString& message) override;
    void ShowInformation(const QString& message) override;
    void ReplaceScore(CScObject* book, CScObject* score) override;
    void UpdateFeelBox() override;
    void SetProjectChanged() override;
    void ReleaseInputTools() override;
    // The property window, when open, is emptied and disabled; the window's cursor goes back to the arrow.
    void ResetPropertyWindow() override;
    void RestoreCursor() override;
    // A double click on a tuplet opens the window's tuplet dialog for it.
    void OpenTupletDialog(CScObject* tuplet) override;
    // The select mode keeps the arrow over empty space; the window's arrow tool is that mode.
    bool IsSelectMode() const override;
    // A warning with OK and Cancel over the window; true for OK.
    bool AskOkCancel(const QString& message) override;
    // The window's file dialog over the picture kinds the image tool reads.
    QString AskImageFileName() override;
    bool AskRotatedTextLines(QStringList* lines) override;

private:
    VorlisWindow* m_pWindow;
    short m_nRememberedZoom = 100;
    GeneralPreferenceStates m_preferenceStates;
    HeaderFooterDialogHost m_headerFooterHost;
    WindowEditorHost m_editorHost;
    ClefQuestionDialog m_clefQuestion;
    SymbolDialogs m_symbolDialogs;
    LoadingProgressService m_loadingProgress;
    // The score view's timer follows the MIDI player through it.
    WindowPlayerLink m_playerLink;
    // The editor frame's messages and questions, on the window.
    WindowFrameCommandHost m_frameCommandHost;
    WindowDialogsHost m_dialogsHost;
    // The score's own least corrector: loading needs only its two conversions, the editor's "Change to ..."
    // menu converts through its own corrector.
    ScoreTextsCorrector m_textsCorrector;
    SoundInstrumentCatalogue m_instrumentCatalogue;
    // The in-place editors the score opens (text, lyric, chord symbol and the others).
    CInPlaceEditorFactory m_editorFactory;
};
