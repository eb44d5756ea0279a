// Frame operations no menu command calls yet: grouping into a user symbol, the alternate paste, and putting
// in or taking out an ossia. The score does the work; each change is one undo step.
#include "editor/CFrameView.h"

#include "editor/CScoreView.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScClipboard.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

namespace {

constexpr int kActionNames = 4;
constexpr int kNameInsertOssia = 16;
constexpr int kNameDeleteOssia = 93;

void RefreshViews(CFrameView* frame)
{
    if (CScoreView* view = frame->GetScoreView()) {
        view->RefreshScoreViews(true);
        view->update();
    }
}

} // namespace

void CFrameView::GroupSymbols()
{
    CScScore* score = GetCurrentScore();
    if (!score || !score->GetSelect() || score->GetSelect()->GetSelectedCount() == 0)
        return;
    if (score->GroupSelectedSymbols() != 0)
        RefreshViews(this);
}

void CFrameView::PasteAlternate()
{
    CScScore* score = GetCurrentScore();
    if (!score)
        return;
    CScClipboard clipboard(score, 1);
    clipboard.Paste(false);
    RefreshViews(this);
}

void CFrameView::InsertOssia()
{
    CScScore* score = GetCurrentScore();
    CScBar* bar = score ? score->GetCurrentBar(false) : nullptr;
    // An ossia-kind system holds the bar: an ossia (no ossia over an ossia) or the page's auxiliary system.
    if (!bar || bar->GetSuperObjectOfKind(ScKind::kOssiaSystem))
        return;
    CMString name = LoadTableString(kActionNames, kNameInsertOssia);
    if (!CScActionProcess::StartProcess(MakeActionCode("COss"), score, &name, true))
        return;
    score->CreateOssiaForSelection();
    CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    RefreshViews(this);
}

void CFrameView::DeleteOssia()
{
    CScScore* score = GetCurrentScore();
    CScStaff* staff = score ? score->GetCurrentStaff(false) : nullptr;
    if (!staff)
        return;
    CMString name = LoadTableString(kActionNames, kNameDeleteOssia);
    if (!CScActionProcess::StartProcess(MakeActionCode("DOss"), score, &name, true))
        return;
    auto* ossia = qobject_cast<CScSystem*>(staff->GetSuperObjectOfKind(ScKind::kOssiaSystem));
    auto* page = ossia ? qobject_cast<CScPage*>(ossia->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
    // The page's auxiliary system is of the ossia kind too, but holds the page's own symbols: it stays.
    if (ossia && page && ossia == page->GetAuxiSystem())
        ossia = nullptr;
    if (ossia && page) {
        if (CScSelect* select = score->GetSelect())
            select->ClearSelection(false);
        ossia->Delete(true);
        score->SetCurrentPage(page);
        // The caret stood in the ossia; left there, the next note or bar edit would go into a deleted system.
        score->MoveCaretToPage(page->GetPageNo());
        score->Invalidate();
    }
    CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    if (ossia)
        RefreshViews(this);
}
