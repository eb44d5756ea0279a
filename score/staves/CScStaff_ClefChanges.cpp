// Courtesy clefs before clef changes, for a staff laid out anew (a part score).
#include "score/staves/CScStaff.h"

#include "score/barattributes/CScClefMsg.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

namespace {

bool IsShown(CScBar* bar)
{
    CScGuideBar* column = bar->GetSuperGuideBar();
    // A bar without a guide bar counts as shown.
    return !column || column->IsVisible();
}

} // namespace

void CScStaff::AddClefChangeSymbols()
{
    const int count = GetBarCount();
    for (int b = 0; b + 1 < count; ++b) {
        CScBar* bar = GetBarAt(b);
        if (!bar || !IsShown(bar))
            continue;
        int next = b + 1;
        while (next < count && !IsShown(GetBarAt(next)))
            ++next;
        // No shown bar follows, so no later bar can need a courtesy clef either and the whole loop
        // ends.
        if (next >= count)
            break;
        CScBar* coming = GetBarAt(next);
        CScSystemStaff* systemStaff = coming->GetSuperSystemStaff();
        // Nobody reads a clef before a staff the system does not show.
        if (systemStaff && !systemStaff->IsVisible())
            continue;
        const unsigned char clef = coming->GetClefType();
        // Hidden bars in between take the coming clef even when no courtesy clef is needed. If bar
        // 3 is shown, 4 and 5 hidden and 6 shown, bars 4 and 5 get the clef of 6.
        for (int hidden = b + 1; hidden < next; ++hidden)
            GetBarAt(hidden)->SetClefType(clef);
        // The clef in force at the bar's end is what counts, so a change inside the bar is
        // respected.
        if (bar->GetEndClefType() == clef)
            continue;
        auto* courtesy = new CScClefMsg(bar);
        courtesy->SetStaffLineKind(static_cast<char>(coming->GetStaffLineKind()));
        courtesy->SetClefType(clef);
        courtesy->SetClefSize(75);
        if (CScGuideBar* column = bar->GetSuperGuideBar()) {
            courtesy->SetOffsetPoint(column->GetViewWidth() - column->GetWidthPreview() - 3 * bar->GetLineSpace(), 0);
            courtesy->SetTimePosition(column->GetMaxVisibleBarDuration());
        }
        // The width is measured once clef type and size are set; its negative shifts the symbol
        // left by its own width.
        courtesy->SetTimeSliceOffsetX(static_cast<short>(-courtesy->GetBoundRect().width()));
        bar->AddSubObjectChain(courtesy);
    }
}
