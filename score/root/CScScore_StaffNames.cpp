// Which systems show staff names, full or abbreviated, and the left edges that follow them.
#include "score/root/CScScore.h"

#include "foundation/services/ApplicationMode.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <algorithm>

namespace {

// The names are measured from the fonts of the score itself (CScSystem::GetLeftIndent), so no drawing pass
// is needed before the systems are told which names to show.

void ResetSystemByMode(CScSystem* system, int mode, bool opening, bool firstInPage)
{
    // Mode 1 gives names to the opening system, mode 2 to the first system of each page, mode 3 to
    // all. In modes 2 and 3 the second flag is true for the opening system alone: in mode 2 the
    // first system of page two gets (true, false) and the next one (false, false). An unknown mode
    // leaves the system as it is.
    switch (mode) {
    case 0:
        system->ResetStaffNames(false, false);
        break;
    case 1:
        system->ResetStaffNames(opening, opening);
        break;
    case 2:
        system->ResetStaffNames(firstInPage, firstInPage && opening);
        break;
    case 3:
        system->ResetStaffNames(true, opening);
        break;
    default:
        break;
    }
}

} // namespace

// A missing page, or one that yields no system, is passed over, so the result may lie on a later
// page; null means that no page yielded one.
CScSystem* CScScore::GetFirstSystem()
{
    for (int p = 0; p < GetPageCount(); ++p) {
        CScPage* page = GetPage(p);
        if (CScSystem* system = page ? page->GetSystemAt(0) : nullptr)
            return system;
    }
    return nullptr;
}

void CScScore::UpdateSystemStaffNames(int firstPage, int pageCount, bool alignSystems, bool remeasure)
{
    // A first page of -1 means the whole score, and the page count passed with it is ignored.
    if (firstPage == -1) {
        firstPage = 0;
        pageCount = GetPageCount();
    }
    if (remeasure)
        SetRefreshRect(nullptr);
    // Without a head view the mode is 0, which turns the names off.
    const int mode = GetHeadView() ? GetHeadView()->GetShowStaffName() : 0;
    bool opening = true;
    // The range is cut to the pages that exist: from page 3 with a count of 5 in a six-page score,
    // pages 3 to 5 are visited.
    const int end = std::min(GetPageCount(), firstPage + pageCount);
    for (int p = std::max(firstPage, 0); p < end; ++p) {
        CScPage* page = GetPage(p);
        if (!page)
            continue;
        CScSystem* system = page->GetSystemAt(0);
        // A range that starts in mid-score has no opening system, so its first system must not be
        // treated as one. A first bar number other than 0 tells this.
        if (opening && system && system->GetFirstBarNo() != 0)
            opening = false;
        bool firstInPage = true;
        for (; system; system = system->GetNextSystemInPage()) {
            ResetSystemByMode(system, mode, opening, firstInPage);
            opening = false;
            firstInPage = false;
            // The edge is fitted after the names are chosen, since it depends on which names the
            // system now shows.
            if (alignSystems)
                system->FitLeftEdgeToStaffNames();
        }
    }
}

void CScScore::UpdateSystemIndents()
{
    // The scan layout keeps the systems where the page image has them.
    if (ApplicationMode::Get() == ApplicationMode::kScan)
        return;
    for (int p = 0; p < GetPageCount(); ++p) {
        CScPage* page = GetPage(p);
        for (int i = 0; page && i < page->GetSystemCount(); ++i) {
            CScSystem* system = page->GetSystemAt(i);
            // The old indent must be read before it is replaced; the shift below is the difference
            // between the two.
            const int before = system->GetIndent();
            system->SetIndent(system->MeasureConnectionIndent());
            // The braces stand between the names and the staves: a system keeps the room it had before them
            // and moves by what they gain or lose, never further left than its names and braces need.
            const int left = system->GetPosX();
            // The right edge is taken before the system moves, because the new width is counted
            // back from it.
            const int right = left + system->GetWidth();
            // With a margin of 100, a left indent of 60, a left edge at 150 and an indent growing
            // from 10 to 25, the target is max(160, 165) = 165. A system 800 wide ended at 950, so
            // its width becomes 785.
            const int target = std::max(page->GetLeftMargin() + system->GetLeftIndent(),
                                        left + system->GetIndent() - before);
            if (target != left) {
                system->SetPosX(target);
                // The bars share the new width, so the last one still ends at the right edge.
                system->ChangeWidth(static_cast<short>(right - target), true, true);
            }
            system->Invalidate();
        }
    }
}

// Unlike UpdateSystemIndents, this does not carry over the room a system had: the edge is fitted
// afresh to names and connections.
void CScScore::UpdateStaffNameLayout()
{
    if (ApplicationMode::Get() == ApplicationMode::kScan)
        return;
    for (int p = 0; p < GetPageCount(); ++p) {
        CScPage* page = GetPage(p);
        for (int i = 0; page && i < page->GetSystemCount(); ++i) {
            CScSystem* system = page->GetSystemAt(i);
            // The braces and brackets stand between the names and the staves: their room is measured before
            // the left edge is fitted, or a system keeps the room of connections it no longer has.
            system->SetIndent(system->MeasureConnectionIndent());
            system->FitLeftEdgeToStaffNames();
        }
    }
}

// A system cleared here is passed over by the next ResetStaffNames, which then raises the flag
// again, so the exemption lasts for one pass.
void CScScore::ClearStaffNameResetFlags()
{
    for (int p = 0; p < GetPageCount(); ++p) {
        CScPage* page = GetPage(p);
        for (CScSystem* system = page ? page->GetSystemAt(0) : nullptr; system;
             system = system->GetNextSystemInPage())
            system->SetStaffNameResetFlag(false);
    }
}

void CScScore::CheckStaffNameMargins()
{
    const int mode = GetHeadView() ? GetHeadView()->GetShowStaffName() : 0;
    if (mode == 0 || mode > 3)
        return;
    for (int p = 0; p < GetPageCount(); ++p) {
        CScPage* page = GetPage(p);
        if (!page || page->GetSystemCount() == 0)
            continue;
        // In mode 1 one system is fitted, the first on the first page that has any, and the whole
        // walk ends there.
        if (mode == 1) {
            page->GetSystemAt(0)->FitLeftEdgeToStaffNames();
            return;
        }
        if (mode == 2) {
            page->GetSystemAt(0)->FitLeftEdgeToStaffNames();
            continue;
        }
        for (int i = 0; i < page->GetSystemCount(); ++i)
            page->GetSystemAt(i)->FitLeftEdgeToStaffNames();
    }
}

// The reset flags are neither read nor changed here, so systems exempted from ResetStaffNames are
// reset too. The walk starts at the first page, so the first system met counts as the opening one
// without a look at its bar number.
void CScScore::ResetAllSystemStaffNames()
{
    const int mode = GetHeadView() ? GetHeadView()->GetShowStaffName() : 0;
    bool opening = true;
    for (int p = 0; p < GetPageCount(); ++p) {
        CScPage* page = GetPage(p);
        for (int j = 0; page && j < page->GetSystemCount(); ++j) {
            CScSystem* system = page->GetSystemAt(j);
            switch (mode) {
            case 1:
                system->ResetStaffNames(opening, true);
                break;
            case 2:
                system->ResetStaffNames(j == 0, opening);
                break;
            case 3:
                system->ResetStaffNames(true, opening);
                break;
            default:
                system->ResetStaffNames(false, opening);
                break;
            }
            system->FitLeftEdgeToStaffNames();
            opening = false;
        }
    }
}

void CScScore::ResetStaffNames(bool fitSystems, bool measure)
{
    if (measure)
        SetRefreshRect(nullptr);
    const int mode = GetHeadView() ? GetHeadView()->GetShowStaffName() : 0;
    bool first = true;
    for (int p = 0; p < GetPageCount(); ++p) {
        CScPage* page = GetPage(p);
        CScSystem* system = page ? page->GetSystemAt(0) : nullptr;
        if (first && system && system->GetFirstBarNo() != 0)
            first = false;
        bool firstInPage = true;
        for (; system; system = system->GetNextSystemInPage()) {
            // An exempted system keeps its names but still uses up the opening and first-in-page
            // positions, so the systems after it are judged as if it had been reset.
            if (system->GetStaffNameResetFlag()) {
                ResetSystemByMode(system, mode, first, firstInPage);
                if (fitSystems)
                    system->FitLeftEdgeToStaffNames();
            }
            first = false;
            firstInPage = false;
            system->SetStaffNameResetFlag(true);
        }
    }
}

void CScScore::PrepareStaffNames()
{
    bool secondNames = false;
    for (int i = 0; i < GetStaffCount(); ++i) {
        CScStaff* staff = GetStaffAt(i);
        // A staff without any name entry gets a blank one; a second entry with an empty full name
        // is dropped.
        if (staff->GetStaffNameCount() == 0) {
            staff->AddStaffName(CMString(), CMString(), CMString(), CMString(), 2, 0, CMString(), 0);
        } else if (CScStaffNameMsg* second = staff->GetStaffNameAt(1)) {
            if (second->GetFullName(0).isEmpty())
                staff->RemoveExtraStaffNames();
        }
        // The second entry is looked up again because the removal above may have taken it away.
        if (CScStaffNameMsg* second = staff->GetStaffNameAt(1); second && !second->GetFullName(0).isEmpty())
            secondNames = true;
    }
    // One staff with a non-empty second name is enough for mode 3; otherwise the mode is 1.
    if (GetHeadView())
        GetHeadView()->SetShowStaffName(secondNames ? 3 : 1);
    // The mode must be set before this call, which reads it from the head view. Neither fitting
    // nor measuring is asked for, so the left edges are left to the caller.
    ResetStaffNames(false, false);
}

// This switch and the two pairs below are kept by the general preferences, not in a member of the
// score, and no redraw is requested here.
void CScScore::SetHiddenObjectsVisible(bool on)
{
    CDlgPreference_General::SetState_HidenObjectVisible(on);
}

bool CScScore::IsHiddenObjectsVisible()
{
    return CDlgPreference_General::GetState_HidenObjectVisible();
}

void CScScore::SetLyricAnchorsVisible(bool on)
{
    CDlgPreference_General::SetState_AnchorsVisible(on);
}

bool CScScore::IsLyricAnchorsVisible()
{
    return CDlgPreference_General::GetState_AnchorsVisible();
}

void CScScore::SetSystemStaffHighlightVisible(bool on)
{
    CDlgPreference_General::SetState_SystemStaffHighlightVisible(on);
}

bool CScScore::IsSystemStaffHighlightVisible()
{
    return CDlgPreference_General::GetState_SystemStaffHighlightVisible();
}
