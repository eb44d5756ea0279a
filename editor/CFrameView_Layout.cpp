// The frame's bar and page layout commands: it decides which bar, system and page are meant and how the
// caret and the view follow; the reflow, page fitting and respacing are the score's.
#include "editor/CFrameView.h"

#include "editor/CScoreView.h"
#include "editor/services/FrameCommandHost.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <algorithm>

#include <QHash>
#include <QPointer>

namespace {

constexpr int kEditActionNames = 4;
// The name of inserting bars ('ABar'), the code the insert-a-bar command's undo step opens with.
constexpr int kInsertBarsName = 217;
// A score of more staves than this spreads the systems of a page that gave some up.
constexpr int kSpreadStaffCount = 9;
constexpr int kCommonNames = 7;

CScSystem* SystemOf(CScBar* bar)
{
    return bar ? qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem)) : nullptr;
}

CScPage* PageOf(CScBar* bar)
{
    return bar ? qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
}

// The caret's time inside its bar when the command's bar is the caret bar, so that a reflow can put the
// caret back where it was.
int SavedCaretTime(CScScore* score, CScBar* bar)
{
    return bar && bar == score->GetSettedCaretBar() ? score->GetCaretTime() : 0;
}

// The bars from the given one to the end are respaced, the transaction (if this command opened it) is
// closed, and the view arranges and shows the new systems.
void FinishBarsPerSystemChange(CScScore* score, int firstBar, bool opened, CScoreView* view)
{
    qint32 respace[3] = {firstBar, score->GetBarCount(), 0};
    score->CompleteAction(MakeActionCode("SpsB"), respace);
    if (opened)
        CScActionProcess::EndProcess(true, score, nullptr, false);
    score->Invalidate();
    if (view)
        view->ArrangePages();
    FrameCommandHost::Get()->SetChanged();
    if (view)
        view->RefreshScoreViews(false);
}

} // namespace

void CFrameView::InsertBarAfterCaret()
{
    CScScore* score = GetCurrentScore();
    if (!score)
        return;
    CScBar* bar = score->GetCurrentBar(false);
    CScSystem* system = SystemOf(bar);
    if (!bar || !system)
        return;
    CScPage* page = system->GetPage();
    CScBar* caret = score->GetSettedCaretBar();
    const int insertAt = (caret ? caret->GetBarNo() : bar->GetBarNo()) + 1;
    const int barsShown = system->GetBarCount();
    if (!score->GetPartList())
        return;
    CMString name = LoadTableString(kEditActionNames, kInsertBarsName);
    // The transaction carries the insertion itself, so that its end inserts the bar in the part scores of
    // the book too; they lay it out their own way.
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("ABar"), score, &name, true);
    qint32 insert[3] = {1, insertAt, 1};
    score->CompleteAction(MakeActionCode("ABar"), insert);
    // The system keeps the bars it showed: its last bar moves on into the following systems.
    system->SetBarCount(barsShown, true, true);
    system->UpdateStaffBars(false, true);
    if (page)
        ReflowSystems(page, system, 0, 1, false, -1, true);
    qint32 respace[3] = {bar->GetBarNo(), score->GetBarCount(), 1};
    score->CompleteAction(MakeActionCode("SpsB"), respace);
    if (opened)
        CScActionProcess::EndProcess(true, score, insert, true);
    FinishLayoutEdit(score);
}

void CFrameView::DeleteSelectedBars()
{
    CScScore* score = GetCurrentScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select || !select->IsAnySelected())
        return;
    int first = -1;
    int last = -1;
    select->GetSelectRange(&first, &last, nullptr, nullptr, nullptr);
    const int count = last - first + 1;
    if (count >= score->GetBarCount()) {
        FrameCommandHost::Get()->ShowMessage(tr("You cannot delete all bars!"));
        return;
    }
    if (!select->IsRangeSelectMode() || first < 0)
        return;
    CMString name = LoadTableString(kEditActionNames, 216);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("DBar"), score, &name, true);
    qint32 record[2] = {first, count};
    score->CompleteAction(MakeActionCode("DBar"), record);
    if (opened)
        CScActionProcess::EndProcess(true, score, record, true);
    FinishLayoutEdit(score);
}

void CFrameView::FinishLayoutEdit(CScScore* score)
{
    score->DeleteEmptyPages();
    score->UpdateBarNumberMsgs();
    score->Invalidate();
    if (m_pView) {
        m_pView->RefreshScoreViews(false);
        m_pView->ArrangePages();
    }
    FrameCommandHost::Get()->SetChanged();
}

void CFrameView::IncreaseSystemsPerPage()
{
    ChangeSystemsPerPage(+1);
}

void CFrameView::DecreaseSystemsPerPage()
{
    ChangeSystemsPerPage(-1);
}

void CFrameView::ChangeSystemsPerPage(int step)
{
    CScScore* score = GetCurrentScore();
    if (!score)
        return;
    CScBar* bar = score->GetCurrentBar(false);
    CScPage* page = PageOf(bar);
    if (!page || page->IsUserEmptyPage())
        return;
    const int caretTime = SavedCaretTime(score, bar);
    CMString name = LoadTableString(kEditActionNames, step > 0 ? 95 : 96);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("CSyC"), score, &name, true);
    // Each later page keeps the systems it held before the walk reached it.
    QHash<CScPage*, int> held;
    for (int p = 0; p < score->GetPageCount(); ++p)
        if (CScPage* each = score->GetPage(p))
            held.insert(each, each->GetSystemCount());
    int wanted = page->GetSystemCount() + step;
    QPointer<CScPage> current = page;
    const QPointer<CScPage> first = page;
    bool firstMovedOn = false;
    while (current) {
        CScPage* next = FitSystems(current, nullptr, 0, -1, 0, wanted);
        if (current == first)
            firstMovedOn = next != nullptr;
        score->DeleteEmptyPages();
        if (!next || next->IsUserEmptyPage())
            break;
        current = next;
        wanted = held.value(next, 0);
        CScSystem* last = next->GetSystemCount() > 0 ? next->GetSystemAt(next->GetSystemCount() - 1) : nullptr;
        if (wanted <= 0 || CDlgPreference_General::GetState_ChangeBlockNum() || !last || !last->GetNextFlowSystem())
            wanted = -1;
    }
    // Large scores fill the page they thinned out: fewer systems of many staves stand spread over its height
    // rather than bunched at its top.
    if (step < 0 && first && score->GetStaffCount() > kSpreadStaffCount) {
        first->JustifySystems(true);
        first->CheckSystemPositions();
        CScPage* after = first->GetNextPage();
        if (!firstMovedOn && after) {
            after->JustifySystems(true);
            after->CheckSystemPositions();
        }
    }
    score->Invalidate();
    score->SetCaretTime(caretTime);
    if (opened)
        CScActionProcess::EndProcess(true, score, nullptr, false);
    if (m_pView) {
        m_pView->RefreshScoreViews(false);
        m_pView->SetNotChangeZoom(true);
        m_pView->ArrangePages();
        m_pView->SetNotChangeZoom(false);
    }
    FrameCommandHost::Get()->SetChanged();
}

void CFrameView::SystemBreak()
{
    SetLayoutBreak(MakeActionCode("_LSS"));
}

void CFrameView::PageBreak()
{
    SetLayoutBreak(MakeActionCode("_LPS"));
}

void CFrameView::SetLayoutBreak(int commandId)
{
    CScScore* score = GetCurrentScore();
    if (!score)
        return;
    // A break goes at the caret; with anything selected it would be unclear which bar is meant.
    if (score->GetSelect() && score->GetSelect()->IsAnySelected())
        return;
    CScBar* bar = score->GetCurrentBar(false);
    if (!bar || bar->GetSuperObjectOfKind(ScKind::kOssiaSystem))
        return;
    int kind = 0;
    int nameEntry = 271;
    if (commandId == MakeActionCode("_LSS")) {
        kind = 1;
        nameEntry = 272;
    } else if (commandId == MakeActionCode("_LPS")) {
        kind = 2;
        nameEntry = 273;
    }
    const int barNo = bar->GetBarNo();
    CScGuideBar* column = score->GetPartList() ? score->GetPartList()->GetGuideBarAt(barNo) : nullptr;
    if (column && column->GetLayoutMarkKind() == 2) {
        // The page break in front of a page the user inserted empty holds that page in place.
        CScPage* page = PageOf(bar);
        CScPage* next = page ? page->GetNextPage() : nullptr;
        if (next && next->IsUserEmptyPage())
            return;
    }
    CMString name = LoadTableString(kCommonNames, nameEntry);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("SeLM"), score, &name, true);
    // Refused on the first bar and in the last system; a bar that has the break already keeps it.
    const bool set =
        (!column || column->GetLayoutMarkKind() != kind) && score->SetLayoutMarkAtBar(barNo, kind, true);
    if (opened)
        CScActionProcess::EndProcess(true, score, nullptr, false);
    if (set)
        FrameCommandHost::Get()->SetChanged();
    if (m_pView)
        m_pView->RefreshScoreViews(false);
}

void CFrameView::ResetSystemSpacing(int mode)
{
    CScScore* score = GetCurrentScore();
    if (!score || mode < 0 || mode > 2)
        return;
    static const int kNameEntries[3] = {98, 97, 99};
    CMString name = LoadTableString(kEditActionNames, kNameEntries[mode]);
    CScActionManager* undo = score->GetActionManager();
    const int stepsBefore = undo ? undo->GetPosition() : 0;
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("ScOd"), score, &name, true);
    score->ResetSystemSpacing(mode);
    // Each score keeps its own spacing: the part scores are not changed with it.
    if (opened)
        CScActionProcess::EndProcess(false, score, nullptr, false);
    // Spacing already at its default records no step and leaves the document unchanged.
    if (undo && undo->GetPosition() != stepsBefore)
        FrameCommandHost::Get()->SetChanged();
    if (m_pView) {
        m_pView->RefreshScoreViews(true);
        m_pView->ArrangePages();
    }
}

void CFrameView::ShowOrHideStaffs()
{
    RunScoreDialog(FrameCommandHost::kShowHideStaves);
}

void CFrameView::InsertPage()
{
    RunScoreDialog(FrameCommandHost::kInsertPage);
}

void CFrameView::DeletePage()
{
    RunScoreDialog(FrameCommandHost::kDeletePage);
}

void CFrameView::RunScoreDialog(int dialog)
{
    CScScore* score = GetCurrentScore();
    if (!score)
        return;
    if (FrameCommandHost::Get()->RunScoreDialog(static_cast<FrameCommandHost::ScoreDialog>(dialog), score) &&
        m_pView)
        m_pView->RefreshScoreViews(false);
}

void CFrameView::IncreaseBarsPerSystem()
{
    CScScore* score = GetCurrentScore();
    if (!score)
        return;
    score->Invalidate();
    CScBar* bar = score->GetCurrentBar(false);
    if (!bar)
        return;
    const int caretTime = SavedCaretTime(score, bar);
    CScSystem* system = SystemOf(bar);
    CScPage* page = PageOf(bar);
    CScStaff* staff = bar->GetStaff();
    CScPartList* partList = score->GetPartList();
    if (!system || !page || !staff || !partList)
        return;
    const int first = system->GetFirstBarNo();
    const int count = system->GetBarCount();
    // The system already ends the score: there is no bar to take in.
    if (first + count >= staff->GetBarCount())
        return;
    CScGuideBar* lastColumn = partList->GetGuideBarAt(first + count - 1);
    const int mark = lastColumn ? lastColumn->GetLayoutMarkKind() : 0;
    if (mark == 1 || mark == 2)
        return;
    // Every bar keeps room for its notes: one more bar would squeeze a bar left with under three spaces.
    const int minimumFree = 3 * bar->GetLineSpace();
    for (int i = 0; i < count; ++i) {
        CScGuideBar* column = partList->GetGuideBarAt(first + i);
        if (column && column->GetPakWidth() < minimumFree)
            return;
    }
    CMString name = LoadTableString(kEditActionNames, 89);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("CSBC"), score, &name, true);
    // One more bar as the reader sees them: a multi-bar rest is one bar here, however many it stands for.
    score->SetCounsiderViewBarCountFlag(true);
    score->CalcViewBarCounts(system);
    system->SetViewBarCount(static_cast<unsigned short>(system->GetViewBarCount() + 1));
    ReflowSystems(page, system, 0, 1, false, -1, false);
    if (system->GetBarCount() != count)
        score->SetCaretTime(caretTime);
    score->InitCounsiderViewBarCountFlag();
    FinishBarsPerSystemChange(score, system->GetFirstBarNo() + system->GetBarCount() - 1, opened, m_pView);
}

void CFrameView::DecreaseBarsPerSystem()
{
    CScScore* score = GetCurrentScore();
    if (!score)
        return;
    score->Invalidate();
    CScBar* bar = score->GetCurrentBar(false);
    const int caretTime = bar ? SavedCaretTime(score, bar) : 0;
    CScSystem* system = SystemOf(bar);
    CScPage* page = PageOf(bar);
    if (!system || !page)
        return;
    // Bars as the reader sees them: a system ending in a multi-bar rest gives the whole rest away, where one
    // bar fewer would only cut into the rest and the layout would take the rest back whole.
    score->CalcViewBarCounts(system);
    if (system->GetViewBarCount() <= 1)
        return;
    CMString name = LoadTableString(kEditActionNames, 90);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("CSBC"), score, &name, true);
    score->SetCounsiderViewBarCountFlag(true);
    score->ClearStaffNameResetFlags();
    system->SetViewBarCount(static_cast<unsigned short>(system->GetViewBarCount() - 1));
    // The bars pushed on gather at the end of the flow: its last system is given a few to take them.
    CScSystem* last = system;
    while (CScSystem* next = last->GetNextFlowSystem())
        last = next;
    if (last != system)
        last->SetViewBarCount(4);
    CScScoreDefNoteSpace* noteSpace = score->GetNoteSpaceInfo();
    if (noteSpace && !system->GetNextFlowSystem())
        noteSpace->SetLastSystemFullFlag(false);
    ReflowSystems(page, system, 0, 1, false, -1, false);
    if (noteSpace)
        noteSpace->InitLastSystemFullFlag();
    if (bar)
        score->SetCaretTime(caretTime);
    score->InitCounsiderViewBarCountFlag();
    score->ResetStaffNames(true, false);
    FinishBarsPerSystemChange(score, bar ? bar->GetBarNo() : 0, opened, m_pView);
}

void CFrameView::ShowBarNumbers()
{
    CScScore* score = GetCurrentScore();
    if (!score || !score->GetHeadView() || !score->GetHeadView()->IsViewFlag0())
        return;
    CMString name = LoadTableString(kEditActionNames, 91);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("SeBN"), score, &name, true);
    score->UpdateBarNumberMsgs();
    if (opened)
        CScActionProcess::EndProcess(false, score, nullptr, false);
    if (m_pView)
        m_pView->RefreshScoreViews(false);
}

void CFrameView::DeleteHighlights()
{
    CScScore* score = GetCurrentScore();
    if (!score)
        return;
    CMString name = LoadTableString(kEditActionNames, 100);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("DeHi"), score, &name, true);
    score->DeleteHighlights();
    if (opened)
        CScActionProcess::EndProcess(true, score, nullptr, true);
    if (m_pView)
        m_pView->RefreshScoreViews(false);
}

namespace {

// Moves every system staff of the system from index on, and every later system of the same page, up by dy.
void MoveUpFrom(CScSystem* system, int index, int dy)
{
    for (int k = index; k < system->GetSystemStaffCount(); ++k)
        if (CScSystemStaff* systemStaff = system->GetSystemStaffAt(k))
            systemStaff->SetOffsetPoint(systemStaff->GetPosX(), systemStaff->GetPosY() - dy);
    CScPage* page = system->GetPage();
    for (CScSystem* later = system->GetNextSystem(); later && later->GetPage() == page; later = later->GetNextSystem())
        later->SetOffsetPoint(later->GetPosX(), later->GetPosY() - dy);
}

// Hides the visible system staves of staves first..last in one system and closes the room they took; a system
// keeps its last visible staff. True when anything was hidden.
bool HideStavesOfSystem(CScSystem* system, int first, int last)
{
    auto inRange = [&](CScSystemStaff* systemStaff) {
        CScStaff* staff = systemStaff->GetStaff();
        const int staffNo = staff ? staff->GetStaffNo() : -1;
        return staffNo >= first && staffNo <= last;
    };
    bool keepsOne = false;
    for (int k = 0; k < system->GetSystemStaffCount(); ++k) {
        CScSystemStaff* systemStaff = system->GetSystemStaffAt(k);
        keepsOne = keepsOne || (systemStaff && systemStaff->IsVisible() && !inRange(systemStaff));
    }
    if (!keepsOne)
        return false;
    bool hidden = false;
    for (int k = 0; k < system->GetSystemStaffCount(); ++k) {
        CScSystemStaff* systemStaff = system->GetSystemStaffAt(k);
        if (!systemStaff || !systemStaff->IsVisible() || !inRange(systemStaff))
            continue;
        // The room up to the next staff; the last staff gives up the room from the visible staff above it.
        CScSystemStaff* next = system->GetSystemStaffAt(k + 1);
        int dy = 0;
        if (next) {
            dy = next->GetPosY() - systemStaff->GetPosY();
        } else {
            for (int above = k - 1; above >= 0; --above) {
                CScSystemStaff* previous = system->GetSystemStaffAt(above);
                if (previous && previous->IsVisible()) {
                    dy = systemStaff->GetPosY() - previous->GetPosY();
                    break;
                }
            }
        }
        systemStaff->SetVisible(false);
        hidden = true;
        systemStaff->SetClosedRoom(std::max(dy, 0));
        if (dy > 0)
            MoveUpFrom(system, k + 1, dy);
    }
    return hidden;
}

} // namespace

void CFrameView::HideStaff()
{
    CScScore* score = GetCurrentScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select)
        return;
    CScSystem* firstSystem = nullptr;
    CScSystem* lastSystem = nullptr;
    int firstStaff = -1;
    int lastStaff = -1;
    if (select->IsAnySelected()) {
        int firstBar = -1;
        int lastBar = -1;
        select->GetSelectRange(&firstBar, &lastBar, nullptr, nullptr, nullptr);
        CScStaff* top = score->GetStaffAt(0);
        firstSystem = top ? SystemOf(top->GetBarAt(firstBar)) : nullptr;
        lastSystem = top ? SystemOf(top->GetBarAt(lastBar)) : nullptr;
        select->GetStaffRange(&firstStaff, &lastStaff);
    } else {
        CScBar* bar = score->GetCurrentBar(false);
        firstSystem = lastSystem = SystemOf(bar);
        CScStaff* staff = score->GetCurrentStaff(false);
        firstStaff = lastStaff = staff ? staff->GetStaffNo() : -1;
    }
    if (!firstSystem || !lastSystem)
        return;
    CMString name = LoadTableString(kEditActionNames, 94);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("SHSt"), score, &name, true);
    bool hidden = false;
    for (CScSystem* system = firstSystem; system; system = system->GetNextSystem()) {
        hidden = HideStavesOfSystem(system, firstStaff, lastStaff) || hidden;
        if (system == lastSystem)
            break;
    }
    if (hidden) {
        if (CScPage* page = firstSystem->GetPage())
            page->Invalidate();
        if (CScBar* bar = score->GetCurrentBar(false))
            score->MoveCaretToBar(bar->GetBarNo(), 1, true);
        if (select->IsAnySelected())
            select->ClearSelection(true);
        if (m_pView)
            m_pView->RefreshScoreViews(false);
    }
    if (opened)
        CScActionProcess::EndProcess(true, score, nullptr, false);
}

// The three switches are the general preferences that every re-flow reads, not the frame's own: a score
// edited in any view, and the deferred re-layout after an edit, follow the Layout menu.
void CFrameView::SetAutoBarWidth(bool bOn)
{
    CDlgPreference_General::SetState_ChangeMeasWidth(bOn);
}

void CFrameView::SetAutoBarsPerSystem(bool bOn)
{
    CDlgPreference_General::SetState_ChangeBlockMeasCount(bOn);
}

void CFrameView::SetAutoSystemsPerPage(bool bOn)
{
    CDlgPreference_General::SetState_ChangeBlockNum(bOn);
}

bool CFrameView::GetAutoBarWidth() const
{
    return CDlgPreference_General::GetState_ChangeMeasWidth();
}

bool CFrameView::GetAutoBarsPerSystem() const
{
    return CDlgPreference_General::GetState_ChangeBlockMeasCount();
}

bool CFrameView::GetAutoSystemsPerPage() const
{
    return CDlgPreference_General::GetState_ChangeBlockNum();
}
