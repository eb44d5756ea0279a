// Whether the score announces a time change at the end of the system before it: the page shows which way
// its engraver set it wherever a system's next one opens with a new time.

#include "recognition/builder/CLoadSem.h"

#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

void CLoadSem::ReadCourtesyTimeSetting()
{
    CScScoreHeadView* view = m_pScore ? m_pScore->GetHeadView() : nullptr;
    if (!view || !m_pPage)
        return;
    int printed = 0;
    int omitted = 0;
    for (int s = 0; s + 1 < m_pPage->GetSystemCount(); ++s) {
        CScSystem* system = m_pPage->GetSystemAt(s);
        CScSystemStaff* staff = nullptr;
        for (int k = 0; system && k < system->GetSystemStaffCount() && !staff; ++k) {
            CScSystemStaff* candidate = system->GetSystemStaffAt(k);
            if (candidate && candidate->IsVisible() && candidate->GetBarCount() > 0)
                staff = candidate;
        }
        const int space = staff ? staff->GetStaffHeightPt() : 0;
        CScBar* last = staff && space > 0 ? staff->GetBarAt(staff->GetBarCount() - 1) : nullptr;
        CScBar* next = last ? last->GetNextBar() : nullptr;
        CScGuideBar* lastColumn = last ? last->GetSuperGuideBar() : nullptr;
        CScGuideBar* nextColumn = next ? next->GetSuperGuideBar() : nullptr;
        // Only a change at the next system's start can be announced; a short bar fitted to its notes (a
        // pick-up, the bar before a repeat) changes no printed time.
        if (!lastColumn || !nextColumn || next->GetSuperSystemStaff() == staff ||
            last->GetImplicitBarType() != 0 || next->GetImplicitBarType() != 0 ||
            !nextColumn->HasOtherTimeThan(*lastColumn))
            continue;
        // The builder ends a system's last bar at its printed line. A bar that reaches the staff's end shows
        // plainly that nothing was announced after it; a staff that runs on past the line by more than a
        // space has room for the sign announcing the change (its lines may also just be measured long).
        if (last->GetPosX() + lastColumn->GetViewWidth() + space <= system->GetWidth())
            ++printed;
        else
            ++omitted;
    }
    if (printed == 0 && omitted == 0)
        return;
    // One change left unannounced is the engraver's choice; the room after a line is weaker evidence.
    const unsigned char bits = view->GetShowPreChange();
    const unsigned char time = 0x02;
    view->SetShowPreChange(static_cast<unsigned char>(omitted > 0 ? bits & ~time : bits | time));
}
