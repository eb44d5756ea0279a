// The frame's edit commands: undo and redo, the clipboard, deleting, selecting and narrowing the selection,
// and the transposed-score switch. Every change runs inside one transaction, so it is one undo step.

#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "foundation/containers/CMDWordArray.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/strings/CMStringList.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/selection/CScClipboard.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

namespace {

constexpr int kActionNames = 4;

void RefreshFrameViews(CFrameView* frame)
{
    if (CScoreView* view = frame->GetScoreView()) {
        view->RefreshScoreViews(true);
        view->update();
    }
}

// Undo and redo may add or take away pages: the views arrange them again when the count changed.
void UndoOrRedo(CFrameView* frame, bool redo)
{
    CScScore* score = frame->GetCurrentScore();
    if (!score)
        return;
    CScoreView* view = frame->GetScoreView();
    CScoreView* friendView = view ? view->GetFriendScoreView() : nullptr;
    // A text open in its editor is written into its score first, as one step of its own: the step taken back
    // is then what the user just did there (a style chosen in the property window, words typed), not the one
    // before, which the editor would write over again when it closes.
    for (CScoreView* v : {view, friendView}) {
        CScScore* edited = v ? v->GetScore() : nullptr;
        if (CScEdit* edit = edited ? edited->GetEdit() : nullptr; edit && edit->GetActiveEditWidget())
            edit->CloseEditWidgets();
    }
    for (CScoreView* v : {view, friendView}) {
        if (v)
            v->SaveViewState();
    }
    if (redo)
        score->Redo();
    else
        score->Undo();
    // A step that gave systems other bars (a change of the bars per system) puts back their counts, not where
    // their bars stand: every system links and places its bars again. A step can also change what no object
    // marks for redrawing (a system staff shown again), so the whole score is drawn anew.
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        for (int s = 0; page && s < page->GetSystemCount(); ++s) {
            if (CScSystem* system = page->GetSystemAt(s))
                system->UpdateStaffBars(false, true);
        }
    }
    score->UpdateBarNumberMsgs();
    score->Invalidate();
    for (CScoreView* v : {view, friendView}) {
        if (!v)
            continue;
        v->RestoreViewState();
        // Each view renders the whole score again: a step taken back may remove what no refresh area of its
        // own covers (the pieces a drag added in another system), and the first view to paint would use up the
        // refresh area.
        v->InvalidateScoreImage();
        v->RefreshScoreViews(true);
        v->RedrawView(CMRect(), true);
    }
    score->RecalcPlaybackTimes();
    // A step may bring back or take away the score's feel text: the window's feel box names the feel the
    // score has now.
    score->UpdateFeelBox();
}

// Deletes what the selection holds as one "DelO" step; false when nothing is selected.
bool DeleteSelection(CScScore* score)
{
    CScSelect* select = score->GetSelect();
    if (!select || !select->IsAnySelected())
        return false;
    CMString name = LoadTableString(kActionNames, 46);
    if (!CScActionProcess::StartProcess(MakeActionCode("DelO"), score, &name, true))
        return true;
    // The bar columns in which a volta went altogether, and the symbols of the book's other scores that went
    // with the deleted ones, for those scores to delete theirs.
    CMDWordArray bars;
    CMPtrArray objects;
    ScDeletionRecord record;
    record.pObjects = &objects;
    record.pBarIndices = &bars;
    record.option = score->IsPartScore() ? 1 : 0;
    score->DeleteSelectedObjects(&record, record.option != 0);
    CScActionProcess::EndProcess(true, score, &record, true);
    return true;
}

} // namespace

void CFrameView::Undo()
{
    UndoOrRedo(this, false);
}

void CFrameView::Redo()
{
    UndoOrRedo(this, true);
}

void CFrameView::Copy()
{
    CScScore* score = GetCurrentScore();
    if (!score)
        return;
    CScClipboard clipboard(score);
    clipboard.Copy();
}

void CFrameView::Cut()
{
    Copy();
    OnCmd_Clear();
}

void CFrameView::Paste()
{
    CScScore* score = GetCurrentScore();
    if (!score)
        return;
    CScClipboard clipboard(score);
    clipboard.Paste(false);
    RefreshFrameViews(this);
}

void CFrameView::OnCmd_Clear()
{
    CScScore* score = GetCurrentScore();
    if (!score)
        return;
    if (!DeleteSelection(score) && score->GetCurrentBar(true)) {
        CMString name = LoadTableString(kActionNames, 47);
        if (CScActionProcess::StartProcess(MakeActionCode("BkSp"), score, &name, true)) {
            score->DeleteNoteBeforeCaret();
            CScActionProcess::EndProcess(true, score, nullptr, true);
        }
    }
    RefreshFrameViews(this);
    // A deletion before the caret can take the caret back onto the page before.
    if (CScoreView* view = CScoreView::GetWorkingScoreView())
        view->ScrollToCurrentPage(false, false);
}

void CFrameView::OnCmd_Delete()
{
    if (CScScore* score = GetCurrentScore())
        DeleteSelection(score);
    RefreshFrameViews(this);
}

void CFrameView::OnCmd_ChordSymbolEdit()
{
    CScScore* score = GetCurrentScore();
    CScSelect* selection = score ? score->GetSelect() : nullptr;
    auto* chord = qobject_cast<CScChordSymbolMsg*>(selection ? selection->GetFirstSelectedSubject() : nullptr);
    if (chord && chord->EditWithDialog())
        RefreshFrameViews(this);
}

void CFrameView::SelectAll()
{
    CScScore* score = GetCurrentScore();
    if (!score || !score->GetSelect())
        return;
    score->GetSelect()->SelectAll();
    if (m_pView)
        m_pView->SetMouseState(CScoreView::kMouseIdle);
    RefreshFrameViews(this);
}

void CFrameView::FilterSelection(int code, int kind, int nameEntry)
{
    CScScore* score = GetCurrentScore();
    if (!score || !score->GetSelect())
        return;
    CMString name = LoadTableString(kActionNames, nameEntry);
    if (!CScActionProcess::StartProcess(code, score, &name, true))
        return;
    score->GetSelect()->DoCommandAndClear(code, kind);
    CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    RefreshFrameViews(this);
}

void CFrameView::OnCmd_SelectNotes()
{
    FilterSelection(MakeActionCode("FSte"), 0, 50);
}

void CFrameView::OnCmd_SelectRests()
{
    FilterSelection(MakeActionCode("FRes"), 0, 51);
}

void CFrameView::OnCmd_SelectTopNote()
{
    FilterSelection(MakeActionCode("FTNo"), 0, 54);
}

void CFrameView::OnCmd_SelectSecondNote()
{
    FilterSelection(MakeActionCode("F2No"), 0, 55);
}

void CFrameView::OnCmd_SelectThirdNote()
{
    FilterSelection(MakeActionCode("F3no"), 0, 56);
}

void CFrameView::OnCmd_SelectBottomNote()
{
    FilterSelection(MakeActionCode("FBNo"), 0, 57);
}

void CFrameView::ToggleTransposedScore()
{
    CScScore* score = GetCurrentScore();
    if (!score || score->IsPartScore())
        return;
    CMString name("ConvTransposeScore");
    if (!CScActionProcess::StartProcess(MakeActionCode("Unde"), score, &name, true))
        return;
    score->ToggleTransposedView(false);
    CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    if (CScoreView* view = CScoreView::GetWorkingScoreView())
        view->update();
    RefreshFrameViews(this);
}
