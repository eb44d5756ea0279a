// Go to a bar or a page by its number, typed into the input dialog. Numbers the user types count from 1; a
// pick-up first bar counts as bar 0, so that the numbers match the printed bar numbers.
#include "editor/CFrameView.h"

#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "editor/services/FrameCommandHost.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"

#include <QtGlobal>

namespace {

QString RangeText(int count)
{
    return QString::asprintf("(1 ~ %d)", count);
}

} // namespace

void CFrameView::JumpToBar()
{
    CScoreDoc* doc = GetScoreDoc();
    CScScore* score = GetCurrentScore();
    if (!doc || !score || doc->IsPlayingDoc())
        return;
    const int count = score->GetBarCount();
    if (count <= 0)
        return;
    CScBar* current = score->GetCurrentBar(false);
    const int start = (current ? current->GetBarNo() : -1) + 1;
    int typed = 0;
    if (!FrameCommandHost::Get()->AskNumber(FrameCommandHost::kBarNumber, 1, count, RangeText(count), start, &typed))
        return;
    // Outside the range the number is brought into it, never refused.
    const int wanted = qBound(1, typed, count);
    if (wanted == start)
        return;
    const int target = wanted + (score->IsFirstBarPickup() ? 1 : 0);
    if (target == start)
        return;
    if (CScEdit* edit = score->GetEdit())
        edit->CloseEditWidgets();
    if (CScSelect* select = score->GetSelect(); select && select->IsAnySelected())
        select->ClearSelection(true);
    if (!score->GetCurrentBar(false) && target - 1 >= 0)
        score->MoveCaretToFirstBar();
    score->MoveCaretToBar(target - 1, 1, false);
    if (CScoreView* view = CScoreView::GetWorkingScoreView()) {
        view->UpdateRulers();
        view->ShowCaretBar();
        view->update();
    }
}

void CFrameView::JumpToPage()
{
    CScScore* score = GetCurrentScore();
    if (!score || !m_pView)
        return;
    const int count = score->GetPageCount();
    const int start = m_pView->GetFirstVisiblePageIndex() + 1;
    int typed = 0;
    if (!FrameCommandHost::Get()->AskNumber(FrameCommandHost::kPageNumber, 1, count, RangeText(count), start,
                                             &typed))
        return;
    const int wanted = qBound(1, typed, qMax(count, 1));
    if (wanted == start)
        return;
    m_pView->UpdateRulers();
    if (CScoreView* view = CScoreView::GetWorkingScoreView())
        view->ShowPage(wanted - 1, false);
    FrameCommandHost::Get()->SelectPageImage(wanted - 1);
    m_pView->update();
}
