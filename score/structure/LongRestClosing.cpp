/*
 * Steps by bar number within one staff, falling back to the given bar.
 */
#include "score/structure/LongRestClosing.h"

#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

CScBar* GetClosingBarOf(CScBar* bar)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    const int covered = column ? column->GetLongRestBarCount() : 0;
    CScStaff* staff = covered > 1 ? bar->GetStaff() : nullptr;
    // The first bar counts itself: bar 4 covering 3 gives bar 6.
    CScBar* last = staff ? staff->GetBarAt(bar->GetBarNo() + covered - 1) : nullptr;
    return last ? last : bar;
}
