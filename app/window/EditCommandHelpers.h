#pragma once

#include "app/window/VorlisWindow.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/strings/CMStringList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/settings/CScScoreHeadVoice.h"

#include <QAction>

// What the main window's editing commands share: the score they act on, its current voice, the undo names
// and the refresh of the views after an edit.
namespace editcommands {

constexpr int kActionNames = 4;

inline CFrameView* Frame()
{
    VorlisWindow* window = VorlisWindow::GetMainWindow();
    return window ? window->GetFrameView() : nullptr;
}

// The score of the editor frame; null without a frame or a score.
inline CScScore* WorkingScore()
{
    CFrameView* frame = Frame();
    return frame ? frame->GetCurrentScore() : nullptr;
}

// The frame's score for a command that opens a dialog on it: an in-place edit still open is ended first, so
// the dialog sees what the user typed. Null without a frame or a score.
inline CScScore* ScoreWithEditEnded(CFrameView* frame)
{
    CScScore* score = frame ? frame->GetCurrentScore() : nullptr;
    if (CScEdit* edit = score ? score->GetEdit() : nullptr)
        edit->EndEdit(true);
    return score;
}

inline unsigned char CurrentVoice(CScScore* score)
{
    CScScoreHeadVoice* voice = score ? score->GetHeadVoice() : nullptr;
    return voice ? voice->GetCurrentVoice() : 0;
}

inline CMString ActionName(int entry)
{
    return LoadTableString(kActionNames, entry);
}

inline void RefreshViews()
{
    CFrameView* frame = Frame();
    if (CScoreView* view = frame ? frame->GetScoreView() : nullptr) {
        view->RefreshScoreViews(true);
        view->update();
    }
}

// An action of the window's form by its object name; null when the form has none.
inline QAction* FormAction(const char* name)
{
    VorlisWindow* window = VorlisWindow::GetMainWindow();
    return window ? window->findChild<QAction*>(QLatin1String(name)) : nullptr;
}

// Ends the placement tool under way, if any: its palette button is released (Escape, the arrow).
void ReleasePlacementTool();

} // namespace editcommands
