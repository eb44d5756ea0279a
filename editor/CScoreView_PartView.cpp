// The part-score view shown beside the full score: a pair of friend views, one of them on a part score.
#include "editor/CScoreView.h"

#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"

namespace {

// The part view's window stands this many parents above the view (frame, scroll viewport, scroll area,
// window).
constexpr int kWindowLevels = 4;

} // namespace

void CScoreView::ClosePartScoreView(CScScore* score)
{
    CScoreView* working = GetWorkingScoreView();
    if (!working)
        return;
    CScoreView* partView = nullptr;
    CScoreView* other = working->GetFriendScoreView();
    if (other) {
        CScScore* workingScore = working->GetScore();
        if (workingScore && workingScore->IsPartScore())
            partView = working;
        else if (CScScore* otherScore = other->GetScore(); otherScore && otherScore->IsPartScore())
            partView = other;
        if (partView == other)
            other = working;
    }
    // Without a friend there is no full score beside it to keep, so nothing closes.
    if (!partView || !other)
        return;
    CScScore* partScore = partView->GetScore();
    if (score && partScore != score)
        return;

    other->SetFriendScoreView(nullptr);
    if (CScScore* otherScore = other->GetScore())
        otherScore->SetRefreshRect(nullptr);
    partView->SetFriendScoreView(nullptr);
    if (CScEdit* edit = partScore ? partScore->GetEdit() : nullptr; edit && edit->IsEditStatus())
        edit->EndEdit(true);
    // The full score goes on being the one the commands act on.
    if (working == partView)
        SetWorkingScoreView(other);
    QWidget* window = partView;
    for (int level = 0; window && level < kWindowLevels; ++level)
        window = window->parentWidget();
    // Later, not now: the close may come from the part view's own handlers.
    if (window)
        window->deleteLater();
}
