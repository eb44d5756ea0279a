/*
 * Measures how far x lies outside each main bar's span and keeps the closest bar.
 */
#include "score/structure/SystemStaffBars.h"

#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <algorithm>

CScBar* BarOfSystemStaffAtX(CScSystemStaff* staff, int x)
{
    CScBar* best = nullptr;
    int bestDistance = 0;
    for (int i = 0; staff && i < staff->GetBarCount(); ++i) {
        CScBar* bar = staff->GetBarAt(i);
        if (!bar || bar->GetFlag(CScBar::kFlagAuxiliaryBar))
            continue;
        const int left = bar->GetPositionOnPages().x();
        const int right = left + std::max(0, bar->GetBarRealWidth());
        const int distance = x < left ? left - x : (x > right ? x - right : 0);
        // A tie goes to the later bar: with spans 0-100 and 100-200, x = 100 is 0 away from both
        // and the second is returned.
        if (!best || distance <= bestDistance) {
            best = bar;
            bestDistance = distance;
        }
    }
    return best;
}
