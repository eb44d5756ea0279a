#pragma once

#include "editor/services/FrameCommandHost.h"

#include <functional>

class QWidget;

// What the editor frame's commands ask of the main window, answered with the window's own boxes: messages
// with one OK button titled "Cantivo", yes-or-no questions, the number input and the changed mark. The
// dialogs the frame names that the program does not have yet are cancelled (nothing changes).
class WindowFrameCommandHost : public FrameCommandHost
{
public:
    WindowFrameCommandHost(std::function<QWidget*()> parent, std::function<void()> markChanged);

    bool AskNumber(NumberKind kind, int minimum, int maximum, const QString& rangeText, int start,
                   int* value) override;
    void ShowMessage(const QString& text) override;
    void SetChanged() override;
    bool AskYesNo(const QString& text) override;
    void SelectPageImage(int id) override;
    // The window has no separate edit tool window: its palette is docked and always shown.
    void ShowEditToolWindow() override {}
    // The insert-page and delete-page dialogs on the score; the show/hide-staves dialog is not built yet and
    // changes nothing.
    bool RunScoreDialog(ScoreDialog dialog, CScScore* score) override;

private:
    std::function<QWidget*()> m_parent;
    std::function<void()> m_markChanged;
};
