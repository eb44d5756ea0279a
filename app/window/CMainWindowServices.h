#pragma once

#include "app/window/WindowFrameCommandHost.h"
#include "dialogs/common/CDlgLoadingProgress.h"
#include "dialogs/prefs/GeneralPreferenceStates.h"
#include "dialogs/setup/HeaderFooterDialogHost.h"
#include "dialogs/symbols/ClefQuestionDialog.h"
#include "dialogs/symbols/SymbolDialogs.h"
#include "editor/CMidiPlayerLink.h"
#include "editor/services/EditorHost.h"
#include "editor/services/EditorScoreHost.h"
#include "foundation/services/CMAppServices.h"
#include "settings/services/CEnvServices.h"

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

    // ScEditorHost
    void OnCmd_LanguageKind(int kind, bool record) override;
    void SetBusyCursor(int shape) override;
    void ShowWarning(const QString& message) override;
    void ReplaceScore(CScObject* book, CScObject* score) override;
    void UpdateFeelBox() override;
    void SetProjectChanged() override;
    void ReleaseInputTools() override;
    // The property window, when open, is emptied and disabled; the window's cursor goes back to the arrow.
    void ResetPropertyWindow() override;
    void RestoreCursor() override;
    // A double click on a tuplet opens the window's tuplet dialog for it.
    void OpenTupletDialog(CScObject* tuplet) override;
    // A warning with OK and Cancel over the window; true for OK.
    bool AskOkCancel(const QString& message) override;

private:
    VorlisWindow* m_pWindow;
    GeneralPreferenceStates m_preferenceStates;
    HeaderFooterDialogHost m_headerFooterHost;
    WindowEditorHost m_editorHost;
    ClefQuestionDialog m_clefQuestion;
    SymbolDialogs m_symbolDialogs;
    LoadingProgressService m_loadingProgress;
    // The score view's timer follows the MIDI player through it.
    CMidiPlayerLink m_playerLink;
    // The editor frame's messages and questions, on the window.
    WindowFrameCommandHost m_frameCommandHost;
};
