#include "recognition/engine/staff/StaveLineFlags.h"

#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/staff/StaffTable.h"

bool RunStartsInLine(const VertRun* pRun, int y, const STAFF* pStaff, int nTolerance)
{
    int nTop = pRun->YTop * 1024;
    return nTop <= y + 1024 && nTop >= y - pStaff->nLineThick / 2 - 2 * pStaff->nThickDev - nTolerance;
}

bool RunEndsInLine(const VertRun* pRun, int y, const STAFF* pStaff, int nTolerance)
{
    int nBottom = pRun->YBottom * 1024;
    return nBottom <= y + pStaff->nLineThick / 2 + 2 * pStaff->nThickDev + nTolerance && nBottom >= y - 1024;
}

bool RunIsOnLine(const VertRun* pRun, int y, const STAFF* pStaff, int nTolerance)
{
    return RunStartsInLine(pRun, y, pStaff, nTolerance) && RunEndsInLine(pRun, y, pStaff, nTolerance);
}

void FindRunStaffLine(const VertRun* pRun, int* pnStaff, int* pnLine)
{
    int m = (pRun->YTop + pRun->YBottom) * 1024 / 2;
    int x = pRun->X;
    int nStaff = 0;
    for (int s = 0; s < gnStaffNum; ++s) {
        const STAFF& staff = gpstStaff[s];
        if (staff.pnLineY[0][x] - staff.nSpacing / 2 < m && m < staff.pnLineY[4][x] + staff.nSpacing / 2) {
            nStaff = s;
            break;
        }
    }
    const STAFF& staff = gpstStaff[nStaff];
    int nLine = 4;
    for (int k = 0; k < 5; ++k) {
        if (staff.pnLineY[k][x] + staff.nSpacing / 2 >= m) {
            nLine = k;
            break;
        }
    }
    *pnStaff = nStaff;
    *pnLine = nLine;
}

void MarkRunsOnStaveLines()
{
    int nRuns = GetVerticalRunCount();
    for (int i = 0; i < nRuns; ++i) {
        const VertRun* pRun = GetVerticalRun(i);
        int s;
        int k;
        FindRunStaffLine(pRun, &s, &k);
        const STAFF* pStaff = &gpstStaff[s];
        int y = pStaff->pnLineY[k][pRun->X];
        if (RunIsOnLine(pRun, y, pStaff, 0))
            SetRunPartOfStaveLine(i);
        if (RunStartsInLine(pRun, y, pStaff, 0))
            SetRunStartsInStaveLine(i);
        if (RunEndsInLine(pRun, y, pStaff, 0))
            SetRunEndsInStaveLine(i);
    }
}
