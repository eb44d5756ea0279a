/*
 * Turns chains of staff pieces into staff records and refines their lines in repeated passes. A
 * record starts with line centres at the ends of its pieces and interpolated heights between them.
 * Each pass collects the runs near the current lines, rebuilds the lines on them, measures the
 * spacing again and refits all five as parallel curves. The passes share the global staff table
 * and rely on the run table being ordered by column. Stop checks lie between the steps, and a stop
 * returns -1 with the work done so far left in the table.
 */
#include "recognition/engine/staff/StaffStructures.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/Smoothing.h"
#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/links/LinkPool.h"
#include "recognition/engine/staff/BlackLineLinks.h"
#include "recognition/engine/staff/StaffCandidates.h"
#include "recognition/engine/staff/StaffLineRebuild.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/staff/StaveLineFlags.h"

#include <climits>
#include <cstring>

namespace {

void MakeStaffRecord(BLLINK* pChain)
{
    STAFF* pStaff = AppendStaffRecord();
    // Opposite extremes let the first piece set both ends. nRight is exclusive, hence the b + 1
    // below.
    pStaff->nLeft = INT_MAX;
    pStaff->nRight = INT_MIN;
    int anCentres[5];
    for (const BLLINK* p = pChain; p; p = p->pNext) {
        const STAFFPIECE* pPiece = static_cast<const STAFFPIECE*>(p->pRecord);
        int a = pPiece->stFirst.nColumn;
        int b = pPiece->stLast.nColumn;
        pStaff->nLeft = MinInt(pStaff->nLeft, a);
        pStaff->nRight = MaxInt(pStaff->nRight, b + 1);
        GetSampleLineCentres(&pPiece->stFirst, anCentres);
        for (int k = 0; k < 5; ++k)
            pStaff->pnLineY[k][a] = anCentres[k];
        GetSampleLineCentres(&pPiece->stLast, anCentres);
        for (int k = 0; k < 5; ++k)
            pStaff->pnLineY[k][b] = anCentres[k];
    }
    // Only the first and last column of each piece have heights so far; the spacing and the refit
    // read every column from nLeft to nRight.
    FillLineGaps(pStaff);
    pStaff->nLineThick = gnAvgLinkHeight;
    pStaff->nThickDev = gnLinkHeightDev + 512;
    pStaff->bOneLine = 0;
}

int GetColumnCentre(const STAFF* pStaff, int x)
{
    OcrAssert(pStaff->pnLineY[0][x] != -1);
    int64_t nSum = 0;
    for (int k = 0; k < 5; ++k)
        nSum += pStaff->pnLineY[k][x];
    return static_cast<int>(nSum / 5);
}

} // namespace

// Growing the table may move it, so a record pointer obtained earlier must not be used after
// another append. Capacity doubles when full: 8 records become 16.
STAFF* AppendStaffRecord()
{
    if (!gpstStaff || gnStaffNum >= gnStaffCapacity) {
        int nOld = gpstStaff ? MaxInt(gnStaffCapacity, gnStaffNum) : 0;
        int nNew = MaxInt(gnStaffNum + 1, 2 * nOld);
        if (!gpstStaff)
            EngineAllocOrThrow(&gpstStaff, EngineByteCount(nNew, static_cast<int>(sizeof(STAFF))));
        else
            EngineResizeOrThrow(&gpstStaff, nOld, nNew, static_cast<int>(sizeof(STAFF)));
        gnStaffCapacity = nNew;
    }
    STAFF* pStaff = &gpstStaff[gnStaffNum];
    std::memset(pStaff, 0, sizeof(STAFF));
    // Counted before its arrays exist, so that the release frees whatever was allocated.
    ++gnStaffNum;
    int nWidth = gnPageWidth;
    for (int k = 0; k < 5; ++k) {
        EngineAllocOrThrow(&pStaff->pnLineY[k], EngineByteCount(nWidth, static_cast<int>(sizeof(int))));
        EngineAllocOrThrow(&pStaff->pnLineRun[k], EngineByteCount(2 * nWidth, static_cast<int>(sizeof(int))));
        // Bytes of 0xFF read as the int -1, the mark for an unknown height or a missing run.
        std::memset(pStaff->pnLineY[k], 0xFF, sizeof(int) * static_cast<size_t>(nWidth));
        std::memset(pStaff->pnLineRun[k], 0xFF, sizeof(int) * 2 * static_cast<size_t>(nWidth));
    }
    return pStaff;
}

// Allows at most one line to be flagged missing, since its centre is worked out from the other
// four.
void GetSampleLineCentres(const STAFFSAMPLE* pSample, int* pnCentres)
{
    int nMissing = -1;
    int nSum = 0;
    for (int k = 0; k < 5; ++k) {
        if (pSample->anLine[k][2]) {
            OcrAssert(nMissing < 0);
            nMissing = k;
            continue;
        }
        pnCentres[k] = (pSample->anLine[k][0] + pSample->anLine[k][1]) * 1024 / 2;
        nSum += pnCentres[k];
    }
    if (nMissing < 0)
        return;
    int H = GetSampleHeight(pSample);
    pnCentres[nMissing] = (H * 1024 / 8 * (5 * nMissing - 10) + nSum) / 4;
}

void MakeStaffRecords()
{
    int n = CountBLLinks();
    FreeStaffRecords();
    ForEachBLLink(MakeStaffRecord);
    OcrAssert(gnStaffNum == n);
}

void CalcStaffSpacings()
{
    for (int s = 0; s < gnStaffNum; ++s) {
        STAFF& staff = gpstStaff[s];
        if (staff.bOneLine || staff.nRight <= staff.nLeft)
            continue;
        int64_t nSum = 0;
        for (int x = staff.nLeft; x < staff.nRight; ++x)
            nSum += (staff.pnLineY[4][x] - staff.pnLineY[0][x]) >> 2;
        int64_t n = staff.nRight - staff.nLeft;
        staff.nSpacing = static_cast<int>((nSum + (nSum >= 0 ? n / 2 : -(n / 2))) / n);
    }
}

// Walks outward from each end, adding up column penalties until they reach half a spacing. The sum
// is not reset by a good column, so scattered faint columns count together. Heights must already
// be filled over the whole range from nLo to nHi.
void TrimStaffEnds(STAFF* pStaff, int nLo, int nHi)
{
    int nLimit = pStaff->nSpacing / 2;
    int rows[5];
    int P = 0;
    int x = pStaff->nLeft;
    while (x > nLo && P < nLimit) {
        // The rows passed on start one and a half pixels (1536 / 1024) above the line centres.
        for (int k = 0; k < 5; ++k)
            rows[k] = FixToInt(pStaff->pnLineY[k][x] - 1536);
        P += ColumnLinePenalty(rows, x);
        --x;
    }
    pStaff->nLeft = x + 1;
    P = 0;
    x = pStaff->nRight;
    while (x < nHi && P < nLimit) {
        for (int k = 0; k < 5; ++k)
            rows[k] = FixToInt(pStaff->pnLineY[k][x] - 1536);
        P += ColumnLinePenalty(rows, x);
        ++x;
    }
    pStaff->nRight = x - 1;
}

// Models the staff as one centre curve, a fitted straight line plus a smoothed bend, with a
// constant mean offset for each line. This makes the five lines parallel and evens out errors of a
// single line. Every column of the staff must have heights on entry.
void RefitStaffLines(STAFF* pStaff, int nMode, double dFactor)
{
    int nLeft = pStaff->nLeft;
    int n = pStaff->nRight - nLeft;
    if (n <= 0)
        return;
    int c = (nLeft + pStaff->nRight) / 2;
    int nRef = (pStaff->pnLineY[0][c] + pStaff->pnLineY[4][c]) / 2;
    int* pnPositions = nullptr;
    int* pnValues = nullptr;
    // The smoothing below allocates too; a failure there must not leave these two behind.
    EngineBlockGuard<int> positionsGuard(&pnPositions);
    EngineBlockGuard<int> valuesGuard(&pnValues);
    EngineAllocOrThrow(&pnPositions, EngineByteCount(n, static_cast<int>(sizeof(int))));
    EngineAllocOrThrow(&pnValues, EngineByteCount(n, static_cast<int>(sizeof(int))));
    int64_t anOffset[5] = {0, 0, 0, 0, 0};
    for (int j = 0; j < n; ++j) {
        int x = nLeft + j;
        int m = GetColumnCentre(pStaff, x);
        pnPositions[j] = j;
        pnValues[j] = m - nRef;
        for (int k = 0; k < 5; ++k)
            anOffset[k] += pStaff->pnLineY[k][x] - m;
    }
    int anMean[5];
    for (int k = 0; k < 5; ++k)
        anMean[k] = static_cast<int>((anOffset[k] + (anOffset[k] >= 0 ? n / 2 : -(n / 2))) / n);
    LineFitResult fit;
    // Positions count from nLeft, so the intercept belongs to that column, and the slope is 22.10
    // per column, the unit of nSlant.
    LineFit(&fit, pnPositions, pnValues, n);
    for (int j = 0; j < n; ++j)
        pnValues[j] -= static_cast<int>(RoundToInt(j * fit.dSlope + fit.dIntercept));
    // The smoothing width follows the staff size: at a spacing of 20 pixels, factors 2.0, 1.0 and
    // 0.5 give 40, 20 and 10, so later passes follow bends more closely.
    SmoothProfile(pnValues, n, FixToInt(pStaff->nSpacing) * dFactor);

    int nSpace = FixToInt(pStaff->nSpacing);
    // Mode 1 stays within the current columns; otherwise the lines are drawn up to two spacings
    // beyond each end, giving TrimStaffEnds room to move outward.
    int nLo = nMode == 1 ? nLeft : MaxInt(0, nLeft - 2 * nSpace);
    int nHi = nMode == 1 ? pStaff->nRight : MinInt(gnPageWidth, pStaff->nRight + 2 * nSpace);
    for (int x = nLo; x < nHi; ++x) {
        int j = x - nLeft;
        // Outside the fitted columns no bend is known, so the straight line alone is continued.
        int r = j >= 0 && j < n ? pnValues[j] : 0;
        r += static_cast<int>(RoundToInt(j * fit.dSlope + fit.dIntercept));
        for (int k = 0; k < 5; ++k)
            pStaff->pnLineY[k][x] = r + nRef + anMean[k];
    }
    EngineFree(&pnPositions);
    EngineFree(&pnValues);
    TrimStaffEnds(pStaff, nLo, nHi);
    pStaff->nSlant = static_cast<int>(RoundToInt(fit.dSlope));
    // Starts again from the new ends with the penalty back at zero.
    TrimStaffEnds(pStaff, nLo, nHi);
}

// The factor and mode come in the opposite order to RefitStaffLines; int and double convert
// silently, so swapped arguments would still compile.
void RefitAllStaves(double dFactor, int nMode)
{
    for (int s = 0; s < gnStaffNum; ++s)
        RefitStaffLines(&gpstStaff[s], nMode, dFactor);
}

void CollectStaffLineRuns(STAFF* pStaff, int nTolerance)
{
    // The tolerance is a percentage of the spacing: 8 at a spacing of 20480 gives 1638, about 1.6
    // pixels.
    int nTol = RoundDiv(nTolerance * pStaff->nSpacing, 100);
    int nWidth = gnPageWidth;
    for (int k = 0; k < 5; ++k) {
        for (int x = 0; x < 2 * nWidth; ++x)
            pStaff->pnLineRun[k][x] = -1;
    }
    // The run table is ordered by column, then by top: find the staff's first column once.
    int lo = 0;
    int hi = gnVertRunNum;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (gpstVertRun[mid].X < pStaff->nLeft)
            lo = mid + 1;
        else
            hi = mid;
    }
    int i = lo;
    int nHalf = pStaff->nSpacing / 2;
    for (int x = pStaff->nLeft; x < pStaff->nRight; ++x) {
        while (i < gnVertRunNum && gpstVertRun[i].X < x)
            ++i;
        // Skips runs ending more than half a spacing above the top line. The index only moves
        // forward, so the run table is passed through once per staff.
        while (i < gnVertRunNum && gpstVertRun[i].X == x &&
               gpstVertRun[i].YBottom * 1024 + nHalf < pStaff->pnLineY[0][x])
            ++i;
        for (; i < gnVertRunNum && gpstVertRun[i].X == x; ++i) {
            const VertRun* pRun = &gpstVertRun[i];
            if (pRun->YTop * 1024 - nHalf > pStaff->pnLineY[4][x])
                break;
            for (int k = 0; k < 5; ++k) {
                // If several runs in a column match the same line, the last and lowest one is
                // kept.
                if (RunIsOnLine(pRun, pStaff->pnLineY[k][x], pStaff, nTol)) {
                    pStaff->pnLineRun[k][2 * x] = pRun->YTop;
                    pStaff->pnLineRun[k][2 * x + 1] = pRun->YBottom;
                }
            }
        }
    }
    pStaff->bSparse = 0;
    for (int k = 0; k < 5; ++k) {
        int nCount = 0;
        for (int x = 0; x < nWidth; ++x) {
            if (pStaff->pnLineRun[k][2 * x] >= 0)
                ++nCount;
        }
        // One line with fewer than 10 columns of runs marks the whole staff sparse, and
        // RebuildLinesFromRuns then leaves its lines as they are.
        if (nCount < 10)
            pStaff->bSparse = 1;
    }
}

void CollectLineRuns(int nTolerance)
{
    for (int s = 0; s < gnStaffNum; ++s)
        CollectStaffLineRuns(&gpstStaff[s], nTolerance);
}

// The order matters: the spread compares the runs with the lines they were collected for, the
// spacing needs the rebuilt lines, and the refit uses that new spacing.
void AddStaffInfoPass(double dFactor, int nTolerance, int nMode)
{
    CollectLineRuns(nTolerance);
    MeasureLineEdgeSpread();
    RebuildLinesFromRuns();
    CalcStaffSpacings();
    RefitAllStaves(dFactor, nMode);
}

int MakeStaffStructures()
{
    MakeStaffRecords();
    if (CheckProgressStop(16))
        return -1;
    // The records hold their own copies of the line centres, so the chains are no longer needed.
    FreeBLLinks();
    if (CheckProgressStop(17))
        return -1;
    CalcStaffSpacings();
    if (CheckProgressStop(18))
        return -1;
    RefitAllStaves(2.0, 0);
    return 0;
}

// Successive passes narrow the run tolerance from 8 to 5 percent and shorten the smoothing. Only
// the last uses mode 1, which no longer searches beyond the staff's ends.
int AddStaffInformation()
{
    AddStaffInfoPass(2.0, 8, 0);
    if (CheckProgressStop(20))
        return -1;
    AddStaffInfoPass(1.0, 5, 0);
    if (CheckProgressStop(21))
        return -1;
    AddStaffInfoPass(0.5, 5, 1);
    return 0;
}
