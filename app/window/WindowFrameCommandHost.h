#pragma once

#include "editor/services/FrameCommandHost.h"

#include <functional>

class QWidget;

// What the editor frame's commands ask of the main window, answered with the window's own boxes: messages
// with one OK button titled "Cantivo", yes-or-no questions, the number input, the changed mark, the page
// image selection and the page and staff dialogs.
class WindowFrameCommandHost : public FrameCommandHost
{
public:
    // selectPage selects the page image of an overall page number (from 0) in the window's file list.
    WindowFrameCommandHost(std::function<QWidget*()> parent, std::function<void()> markChanged,
                           std::function<void(int)> selectPage);

    bool AskNumber(NumberKind kind, int minimum, int maximum, const QString& rangeText, int start,
                   int* value) override;
    void ShowMessage(const QString& text) override;
    void SetChanged() override;
    bool AskYesNo(const QString& text) override;
    void SelectPageImage(int id) override;
    // The window has no separate edit tool window: its palette is docked and always shown.
    void ShowEditToolWindow() override {}
    // The show-or-hide-staves, insert-page and delete-page dialogs on the score.
    bool RunScoreDialog(ScoreDialog dialog, CScScore* score) override;

private:
    std::function<QWidget*()> m_parent;
    std::function<void()> m_markChanged;
    std::function<void(int)> m_selectPage;
};
