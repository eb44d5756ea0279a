#include "recognition/engine/staff/StaffSystems.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/image/Smoothing.h"
#include "recognition/engine/staff/StaffLineRebuild.h"
#include "recognition/engine/staff/StaffTable.h"

namespace {

inline int S(int n)
{
    return ScaleByStaffSpace(n);
}

// The ink score of a column: 1000 for clean lines with empty spaces, 100 or less without lines.
int ColumnScore(int s, int x, int t)
{
    int y[5];
    for (int k = 0; k < 5; ++k)
        y[k] = GetStaffLineY(s, k, x);
    int p = 0;
    for (int k = 0; k < 4; ++k) {
        int m = (y[k] + y[k + 1]) / 2;
        if (ColumnHasInk(m - t, m + t, x))
            p += 1;
    }
    for (int k = 0; k < 5; ++k) {
        if (!ColumnHasInk(y[k] - t, y[k] + t, x))
            p += 3;
    }
    return MaxInt(0, 1000 - 60 * p);
}

// Points of one column for the edge search: weights for inked spaces and lines.
int EdgeTerms(int s, int x, int t, int nSpaceInk, int nSpaceClear, int nLineInk, int nLineClear)
{
    int y[5];
    for (int k = 0; k < 5; ++k)
        y[k] = GetStaffLineY(s, k, x);
    int nTotal = 0;
    for (int k = 0; k < 4; ++k) {
        int m = (y[k] + y[k + 1]) / 2;
        nTotal += ColumnHasInk(m - t, m + t, x) ? nSpaceInk : nSpaceClear;
    }
    for (int k = 0; k < 5; ++k)
        nTotal += ColumnHasInk(y[k] - t, y[k] + t, x) ? nLineInk : nLineClear;
    return nTotal;
}

// The exact end of staff s near the estimate: the column where the lines begin (or end) with
// clear paper outside and clean staff inside.
int FindStaffEdge(int s, int nEstimate, bool bRight, int* pnWork)
{
    int nWidth = gnPageWidth;
    int t = S(20);
    int o = S(-30);
    int i = S(-30) + S(60) + 1;
    if (bRight) {
        o = -o;
        i = -i;
    }
    int nFrom = MaxInt(0, nEstimate - S(200));
    int nTo = MinInt(nEstimate + S(200), nWidth - 1);
    int nBest = -1;
    int nBestX = nFrom;
    for (int x = nFrom; x < nTo; ++x) {
        int nTotal = EdgeTerms(s, x + o, t, 0, 5, 0, 5) + EdgeTerms(s, x, t, 1, 0, 1, 0) +
                     EdgeTerms(s, x + i, t, 0, 5, 8, 0);
        pnWork[x] = nTotal;
        if (bRight ? nTotal >= nBest : nTotal > nBest) {
            nBest = nTotal;
            nBestX = x;
        }
    }
    return nBestX;
}

void FindOneStaffExtent(int s, int* pnScore, int* pnWork)
{
    int nWidth = gnPageWidth;
    STAFF& staff = gpstStaff[s];
    for (int x = 0; x < nWidth; ++x)
        pnScore[x] = 0;
    int t = S(20);
    for (int x = staff.nLeft; x < staff.nRight; ++x)
        pnScore[x] = ColumnScore(s, x, t);

    int nBlocks = (nWidth + 15) / 16;
    int32_t* pnBlocks = nullptr;
    // The smoothing takes a block of its own and may fail; the guards free the profiles then.
    EngineBlockGuard<int32_t> blocksGuard(&pnBlocks);
    EngineAllocOrThrow(&pnBlocks, EngineByteCount(nBlocks, static_cast<int>(sizeof(int32_t))));
    for (int b = 0; b < nBlocks; ++b) {
        int nSum = 0;
        for (int x = b * 16; x < b * 16 + 16 && x < nWidth; ++x)
            nSum += pnScore[x];
        pnBlocks[b] = nSum / 16;
    }
    SmoothProfileZeroEdges(pnBlocks, nBlocks, S(100) / 6.0);
    int nBestBlock = ArgMaxFirst(pnBlocks, 0, nBlocks - 1);
    EngineFree(&pnBlocks);
    int c = nBestBlock * 16 + 8;

    int h = (staff.nLineThick - 2 * staff.nThickDev - 1024) / 4 + 300;
    h = h < 300 ? 300 : (h > 500 ? 500 : h);
    int n = (nWidth + 1) / 2;
    int32_t* pnPairs = nullptr;
    EngineBlockGuard<int32_t> pairsGuard(&pnPairs);
    EngineAllocOrThrow(&pnPairs, EngineByteCount(n, static_cast<int>(sizeof(int32_t))));
    for (int p = 0; p < n; ++p) {
        int nSum = pnScore[2 * p];
        if (2 * p + 1 < nWidth)
            nSum += pnScore[2 * p + 1];
        pnPairs[p] = nSum / 2;
    }
    SmoothProfileZeroEdges(pnPairs, n, S(100) / 12.0);
    int i = c / 2 - 1;
    while (i > 0 && pnPairs[i] > h)
        --i;
    int j = c / 2 + 1;
    while (j < n - 1 && pnPairs[j] > h)
        ++j;
    EngineFree(&pnPairs);

    for (int x = 0; x < nWidth; ++x)
        pnWork[x] = 0;
    int nLeft = FindStaffEdge(s, 2 * i + 1, false, pnWork);
    for (int x = 0; x < nWidth; ++x)
        pnWork[x] = 0;
    int nRight = FindStaffEdge(s, 2 * j + 1, true, pnWork);
    // Ends that meet or cross (a staff without one clean stretch of lines) would leave it no
    // columns: it keeps the ends the staff search gave it.
    if (nRight > nLeft) {
        staff.nLeft = nLeft;
        staff.nRight = nRight;
    }
    ExtendStaffLines(&staff);
}

inline int SlantShift(int nSlant, int y)
{
    return FixToInt(nSlant * y);
}

} // namespace

bool ColumnHasInk(int nRow0, int nRow1, int nColumn)
{
    return CountBlackInColumn(nColumn, nRow0, nRow1) > 0;
}

void FindStaffExtents()
{
    int nWidth = gnPageWidth;
    int* pnScore = nullptr;
    int* pnWork = nullptr;
    EngineAllocOrThrow(&pnScore, EngineByteCount(nWidth, static_cast<int>(sizeof(int))));
    if (!EngineAlloc(&pnWork, EngineByteCount(nWidth, static_cast<int>(sizeof(int))))) {
        EngineFree(&pnScore);
        ThrowEngineMemoryError();
    }
    try {
        for (int s = 0; s < gnStaffNum; ++s) {
            if (!gpstStaff[s].bOneLine)
                FindOneStaffExtent(s, pnScore, pnWork);
        }
    } catch (...) {
        EngineFree(&pnScore);
        EngineFree(&pnWork);
        throw;
    }
    EngineFree(&pnScore);
    EngineFree(&pnWork);
}

void NumberSystems()
{
    for (int s = 0; s < gnStaffNum; ++s)
        gpstStaff[s].nSystem =
            s == 0 ? 0 : (StavesJoinedByLine(s) ? gpstStaff[s - 1].nSystem : gpstStaff[s - 1].nSystem + 1);
}

int GetTwoStaffHeight(int nStaff)
{
    const STAFF& a = gpstStaff[nStaff - 1];
    const STAFF& b = gpstStaff[nStaff];
    int c = (a.nLeft + a.nRight + b.nLeft + b.nRight) / 4;
    return GetStaffLineY(nStaff, 4, c) - GetStaffLineY(nStaff - 1, 0, c);
}

bool StavesJoinedByLine(int nStaff)
{
    OcrAssert(nStaff >= 1 && nStaff < gnStaffNum);
    int u = nStaff - 1;
    const STAFF& lower = gpstStaff[nStaff];
    const STAFF& upper = gpstStaff[u];
    int nWidth = gnPageWidth;
    int nShift = FixToInt(GetTwoStaffHeight(nStaff) * GetGlobalSlant());
    int w = S(60);
    int e = S(50);
    int nFar = S(100);
    int nNear = S(50);
    int nFrom = MaxInt(0, MinInt(lower.nLeft, upper.nLeft) - S(50));
    int nTo = MinInt(nWidth, MaxInt(lower.nRight, upper.nRight) + S(50));
    int nBottomLine = lower.bOneLine ? 2 : 4;
    int nTopLine = upper.bOneLine ? 2 : 0;
    // A system's staves are joined by its opening line and by the bar lines that run through them at every
    // bar. One line through both staves elsewhere alone may be a stem that runs on into a stem of the
    // other staff, where a note far below one staff stands over a note far above the next: it joins them
    // only when another such line stands further away than the notes of one beam group stand apart.
    int nOpening = lower.nLeft + S(100);
    int nMidJoin = -1;
    for (int x = nFrom; x < nTo; ++x) {
        if (nMidJoin >= 0 && x < nMidJoin + S(400))
            continue;
        int yb = GetStaffLineY(nStaff, nBottomLine, x);
        int xs = x + nShift;
        int yt = GetStaffLineY(u, nTopLine, xs < 0 ? 0 : (xs > nWidth - 1 ? nWidth - 1 : xs));
        int ym = (yt + yb) / 2;
        int xm = (xs + x - w) / 2;
        if (!HasBlackInRect(ym, xm, ym + e, xm + w) || !HasBlackInRect(ym - e, xm, ym, xm + w))
            continue;
        int nGap = x < nOpening ? nFar : nNear;
        int nStart = xs - w;
        int nEnd = xs + w;
        nStart = nStart < 0 ? 0 : (nStart > nWidth - 1 ? nWidth - 1 : nStart);
        nEnd = nEnd < 0 ? 0 : (nEnd > nWidth ? nWidth : nEnd);
        for (int xt = nStart; xt < nEnd; ++xt) {
            if (!IsLineConnected(yt, xt, yb, x, nGap))
                continue;
            if (x < nOpening || nMidJoin >= 0)
                return true;
            nMidJoin = x;
            break;
        }
    }
    return false;
}

bool IsLineConnected(int y0, int x0, int y1, int x1, int nMaxGap)
{
    int nWhite = 0;
    int nStreak = 0;
    for (int r = y0; r < y1; ++r) {
        int x = x0 + (r - y0) * (x1 - x0) / (y1 - y0);
        if (HasBlackInRow(r, x - 1, x + 1)) {
            nStreak = 0;
        } else {
            ++nWhite;
            if (++nStreak > nMaxGap)
                return false;
        }
    }
    return nWhite < (y1 - y0) / 4;
}

void AlignSystemStaffEnds()
{
    if (gnStaffNum <= 0)
        return;
    int nSlant = GetGlobalSlant();
    int nWidth = gnPageWidth;
    int nSystems = GetSystemCount();
    for (int sys = 0; sys < nSystems; ++sys) {
        int n = GetSystemStaffCount(sys);
        int nLeftSum = 0;
        int nRightSum = 0;
        for (int k = 0; k < n; ++k) {
            int s = GetSystemStaff(sys, k);
            const STAFF& staff = gpstStaff[s];
            nLeftSum += staff.nLeft + SlantShift(nSlant, GetStaffMiddleLineY(s, staff.nLeft));
            nRightSum += staff.nRight + SlantShift(nSlant, GetStaffMiddleLineY(s, staff.nRight));
        }
        int L = RoundDiv(nLeftSum, n);
        int R = RoundDiv(nRightSum, n);
        for (int k = 0; k < n; ++k) {
            int s = GetSystemStaff(sys, k);
            STAFF& staff = gpstStaff[s];
            int nNewLeft = L - SlantShift(nSlant, GetStaffMiddleLineY(s, staff.nLeft));
            int nNewRight = R - SlantShift(nSlant, GetStaffMiddleLineY(s, staff.nRight));
            staff.nLeft = nNewLeft < 0 ? 0 : (nNewLeft > nWidth - 1 ? nWidth - 1 : nNewLeft);
            staff.nRight = nNewRight < 0 ? 0 : (nNewRight > nWidth - 1 ? nWidth - 1 : nNewRight);
            ExtendStaffLines(&staff);
        }
    }
}
