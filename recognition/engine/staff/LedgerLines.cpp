#include "recognition/engine/staff/LedgerLines.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/links/LinkPool.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/staff/StaffTable.h"

#include <climits>
#include <cstdlib>

thread_local LedgerState gLedger;

namespace {

// One horizontal stretch of ink at one row offset from the expected ledger row.
struct LedgerInkRun
{
    int nOffset;     // rows from the expected ledger row
    int nFirst;      // first column
    int nEnd;        // column after the last one
    int nGrownFirst; // the union of the first runs of merged groups (first run only)
    int nGrownEnd;
    int nStaff;
    int nSide;  // 1 below the staff, -1 above it
    int nLevel; // 1 for the first ledger line
};

constexpr int kLedgerMergeCell = 8;
constexpr int kLedgerMergeLimit = 15; // only runs one row apart (distance 10) are joined
constexpr int kDeepestLevel = 6;

inline LedgerInkRun* Run(BLLINK* pNode)
{
    return static_cast<LedgerInkRun*>(pNode->pRecord);
}

inline LedgerInkRun* LastRun(BLLINK* pNode)
{
    return Run(pNode->pTail ? pNode->pTail : pNode);
}

inline int LedgerInkAt(int nRow, int x)
{
    return 2 * GetPagePixel(nRow, x) + GetPagePixel(nRow - 1, x) + GetPagePixel(nRow + 1, x);
}

int LedgerCandidateDistance(BLLINK* pA, BLLINK* pB)
{
    const LedgerInkRun* p = LastRun(pA);
    const LedgerInkRun* q = Run(pB);
    if (p->nOffset < q->nOffset && p->nGrownFirst <= q->nGrownEnd && q->nGrownFirst <= p->nGrownEnd)
        return 10 * (q->nOffset - p->nOffset);
    return kBLLinkNever;
}

int MergeLedgerCandidates(BLLINK* pA, BLLINK* pB)
{
    LedgerInkRun* a = Run(pA);
    const LedgerInkRun* b = Run(pB);
    a->nGrownFirst = MinInt(a->nGrownFirst, b->nGrownFirst);
    a->nGrownEnd = MaxInt(a->nGrownEnd, b->nGrownEnd);
    return 0;
}

CMPoint LedgerCandidateCentre(BLLINK* pNode)
{
    const LedgerInkRun* p = Run(pNode);
    return CMPoint(p->nOffset + gLedger.nLedgOffsetRange, (p->nFirst + p->nEnd) / 2);
}

void LedgerCandidateSearchRect(tagRECT* pRect, BLLINK* pNode)
{
    const LedgerInkRun* p = LastRun(pNode);
    int nMid = (p->nFirst + p->nEnd) / 2;
    int nRow = p->nOffset + gLedger.nLedgOffsetRange;
    pRect->left = MaxInt(0, nMid - gLedger.nLedgReach);
    pRect->right = nMid + gLedger.nLedgReach + 1;
    pRect->top = nRow;
    pRect->bottom = nRow + gLedger.nLedgRowReach + 1;
}

// Weighted mean offset of the group's runs whose chosen edge lies within a tenth of a staff space
// of the group's edge; bLeft picks the first columns, otherwise the end columns.
int WeightedLedgerOffset(BLLINK* pNode, int nEdge, int f, bool bLeft)
{
    long long nSum = 0;
    long long nWeights = 0;
    for (BLLINK* p = pNode; p; p = p->pNext) {
        const LedgerInkRun* pRun = Run(p);
        int w = f - std::abs((bLeft ? pRun->nFirst : pRun->nEnd) - nEdge);
        if (w <= 0)
            continue;
        nSum += static_cast<long long>(w) * pRun->nOffset;
        nWeights += w;
    }
    OcrAssert(nWeights > 0);
    OcrAssert(nWeights <= INT_MAX && nSum <= INT_MAX && nSum >= INT_MIN);
    return RoundDiv(static_cast<int>(nSum), static_cast<int>(nWeights));
}

void AppendLedgerLine(const LedgerLine& line)
{
    if (gLedger.nLedgNum == gLedger.nLedgMax) {
        OcrAssert(gLedger.nLedgMax <= INT_MAX - kLedgerGrowth);
        int nNew = gLedger.nLedgMax + kLedgerGrowth;
        if (!gLedger.pstLedgLine)
            EngineAllocOrThrow(&gLedger.pstLedgLine, nNew * static_cast<int>(sizeof(LedgerLine)));
        else
            EngineResizeOrThrow(&gLedger.pstLedgLine, gLedger.nLedgMax, nNew, static_cast<int>(sizeof(LedgerLine)));
        gLedger.nLedgMax = nNew;
    }
    gLedger.pstLedgLine[gLedger.nLedgNum++] = line;
}

// Height of the ink crossing row y at column x, 0 where the row and its neighbours are white.
int InkHeightAt(int y, int x)
{
    for (int r : {y, y - 1, y + 1}) {
        if (r <= 0 || r >= GetPageHeight() - 1 || !GetPagePixel(r, x))
            continue;
        return FindBlackRunBottom(r, x, GetPageHeight() - 1) - FindBlackRunTop(r, x, 0);
    }
    return 0;
}

// The height of ink most columns of [c, d) show at row y: the line's own thickness.
int CommonInkHeight(int y, int c, int d)
{
    int anCount[16] = {0};
    for (int x = c; x < d; ++x) {
        const int h = InkHeightAt(y, x);
        if (h > 0 && h < 16)
            ++anCount[h];
    }
    int nBest = 1;
    for (int h = 1; h < 16; ++h)
        if (anCount[h] > anCount[nBest])
            nBest = h;
    return nBest;
}

// Whether column x of a ledger row shows a sign's cross bar rather than line: thicker than the line,
// far thinner than a head.
bool IsSignBarColumn(int y, int x, int nLine, int nStaff)
{
    const int h = InkHeightAt(y, x);
    return h > nLine && h <= ScaleByStaffSpaceOf(nStaff, 50);
}

// Whether column x crosses the row with an upright of a sharp or natural: two to three spaces tall, where a
// stem through a ledger line runs on beyond its head for more than three.
bool IsUprightColumn(int y, int x, int nStaff)
{
    const int h = InkHeightAt(y, x);
    return h >= ScaleByStaffSpaceOf(nStaff, 180) && h <= ScaleByStaffSpaceOf(nStaff, 320);
}

// Steps from column x in direction nStep over a sign's cross bar and the uprights through it; returns the
// first column of line ink, x itself when the end is no sign's. A stretch of thicker ink at a line's end
// without an upright in it, or shorter than half a space, is the line's own ragged end, or ink of the head
// beside it, and stays.
int SkipSignBar(int y, int x, int nLimit, int nStep, int nLine, int nStaff)
{
    // A sign's bar ends in ink half as thick again as the line at least.
    if (2 * InkHeightAt(y, x) <= 3 * nLine)
        return x;
    int k = x;
    while (k != nLimit && (IsSignBarColumn(y, k, nLine, nStaff) || (k != x && IsUprightColumn(y, k, nStaff))))
        k += nStep;
    // The stretch ends in bar ink, not in an upright standing at the line's end such as a stem.
    while (k != x && IsUprightColumn(y, k - nStep, nStaff))
        k -= nStep;
    bool bUpright = false;
    for (int j = x; j != k; j += nStep)
        bUpright = bUpright || IsUprightColumn(y, j, nStaff);
    if (!bUpright || std::abs(k - x) < ScaleByStaffSpaceOf(nStaff, 50))
        return x;
    return k;
}

void EvaluateLedgerCandidate(BLLINK* pNode)
{
    const LedgerInkRun* pFirst = Run(pNode);
    int nStaff = pFirst->nStaff;
    int nSide = pFirst->nSide;
    int nLevel = pFirst->nLevel;
    int c = pFirst->nGrownFirst;
    int d = pFirst->nGrownEnd;
    int nMid = (c + d) / 2;
    int f = ScaleByStaffSpaceOf(nStaff, 10);
    int nExpected = LedgerRowAt(nStaff, nSide, nLevel, nMid);

    int nRow1 = WeightedLedgerOffset(pNode, c, f, true) + nExpected;
    int s1 = LedgerProfileScore(nRow1, c, d, nStaff);
    int nRow2 = WeightedLedgerOffset(pNode, d, f, false) + nExpected;
    int s2 = LedgerProfileScore(nRow2, c, d, nStaff);
    if (s1 < 0 && s2 < 0)
        return;

    const int y = s1 < s2 ? nRow2 : nRow1;
    // A sharp's or natural's cross bar lying on the ledger row reads as line ink joined to the end of the
    // ledger line of the head it stands before; erased with the line it would leave the sign without its
    // bar. A ledger line ends in line ink as thin as the rest of it.
    // The candidate was grown past its ink; a sign's bar is sought from the first and last inked columns.
    int a = c;
    while (a < d && InkHeightAt(y, a) == 0)
        ++a;
    int b = d - 1;
    while (b > a && InkHeightAt(y, b) == 0)
        --b;
    // A sharp's or natural's bar alone on a ledger row (a key's sharp over the staff, an accidental's lower
    // bar) is no line: no longer than the sign, it is crossed by both uprights, and its other columns are as
    // thin as a bar; a ledger line is longer than a head, crossed by one stem at most, and a head beside it
    // makes its columns taller.
    int nUprights = 0;
    int nOther = 0;
    for (int x = a; x <= b; ++x) {
        const bool bUpright = IsUprightColumn(y, x, nStaff);
        nUprights += bUpright && !IsUprightColumn(y, x - 1, nStaff) ? 1 : 0;
        nOther += !bUpright && InkHeightAt(y, x) > ScaleByStaffSpaceOf(nStaff, 50) ? 1 : 0;
    }
    if (nUprights >= 2 && nOther <= 2 && b - a + 1 <= ScaleByStaffSpaceOf(nStaff, 150))
        return;
    const int nLine = CommonInkHeight(y, c, d);
    const int nFromLeft = SkipSignBar(y, a, d, 1, nLine, nStaff);
    const int nFromRight = SkipSignBar(y, b, c - 1, -1, nLine, nStaff);
    const int nLeft = nFromLeft == a ? c : nFromLeft;
    const int nRight = (nFromRight == b ? d - 1 : nFromRight) + 1;
    if (nRight - nLeft >= ScaleByStaffSpace(100)) {
        c = nLeft;
        d = nRight;
    }

    LedgerLine line;
    line.nY = y;
    line.nLeft = c;
    line.nRight = d;
    line.nCost = kLedgerCost;
    line.nStaff = nStaff;
    line.nStep = nSide > 0 ? 2 * nLevel + 4 : -2 * nLevel - 4;
    AppendLedgerLine(line);
}

void FindLedgerLinesNear(int nStaff, int nSide)
{
    FindLedgerCandidates(nStaff, nSide, 1, GetStaffLeft(nStaff), GetStaffRight(nStaff));
}

const LedgerLine& Ledger(int i)
{
    OcrAssert(i >= 0 && i < gLedger.nLedgNum);
    return gLedger.pstLedgLine[i];
}

} // namespace

int LedgerRowAt(int nStaff, int nSide, int nLevel, int x)
{
    return GetStaffLineY(nStaff, nSide <= 0 ? 0 : 4, x) + nSide * ScaleByStaffSpaceOf(nStaff, nLevel * 100);
}

void FindLedgerCandidates(int nStaff, int nSide, int nLevel, int nFirst, int nEnd)
{
    nFirst = MaxInt(nFirst, 0);
    nEnd = MinInt(nEnd, GetPageWidth());
    int nMinLength = ScaleByStaffSpace(100);
    int nRange = gLedger.nLedgOffsetRange;
    InitBLLinks();
    for (int o = -nRange; o <= nRange; ++o) {
        int k = nFirst;
        while (k < nEnd) {
            int r = LedgerRowAt(nStaff, nSide, nLevel, k);
            if (LedgerInkAt(r + o, k) == 0) {
                ++k;
                continue;
            }
            int j = k;
            while (j < nEnd && LedgerInkAt(LedgerRowAt(nStaff, nSide, nLevel, j) + o, j) > 0)
                ++j;
            if (j - k >= nMinLength) {
                auto* pRun = static_cast<LedgerInkRun*>(NewBLLink(static_cast<int>(sizeof(LedgerInkRun))));
                *pRun = {o, k, j, k, j, nStaff, nSide, nLevel};
            }
            k = j;
        }
    }
    if (gnBLLinkPoolNum > 0) {
        MergeBLLinks(LedgerCandidateDistance, MergeLedgerCandidates, LedgerCandidateCentre, LedgerCandidateSearchRect,
                     nullptr, kLedgerMergeCell, kLedgerMergeCell, kLedgerMergeLimit);
        ForEachBLLink(EvaluateLedgerCandidate);
    }
    FreeBLLinks();
}

int LedgerProfileScore(int y, int x0, int x1, int nStaff)
{
    const int R = MinInt(ScaleByStaffSpaceOf(nStaff, 16) + 2, 12);
    int anTop[12 + 3] = {0};
    int anBottom[12 + 3] = {0};
    int nIsolated = 0;
    for (int x = x0; x < x1; ++x) {
        for (int d = 0; d <= R; ++d) {
            if (GetPagePixel(y - d, x) && !GetPagePixel(y - d - 1, x)) {
                anTop[d] += 1;
                anTop[d + 1] += 2;
                anTop[d + 2] += 1;
            }
            if (GetPagePixel(y + d, x) && !GetPagePixel(y + d + 1, x)) {
                anBottom[d] += 1;
                anBottom[d + 1] += 2;
                anBottom[d + 2] += 1;
            }
        }
        // start -> white seen -> black after white -> white after black (final)
        int nState = 0;
        for (int r = y - R; r <= y + R && nState < 3; ++r) {
            int bBlack = GetPagePixel(r, x);
            if (nState == 0 && !bBlack)
                nState = 1;
            else if (nState == 1 && bBlack)
                nState = 2;
            else if (nState == 2 && !bBlack)
                nState = 3;
        }
        if (nState == 3)
            ++nIsolated;
    }
    int nTopPeak = 0;
    int nBottomPeak = 0;
    for (int b = 0; b <= R + 1; ++b) {
        nTopPeak = MaxInt(nTopPeak, anTop[b]);
        nBottomPeak = MaxInt(nBottomPeak, anBottom[b]);
    }
    return MinInt(2 * (nIsolated - ScaleByStaffSpaceOf(nStaff, 20)),
                  nTopPeak + nBottomPeak - ScaleByStaffSpaceOf(nStaff, 70));
}

void FindMoreLedgerLines()
{
    int nMargin = ScaleByStaffSpace(13);
    // Lines appended inside the loop are followed too.
    for (int i = 0; i < gLedger.nLedgNum; ++i) {
        LedgerLine line = gLedger.pstLedgLine[i];
        if (line.nStep < -14 || line.nStep > 14)
            continue;
        int nSide = line.nStep <= 0 ? -1 : 1;
        int nLevel = (std::abs(line.nStep) - 4) / 2;
        if (nLevel + 1 > kDeepestLevel)
            continue;
        FindLedgerCandidates(line.nStaff, nSide, nLevel + 1, MaxInt(line.nLeft - nMargin, 0),
                             MinInt(GetPageWidth(), line.nRight + nMargin));
    }
}

void RegisterLedgerLines()
{
    for (int i = 0; i < gLedger.nLedgNum; ++i) {
        const LedgerLine& line = gLedger.pstLedgLine[i];
        RegisterObjectPoint(2, i, line.nY, line.nLeft);
        RegisterObjectPoint(3, i, line.nY, line.nRight);
    }
}

int FragmentImage()
{
    gLedger.nLedgNum = 0;
    gLedger.nLedgReach = ScaleByStaffSpace(400);
    gLedger.nLedgRowReach = ScaleByStaffSpace(60);
    gLedger.nLedgOffsetRange = ScaleByStaffSpace(30);
    if (CheckProgressStop(26))
        return -1;
    for (int s = 0; s < GetStaffCount(); ++s) {
        FindLedgerLinesNear(s, 1);
        FindLedgerLinesNear(s, -1);
    }
    if (CheckProgressStop(27))
        return -1;
    FindMoreLedgerLines();
    if (CheckProgressStop(28))
        return -1;
    RegisterLedgerLines();
    return 0;
}

int GetLedgerCount()
{
    return gLedger.nLedgNum;
}

int GetLedgerY(int i)
{
    return Ledger(i).nY;
}

int GetLedgerLeft(int i)
{
    return Ledger(i).nLeft;
}

int GetLedgerRight(int i)
{
    return Ledger(i).nRight;
}

int GetLedgerCost(int i)
{
    return Ledger(i).nCost;
}

LedgerInfo GetLedgerInfo(int i)
{
    const LedgerLine& line = Ledger(i);
    return {line.nY, line.nStaff, line.nStep};
}

void GetLedgerCentre(int i, int* pnColumn, int* pnRow)
{
    const LedgerLine& line = Ledger(i);
    *pnColumn = (line.nLeft + line.nRight) / 2;
    *pnRow = line.nY;
}

void UnregisterLedgerLine(int i)
{
    Ledger(i);
    UnregisterObjectPoints(2, i);
    UnregisterObjectPoints(3, i);
}

void EraseLedgerLine(int i)
{
    const LedgerLine line = Ledger(i);
    int y = line.nY;
    int d = FixToInt(ScaleByStaffSpace(27648) / 2);
    int nLow = MaxInt(y - d - 3, 0);
    int nHigh = MinInt(GetPageHeight(), y + d + 3);
    if (y < 0 || y >= GetPageHeight())
        return;
    int nFrom = MaxInt(line.nLeft, 0);
    int nTo = MinInt(line.nRight, GetPageWidth());
    for (int x = nFrom; x < nTo; ++x) {
        int nTop;
        int nEnd;
        if (GetPagePixel(y, x)) {
            nTop = FindBlackRunTop(y, x, nLow);
            nEnd = FindBlackRunBottom(y, x, nHigh);
        } else {
            nTop = FindWhiteRunTop(y, x, nLow);
            if (nTop > nLow)
                nTop = FindBlackRunTop(nTop - 1, x, nLow);
            nEnd = FindNextBlackBelow(y, x, nHigh);
            if (nEnd < nHigh)
                nEnd = FindBlackRunBottom(nEnd, x, nHigh);
        }
        // A stroke that leaves the window on one side is kept on that side.
        if (nEnd < nHigh && nEnd - y <= d + 2) {
            for (int r = y; r < nEnd; ++r)
                ClearPagePixel(r, x);
        }
        if (nTop > nLow && y - nTop <= d + 2) {
            for (int r = nTop; r < y; ++r)
                ClearPagePixel(r, x);
        }
    }
}

void FreeLedgerLines()
{
    EngineFree(&gLedger.pstLedgLine);
    gLedger = LedgerState{};
}
