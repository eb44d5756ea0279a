#include "recognition/engine/staff/BlackLineLinks.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/links/LinkPool.h"
#include "recognition/engine/staff/PageSlant.h"
#include "recognition/engine/staff/StaffTable.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

thread_local int gnAvgLinkHeight = 0;
thread_local int gnLinkHeightDev = 0;
thread_local int gnLinkSlant = 0;

namespace {

// Work values of the statistics passes; the module's reset assigns a fresh set.
struct LinkStatsState
{
    int anHeightBins[16] = {};
    double dRise = 0.0;
    double dLength = 0.0;
};
thread_local LinkStatsState gLinkStats;

inline const VertRun* HeadRun(const BLLINK* pLink)
{
    return static_cast<const VertRun*>(pLink->pRecord);
}

inline const VertRun* TailRun(const BLLINK* pLink)
{
    return static_cast<const VertRun*>(pLink->pTail->pRecord);
}

// Runs of adjacent columns whose tops and bottoms differ by little are close.
int RunLinkDistance(BLLINK* pA, BLLINK* pB)
{
    const VertRun* p = TailRun(pA);
    const VertRun* q = HeadRun(pB);
    if (q->X != p->X + 1)
        return INT_MAX;
    return std::abs(p->YTop - q->YTop) + std::abs(p->YBottom - q->YBottom);
}

int JoinOnly(BLLINK*, BLLINK*)
{
    return 0;
}

CMPoint RunLinkPosition(BLLINK* pLink)
{
    const VertRun* pHead = HeadRun(pLink);
    return CMPoint(pHead->YTop, pHead->X);
}

void RunLinkSearchRect(tagRECT* pRect, BLLINK* pLink)
{
    const VertRun* pTail = TailRun(pLink);
    pRect->left = pTail->X + 1;
    pRect->right = pTail->X + 2;
    pRect->top = pTail->YTop - 8;
    pRect->bottom = pTail->YTop + 9;
}

void CountLinkHeights(BLLINK* pLink)
{
    for (const BLLINK* p = pLink; p; p = p->pNext) {
        const VertRun* pRun = static_cast<const VertRun*>(p->pRecord);
        int h = pRun->YBottom - pRun->YTop;
        if (h >= 0 && h < 16)
            ++gLinkStats.anHeightBins[h];
    }
}

void SumLinkSlant(BLLINK* pLink)
{
    const VertRun* pHead = HeadRun(pLink);
    const VertRun* pTail = TailRun(pLink);
    gLinkStats.dRise += static_cast<double>(pTail->YTop + pTail->YBottom) - (pHead->YTop + pHead->YBottom);
    gLinkStats.dLength += static_cast<double>(pTail->X) - pHead->X;
}

} // namespace

void LinkVerticalBlackLines()
{
    InitBLLinks();
    // A run that reaches the last row is cut off by the page edge and tells nothing of a line.
    int nHeight = GetPageHeight();
    for (int i = 0; i < gnVertRunNum; ++i) {
        if (gpstVertRun[i].YBottom < nHeight)
            AddBLLink(&gpstVertRun[i]);
    }
    // A run only ever links to a run of the next column (any other distance is never), so the search looks
    // in that column alone, and the grid's cells are one column wide: a query and a removal walk the runs of
    // one column instead of four. Rows keep their cells, so the candidates of the next column come in the
    // same order as before and ties go the same way.
    MergeBLLinkChains(RunLinkDistance, JoinOnly, RunLinkPosition, RunLinkSearchRect, 1, 32, 4);
}

int IsLongFlatLink(BLLINK* pLink)
{
    if (CountChainRecords(pLink) < 5)
        return 0;
    const VertRun* pHead = HeadRun(pLink);
    const VertRun* pTail = TailRun(pLink);
    int dx = pTail->X - pHead->X;
    return 20 * std::abs(pTail->YTop - pHead->YTop) <= dx + 20 &&
           20 * std::abs(pTail->YBottom - pHead->YBottom) <= dx + 20;
}

int IsThinLink(BLLINK* pLink)
{
    int t = FixToInt(gnAvgLinkHeight + 3 * gnLinkHeightDev + 512);
    int nRuns = 0;
    int nThick = 0;
    for (const BLLINK* p = pLink; p; p = p->pNext) {
        const VertRun* pRun = static_cast<const VertRun*>(p->pRecord);
        ++nRuns;
        if (pRun->YBottom - pRun->YTop > t)
            ++nThick;
    }
    return 100 * nThick < nRuns;
}

int IsSlantConsistentLink(BLLINK* pLink)
{
    const VertRun* pHead = HeadRun(pLink);
    const VertRun* pTail = TailRun(pLink);
    int dx = pTail->X - pHead->X;
    int nRise = (pTail->YTop + pTail->YBottom) - (pHead->YTop + pHead->YBottom);
    return 50 * std::abs(nRise - FixToInt(2 * gnLinkSlant * dx)) < 2 * dx + 200;
}

void CalcAverageLinkHeight()
{
    std::memset(gLinkStats.anHeightBins, 0, sizeof gLinkStats.anHeightBins);
    ForEachBLLink(CountLinkHeights);
    int m = 1;
    for (int i = 2; i < 16; ++i) {
        if (gLinkStats.anHeightBins[i] > gLinkStats.anHeightBins[m])
            m = i;
    }
    int n = MinInt((3 * m + 4) / 2, 15);
    int64_t S0 = 0;
    int64_t S1 = 0;
    int64_t S2 = 0;
    for (int i = 1; i <= n; ++i) {
        S0 += gLinkStats.anHeightBins[i];
        S1 += static_cast<int64_t>(i) * gLinkStats.anHeightBins[i];
        S2 += static_cast<int64_t>(i) * i * gLinkStats.anHeightBins[i];
    }
    // A page without any thin link has no line thickness; 0 leaves the staff search without
    // candidates, and the page ends with "error" for want of staves.
    double dMean = 0.0;
    double dDev = 0.0;
    if (S0 > 0) {
        dMean = static_cast<double>(S1) / S0;
        double dVar = (S2 - S0 * dMean * dMean) / S0;
        dDev = dVar > 0.0 ? std::sqrt(dVar) : 0.0;
    }
    gnAvgLinkHeight = static_cast<int>(RoundToInt(1024.0 * dMean));
    gnLinkHeightDev = static_cast<int>(RoundToInt(1024.0 * dDev));
    RaiseTo(gnAvgLinkHeight / 8, &gnLinkHeightDev);
    RaiseTo(512, &gnLinkHeightDev);
}

void CalcAverageLinkSlant()
{
    gLinkStats.dRise = 0.0;
    gLinkStats.dLength = 0.0;
    ForEachBLLink(SumLinkSlant);
    gnLinkSlant = gLinkStats.dLength > 0.0
                      ? static_cast<int>(RoundToInt(1024.0 * gLinkStats.dRise / (2.0 * gLinkStats.dLength)))
                      : 0;
    SetGlobalSlant(gnLinkSlant);
}

int FindBlackLineLinks()
{
    LinkVerticalBlackLines();
    if (CheckProgressStop(4))
        return -1;
    FilterBLLinks(IsLongFlatLink);
    if (CheckProgressStop(5))
        return -1;
    CalcAverageLinkHeight();
    if (CheckProgressStop(6))
        return -1;
    FilterBLLinks(IsThinLink);
    if (CheckProgressStop(7))
        return -1;
    CalcAverageLinkSlant();
    if (CheckProgressStop(8))
        return -1;
    FilterBLLinks(IsSlantConsistentLink);
    CalcAverageLinkHeight();
    if (CheckProgressStop(9))
        return -1;
    CalcAverageLinkSlant();
    FreeBLLinks();
    return 0;
}

void ResetBlackLineLinks()
{
    gLinkStats = LinkStatsState();
    gnAvgLinkHeight = 0;
    gnLinkHeightDev = 0;
    gnLinkSlant = 0;
}
