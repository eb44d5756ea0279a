// What the frame's score view shows: the page view mode, page jumps, the voice notes go into, and whether the
// main score or one of its part scores is shown.
#include "editor/CFrameView.h"

#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartScore.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "settings/prefs/CDlgPreference_General.h"

namespace {

void CloseEditors(CScScore* score)
{
    if (CScEdit* edit = score ? score->GetEdit() : nullptr)
        edit->CloseEditWidgets();
}

} // namespace

void CFrameView::OnCmd_ChangeViewMode(int commandId)
{
    int mode = 255;
    // The code's lowest byte is cleared and replaced by a digit character, so mode 2 is matched by
    // the code that ends in '2'.
    for (int m = 0; m <= 4; ++m)
        if (commandId == (MakeActionCode("VMD0") & ~0xFF) + '0' + m)
            mode = m;
    if (!m_pView)
        return;
    const int current = m_pView->GetViewMode();
    if (mode == current && mode != 1)
        return;
    // Actual size a second time brings a zoomed page back to 100 %; at 100 % there is nothing to do.
    if (mode == 1 && current == 1 && m_pView->GetZoomPercent() == 100)
        return;
    // The first visible page is noted before the mode changes, since the new layout may show other
    // pages; it is brought back afterwards.
    const int first = m_pView->GetFirstVisiblePageIndex();
    // The second argument is true just when mode 1 is chosen again while the page is zoomed; the
    // other repeats have already returned.
    m_pView->SetPageViewMode(mode, mode == current);
    m_pView->ShowPage(first, false);
}

// True means that the view exists and has a score, which is why the callers use m_pView without a
// check. While the document plays, the output is left untouched, so callers start it at null.
bool CFrameView::CanJumpPages(CScScore** score) const
{
    if (m_pDoc && m_pDoc->IsPlayingDoc())
        return false;
    *score = m_pView ? m_pView->GetScore() : nullptr;
    return *score != nullptr;
}

void CFrameView::ShowFirstOrLastPage(bool last)
{
    CScScore* score = nullptr;
    if (!CanJumpPages(&score) || score->GetPageCount() <= 0)
        return;
    const int target = last ? score->GetPageCount() - 1 : 0;
    if (m_pView->GetFirstVisiblePageIndex() == target)
        return;
    // Editors are closed only once the jump is certain: a jump to the page already shown leaves
    // them open.
    CloseEditors(score);
    score->SetCurrentPage(score->GetPage(target));
    score->Invalidate();
    m_pView->UpdatePageVisibility();
    m_pView->ArrangePages();
    m_pView->ShowPage(target, false);
}

void CFrameView::OnCmd_JmpFirstPage()
{
    ShowFirstOrLastPage(false);
}

void CFrameView::OnCmd_JmpLastPage()
{
    ShowFirstOrLastPage(true);
}

// Needs a view; both callers make sure of it through CanJumpPages. The result is not held to the
// existing pages: going back from page 0 in mode 0 hands -1 to JumpToPage.
int CFrameView::NeighbourPageTarget(bool next) const
{
    const int a = m_pView->GetFirstVisiblePageIndex();
    const int b = m_pView->GetLastVisiblePageIndex();
    switch (m_pView->GetViewMode()) {
    case 0:
    case 1:
        return next ? a + 1 : a - 1;
    // This mode steps by two pages: from first page 4, next gives 6 and previous gives 2.
    case 2:
        return next ? a + 2 : a - 2;
    default:
        // In a row or a column several pages show: the step goes to the edge of what is seen.
        if (next)
            return a == b ? b + 1 : b;
        return a == b ? a - 1 : a;
    }
}

void CFrameView::OnCmd_JmpPrevPage()
{
    CScScore* score = nullptr;
    if (CanJumpPages(&score))
        m_pView->JumpToPage(NeighbourPageTarget(false));
}

void CFrameView::OnCmd_JmpNextPage()
{
    CScScore* score = nullptr;
    if (CanJumpPages(&score))
        m_pView->JumpToPage(NeighbourPageTarget(true));
}

// The voice is set in the working view's score, while the redraw goes to this frame's view and its
// friend view. Choosing the current voice again does nothing.
void CFrameView::SetViewVoice(unsigned char voice)
{
    CScoreView* working = CScoreView::GetWorkingScoreView();
    CScScore* score = working ? working->GetScore() : nullptr;
    CScScoreHeadVoice* voices = score ? score->GetHeadVoice() : nullptr;
    if (!voices || voices->GetCurrentVoice() == voice)
        return;
    // Voice 0 is compared as voice 1, the voice notes then go into. Going from 0 to 1 therefore
    // keeps the edit target, while going from 0 to 2 drops it.
    const unsigned char old = voices->GetCurrentVoice() == 0 ? 1 : voices->GetCurrentVoice();
    voices->SetCurrentVoice(voice);
    SyncVoiceToRelatedScores(score);
    if (m_pView) {
        m_pView->RedrawView(CMRect(), true);
        if (CScoreView* friendView = m_pView->GetFriendScoreView())
            friendView->RedrawView(CMRect(), true);
    }
    // All voices are shown with 0, but a note needs one voice to go into.
    const unsigned char used = voice == 0 ? 1 : voice;
    CScEdit* edit = score->GetEdit();
    // An object still being entered takes the new voice's colour at once; a chord's note heads are
    // coloured one by one as well as the chord itself.
    if (edit && edit->IsEditStatus()) {
        if (used != old && score->GetEditTarget())
            score->SetEditTarget(nullptr, true);
        CScObject* object = edit->GetEditObject();
        const CMColorRef colour = voices->GetVoiceColor(used);
        if (auto* chord = qobject_cast<CScStem*>(object)) {
            chord->SetColor(colour, false);
            for (int h = 0; h < chord->GetNoteHeadCount(); ++h)
                if (CScNoteHead* head = chord->GetNoteHead(h))
                    head->SetColor(colour, false);
        } else if (auto* rest = qobject_cast<CScRest*>(object)) {
            rest->SetColor(colour, false);
        }
    }
    score->SetCaretTime(score->GetCaretTime());
}

CScScore* CFrameView::GetMainScore() const
{
    return m_pDoc ? m_pDoc->GetScore() : nullptr;
}

// Document, view and score must not be null; nothing is checked here, so callers do it. The
// document gets the score first, because the view is then bound through the document.
void CFrameView::ShowDocumentScore(CScScore* score)
{
    m_pDoc->SetCurrentScore(score);
    score->SetPagesReset(true);
    score->Invalidate();
    m_pView->BindScoreEdit(m_pDoc);
    m_pView->Refresh(true);
    m_pView->on_OnCmd_FitPageHeight_triggered();
    update();
}

void CFrameView::OnCmd_ShowOriginalScore()
{
    CScScore* main = GetMainScore();
    // A main score implies a document, so m_pDoc needs no check of its own.
    if (!main || !m_pView || m_pDoc->GetCurrentScore() == main)
        return;
    ShowDocumentScore(main);
}

void CFrameView::OnCmd_ShowPartScore(int partIndex)
{
    CScScore* main = GetMainScore();
    CScScore* current = GetCurrentScore();
    // A score with a single part has no separate part score to show.
    if (!main || !current || !m_pView || main->GetPartCount() <= 1)
        return;
    // Open editors belong to the score being left, so they are closed before the document changes
    // over.
    CloseEditors(current);
    if (CScPartScore* partScore = MakePartScore(main, partIndex))
        ShowDocumentScore(partScore);
}

// Returns the part's existing score when there is one, without touching the undo history.
// Otherwise it makes one; the result can be null, which the caller checks.
CScPartScore* CFrameView::MakePartScore(CScScore* main, int partIndex)
{
    if (CScPartScore* existing = main->GetDefPartScoreOfPart(partIndex))
        return existing;
    // Making a part score is no edit of the book: it leaves no undo step, and a locked score keeps its
    // saved state.
    const bool modified = main->IsModified();
    CScActionManager* manager = main->GetActionManager();
    const bool recordable = manager ? manager->GetActionRecordable() : false;
    if (manager) {
        manager->Reset();
        manager->SetActionRecordable(false);
    }
    CScPartScore* partScore = main->CreatePartScore(partIndex);
    // The modified state is put back just for a score that was locked when loaded; for others,
    // whatever creating the part score did to it stands.
    if (main->IsLockedAtLoad())
        main->SetModified(modified);
    if (manager)
        manager->SetActionRecordable(recordable);
    return partScore;
}

void CFrameView::ShowOnlyOnePart(int partIndex)
{
    if (ApplicationMode::Get() != ApplicationMode::kNotation)
        return;
    // Part index -1 stands for the main score.
    if (partIndex == -1)
        OnCmd_ShowOriginalScore();
    else
        OnCmd_ShowPartScore(partIndex);
    if (m_pView)
        m_pView->RefreshScoreViews(false);
}

// The display switches only change what the next paint shows.
#define CM_FRAME_DISPLAY_TOGGLE(Name)                                                                          \
    void CFrameView::Toggle##Name()                                                                          \
    {                                                                                                        \
        CDlgPreference_General::SetState_##Name(!CDlgPreference_General::GetState_##Name());                 \
        if (m_pView)                                                                                         \
            m_pView->update();                                                                               \
    }
// Each line defines one method: PageNumVisible gives TogglePageNumVisible, which flips the
// preference of that name. The preference is not kept per frame, but the repaint covers this
// frame's view alone.
CM_FRAME_DISPLAY_TOGGLE(MIDIMessageVisible)
CM_FRAME_DISPLAY_TOGGLE(PageLimitVisible)
CM_FRAME_DISPLAY_TOGGLE(EmptyBarRestVisible)
CM_FRAME_DISPLAY_TOGGLE(CtrlPointVisible)
CM_FRAME_DISPLAY_TOGGLE(PageNumVisible)
CM_FRAME_DISPLAY_TOGGLE(MeasNumVisible)
CM_FRAME_DISPLAY_TOGGLE(StaffNameVisible)
CM_FRAME_DISPLAY_TOGGLE(ErrorVisible)
#undef CM_FRAME_DISPLAY_TOGGLE
