// The view's step to the previous or next bar: the caret moves and the view follows it to its page.

#include "editor/CScoreView.h"

#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/structure/CScPage.h"

namespace {

// The score's caret commands for a bar back and a bar on.
constexpr int kCaretPreviousBar = 7;
constexpr int kCaretNextBar = 8;

} // namespace

bool CScoreView::JumpBar(int commandId)
{
    CScScore* score = GetScore();
    const int command = commandId == kCmdPreviousBar ? kCaretPreviousBar
                        : commandId == kCmdNextBar   ? kCaretNextBar
                                                     : 0;
    if (!score || command == 0)
        return false;
    if (CScEdit* edit = score->GetEdit())
        edit->CloseEditWidgets();
    if (!score->MoveCaret(command))
        return false;
    CScPage* page = score->GetCurrentPage(false);
    for (int p = 0; page && p < score->GetPageCount(); ++p) {
        if (score->GetPage(p) == page) {
            GoToPage(p, false, true);
            break;
        }
    }
    UpdateRulers();
    update();
    return true;
}
