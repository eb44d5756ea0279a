// The frame's own buttons: the rulers and their unit (kept in the general preferences), a bar back or on, the
// voice and edit buttons, and the part score a second window would show.

#include "editor/CFrameView.h"

#include "editor/CCornerView.h"
#include "editor/CHRulerView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "editor/CVRulerView.h"
#include "editor/services/FrameCommandHost.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartScore.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScSystem.h"
#include "settings/prefs/CDlgPreference_General.h"

void CFrameView::ShowRulers(bool shown)
{
    if (m_bRulersShown == shown && m_pHRuler->isHidden() != shown)
        return;
    SetRulerShowInfo(shown);
    if (!m_pView)
        return;
    // The pages are placed again around the rulers at the zoom the user chose.
    m_pView->SetNotChangeZoom(true);
    m_pView->ApplyPageViewMode(true);
    m_pView->SetNotChangeZoom(false);
}

void CFrameView::OnCmd_ShowHideRuler()
{
    const bool shown = !m_bRulersShown;
    CDlgPreference_General::SetState_RulerVisible(shown);
    ShowRulers(shown);
    update();
    // The scanned page beside the score follows the new arrangement.
    if (m_pView)
        m_pView->NotifyPagesArranged();
}

void CFrameView::OnCmd_RulerUnit()
{
    SetRulerKind(m_nRulerKind == 0 ? 1 : 0);
    CDlgPreference_General::SetState_RulerKind(m_nRulerKind);
}

void CFrameView::ApplyRulerPreferences()
{
    // While the main window is being built no layout is chosen yet: the preferences wait for one.
    if (ApplicationMode::Get() == ApplicationMode::kNone)
        return;
    if (m_bRulersShown != CDlgPreference_General::GetState_RulerVisible())
        OnCmd_ShowHideRuler();
    if ((m_nRulerKind != 0) != (CDlgPreference_General::GetState_RulerKind() != 0))
        OnCmd_RulerUnit();
}

void CFrameView::OnCmd_PrevMeasBtn()
{
    if (m_pView)
        m_pView->JumpBar(CScoreView::kCmdPreviousBar);
}

void CFrameView::OnCmd_NextMeasBtn()
{
    if (m_pView)
        m_pView->JumpBar(CScoreView::kCmdNextBar);
}

void CFrameView::OnCmd_VoiceBtn()
{
    CScScore* score = m_pView ? m_pView->GetScore() : nullptr;
    if (CScEdit* edit = score ? score->GetEdit() : nullptr)
        edit->CloseEditWidgets();
}

void CFrameView::OnCmd_EditBtn()
{
    if (ApplicationMode::Get() != ApplicationMode::kNone)
        return;
    if (m_pView)
        m_pView->SetEditEnableState(true);
    CDlgPreference_General::SetState_EditState(true);
    ShowRulers(true);
    if (CDlgPreference_General::GetState_EditToolWindowVisible())
        FrameCommandHost::Get()->ShowEditToolWindow();
    update();
}

void CFrameView::SwitchPartScore()
{
    CScScore* score = GetCurrentScore();
    CScScore* main = GetMainScore();
    CScSystem* system = score ? score->GetCurrentSystem() : nullptr;
    if (!score || !main || !system || system->IsKindOf(ScKind::kOssiaSystem) || main->GetPartCount() <= 1)
        return;
    if (CScEdit* edit = score->GetEdit())
        edit->CloseEditWidgets();
    CScStaff* staff = main->GetCurrentStaff(false);
    CScPart* part = staff ? staff->GetPart() : nullptr;
    const int partIndex = part ? part->GetPartIndex() : 0;
    // The view that would show the part: this one when it shows a part score, else its friend.
    CScoreView* shower = score->IsPartScore() ? m_pView : (m_pView ? m_pView->GetFriendScoreView() : nullptr);
    CScPartScore* existing = main->GetDefPartScoreOfPart(partIndex);
    if (shower && (!existing || shower->GetScore() != existing)) {
        if (CFrameView* frame = shower->GetFrameView())
            frame->SelectArrowTool();
    }
    CScPartScore* partScore = MakePartScore(main, partIndex);
    ShowFriendWindow(partScore);
    update();
}

void CFrameView::ShowFriendWindow(CScScore* activePartScore)
{
    Q_UNUSED(activePartScore);
}

void CFrameView::SwitchFriendWindow() {}
