// The caret's navigation: moves by note, bar, staff and page, always onto a bar that is shown, and the
// questions about where the caret is (its bar, staff, system, page, rectangle and the bar playback starts
// in).
#include "score/root/CScScore.h"

#include "score/core/KindCode.h"
#include "score/notes/CScRest.h"
#include "score/selection/CScEdit.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QPoint>

namespace {

bool IsShown(CScBar* bar)
{
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    return systemStaff && systemStaff->IsVisible();
}

bool IsWholeBarRest(CScObject* note)
{
    auto* rest = note && note->IsKindOf(ScKind::kRest) ? qobject_cast<CScRest*>(note) : nullptr;
    return rest && rest->IsMeasureRest();
}

CScPage* PageOf(CScObject* object)
{
    return object ? qobject_cast<CScPage*>(object->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
}

// The normal system before (up) or after (down) a system, across pages; null at either end of the score.
CScSystem* NeighbourSystem(CScSystem* system, bool up)
{
    CScPage* page = system ? system->GetPage() : nullptr;
    if (!page)
        return nullptr;
    const int count = page->GetSystemCount();
    int index = -1;
    for (int i = 0; i < count; ++i) {
        if (page->GetSystemAt(i) == system) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return nullptr;
    if (up && index > 0)
        return page->GetSystemAt(index - 1);
    if (!up && index + 1 < count)
        return page->GetSystemAt(index + 1);
    for (CScPage* other = up ? page->GetPrevPage() : page->GetNextPage(); other;
         other = up ? other->GetPrevPage() : other->GetNextPage()) {
        const int systems = other->GetSystemCount();
        if (systems > 0)
            return other->GetSystemAt(up ? systems - 1 : 0);
    }
    return nullptr;
}

// From a bar, the bar with the same number in the staves above (up) or below whose system staff is shown,
// the bar itself first when it may count; null when the staves run out.
CScBar* StepToShownStaff(CScBar* bar, bool up, bool includeStart, CScBar* current)
{
    CScBar* candidate = includeStart ? bar : (up ? bar->GetBarInPrevStaff() : bar->GetBarInNextStaff());
    while (candidate && (!IsShown(candidate) || candidate == current))
        candidate = up ? candidate->GetBarInPrevStaff() : candidate->GetBarInNextStaff();
    return candidate;
}

} // namespace

bool CScScore::IsInputCursorActive() const
{
    return m_pEdit->IsNoteEditTarget();
}

int CScScore::GetCurrentBarNo()
{
    CScBar* bar = GetCurrentBar(false);
    return bar ? bar->GetBarNo() : -1;
}

CScStaff* CScScore::GetCurrentStaff(bool caretOnly)
{
    CScBar* bar = GetCurrentBar(caretOnly);
    return bar ? qobject_cast<CScStaff*>(bar->GetSuperObjectOfKind(ScKind::kStaff)) : nullptr;
}

CScSystem* CScScore::GetCurrentSystem()
{
    CScBar* bar = GetCurrentBar(false);
    return bar ? qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem)) : nullptr;
}

bool CScScore::MoveCaretToBar(int barIndex, int atStart, bool firstStaff)
{
    CScStaff* staff = firstStaff ? GetStaffAt(0) : GetCurrentStaff(false);
    if (!staff || barIndex < 0 || barIndex >= staff->GetBarCount())
        return false;
    CScBar* bar = staff->GetBarAt(barIndex);
    if (!bar)
        return false;
    m_pCurrentPage = PageOf(bar);
    SetCaretBar(nullptr);
    // A hidden bar hands the caret to the nearest earlier bar that is shown.
    while (bar && !bar->IsVisible())
        bar = bar->GetPrevBar();
    if (!bar)
        return false;
    // A staff hidden in its system: the same bar of the nearest shown staff above, else below.
    CScBar* found = bar;
    while (found && !IsShown(found))
        found = found->GetBarInPrevStaff();
    if (!found) {
        found = bar;
        while (found && !IsShown(found))
            found = found->GetBarInNextStaff();
    }
    if (!found)
        return false;
    SetCaretBar(found);
    CScGuideBar* column = found->GetSuperGuideBar();
    if (atStart != 0 || !column)
        SetCaretPos(0);
    else
        SetCaretPos(column->GetViewWidth() + 5); // right of the last note: the caret lands behind it
    m_pCurrentPage = PageOf(found);
    return true;
}

void CScScore::MoveCaretToPage(int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= GetPageCount())
        return;
    CScPage* page = GetPage(pageIndex);
    if (!page)
        return;
    m_pCurrentPage = page;
    SetCaretBar(nullptr);
    CScSystem* system = page->GetSystemAt(0);
    if (!system)
        return;
    CScSystemStaff* chosen = nullptr;
    const int count = system->GetSystemStaffCount();
    for (int i = 0; i < count; ++i) {
        CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
        if (!systemStaff)
            return;
        chosen = systemStaff;
        if (systemStaff->IsVisible())
            break;
    }
    CScBar* bar = chosen ? chosen->GetFirstBar() : nullptr;
    SetCaretBar(bar);
    if (bar)
        SetCaretPos(0);
}

void CScScore::SetCaretAtPoint(QPoint* point)
{
    if (!point)
        return;
    QPoint at = *point;
    QPoint inPage;
    CScPage* page = GetPageAtPoint(&at, &inPage);
    if (!page)
        return;
    m_pCurrentPage = page;
    CMPoint onPage(inPage.x(), inPage.y());
    CMPoint local;
    CScBar* bar = page->FindBarAtPoint(&onPage, &local, false, false);
    SetCaretBar(bar);
    if (bar)
        SetCaretPos(local.x());
}

bool CScScore::MoveCaretToNeighbourStaff(bool up)
{
    CScBar* current = GetCurrentBar(false);
    if (!current)
        return false;
    const int x = CScPage::GetBarOriginOnPage(current).x() + GetCaretTimeSlice(false);
    CScBar* found = StepToShownStaff(current, up, false, current);
    CScSystem* system = qobject_cast<CScSystem*>(current->GetSuperObjectOfKind(ScKind::kSystem));
    while (!found) {
        system = NeighbourSystem(system, up);
        if (!system)
            return false;
        // The outermost staff facing the way the caret comes from, or the nearest shown one inside it.
        CScSystemStaff* systemStaff = nullptr;
        const int count = system->GetSystemStaffCount();
        for (int i = 0; i < count; ++i) {
            CScSystemStaff* each = system->GetSystemStaffAt(up ? count - 1 - i : i);
            if (each && each->IsVisible()) {
                systemStaff = each;
                break;
            }
        }
        if (!systemStaff) {
            if (up)
                return false;
            continue;
        }
        // The last bar whose left edge is not right of the caret's x on its page (the first bar at least).
        CScBar* target = systemStaff->GetBarAt(0);
        for (int b = 1; b < systemStaff->GetBarCount(); ++b) {
            CScBar* bar = systemStaff->GetBarAt(b);
            if (bar && CScPage::GetBarOriginOnPage(bar).x() <= x)
                target = bar;
        }
        if (target)
            found = StepToShownStaff(target, up, true, current);
    }
    SetCaretBar(found);
    SetCaretPos(GetCaretTimeSlice(false));
    return true;
}

bool CScScore::MoveCaret(int command)
{
    unsigned char voice = GetHeadVoice() ? GetHeadVoice()->GetCurrentVoice() : 1;
    if (voice == 0)
        voice = 1;
    if (IsInputCursorActive()) {
        // "Next" right after a note was entered fills the rest of its bar with a rest, so that the notes
        // typed after it start where the rest ends.
        if (command == 2 && InsertRestAfterEditTarget())
            return true;
        SetEditTarget(nullptr, true);
    }
    CScBar* bar = GetCurrentBar(false);
    const int barNo = bar ? bar->GetBarNo() : -1;
    switch (command) {
    case 1: {
        if (!bar)
            return false;
        if (CScObject* before = bar->FindNoteBeforePos(GetCaretTimeSlice(false), voice, nullptr, false)) {
            SetCaretPos(before->GetPosX() - 1);
            return true;
        }
        return MoveCaretToBar(barNo - 1, 0, false);
    }
    case 2: {
        if (!bar)
            return false;
        CScObject* next = nullptr;
        bar->FindNoteBeforePos(GetCaretTimeSlice(false), voice, &next, false);
        if (next && !IsWholeBarRest(next)) {
            SetCaretPos(next->GetPosX() + 1);
            return true;
        }
        return MoveCaretToBar(barNo + 1, 1, false);
    }
    case 3:
        return MoveCaretToNeighbourStaff(true);
    case 4:
        return MoveCaretToNeighbourStaff(false);
    case 5:
        return GetCurrentStaff(false) ? MoveCaretToBar(0, 1, false) : false;
    case 6: {
        CScStaff* staff = GetCurrentStaff(false);
        return staff ? MoveCaretToBar(staff->GetBarCount() - 1, 1, false) : false;
    }
    case 7:
        return MoveCaretToBar(barNo - 1, 0, false);
    case 8:
        return MoveCaretToBar(barNo + 1, 1, false);
    case 9: {
        CScPage* page = GetCurrentPage(false);
        CScSystem* system = page ? page->GetSystemAt(0) : nullptr;
        return system ? MoveCaretToBar(system->GetFirstBarNo(), 1, false) : false;
    }
    case 10: {
        CScPage* page = GetCurrentPage(false);
        const int count = page ? page->GetSystemCount() : 0;
        CScSystem* system = count > 0 ? page->GetSystemAt(count - 1) : nullptr;
        return system ? MoveCaretToBar(system->GetFirstBarNo() + system->GetBarCount() - 1, 0, false) : false;
    }
    default:
        return false;
    }
}

CMRect CScScore::GetCaretRect()
{
    CScBar* bar = m_pCaretBar.data();
    if (!bar)
        return CMRect();
    CMRect rect = bar->GetBoundRect();
    rect.OffsetRect(bar->GetPositionOnPages());
    const int x = rect.left() + GetCaretTimeSlice(false);
    // No width at x (right inclusive, so one left of it), the bar's own top and bottom.
    CMRect caret;
    caret.setCoords(x, rect.top(), x - 1, rect.bottom());
    return caret;
}

CScBar* CScScore::GetPlayStartBar()
{
    CScBar* bar = GetCurrentBar(false);
    // An ossia's bars are not played: its music sounds through the staff it stands over.
    if (bar && bar->GetSuperObjectOfKind(ScKind::kSystem) && !bar->GetSuperObjectOfKind(ScKind::kOssiaSystem))
        return bar;
    for (CScPage* page = GetCurrentPage(false); page; page = page->GetNextPage()) {
        CScSystem* system = page->GetSystemAt(0);
        CScSystemStaff* systemStaff = system ? system->GetSystemStaffAt(0) : nullptr;
        if (systemStaff)
            return systemStaff->GetFirstBar();
    }
    return nullptr;
}
