#include "recognition/engine/lines/CurveTracing.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/lines/TracedCurves.h"
#include "recognition/engine/links/LinkPool.h"
#include "recognition/engine/staff/StaffConnections.h"
#include "recognition/engine/staff/StaffTable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

thread_local CurveTraceState gCurveTrace;

namespace {

constexpr int kCurveGrowth = 100;

struct CurveRun
{
    int nColumn;
    int nTop;
    int nBottom;
};

CurveRun* RunOf(BLLINK* p)
{
    return static_cast<CurveRun*>(p->pRecord);
}

int CurveRunDistance(BLLINK* pA, BLLINK* pB)
{
    const CurveRun* a = RunOf(pA->pTail);
    const CurveRun* b = RunOf(pB);
    if (b->nColumn != a->nColumn + 1)
        return INT_MAX;
    return std::abs(a->nTop - b->nTop) + std::abs(a->nBottom - b->nBottom);
}

int CurveRunMerge(BLLINK*, BLLINK*)
{
    return 0; // only the chains are joined
}

CMPoint CurveRunPosition(BLLINK* pNode)
{
    return CMPoint(RunOf(pNode)->nTop, RunOf(pNode)->nColumn);
}

void CurveRunSearchRect(tagRECT* pRect, BLLINK* pNode)
{
    const CurveRun* r = RunOf(pNode->pTail);
    pRect->left = r->nColumn + 1;
    pRect->right = r->nColumn + 2;
    pRect->top = MaxInt(0, r->nTop - 16);
    pRect->bottom = r->nTop + 16;
}

int CountChain(BLLINK* pNode)
{
    int n = 0;
    for (BLLINK* p = pNode; p; p = p->pNext)
        ++n;
    return n;
}

inline int ColumnSum(int x)
{
    return gCurveTrace.pstColumns[x].nTop + gCurveTrace.pstColumns[x].nBottom;
}

// While a curve is followed past one of its ends, running sums of its column sums from its other end, which
// stays where it is: the fit at each new column asks for the means of windows several staff spaces wide,
// and a window's sum is then the difference of two running sums. The sums are of whole numbers, so they
// are exact, and the means come out as the column by column sum gave them.
struct CurveRunningSums
{
    int nOrigin = 0; // the fixed end
    int nStep = 1;   // 1: sums from the left end rightwards; -1: from the right end leftwards
    std::vector<int64_t> sums; // [k]: the column sums of the k columns from the fixed end on
};
thread_local const CurveRunningSums* gpCurveSums = nullptr;

int64_t ColumnRangeSum(int f, int e)
{
    const CurveRunningSums& r = *gpCurveSums;
    if (r.nStep > 0)
        return r.sums[static_cast<size_t>(e - r.nOrigin)] - r.sums[static_cast<size_t>(f - r.nOrigin)];
    return r.sums[static_cast<size_t>(r.nOrigin + 1 - f)] - r.sums[static_cast<size_t>(r.nOrigin + 1 - e)];
}

double MeanRowOver(int f, int e)
{
    if (e <= f)
        return 0.0;
    if (gpCurveSums)
        return static_cast<double>(ColumnRangeSum(f, e)) / (2.0 * (e - f));
    double dSum = 0;
    for (int x = f; x < e; ++x)
        dSum += ColumnSum(x);
    return dSum / (2.0 * (e - f));
}

// Extends the running sums over every column from the last one summed up to column x.
void SumCurveColumnsUpTo(CurveRunningSums* pSums, int x)
{
    const int nCount = pSums->nStep > 0 ? x - pSums->nOrigin + 1 : pSums->nOrigin - x + 1;
    for (int k = static_cast<int>(pSums->sums.size()) - 1; k < nCount; ++k)
        pSums->sums.push_back(pSums->sums.back() + ColumnSum(pSums->nOrigin + pSums->nStep * k));
}

double SlopeOver(int f, int e)
{
    int m = (f + e) / 2;
    if (m <= f || e <= m)
        return 0.0;
    return 2.0 * (MeanRowOver(m, e) - MeanRowOver(f, m)) / (e - f);
}

double CurvatureOver(int f, int e)
{
    int q1 = (e + 3 * f) / 4;
    int q3 = (f + 3 * e) / 4;
    if (q1 <= f || q3 <= q1 || e <= q3)
        return 0.0;
    double d = e - f;
    return 4.0 * (MeanRowOver(q3, e) + MeanRowOver(f, q1) - 2.0 * MeanRowOver(q1, q3)) / (d * d);
}

// The window of n columns that ends at b (or starts at b) without passing the other end a.
void EndWindow(int a, int b, int n, int* pnFirst, int* pnEnd)
{
    if (a < b) {
        *pnEnd = b + 1;
        *pnFirst = MaxInt(a, b + 1 - n);
    } else {
        *pnFirst = b;
        *pnEnd = MinInt(a + 1, b + n);
    }
}

// The vertical run of column x whose centre lies nearest to row y, within nReach rows, of curve
// thickness; -1 when none.
// While the curves are traced, the index of each column's first vertical run (the runs do not change
// meanwhile); a trace looks runs up column by column, millions of times on a page.
thread_local std::vector<int> gCurveColumnStart;

int FirstRunOfColumn(int x)
{
    if (x >= 0 && x < static_cast<int>(gCurveColumnStart.size()))
        return gCurveColumnStart[static_cast<size_t>(x)];
    const int n = GetVerticalRunCount();
    int lo = 0, hi = n;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (GetVerticalRun(mid)->X < x)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Per column, whether its runs' centres go down the column (they do as the runs are scanned; the flag keeps
// the search right should a column's runs ever come in another order).
thread_local std::vector<uint8_t> gCurveColumnInOrder;

inline int RunCentre(const VertRun* r)
{
    return (r->YTop + r->YBottom) / 2;
}

int FindCurveRunNear(int x, int y, int nReach, int nMinHeight, int nMaxHeight, bool bSkipStaveLines)
{
    const int n = GetVerticalRunCount();
    int lo = FirstRunOfColumn(x);
    // Runs whose centres lie more than the reach above y are never taken: where the centres go down the
    // column, the search starts at the first run within reach and ends past the last one, in the same order.
    const bool bInOrder = x >= 0 && x < static_cast<int>(gCurveColumnInOrder.size()) &&
                          gCurveColumnInOrder[static_cast<size_t>(x)];
    if (bInOrder) {
        const int hi = x + 1 < static_cast<int>(gCurveColumnStart.size())
                           ? gCurveColumnStart[static_cast<size_t>(x) + 1]
                           : n;
        auto AboveReach = [&](const VertRun& r) { return RunCentre(&r) < y - nReach; };
        const VertRun* pFirst = std::partition_point(gpstVertRun + lo, gpstVertRun + hi, AboveReach);
        lo = static_cast<int>(pFirst - gpstVertRun);
    }
    int nBest = -1;
    int nBestDistance = INT_MAX;
    for (int i = lo; i < n && GetVerticalRun(i)->X == x; ++i) {
        const VertRun* r = GetVerticalRun(i);
        if (bInOrder && RunCentre(r) > y + nReach)
            break;
        int h = r->YBottom - r->YTop;
        if (h < nMinHeight || h > nMaxHeight || (bSkipStaveLines && r->PartOfStaveLineFlag))
            continue;
        int d = std::abs((r->YTop + r->YBottom) / 2 - y);
        if (d <= nReach && d < nBestDistance) {
            nBest = i;
            nBestDistance = d;
        }
    }
    return nBest;
}

// The most columns in a row that the last trace took from a staff line's runs as it followed the curve out
// of its chain.
thread_local int gnTracedAlongStaveLine = 0;

// Follows the curve from column nFrom (seen) in direction nStep while runs continue near the
// predicted row; returns the last column seen. With bSkipStaveLines the runs of a staff line are passed
// over like white, so the curve ends where it meets a staff line instead of running on along it.
int ExtendCurve(int nOther, int nFrom, int nStep, bool bSkipStaveLines)
{
    int nAlongLine = 0;
    const int nWidth = GetPageWidth();
    const int nMaxGap = MaxInt(ScaleByStaffSpace(50), 2);
    const int nReach = MaxInt(ScaleByStaffSpace(25), 2);
    const int nMinHeight = MaxInt(ScaleByStaffSpace(10), 1);
    const int nMaxHeight = ScaleByStaffSpace(120);
    int nLast = nFrom;
    // The fit looks at the columns between the two ends alone, so the running sums start at the other end.
    CurveRunningSums sums;
    sums.nOrigin = nOther;
    sums.nStep = nStep;
    sums.sums.reserve(static_cast<size_t>(std::abs(nFrom - nOther)) + static_cast<size_t>(nMaxGap) + 2);
    sums.sums.push_back(0);
    SumCurveColumnsUpTo(&sums, nFrom);
    // The fit depends on the last column seen alone; across a gap it stays the same.
    double dSlope = 0.0, dIntercept = 0.0;
    int nFitted = -1;
    for (int x = nFrom + nStep; x >= 0 && x < nWidth && std::abs(x - nLast) <= nMaxGap; x += nStep) {
        if (nFitted != nLast) {
            gpCurveSums = &sums;
            FitCurveEnd(nOther, nLast, &dSlope, &dIntercept);
            gpCurveSums = nullptr;
            nFitted = nLast;
        }
        int y = static_cast<int>(RoundToInt(x * dSlope + dIntercept));
        int i = FindCurveRunNear(x, y, nReach, nMinHeight, nMaxHeight, bSkipStaveLines);
        if (i < 0)
            continue;
        const VertRun* r = GetVerticalRun(i);
        nAlongLine = r->PartOfStaveLineFlag ? (std::abs(x - nLast) == 1 ? nAlongLine : 0) + 1 : 0;
        gnTracedAlongStaveLine = MaxInt(gnTracedAlongStaveLine, nAlongLine);
        gCurveTrace.pstColumns[x] = {r->YTop, r->YBottom, 0};
        gCurveTrace.nCurveRunSum += r->YBottom - r->YTop;
        gCurveTrace.nCurveRunCount += 1;
        BridgeCurveGap(nLast, x);
        nLast = x;
        SumCurveColumnsUpTo(&sums, x);
    }
    return nLast;
}

// Lays the chain's own runs into the trace columns; returns the columns they span.
void LayChain(BLLINK* pNode, int* pnLeft, int* pnRight)
{
    CurveTraceState& st = gCurveTrace;
    *pnLeft = RunOf(pNode)->nColumn;
    *pnRight = RunOf(pNode->pTail)->nColumn;
    st.nCurveRunSum = 0;
    st.nCurveRunCount = 0;
    for (BLLINK* p = pNode; p; p = p->pNext) {
        const CurveRun* r = RunOf(p);
        st.pstColumns[r->nColumn] = {r->nTop, r->nBottom, 0};
        st.nCurveRunSum += r->nBottom - r->nTop;
        st.nCurveRunCount += 1;
    }
}

// Lays the chain's own runs into the trace columns and follows the curve out of both its ends; returns
// the columns it spans.
void TraceFromChain(BLLINK* pNode, bool bSkipStaveLines, int* pnLeft, int* pnRight)
{
    int nLeft = 0;
    int nRight = 0;
    LayChain(pNode, &nLeft, &nRight);
    gnTracedAlongStaveLine = 0;
    nRight = ExtendCurve(nLeft, nRight, 1, bSkipStaveLines);
    nLeft = ExtendCurve(nRight, nLeft, -1, bSkipStaveLines);
    *pnLeft = nLeft;
    *pnRight = nRight;
}

// Whether a bar line (a vertical stroke a staff tall) stands between the trace's ends with its top or its
// foot within a staff space of the traced curve.
bool CrossesBarLineEnd(int nLeft, int nRight)
{
    const int nTall = ScaleByStaffSpace(380);
    const int nNear = ScaleByStaffSpace(100);
    for (int i = 0; i < gColBars.nColBarNumTmp_2; ++i) {
        const ColBar& bar = gColBars.pstColBar[i];
        if (bar.nMaxGap == 2 || bar.nBottomY - bar.nTopY < nTall)
            continue;
        const bool bTop = bar.nTopX > nLeft && bar.nTopX < nRight &&
                          std::abs(bar.nTopY - ColumnSum(bar.nTopX) / 2) <= nNear;
        const bool bFoot = bar.nBottomX > nLeft && bar.nBottomX < nRight &&
                           std::abs(bar.nBottomY - ColumnSum(bar.nBottomX) / 2) <= nNear;
        if (bTop || bFoot)
            return true;
    }
    return false;
}

void ClearTraceColumns(int nLeft, int nRight)
{
    std::memset(gCurveTrace.pstColumns + nLeft, 0,
                static_cast<size_t>(nRight + 1 - nLeft) * sizeof(CurveTraceColumn));
}

// The median height of the traced columns nLeft to nRight: the thickness of the stroke the trace followed.
int MedianTraceThickness(int nLeft, int nRight)
{
    std::vector<int> heights;
    for (int x = nLeft; x <= nRight; ++x)
        heights.push_back(gCurveTrace.pstColumns[x].nBottom - gCurveTrace.pstColumns[x].nTop);
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
}

void TraceCurveChain(BLLINK* pNode)
{
    if (CountChain(pNode) <= ScaleByStaffSpace(100))
        return;
    int nLeft = 0;
    int nRight = 0;
    TraceFromChain(pNode, false, &nLeft, &nRight);
    // A tie that meets a staff line at its end can run on along the line, to the staff's end or into the
    // next tie on that line, and still read as one bend: the tie is then lost in a curve between heads
    // that are not its own. Where such a trace followed a line for two spaces, the curve traced to where
    // it meets the line is taken when it is one, and only when its stroke is as thin as a tie's: a beam
    // ending on a line, a rest's hook or the strokes of a head and its sign beside a line trace the same
    // way, half a space thick for most of their length, and read as ties between notes not tied.
    if (gnTracedAlongStaveLine > ScaleByStaffSpace(200) && RateCurve(nLeft, nRight + 1) < 1024) {
        ClearTraceColumns(nLeft, nRight);
        TraceFromChain(pNode, true, &nLeft, &nRight);
        if (MedianTraceThickness(nLeft, nRight) < ScaleByStaffSpace(45) && MakeCurveRecord(nLeft, nRight + 1)) {
            ClearTraceColumns(nLeft, nRight);
            return;
        }
        ClearTraceColumns(nLeft, nRight);
        TraceFromChain(pNode, false, &nLeft, &nRight);
    }
    if (MakeCurveRecord(nLeft, nRight + 1)) {
        ClearTraceColumns(nLeft, nRight);
        return;
    }
    // A tie that rests on the outer staff line as it crosses a bar line (a hand-drawn face sets it so
    // low) meets the line at its ends, and the trace runs on along the line to the staff's ends: that
    // reads as a straight line, and the tie is lost. Traced again to where it meets the line, the curve
    // is what was drawn. Only over a bar line's end: elsewhere a trace cut short at a staff line finds
    // the strokes of signs and ledger lines beside a head on the line as often as a curve.
    ClearTraceColumns(nLeft, nRight);
    TraceFromChain(pNode, true, &nLeft, &nRight);
    if (CrossesBarLineEnd(nLeft, nRight) && MakeCurveRecord(nLeft, nRight + 1)) {
        gCurves.pstCurve[gCurves.nCurveNum - 1].bEndsAtStaveLines = 1;
        ClearTraceColumns(nLeft, nRight);
        return;
    }
    ClearTraceColumns(nLeft, nRight);
    // A tie drawn into its heads runs on through them, into their stems and the notes beyond, and the
    // whole trace no longer reads as one bend. The chain itself ends where its runs stop joining, at the
    // heads: on its own columns it is the curve as drawn.
    LayChain(pNode, &nLeft, &nRight);
    MakeCurveRecord(nLeft, nRight + 1);
    ClearTraceColumns(nLeft, nRight);
}

bool CurvesCross(const TracedCurve& a, const TracedCurve& b)
{
    int nFrom = MaxInt(a.nStartColumn, b.nStartColumn);
    int nTo = MinInt(a.nEndColumn, b.nEndColumn);
    for (int x = nFrom; x <= nTo; ++x) {
        const CurveColumn& ca = a.pstPoints[x - a.nStartColumn];
        const CurveColumn& cb = b.pstPoints[x - b.nStartColumn];
        if (ca.nTop < cb.nBottom && cb.nTop < ca.nBottom)
            return true;
    }
    return false;
}

int GetCurveDeleted(const void* pRecord)
{
    return static_cast<const TracedCurve*>(pRecord)->bDeleted;
}

} // namespace

void CollectCurveRuns()
{
    InitBLLinks();
    EngineRect area = GetAllStavesRect();
    const int nMin = ScaleByStaffSpace(10);
    const int nMax = ScaleByStaffSpace(120);
    const int n = GetVerticalRunCount();
    for (int i = 0; i < n; ++i) {
        const VertRun* r = GetVerticalRun(i);
        if (r->X < area.left || r->X > area.right)
            continue;
        if (!(r->YTop >= area.top || r->YBottom >= area.top) || r->YTop > area.bottom ||
            r->YBottom > area.bottom)
            continue;
        int h = r->YBottom - r->YTop;
        if (IsRunPartOfStaveLine(i) || h < nMin || h > nMax)
            continue;
        auto* p = static_cast<CurveRun*>(NewBLLink(static_cast<int>(sizeof(CurveRun))));
        *p = {r->X, r->YTop, r->YBottom};
    }
    // A run only ever links to a run of the next column, where the search looks: one-column cells make a
    // query and a removal walk that column's runs alone, in the same order as before.
    MergeBLLinkChains(CurveRunDistance, CurveRunMerge, CurveRunPosition, CurveRunSearchRect, 1, 32,
                      ScaleByStaffSpace(10) + 2);
}

void AllocCurveTraceBuffers()
{
    CurveTraceState& st = gCurveTrace;
    FreeCurveTraceBuffers();
    const int nWidth = MaxInt(GetPageWidth(), 1);
    EngineAllocOrThrow(&st.pstColumns, nWidth * static_cast<int>(sizeof(CurveTraceColumn)));
    EngineAllocOrThrow(&st.pnFitX, nWidth * static_cast<int>(sizeof(int)));
    EngineAllocOrThrow(&st.pnFitY, nWidth * static_cast<int>(sizeof(int)));
}

void FitCurveEnd(int nOther, int nEnd, double* pdSlope, double* pdIntercept)
{
    int f3, e3, f1, e1, f0, e0;
    EndWindow(nOther, nEnd, ScaleByStaffSpace(300), &f3, &e3);
    EndWindow(nOther, nEnd, ScaleByStaffSpace(133), &f1, &e1);
    EndWindow(nOther, nEnd, ScaleByStaffSpace(50), &f0, &e0);
    if (e0 <= f0 || ScaleByStaffSpace(300) <= 0 || ScaleByStaffSpace(133) <= 0) {
        // No window to measure on (a tiny staff space): continue level from the end column's row.
        *pdSlope = 0.0;
        *pdIntercept = ColumnSum(nEnd) / 2.0;
        return;
    }
    double k = CurvatureOver(f3, e3);
    double s1 = SlopeOver(f1, e1);
    double h = (nOther < nEnd ? 1 : -1) * (e1 - f1) / 2.0;
    double r0 = MeanRowOver(f0, e0);
    double dSlope = (e1 - f1) * ((e3 - f3) * k / ScaleByStaffSpace(300) * h + s1) / ScaleByStaffSpace(133);
    *pdSlope = dSlope;
    *pdIntercept = r0 - (f0 + e0) * dSlope / 2.0;
}

void BridgeCurveGap(int a, int b)
{
    if (a > b) {
        int t = a;
        a = b;
        b = t;
    }
    CurveTraceColumn* c = gCurveTrace.pstColumns;
    for (int x = a + 1; x < b; ++x) {
        c[x].nTop = c[a].nTop + RoundDiv((c[b].nTop - c[a].nTop) * (x - a), b - a);
        c[x].nBottom = c[a].nBottom + RoundDiv((c[b].nBottom - c[a].nBottom) * (x - a), b - a);
        c[x].bInterpolated = 1;
    }
}

int RateCurve(int a, int b)
{
    const int n = b - a;
    if (n <= 0)
        return 3000;
    CurveTraceState& st = gCurveTrace;
    for (int i = 0; i < n; ++i) {
        st.pnFitX[i] = i;
        st.pnFitY[i] = ColumnSum(a + i);
    }
    LineFitResult fit;
    LineFit(&fit, st.pnFitX, st.pnFitY, n);
    double dev = std::sqrt(std::fmax(fit.dResidual, 0.0) / n) / 2;
    double t = std::fmin(0.02 * n, 0.25 * ScaleByStaffSpace(100));
    if (t > dev)
        return 3000; // too straight to be a curve
    int nCost = MaxInt(0, RoundDiv(2500 * st.nCurveRunSum, MaxInt(st.nCurveRunCount * n, 1)) - 250);
    int64_t A = 0, B = 0;
    const int v0 = ColumnSum(a);
    const int v1 = ColumnSum(b - 1);
    for (int x = a; x < b; ++x) {
        int c = v0 + RoundDiv((x - a) * (v1 - v0), n);
        int v = ColumnSum(x);
        if (v >= c)
            A += v - c;
        else
            B += c - v;
    }
    nCost += static_cast<int>((2000 * (A < B ? A : B) + n / 2) / n);
    const int S150 = ScaleByStaffSpace(150);
    const int S400 = ScaleByStaffSpace(400);
    if (nCost < 1024 && S150 < n && n < S400)
        nCost = RoundDiv((n - S150) * nCost + (S400 + S150 - n) * 1023, S400);
    if (n <= S150)
        nCost = MaxInt(nCost, 1023);
    return nCost;
}

bool MakeCurveRecord(int a, int b)
{
    int nCost = RateCurve(a, b);
    if (nCost >= 1024)
        return false;
    TracedCurveTable& t = gCurves;
    if (!t.pstCurve || t.nCurveNum >= t.nCurveRoom) {
        int nRoom = t.nCurveRoom + kCurveGrowth;
        if (t.pstCurve)
            EngineResizeOrThrow(&t.pstCurve, t.nCurveRoom, nRoom, static_cast<int>(sizeof(TracedCurve)));
        else
            EngineAllocOrThrow(&t.pstCurve, nRoom * static_cast<int>(sizeof(TracedCurve)));
        t.nCurveRoom = nRoom;
    }
    TracedCurve& curve = t.pstCurve[t.nCurveNum];
    curve = TracedCurve{};
    const int n = b - a;
    EngineAllocOrThrow(&curve.pstPoints, n * static_cast<int>(sizeof(CurveColumn)));
    ++t.nCurveNum; // the record owns its points from here on
    curve.nColumns = n;
    curve.nColumnCount = n;
    curve.nTop = INT_MAX;
    curve.nBottom = INT_MIN;
    for (int i = 0; i < n; ++i) {
        const CurveTraceColumn& c = gCurveTrace.pstColumns[a + i];
        curve.pstPoints[i] = {c.nTop, c.nBottom, c.bInterpolated};
        curve.nTop = MinInt(curve.nTop, c.nTop);
        curve.nBottom = MaxInt(curve.nBottom, c.nBottom);
    }
    curve.nStartColumn = a;
    curve.nStartRow = ColumnSum(a) / 2;
    curve.nEndColumn = b - 1;
    curve.nEndRow = ColumnSum(b - 1) / 2;
    int half = IntDistance(curve.nStartColumn - curve.nEndColumn, curve.nStartRow - curve.nEndRow) / 2;
    EnginePoint chord = RectCentre(curve.nStartRow, curve.nStartColumn, curve.nEndRow, curve.nEndColumn);
    int nMiddleColumn = (a + b) / 2;
    int nMiddleRow = ColumnSum(nMiddleColumn) / 2;
    int q = IntDistance(nMiddleColumn - chord.x, nMiddleRow - chord.y);
    int nRadius = RoundDiv(q * q + half * half, 2 * q + 1);
    ClampTo(half * 9 / 8, &nRadius, half * 8);
    curve.nRadius = nRadius;
    curve.bBulgesUp = nMiddleRow < chord.y ? 1 : 0;
    curve.bDeleted = 0;
    curve.nCost = nCost;
    return true;
}

void MarkShorterCurve(int i, int j)
{
    TracedCurve& a = gCurves.pstCurve[i];
    TracedCurve& b = gCurves.pstCurve[j];
    if (a.nEndColumn - a.nStartColumn < b.nEndColumn - b.nStartColumn)
        a.bDeleted = 1;
    else
        b.bDeleted = 1;
}

namespace {

// The line (staff * 5 + line) of a staff covering the column that the column's run (rows nTop to nBottom,
// exclusive) lies on: its centre within half a line's thickness and a pixel of the line's centre; -1 for
// none.
int StaffLineUnderRun(int x, int nTop, int nBottom)
{
    for (int s = 0; s < GetStaffCount(); ++s) {
        if (x < GetStaffLeft(s) || x >= GetStaffRight(s))
            continue;
        const int nReach2 = FixToInt(GetStaffLineThickness(s)) + 2;
        for (int l = 0; l < 5; ++l)
            if (std::abs(nTop + nBottom - 1 - 2 * GetStaffLineY(s, l, x)) <= nReach2)
                return s * 5 + l;
    }
    return -1;
}

} // namespace

bool IsStaffLineRemnant(const TracedCurve& curve)
{
    // A curve's own stroke shows where it crosses no other ink: the runs no taller than a thick line. A
    // staff line the removal left a pixel or two of (a blurred or slanted print is thicker than the line
    // the removal measured) traces as a level "curve" from head to head along it, whose thin runs lie on
    // that one line, while a slur or tie leaves each line it crosses at once and runs in the spaces, beside
    // its heads. A trace that ran on from a line into a slur holds a staff space or more of stroke off the
    // lines, and stays: it carries the slur. Whitened as a curve, the remnant takes every sign and head it
    // passes through with it.
    std::vector<int> lines;
    lines.reserve(static_cast<size_t>(MaxInt(curve.nColumns, 0)));
    const int nSpace = ScaleByStaffSpace(100);
    int nThin = 0;
    int nOffLineRun = 0;
    for (int k = 0; k < curve.nColumns; ++k) {
        const CurveColumn& column = curve.pstPoints[k];
        if (column.bInterpolated || column.nBottom - column.nTop > MaxInt(ScaleByStaffSpace(35), 3))
            continue;
        ++nThin;
        const int nLine = StaffLineUnderRun(curve.nStartColumn + k, column.nTop, column.nBottom);
        if (nLine >= 0) {
            lines.push_back(nLine);
            nOffLineRun = 0;
        } else if (++nOffLineRun >= nSpace) {
            return false;
        }
    }
    if (nThin < nSpace || 5 * static_cast<int>(lines.size()) < 4 * nThin)
        return false;
    std::sort(lines.begin(), lines.end());
    int nMostOnOne = 0;
    for (size_t i = 0, j = 0; i < lines.size(); i = j) {
        while (j < lines.size() && lines[j] == lines[i])
            ++j;
        nMostOnOne = MaxInt(nMostOnOne, static_cast<int>(j - i));
    }
    return 5 * nMostOnOne >= 4 * nThin;
}

namespace {

// Whether a column of the trace shows a thin run on a staff line, or was bridged.
bool LiesOnStaffLine(const TracedCurve& curve, int k)
{
    const int nThin = MaxInt(ScaleByStaffSpace(35), 3);
    const CurveColumn& column = curve.pstPoints[k];
    return column.bInterpolated ||
           (column.nBottom - column.nTop <= nThin &&
            StaffLineUnderRun(curve.nStartColumn + k, column.nTop, column.nBottom) >= 0);
}

// Keeps the columns a .. b of the curve; its ends, rows, extent and bend follow them.
void KeepCurveColumns(TracedCurve* pCurve, int a, int b)
{
    TracedCurve& curve = *pCurve;
    const int n = b - a + 1;
    std::memmove(curve.pstPoints, curve.pstPoints + a, static_cast<size_t>(n) * sizeof(CurveColumn));
    curve.nStartColumn += a;
    curve.nEndColumn = curve.nStartColumn + n - 1;
    curve.nColumns = n;
    curve.nColumnCount = n;
    auto row = [&](int k) { return (curve.pstPoints[k].nTop + curve.pstPoints[k].nBottom) / 2; };
    curve.nStartRow = row(0);
    curve.nEndRow = row(n - 1);
    curve.nTop = INT_MAX;
    curve.nBottom = INT_MIN;
    for (int k = 0; k < n; ++k) {
        curve.nTop = MinInt(curve.nTop, curve.pstPoints[k].nTop);
        curve.nBottom = MaxInt(curve.nBottom, curve.pstPoints[k].nBottom);
    }
    const int half = IntDistance(curve.nStartColumn - curve.nEndColumn, curve.nStartRow - curve.nEndRow) / 2;
    const EnginePoint chord =
        RectCentre(curve.nStartRow, curve.nStartColumn, curve.nEndRow, curve.nEndColumn);
    const int nMiddleColumn = curve.nStartColumn + n / 2;
    const int nMiddleRow = row(n / 2);
    const int q = IntDistance(nMiddleColumn - chord.x, nMiddleRow - chord.y);
    int nRadius = RoundDiv(q * q + half * half, 2 * q + 1);
    ClampTo(half * 9 / 8, &nRadius, half * 8);
    curve.nRadius = nRadius;
    curve.bBulgesUp = nMiddleRow < chord.y ? 1 : 0;
}

} // namespace

void TrimStaffLineEnds(TracedCurve* pCurve)
{
    TracedCurve& curve = *pCurve;
    auto onLine = [&](int k) { return LiesOnStaffLine(curve, k); };
    // Only a staff space or more of line is the remnant's: a curve's own end may touch a line for a few
    // columns.
    const int nSpace = ScaleByStaffSpace(100);
    int a = 0, b = curve.nColumns - 1;
    int nOnA = 0, nOnB = 0;
    while (a <= b && onLine(a))
        nOnA += curve.pstPoints[a++].bInterpolated ? 0 : 1;
    while (b >= a && onLine(b))
        nOnB += curve.pstPoints[b--].bInterpolated ? 0 : 1;
    if (a > b)
        return;
    a = nOnA >= nSpace ? a : 0;
    b = nOnB >= nSpace ? b : curve.nColumns - 1;
    // A slur of three spaces or more is a curve in its own right, whatever line its trace ran on along.
    if ((a == 0 && b == curve.nColumns - 1) || b - a >= ScaleByStaffSpace(300))
        return;
    KeepCurveColumns(pCurve, a, b);
}

void CutStrokeAcrossLineStretch(TracedCurve* pCurve)
{
    TracedCurve& curve = *pCurve;
    const int n = curve.nColumns;
    const int nSpace = ScaleByStaffSpace(100);
    // The longest stretch of the trace on a line, bridged columns within it, with a space of line in it.
    int nFirst = -1, nLast = -1, nBestOn = 0;
    for (int k = 0; k < n;) {
        if (!LiesOnStaffLine(curve, k)) {
            ++k;
            continue;
        }
        int e = k, nOn = 0;
        while (e < n && LiesOnStaffLine(curve, e))
            nOn += curve.pstPoints[e++].bInterpolated ? 0 : 1;
        if (nOn > nBestOn) {
            nBestOn = nOn;
            nFirst = k;
            nLast = e - 1;
        }
        k = e;
    }
    if (nBestOn < nSpace || nFirst <= 0 || nLast >= n - 1)
        return;
    // The trace's own stroke: columns no taller than twice its median run (taller ones cross other ink).
    std::vector<int> heights;
    heights.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        if (!curve.pstPoints[k].bInterpolated)
            heights.push_back(curve.pstPoints[k].nBottom - curve.pstPoints[k].nTop);
    std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2),
                     heights.end());
    const int nTallest = 2 * heights[heights.size() / 2] + 1;
    auto centre2 = [&](int k) { return curve.pstPoints[k].nTop + curve.pstPoints[k].nBottom; };
    int64_t nLineSum = 0;
    int nLineCount = 0;
    for (int k = nFirst; k <= nLast; ++k)
        if (!curve.pstPoints[k].bInterpolated) {
            nLineSum += centre2(k);
            ++nLineCount;
        }
    // Twice the mean offset of a side's stroke from the line, in pixels (down positive).
    auto offset2 = [&](int a, int b, bool* pbAny) {
        int64_t nSum = 0;
        int nCount = 0;
        for (int k = a; k <= b; ++k) {
            const CurveColumn& column = curve.pstPoints[k];
            if (column.bInterpolated || column.nBottom - column.nTop > nTallest)
                continue;
            nSum += static_cast<int64_t>(centre2(k)) * nLineCount - nLineSum;
            ++nCount;
        }
        *pbAny = nCount > 0;
        return nCount > 0 ? static_cast<int>(nSum / (static_cast<int64_t>(nCount) * nLineCount)) : 0;
    };
    bool bLeft = false, bRight = false;
    const int nLeft = offset2(0, nFirst - 1, &bLeft);
    const int nRight = offset2(nLast + 1, n - 1, &bRight);
    // A slur that lies along a line for a while, at its top or bottom, bends away from it to one side at
    // both ends. A trace that leaves the line above it on one side and below it on the other holds two
    // strokes the line's remnant joined (a clef's tail rising to the line, a beam leaving it): the shorter,
    // under three spaces, is not this curve's, and is judged (and kept from the whitening) on its own.
    const int nAway = 2 * MaxInt(ScaleByStaffSpace(12), 1);
    if (!bLeft || !bRight || !((nLeft >= nAway && nRight <= -nAway) || (nLeft <= -nAway && nRight >= nAway)))
        return;
    const bool bCutLeft = nFirst <= n - 1 - nLast;
    const int nCut = bCutLeft ? nFirst : n - 1 - nLast;
    if (nCut >= ScaleByStaffSpace(300))
        return;
    if (bCutLeft)
        KeepCurveColumns(pCurve, nFirst, n - 1);
    else
        KeepCurveColumns(pCurve, 0, nLast);
}

void CutThickPiecesAlongLines(TracedCurve* pCurve)
{
    TracedCurve& curve = *pCurve;
    const int n = curve.nColumns;
    const int nSpace = ScaleByStaffSpace(100);
    // A slur's stroke, blurred or where it crosses a line, stays under four tenths of a space; a beam is
    // half a space or more, a flag's or a stem's crossing taller still.
    const int nStroke = ScaleByStaffSpace(40);
    // The stretches of a space or more along a line split the trace into the strokes they joined.
    struct Piece
    {
        int a, b;   // columns, between two stretches or a stretch and an end
        int nOwn;   // traced columns off the lines
        int nThick; // of them, taller than a slur's stroke
    };
    std::vector<Piece> pieces;
    Piece piece{0, -1, 0, 0};
    for (int k = 0; k < n;) {
        if (LiesOnStaffLine(curve, k)) {
            int e = k, nOn = 0;
            while (e < n && LiesOnStaffLine(curve, e))
                nOn += curve.pstPoints[e++].bInterpolated ? 0 : 1;
            if (nOn >= nSpace) {
                piece.b = k - 1;
                pieces.push_back(piece);
                piece = Piece{e, -1, 0, 0};
            }
            k = e;
            continue;
        }
        const CurveColumn& column = curve.pstPoints[k];
        if (!column.bInterpolated) {
            ++piece.nOwn;
            piece.nThick += column.nBottom - column.nTop > nStroke ? 1 : 0;
        }
        ++k;
    }
    piece.b = n - 1;
    pieces.push_back(piece);
    if (pieces.size() < 2)
        return;
    // A piece half a space long or more made of thick runs alone is a beam or a flag the line's remnant led
    // the trace into, no part of a slur (whose own stroke is thin along its whole length).
    auto thick = [&](const Piece& p) {
        return p.b - p.a + 1 >= ScaleByStaffSpace(50) && p.nOwn >= 2 && 10 * p.nThick >= 9 * p.nOwn;
    };
    // The curve is the longest row of the other pieces, by their own stroke, with the stretches between them.
    int nBestFrom = -1, nBestTo = -1, nBestOwn = -1;
    bool bAnyThick = false;
    for (size_t i = 0; i < pieces.size();) {
        if (thick(pieces[i])) {
            bAnyThick = true;
            ++i;
            continue;
        }
        size_t j = i;
        int nOwn = 0;
        while (j < pieces.size() && !thick(pieces[j]))
            nOwn += pieces[j++].nOwn;
        if (nOwn > nBestOwn) {
            nBestOwn = nOwn;
            nBestFrom = static_cast<int>(i);
            nBestTo = static_cast<int>(j) - 1;
        }
        i = j;
    }
    if (!bAnyThick)
        return;
    if (nBestOwn <= 0) {
        curve.bDeleted = 1;
        return;
    }
    const int a = pieces[static_cast<size_t>(nBestFrom)].a;
    const int b = pieces[static_cast<size_t>(nBestTo)].b;
    if (b < a) {
        curve.bDeleted = 1;
        return;
    }
    KeepCurveColumns(pCurve, a, b);
}

void PruneCurves()
{
    TracedCurveTable& t = gCurves;
    t.nCurveAllocated = t.nCurveNum;
    for (int i = 0; i < t.nCurveNum; ++i)
        for (int j = i + 1; j < t.nCurveNum; ++j)
            if (!t.pstCurve[i].bDeleted && !t.pstCurve[j].bDeleted &&
                CurvesCross(t.pstCurve[i], t.pstCurve[j]))
                MarkShorterCurve(i, j);
    const int S150 = ScaleByStaffSpace(150);
    for (int i = 0; i < t.nCurveNum; ++i)
        if (t.pstCurve[i].nColumns <= S150)
            t.pstCurve[i].bDeleted = 1;
    if (t.nCurveNum > 0)
        t.nCurveNum =
            CompactArray(t.pstCurve, t.nCurveNum, static_cast<int>(sizeof(TracedCurve)), GetCurveDeleted);
    RegisterCurves();
}

void TraceCurveChains()
{
    const int nWidth = MaxInt(GetPageWidth(), 0);
    const int n = GetVerticalRunCount();
    gCurveColumnStart.assign(static_cast<size_t>(nWidth), n);
    for (int i = n - 1; i >= 0; --i) {
        const int x = GetVerticalRun(i)->X;
        if (x >= 0 && x < nWidth)
            gCurveColumnStart[static_cast<size_t>(x)] = i;
    }
    // A column without runs starts where the next column's runs start.
    for (int x = nWidth - 2; x >= 0; --x)
        gCurveColumnStart[static_cast<size_t>(x)] =
            MinInt(gCurveColumnStart[static_cast<size_t>(x)], gCurveColumnStart[static_cast<size_t>(x) + 1]);
    gCurveColumnInOrder.assign(static_cast<size_t>(nWidth), 1);
    for (int i = 1; i < n; ++i) {
        const VertRun* a = GetVerticalRun(i - 1);
        const VertRun* b = GetVerticalRun(i);
        if (a->X == b->X && b->X >= 0 && b->X < nWidth && a->YTop + a->YBottom > b->YTop + b->YBottom)
            gCurveColumnInOrder[static_cast<size_t>(b->X)] = 0;
    }
    try {
        ForEachBLLink(TraceCurveChain);
    } catch (...) {
        std::vector<int>().swap(gCurveColumnStart);
        std::vector<uint8_t>().swap(gCurveColumnInOrder);
        throw;
    }
    std::vector<int>().swap(gCurveColumnStart);
    std::vector<uint8_t>().swap(gCurveColumnInOrder);
}

void FreeCurveTraceBuffers()
{
    EngineFree(&gCurveTrace.pstColumns);
    EngineFree(&gCurveTrace.pnFitX);
    EngineFree(&gCurveTrace.pnFitY);
    gCurveTrace = CurveTraceState{};
}
