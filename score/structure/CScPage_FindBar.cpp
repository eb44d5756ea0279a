// The bar under a point of a page, for the tools that act where the user clicks.

#include "score/structure/CScPage.h"

#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <cstdlib>
#include <limits>

CScBar* CScPage::FindBarAtPoint(CMPoint point, CMPoint* local)
{
    CScSystemStaff* nearest = nullptr;
    int nearestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < GetSystemCount(); ++i) {
        CScSystem* system = GetSystemAt(i);
        for (int j = 0; system && j < system->GetVisibleSystemStaffCount(); ++j) {
            CScSystemStaff* staff = system->GetVisibleSystemStaffAt(j);
            if (!staff)
                continue;
            // y grows downward: the top line lies four line spaces above the staff's origin (its bottom
            // line).
            const int bottom = staff->GetAbsolutePos().y();
            const int top = bottom - 4 * staff->GetStaffHeightPt();
            const int y = point.y();
            const int distance = y < top ? top - y : (y > bottom ? y - bottom : 0);
            // A later staff wins a tie, as a point between two staves belongs to the one below it.
            if (distance <= nearestDistance) {
                nearest = staff;
                nearestDistance = distance;
            }
        }
    }
    if (!nearest)
        return nullptr;
    const CMPoint inStaff = point - nearest->GetAbsolutePos();
    CScBar* bar = nearest->FindBarAtPoint(inStaff, nullptr);
    // Relative to where the bar is drawn, as everything placed in the bar counts its x.
    if (bar && local)
        *local = point - bar->GetAbsolutePos();
    return bar;
}
