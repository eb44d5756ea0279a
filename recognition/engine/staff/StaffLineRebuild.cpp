/*
 * Corrects and prunes the staff table between line-run collection and refitting. Line heights are
 * 22.10 values, one per page column, with -1 for unknown; runs are pixel rows, the top at index 2
 * * x and the bottom at 2 * x + 1. The edge spread and the rebuild both read the runs, so these
 * must have been collected for the current lines first. A rebuild clears the lines, takes centres
 * from the runs, interpolates the gaps and then extends the ends along the slant. Pruning sorts
 * the records by top row and compares neighbours only.
 */
#include "recognition/engine/staff/StaffLineRebuild.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/Smoothing.h"
#include "recognition/engine/staff/OutlierStaves.h"
#include "recognition/engine/staff/StaffTable.h"

#include <cmath>
#include <cstring>

namespace {

inline int CentreColumn(const STAFF* pStaff)
{
    return (pStaff->nLeft + pStaff->nRight) / 2;
}

int CompareStaffTops(const void* pA, const void* pB)
{
    int a = GetStaffTopY(static_cast<const STAFF*>(pA));
    int b = GetStaffTopY(static_cast<const STAFF*>(pB));
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

int GetStaffTopY(const STAFF* pStaff)
{
    return FixToInt(pStaff->pnLineY[pStaff->bOneLine ? 2 : 0][CentreColumn(pStaff)]);
}

int GetStaffBottomY(const STAFF* pStaff)
{
    return FixToInt(pStaff->pnLineY[pStaff->bOneLine ? 2 : 4][CentreColumn(pStaff)]);
}

void ClearStaffLines(STAFF* pStaff)
{
    int nWidth = gnPageWidth;
    for (int k = 0; k < 5; ++k) {
        for (int x = 0; x < nWidth; ++x)
            pStaff->pnLineY[k][x] = -1;
    }
}

void FillLineGaps(STAFF* pStaff)
{
    int nWidth = gnPageWidth;
    for (int k = 0; k < 5; ++k) {
        int* y = pStaff->pnLineY[k];
        int x = 0;
        while (x < nWidth && y[x] == -1)
            ++x;
        for (;;) {
            while (x < nWidth && y[x] != -1)
                ++x;
            int nGap = x; // first column without a value
            int j = x;
            while (j < nWidth && y[j] == -1)
                ++j;
            if (j >= nWidth || nGap == 0)
                break;
            int64_t a = y[nGap - 1];
            int64_t b = y[j];
            // The span counts steps between the two known columns: with 1000 at column 3 and 1400
            // at column 7 it is 4, so columns 4 to 6 get 1100, 1200 and 1300. A stretch that
            // reaches the page edge, or a line with no value at all, stays -1.
            int64_t nSpan = j - nGap + 1;
            for (int l = nGap; l < j; ++l)
                y[l] = static_cast<int>(a + (l - nGap + 1) * (b - a) / nSpan);
            x = j;
        }
    }
}

// Takes the root mean square distance between the edges expected from centre and thickness and the
// edges of the collected runs. It must run before the lines are rebuilt: afterwards each centre
// would come from its own run and hide the displacement.
void MeasureLineEdgeSpread()
{
    for (int s = 0; s < gnStaffNum; ++s) {
        STAFF& staff = gpstStaff[s];
        double dSum = 0.0;
        int nCount = 0;
        int h = staff.nLineThick / 2;
        for (int x = staff.nLeft; x < staff.nRight; ++x) {
            for (int k = 0; k < 5; ++k) {
                int t = staff.pnLineRun[k][2 * x];
                if (t < 0)
                    continue;
                int b = staff.pnLineRun[k][2 * x + 1];
                int64_t y = staff.pnLineY[k][x];
                // For a centre of 104448 (row 102), thickness 3072 and a run from 100 to 104, the
                // differences are 512 and -512, half a pixel each.
                int64_t nUpper = y - h - static_cast<int64_t>(t) * 1024;
                int64_t nLower = y + h - static_cast<int64_t>(b) * 1024;
                dSum += static_cast<double>(nUpper * nUpper + nLower * nLower);
                nCount += 2;
            }
        }
        // A staff without runs keeps its earlier deviation.
        if (nCount == 0)
            continue;
        staff.nThickDev = static_cast<int>(RoundToInt(std::sqrt(dSum / nCount)));
        RaiseTo(staff.nSpacing / 32, &staff.nThickDev);
        RaiseTo(staff.nLineThick / 8, &staff.nThickDev);
        RaiseTo(512, &staff.nThickDev);
    }
}

void RebuildLinesFromRuns()
{
    int nWidth = gnPageWidth;
    for (int s = 0; s < gnStaffNum; ++s) {
        STAFF& staff = gpstStaff[s];
        if (staff.bSparse)
            continue;
        // Old heights must go first, or columns without a run would keep them and FillLineGaps
        // would see no gap there.
        ClearStaffLines(&staff);
        for (int k = 0; k < 5; ++k) {
            for (int x = 0; x < nWidth; ++x) {
                int t = staff.pnLineRun[k][2 * x];
                // Adding the rows and multiplying by 512 gives the midpoint in 22.10: rows 100 and
                // 103 give 103936, or 101.5 pixels.
                if (t >= 0)
                    staff.pnLineY[k][x] = (t + staff.pnLineRun[k][2 * x + 1]) * 512;
            }
        }
        FillLineGaps(&staff);
        ExtendStaffLines(&staff);
    }
}

void ExtendStaffLines(STAFF* pStaff)
{
    int nMaxY = (gnPageHeight - 1) * 1024;
    for (int k = 0; k < 5; ++k) {
        int* y = pStaff->pnLineY[k];
        int f = pStaff->nLeft;
        while (f < pStaff->nRight && y[f] < 0)
            ++f;
        if (f >= pStaff->nRight)
            continue; // no value at all: nothing to carry (sparse staves are never rebuilt)
        for (int j = pStaff->nLeft; j < f; ++j)
            y[j] = y[f] - pStaff->nSlant * (f - j);
        int l = pStaff->nRight - 1;
        while (l >= pStaff->nLeft && y[l] < 0)
            --l;
        for (int m = l; m < pStaff->nRight; ++m) {
            // nSlant is 22.10 per column: from 50000 with a slant of 20, the tenth column further
            // on gets 50200.
            int v = y[l] + pStaff->nSlant * (m - l);
            y[m] = v < 0 ? 0 : (v > nMaxY ? nMaxY : v);
        }
    }
}

// Counts the line crossings found, over all five lines, and scales by the root of the spacing,
// which must be set already. 5000 crossings at a spacing of 16384 score 500000 / 128, about 3906.
int GetStaffRunScore(const STAFF* pStaff)
{
    int n = 0;
    for (int x = pStaff->nLeft; x < pStaff->nRight; ++x) {
        for (int k = 0; k < 5; ++k) {
            if (pStaff->pnLineRun[k][2 * x] >= 0)
                ++n;
        }
    }
    int s = static_cast<int>(std::sqrt(static_cast<double>(pStaff->nSpacing)));
    return RoundDiv(n * 100, s);
}

void FreeStaffLineArrays(STAFF* pStaff)
{
    for (int k = 0; k < 5; ++k) {
        EngineFree(&pStaff->pnLineY[k]);
        EngineFree(&pStaff->pnLineRun[k]);
    }
}

void RemoveStaffRecord(int nStaff)
{
    OcrAssert(nStaff >= 0 && nStaff < gnStaffNum);
    FreeStaffLineArrays(&gpstStaff[nStaff]);
    // The copies hand over the array pointers, so a pointer or index held to a later record now
    // means another staff.
    for (int i = nStaff; i < gnStaffNum - 1; ++i)
        gpstStaff[i] = gpstStaff[i + 1];
    --gnStaffNum;
    // The vacated slot must not keep the moved record's arrays, or they would be freed twice.
    std::memset(&gpstStaff[gnStaffNum], 0, sizeof(STAFF));
}

void SortAndPruneStaves()
{
    if (gnStaffNum > 1)
        MergeSort(gpstStaff, gnStaffNum, static_cast<int>(sizeof(STAFF)), CompareStaffTops);
    bool bRemoved = true;
    while (bRemoved) {
        bRemoved = false;
        for (int i = 0; i + 1 < gnStaffNum; ++i) {
            const STAFF* a = &gpstStaff[i];
            const STAFF* b = &gpstStaff[i + 1];
            // With a bottom line at row 300 and spacings of 20 pixels each, the next top line must
            // be at row 340 or lower. On equal scores the upper staff goes.
            if (GetStaffBottomY(a) + FixToInt(a->nSpacing + b->nSpacing) > GetStaffTopY(b)) {
                RemoveStaffRecord(GetStaffRunScore(b) < GetStaffRunScore(a) ? i + 1 : i);
                bRemoved = true;
                // Removal changes the neighbours and makes a and b stale, so the scan starts
                // again; each restart has one staff fewer.
                break;
            }
        }
    }
    RemoveOutlierStaves();
}

int MeasurePageStaffSpacing()
{
    int32_t anBins[50];
    std::memset(anBins, 0, sizeof anBins);
    for (int s = 0; s < gnStaffNum; ++s) {
        int n = FixToInt(gpstStaff[s].nSpacing);
        // Staves spaced 50 pixels or more have no bin and are not counted.
        if (n >= 0 && n < 50)
            anBins[n] += 100;
    }
    SmoothProfileZeroEdges(anBins, 50, 1.0);
    // From 5 pixels on, the smallest spacing the staff search finds: a page of small staves must
    // not get a ruler pinned to 10 pixels.
    return HistogramPeak(anBins, 5, 49);
}

int MeasureMaxStaffSpacing()
{
    int nMax = 0;
    for (int s = 0; s < gnStaffNum; ++s)
        RaiseTo(gpstStaff[s].nSpacing, &nMax);
    return nMax;
}
