#pragma once

#include "score/services/ScEditorHost.h"

// The part of the score's editor host that the editor itself can answer: the working score view's drawing
// context. The main window's host derives from it and adds what only the window knows; a program or test
// with views but no window registers one of these.
class EditorScoreHost : public ScEditorHost
{
public:
    CMDC* GetWorkingViewMDC() const override;
    // The note head's menu takes the working view's notes entries; the scan layout leaves out the last group.
    void FillNoteHeadContextMenu(QMenu* menu, bool drumStaff, bool scanLayout) override;
    void AddInPlaceEntryMenuItem(QMenu* menu, const QString& text, CScObject* symbol) override;
};

// The editor's views without a window: the working view's context and note-head menu from the editor, every
// other request of the headless score host (nothing happens).
class HeadlessEditorScoreHost : public EditorScoreHost
{
public:
    void OnCmd_LanguageKind(int, bool) override {}
    void ReplaceScore(CScObject*, CScObject*) override {}
    void SetBusyCursor(int) override {}
    void OpenTupletDialog(CScObject*) override {}
    void ShowWarning(const QString&) override {}
    void UpdateFeelBox() override {}
    bool IsSelectMode() const override { return false; }
    void SetProjectChanged() override {}
    void ResetPropertyWindow() override {}
    void RestoreCursor() override {}
    void ReleaseInputTools() override {}
    bool AskOkCancel(const QString&) override { return false; }
    QString AskImageFileName() override;
    bool AskRotatedTextLines(QStringList* lines) override;
};
