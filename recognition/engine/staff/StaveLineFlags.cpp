#include "recognition/engine/staff/StaveLineFlags.h"

#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/staff/StaffTable.h"

#include <climits>
#include <vector>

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

namespace {

// The first line of the staff that lies no more than half a space above the middle m (line 4 when none).
int LineNearMiddle(const STAFF& staff, int x, int m)
{
    for (int k = 0; k < 5; ++k)
        if (staff.pnLineY[k][x] + staff.nSpacing / 2 >= m)
            return k;
    return 4;
}

} // namespace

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
    *pnStaff = nStaff;
    *pnLine = LineNearMiddle(gpstStaff[nStaff], x, m);
}

void MarkRunsOnStaveLines()
{
    int nRuns = GetVerticalRunCount();
    // The runs come column by column, going down each, and are marked again after every rescan: asking every
    // staff in turn for every run was most of the marking. Where a column's staff bands (half a space beyond
    // the outer lines) follow each other down the page without overlapping, at most one holds a run's middle:
    // the first whose band ends below it, found by a pointer that moves down the column with the runs. Other
    // columns, or runs out of that order, ask every staff as before.
    const int nStaffs = gnStaffNum;
    std::vector<int> anBandTop(static_cast<size_t>(nStaffs > 0 ? nStaffs : 0));
    std::vector<int> anBandEnd(anBandTop.size());
    int nColumn = -1;
    bool bBandsInOrder = false;
    int nNext = 0;         // the first staff whose band ends below the last middle looked up
    int nLastMiddle = 0;
    for (int i = 0; i < nRuns; ++i) {
        const VertRun* pRun = GetVerticalRun(i);
        int s;
        int k;
        if (nStaffs > 0 && pRun->X != nColumn) {
            nColumn = pRun->X;
            bBandsInOrder = true;
            for (int t = 0; t < nStaffs; ++t) {
                const STAFF& staff = gpstStaff[t];
                anBandTop[t] = staff.pnLineY[0][nColumn] - staff.nSpacing / 2;
                anBandEnd[t] = staff.pnLineY[4][nColumn] + staff.nSpacing / 2;
                if (anBandEnd[t] < anBandTop[t] || (t > 0 && anBandTop[t] < anBandEnd[t - 1]))
                    bBandsInOrder = false;
            }
            nNext = 0;
            nLastMiddle = INT_MIN;
        }
        const int m = (pRun->YTop + pRun->YBottom) * 1024 / 2;
        if (nStaffs > 0 && bBandsInOrder) {
            if (m < nLastMiddle)
                nNext = 0;
            nLastMiddle = m;
            while (nNext < nStaffs && anBandEnd[nNext] <= m)
                ++nNext;
            s = nNext < nStaffs && anBandTop[nNext] < m ? nNext : 0;
            k = LineNearMiddle(gpstStaff[s], nColumn, m);
        } else {
            FindRunStaffLine(pRun, &s, &k);
        }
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
