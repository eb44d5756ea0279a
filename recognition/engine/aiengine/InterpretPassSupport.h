#pragma once

// What the stage-99 passes share for walking the current page of the result tree: its staves by
// (system, staff within the system), the staves before and after one in page order, and the
// conversions between page pixels and staff units (columns and rows in 1/16 staff space).

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/staff/StaffTable.h"

// In a namespace of their own: the other stage-99 passes have walkers of their own.
namespace interpretpass {

struct StaffRef
{
    int nSystem;
    int nStaff; // within the system
};

inline SEMPage* InterpretPage()
{
    return gOcrMusicData.pPages && gOcrMusicData.m_nPageCount > 0 ? &gOcrMusicData.pPages[0] : nullptr;
}

inline int InterpretSystemCount()
{
    const SEMPage* pPage = InterpretPage();
    return pPage ? pPage->nSystemCount : 0;
}

inline int InterpretStaffCount(int nSystem)
{
    const SEMPage* pPage = InterpretPage();
    return pPage && nSystem >= 0 && nSystem < pPage->nSystemCount ? pPage->pSystems[nSystem].nStaffCount : 0;
}

inline SEMStaff* InterpretStaff(int nSystem, int k)
{
    SEMPage* pPage = InterpretPage();
    if (!pPage || nSystem < 0 || nSystem >= pPage->nSystemCount)
        return nullptr;
    SEMSystem& system = pPage->pSystems[nSystem];
    return k >= 0 && k < system.nStaffCount ? &system.pStaves[k] : nullptr;
}

inline SEMBar* InterpretBar(int nSystem, int k, int nBar)
{
    SEMStaff* pStaff = InterpretStaff(nSystem, k);
    return pStaff && nBar >= 0 && nBar < pStaff->nBarCount ? &pStaff->pBars[nBar] : nullptr;
}

// The staff before (staff above on the page): the last staff of the previous system for a system's
// first staff; false for the page's first staff.
inline bool PreviousPageStaff(StaffRef ref, StaffRef* pPrevious)
{
    if (ref.nStaff > 0) {
        *pPrevious = StaffRef{ref.nSystem, ref.nStaff - 1};
        return true;
    }
    for (int s = ref.nSystem - 1; s >= 0; --s)
        if (InterpretStaffCount(s) > 0) {
            *pPrevious = StaffRef{s, InterpretStaffCount(s) - 1};
            return true;
        }
    return false;
}

// The staff after: staff 0 of the next system for a system's last staff; false for the page's last.
inline bool NextPageStaff(StaffRef ref, StaffRef* pNext)
{
    if (ref.nStaff + 1 < InterpretStaffCount(ref.nSystem)) {
        *pNext = StaffRef{ref.nSystem, ref.nStaff + 1};
        return true;
    }
    for (int s = ref.nSystem + 1; s < InterpretSystemCount(); ++s)
        if (InterpretStaffCount(s) > 0) {
            *pNext = StaffRef{s, 0};
            return true;
        }
    return false;
}

// Page x and y to the staff's column and row (the staff table's staff of that result staff).
inline int PageXToStaffColumn(StaffRef ref, int x)
{
    return StaffColumnToResult(GetSystemStaff(ref.nSystem, ref.nStaff), x);
}

inline int PageYToStaffRow(StaffRef ref, int y, int x)
{
    return StaffRowToResult(GetSystemStaff(ref.nSystem, ref.nStaff), y, x);
}

// A distance given in hundredths of a staff space, in the staff units (1/16 space) that columns and
// rows are measured in. The same for every resolution of the page.
inline int SpaceHundredthsToStaffUnits(int nHundredths)
{
    return nHundredths * 16 / 100;
}

} // namespace interpretpass
