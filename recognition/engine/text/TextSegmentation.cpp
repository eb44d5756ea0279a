/*
 * Cuts the vertical runs of a text piece into elementary segments, puts them in reading order and
 * measures the gap before each. The caller fills gPieceRuns, sorted by column, and calls
 * SegmentTextPiece. Runs that hardly touch the column to their left become cut candidates; the
 * cheapest cuts that are left stop a flood fill over touching runs, so each filled area becomes a
 * segment. Links then carry the cost of every cut between the segments it parted and steer
 * merging, ordering and gaps. The helpers share the thread's gWork, while the result stays in
 * gSegments and in the runs' segment numbers.
 */
#include "recognition/engine/text/TextSegmentation.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/ProfileSort.h"

#include <climits>
#include <cstring>

thread_local PieceRunList gPieceRuns;
thread_local SegmentTable gSegments;

namespace {

// Buffers of one segmentation.
struct SegmentationWork
{
    int* pnExtent = nullptr;
    int* pnWeight = nullptr;      // 22.10
    int* pnSmoothed = nullptr;    // 22.10
    // Column x owns the runs from entry x up to entry x + 1; the extra last entry closes the last
    // column.
    int* pnColumnStart = nullptr; // first run of each column, width + 1 entries
    CutCandidate* pCandidates = nullptr;
    int nCandidates = 0;
    int nCandidateRoom = 0;
    SegmentLink* pLinks = nullptr;
    int* pnOrder = nullptr;
    int* pnRank = nullptr;
    int* pnQueue = nullptr;
    int* pnLabelIndex = nullptr; // label -> segment index
    // The four profile buffers have one entry per row: the right edge of the ink left of a
    // boundary, the left edge of the ink right of it, and a slanted spread of each.
    int* pnBack = nullptr;
    int* pnBackSpread = nullptr;
    int* pnFront = nullptr;
    int* pnFrontSpread = nullptr;
    TextSegment* pSpare = nullptr;
    int nBlack = 0;
    // Twice the number of columns that hold ink.
    int nInk2 = 0;
    // Text size: twice the mean ink extent of the columns, at least 4. Nearly every threshold
    // below is a fraction of it.
    int S = 4;
};
thread_local SegmentationWork gWork;

PieceRun* Runs()
{
    return gPieceRuns.pRuns;
}

// Begin and end are both 0 for a column outside the piece, so loops over column x - 1 or x + 1 are
// simply empty at the borders.
int RunsOfColumnBegin(int x)
{
    return x < 0 || x >= gPieceRuns.nWidth ? 0 : gWork.pnColumnStart[x];
}
int RunsOfColumnEnd(int x)
{
    return x < 0 || x >= gPieceRuns.nWidth ? 0 : gWork.pnColumnStart[x + 1];
}

// Gathers the ink totals, the weight profile and the text size S. It has to run first, since
// smoothing, cut threshold and all size limits depend on S.
void MeasurePieceColumns()
{
    int W = gPieceRuns.nWidth;
    int nLargest = 0;
    for (int x = 0; x < W; ++x) {
        int b = RunsOfColumnBegin(x);
        int e = RunsOfColumnEnd(x);
        if (b == e)
            continue;
        // Takes the first run as the topmost and the last as the lowest, so the runs of a column
        // must be sorted from top to bottom.
        gWork.pnExtent[x] = Runs()[e - 1].nEnd - Runs()[b].nTop;
        int d = 0;
        for (int r = b; r < e; ++r)
            d += Runs()[r].nEnd - Runs()[r].nTop;
        // Half of a column's ink goes to entry x and half to x + 1, so entry x rates the border
        // between columns x - 1 and x. With 6 and 4 black pixels in those columns it is 3072 +
        // 2048 = 5120, which is 5 in 22.10.
        gWork.pnWeight[x] += d * 1024 / 2;
        if (x + 1 < W)
            gWork.pnWeight[x + 1] += d * 1024 / 2;
        gWork.nInk2 += 2;
        gWork.nBlack += d;
        nLargest = nLargest > gWork.pnExtent[x] ? nLargest : gWork.pnExtent[x];
    }
    long long nSum = 0;
    int nCount = 0;
    for (int x = 0; x < W; ++x) {
        // Columns under a quarter of the largest extent, such as those of dots or dashes, would
        // pull S down. Extents 20, 20 and 4 give a limit of 5, so S = 2 * 40 / 2 = 40.
        if (RunsOfColumnBegin(x) != RunsOfColumnEnd(x) && gWork.pnExtent[x] >= nLargest / 4) {
            nSum += gWork.pnExtent[x];
            ++nCount;
        }
    }
    // A piece with ink passes, because its tallest column meets the limit. The division below
    // relies on this.
    OcrAssert(nCount > 0);
    int S = static_cast<int>(2 * nSum / nCount);
    gWork.S = S < 4 ? 4 : S;
}

// A candidate stands for a cut along the left side of one run. It qualifies when the run shares at
// most T rows with the runs of the column before; a run with nothing to its left qualifies with
// cost 0.
void FindCutCandidates(int T)
{
    int W = gPieceRuns.nWidth;
    int m = gWork.S / 16 < 1 ? 1 : gWork.S / 16;
    T = T < 1 ? 1 : T;
    int nState = 0;
    for (int r = 0; r < gPieceRuns.nRunCount; ++r) {
        const PieceRun& run = Runs()[r];
        int x = run.nColumn;
        int g = 0;
        int n = 0;
        for (int k = RunsOfColumnBegin(x - 1); k < RunsOfColumnEnd(x - 1); ++k) {
            int o = MinInt(Runs()[k].nEnd, run.nEnd) - MaxInt(Runs()[k].nTop, run.nTop);
            if (o > 0) {
                g += o;
                ++n;
            }
        }
        // No cuts within S / 16 columns of either end of the piece. Once the room is used up,
        // further candidates are passed over.
        if (g > T || x < m || x >= W - m || gWork.nCandidates >= gWork.nCandidateRoom)
            continue;
        CutCandidate& c = gWork.pCandidates[gWork.nCandidates++];
        c.nColumn = x;
        c.nTop = run.nTop;
        c.nEnd = run.nEnd;
        c.nCost = g * 1024;
        // A run that meets several runs on its left alternates between flag 4 and 0 along
        // consecutive candidates of that kind (4, 0, 4); one with fewer neighbours resets the
        // state. KeepChainMinima does not append flag 4 candidates to a chain.
        c.nFlags = n > 1 ? ((nState - 1) & 4) : 0;
        c.nRun = r;
        nState = c.nFlags;
    }
}

// Rows of the candidate's span left free above and below the ink of another column. Rows 10 to 16
// against a run from 12 to 20 give 2 and -4. Without any ink in the span both gaps are its full
// height.
void MeasureColumnGaps(const CutCandidate& c, int nColumn, int* pnTopGap, int* pnBottomGap)
{
    int nMinTop = c.nEnd;
    int nMaxEnd = c.nTop;
    for (int k = RunsOfColumnBegin(nColumn); k < RunsOfColumnEnd(nColumn); ++k) {
        const PieceRun& run = Runs()[k];
        if (run.nEnd > c.nTop && run.nTop < c.nEnd) {
            nMinTop = MinInt(nMinTop, run.nTop);
            nMaxEnd = MaxInt(nMaxEnd, run.nEnd);
        }
    }
    *pnTopGap = nMinTop - c.nTop;
    *pnBottomGap = c.nEnd - nMaxEnd;
}

// Compares the run with the columns just beyond the two that meet at the cut. A gap counts only
// when it is open on both sides, and then with the smaller value, so free gaps of 3 and 2 rows
// above add 2. At the border of the piece the missing side stays 0.
int GetCutGapMeasure(const CutCandidate& c)
{
    int lt = 0, lb = 0, rt = 0, rb = 0;
    if (c.nColumn - 2 >= 0)
        MeasureColumnGaps(c, c.nColumn - 2, &lt, &lb);
    if (c.nColumn + 1 < gPieceRuns.nWidth)
        MeasureColumnGaps(c, c.nColumn + 1, &rt, &rb);
    int v = lt > 0 && rt > 0 ? MinInt(lt, rt) : 0;
    if (lb > 0 && rb > 0)
        v += MinInt(lb, rb);
    return v;
}

// Raises the cost with the ink around the cut and lowers it for a dip in the weight profile and
// for free rows beside the run. Cost 2048 with smoothed weight 5120 becomes 2368; a dip of 4096
// takes off 256 and a gap measure of 2 takes off 800, leaving 1312.
void AdjustCutCosts()
{
    for (int i = 0; i < gWork.nCandidates; ++i) {
        CutCandidate& c = gWork.pCandidates[i];
        int x = c.nColumn;
        c.nCost += static_cast<int>(static_cast<long long>(gWork.pnSmoothed[x]) * 64 / 1024);
        const int* w = gWork.pnWeight;
        if (x > 0 && x + 1 < gPieceRuns.nWidth && w[x - 1] >= w[x] && w[x + 1] >= w[x]) {
            int v = static_cast<int>((static_cast<long long>(w[x - 1] + w[x + 1] - 2 * w[x]) * 64) / 1024);
            // Each discount is limited to three quarters of the current cost, so a cut through ink
            // never becomes free or negative through discounts.
            c.nCost -= MinInt(c.nCost * 3 / 4, v);
        }
        int g = GetCutGapMeasure(c) * 400;
        c.nCost -= MinInt(c.nCost * 3 / 4, g);
    }
}

int IsDroppedCandidate(const void* p)
{
    return (static_cast<const CutCandidate*>(p)->nFlags & 2) ? 1 : 0;
}

// Follows candidates through neighbouring columns along the same stroke and keeps the cost minima
// of each chain. Flag 1 means already in a chain, flag 2 means to be dropped.
void KeepChainMinima()
{
    CutCandidate* c = gWork.pCandidates;
    int n = gWork.nCandidates;
    int anChain[200];
    for (int i = 0; i < n; ++i) {
        if (c[i].nFlags & 1)
            continue;
        int nLength = 0;
        anChain[nLength++] = i;
        c[i].nFlags |= 1;
        for (;;) {
            int nLast = anChain[nLength - 1];
            bool bAppended = false;
            // The scan may stop at the first candidate more than one column further on, because
            // the array is still in run order. A chain ends at 200 entries, the size of anChain;
            // what follows starts a chain of its own.
            for (int j = nLast + 1; j < n && c[j].nColumn <= c[nLast].nColumn + 1 && nLength < 200; ++j) {
                if (c[j].nColumn == c[nLast].nColumn || (c[j].nFlags & (1 | 4)))
                    continue;
                // Ends are exclusive, so equal values mean that the rows only touch at a corner.
                // That is enough to continue the chain.
                if (c[nLast].nEnd >= c[j].nTop && c[j].nEnd >= c[nLast].nTop) {
                    c[j].nFlags |= 1;
                    anChain[nLength++] = j;
                    bAppended = true;
                    break;
                }
            }
            if (!bAppended)
                break;
        }
        for (int k = 0; k < nLength; ++k) {
            const CutCandidate& m = c[anChain[k]];
            bool bPrev = k > 0;
            bool bNext = k + 1 < nLength;
            int nPrev = bPrev ? c[anChain[k - 1]].nCost : 0;
            int nNext = bNext ? c[anChain[k + 1]].nCost : 0;
            // Of a flat stretch only the two ends stay: costs 5, 3, 3, 3, 6 keep the first and the
            // last 3, one cut at each end of the level part.
            if ((bPrev && nPrev < m.nCost) || (bNext && nNext < m.nCost) ||
                (bPrev && bNext && nPrev == m.nCost && nNext == m.nCost))
                c[anChain[k]].nFlags |= 2;
        }
    }
    gWork.nCandidates = CompactArray(c, n, sizeof(CutCandidate), IsDroppedCandidate);
}

int CompareCandidateCost(const void* a, const void* b)
{
    int x = static_cast<const CutCandidate*>(a)->nCost;
    int y = static_cast<const CutCandidate*>(b)->nCost;
    return x < y ? -1 : x > y ? 1 : 0;
}

int CompareCandidateColumn(const void* a, const void* b)
{
    int x = static_cast<const CutCandidate*>(a)->nColumn;
    int y = static_cast<const CutCandidate*>(b)->nColumn;
    return x < y ? -1 : x > y ? 1 : 0;
}

// Allows about 20 cuts per S inked columns: 120 such columns with S = 40 give 240 * 10 / 40 = 60.
// The sort leaves the array in cost order, so later steps can't rely on columns until
// LinkSegmentsAcrossCuts sorts again.
void KeepCheapestCuts()
{
    int a = RoundDiv(gWork.nInk2 * 10, gWork.S);
    if (gWork.nCandidates > a) {
        MergeSort(gWork.pCandidates, gWork.nCandidates, sizeof(CutCandidate), CompareCandidateCost);
        gWork.nCandidates = a;
    }
}

// Labels every run connected to the start run. Every run is queued at most once, so a queue of
// one entry per run of the piece can never overflow.
void FloodFillSegment(int nStart, int nLabel, TextSegment* pSegment)
{
    PieceRun* runs = Runs();
    int nHead = 0;
    int nTail = 0;
    // A run gets its label when it is queued, not when it is taken out; this is what keeps it from
    // entering the queue twice.
    runs[nStart].nSegment = nLabel;
    gWork.pnQueue[nTail++] = nStart;
    int nMinRun = nStart, nMaxRun = nStart;
    int nTop = runs[nStart].nTop, nBottom = runs[nStart].nEnd;
    int nLeft = runs[nStart].nColumn, nRight = runs[nStart].nColumn + 1;
    while (nHead < nTail) {
        int r = gWork.pnQueue[nHead++];
        const PieceRun run = runs[r];
        for (int side = -1; side <= 1; side += 2) {
            int x = run.nColumn + side;
            // A cut closes only the left side of its run. It must be tested from both directions:
            // the cut run doesn't reach left, and its left neighbours don't reach into it below.
            if (side < 0 && run.bCut)
                continue;
            for (int k = RunsOfColumnBegin(x); k < RunsOfColumnEnd(x); ++k) {
                PieceRun& other = runs[k];
                if (other.nSegment != 0 || (side > 0 && other.bCut))
                    continue;
                if (MinInt(other.nEnd - run.nTop, run.nEnd - other.nTop) <= 0)
                    continue;
                other.nSegment = nLabel;
                gWork.pnQueue[nTail++] = k;
                nMinRun = MinInt(nMinRun, k);
                nMaxRun = MaxInt(nMaxRun, k);
                nTop = MinInt(nTop, other.nTop);
                nBottom = MaxInt(nBottom, other.nEnd);
                nLeft = MinInt(nLeft, other.nColumn);
                nRight = MaxInt(nRight, other.nColumn + 1);
            }
        }
    }
    pSegment->nNumber = nLabel;
    // The range only spans the segment's runs and may enclose runs of others, so whoever walks it
    // has to compare nSegment with nNumber.
    pSegment->nFirstRun = nMinRun;
    pSegment->nEndRun = nMaxRun + 1;
    pSegment->nTop = nTop;
    pSegment->nBottom = nBottom;
    pSegment->nLeft = nLeft;
    pSegment->nRight = nRight;
}

// Labels start at 1 because 0 marks a run not yet reached. When nMax segments are taken, the
// remaining runs keep 0 and take no part in linking.
void LabelSegments(int nMax)
{
    gSegments.nCount = 0;
    int nLabel = 1;
    for (int r = 0; r < gPieceRuns.nRunCount && gSegments.nCount < nMax; ++r) {
        if (Runs()[r].nSegment != 0)
            continue;
        // Cleared as it is taken: its link count, crossing and gap start at zero.
        gSegments.pSegments[gSegments.nCount] = TextSegment{};
        FloodFillSegment(r, nLabel, &gSegments.pSegments[gSegments.nCount]);
        gSegments.nCount += 1;
        nLabel += 1;
    }
}

// Cuts between the same two segments add up in one entry. When the list of segment i is full, a
// new neighbour is left out, so a link may exist in one direction only.
void AddSegmentLink(int i, int j, int w)
{
    TextSegment& s = gSegments.pSegments[i];
    SegmentLink* pList = gWork.pLinks + s.nLinkOffset;
    for (int k = 0; k < s.nLinkCount; ++k) {
        if (pList[k].nSegment == j) {
            pList[k].nWeight += w;
            return;
        }
    }
    if (s.nLinkCount < kSegmentLinks) {
        pList[s.nLinkCount].nSegment = j;
        pList[s.nLinkCount].nWeight = w;
        s.nLinkCount += 1;
    }
}

int CompareSegmentCentre(const void* a, const void* b)
{
    const TextSegment* x = static_cast<const TextSegment*>(a);
    const TextSegment* y = static_cast<const TextSegment*>(b);
    int cx = x->nLeft + x->nRight;
    int cy = y->nLeft + y->nRight;
    return cx < cy ? -1 : cx > cy ? 1 : 0;
}

// Turns each cut into links between the segments on its two sides. Both sorts come first: links
// store table indices, which must not move again until the links have been used up.
void LinkSegmentsAcrossCuts(int nLabels)
{
    MergeSort(gWork.pCandidates, gWork.nCandidates, sizeof(CutCandidate), CompareCandidateColumn);
    MergeSort(gSegments.pSegments, gSegments.nCount, sizeof(TextSegment), CompareSegmentCentre);
    for (int i = 0; i <= nLabels; ++i)
        gWork.pnLabelIndex[i] = -1;
    for (int i = 0; i < gSegments.nCount; ++i)
        gWork.pnLabelIndex[gSegments.pSegments[i].nNumber] = i;
    int S = gWork.S;
    // A segment takes part when its centre lies within S of the column left of the cut.
    auto segmentNear = [S](int nLabel, int x) {
        if (nLabel <= 0)
            return -1;
        int i = gWork.pnLabelIndex[nLabel];
        if (i < 0)
            return -1;
        const TextSegment& s = gSegments.pSegments[i];
        // Both sides are doubled to avoid halves. A box from 10 to 20 with x = 40 gives d = -50;
        // with S = 20 the limit is -40, so the segment is too far away.
        int d = s.nLeft + s.nRight - 2 * x;
        return d <= 2 * S && d >= -2 * S ? i : -1;
    };
    for (int c = 0; c < gWork.nCandidates; ++c) {
        const CutCandidate& cand = gWork.pCandidates[c];
        const PieceRun& run = Runs()[cand.nRun];
        int x = cand.nColumn;
        long long O = 0;
        for (int k = RunsOfColumnBegin(x - 1); k < RunsOfColumnEnd(x - 1); ++k) {
            int o = MinInt(Runs()[k].nEnd, run.nEnd) - MaxInt(Runs()[k].nTop, run.nTop);
            if (o > 0)
                O += o;
        }
        // The run had no contact with the column before, so the cut parted nothing; the division
        // by O below also needs this.
        if (O == 0)
            continue;
        int nFirst = segmentNear(run.nSegment, x - 1);
        for (int k = RunsOfColumnBegin(x - 1); k < RunsOfColumnEnd(x - 1); ++k) {
            int o = MinInt(Runs()[k].nEnd, run.nEnd) - MaxInt(Runs()[k].nTop, run.nTop);
            if (o <= 0)
                continue;
            int nSecond = segmentNear(Runs()[k].nSegment, x - 1);
            if (nFirst < 0 || nSecond < 0)
                continue;
            // The cost is split by shared rows: a cut of cost 900 over overlaps of 3 and 1 rows
            // gives links of 675 and 225.
            int w = static_cast<int>(o * static_cast<long long>(cand.nCost) / O);
            AddSegmentLink(nFirst, nSecond, w);
            AddSegmentLink(nSecond, nFirst, w);
        }
    }
}

// Joins specks that hang on a single neighbour; with S = 40 the limits are 4 columns by 16 rows. A
// merge takes a link away from the partner, which may then qualify itself, hence the repetition.
// It ends because each merge retires one segment.
void MergeSmallSegments()
{
    int a = RoundDiv(gWork.S * 100, 1024);
    int b = RoundDiv(gWork.S * 400, 1024);
    bool bMerged = true;
    while (bMerged) {
        bMerged = false;
        for (int i = 0; i < gSegments.nCount; ++i) {
            TextSegment& s = gSegments.pSegments[i];
            if (s.nLinkCount == 1 && s.nBottom - s.nTop <= b && s.nRight - s.nLeft <= a) {
                int q = gWork.pLinks[s.nLinkOffset].nSegment;
                // If ink meets again around a cut, a segment can be linked to itself; other links
                // may still name a segment merged earlier. Neither is a partner to merge into.
                if (q == i || gSegments.pSegments[q].nLinkCount < 0)
                    continue;
                MergeSegmentInto(i, q);
                bMerged = true;
            }
        }
    }
}

// Cost of reading position j right after position i; lower is better. Steps to the right count
// seven times as much as steps down, and links to the last ten placed segments reduce the cost. A
// centre 5 columns right and 4 rows lower costs 8960 + 1024 = 9984; link weight 50 with S = 40
// takes off 195.
int GetReadingCost(int i, int j)
{
    const TextSegment& P = gSegments.pSegments[gWork.pnOrder[i]];
    const TextSegment& C = gSegments.pSegments[gWork.pnOrder[j]];
    long long f = 0;
    const SegmentLink* pList = gWork.pLinks + C.nLinkOffset;
    for (int k = 0; k < C.nLinkCount; ++k)
        for (int p = i; p >= 0 && p >= i - 9; --p)
            if (gWork.pnOrder[p] == pList[k].nSegment)
                f += pList[k].nWeight;
    long long v = 896LL * ((C.nLeft + C.nRight) - (P.nLeft + P.nRight)) +
                  128LL * ((C.nTop + C.nBottom) - (P.nTop + P.nBottom)) - (f * 100 * gWork.S) / 1024;
    return static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
}

// Builds the order greedily, picking each next segment from the 19 positions ahead, with the first
// one fixed. Segments already merged away go behind the live ones, so that cutting the table to
// the returned count removes them.
int OrderSegments()
{
    int n = gSegments.nCount;
    int L = 0;
    for (int i = 0; i < n; ++i)
        if (gSegments.pSegments[i].nLinkCount >= 0)
            gWork.pnOrder[L++] = i;
    int nPlaced = L;
    for (int i = 0; i < n; ++i)
        if (gSegments.pSegments[i].nLinkCount < 0)
            gWork.pnOrder[nPlaced++] = i;
    OcrAssert(nPlaced == n);
    for (int i = 0; i + 1 < L; ++i) {
        int nBest = i + 1;
        int nBestCost = GetReadingCost(i, i + 1);
        for (int j = i + 2; j <= MinInt(i + 19, L - 1); ++j) {
            int v = GetReadingCost(i, j);
            if (v < nBestCost) {
                nBestCost = v;
                nBest = j;
            }
        }
        if (nBest != i + 1) {
            int nMoved = gWork.pnOrder[nBest];
            // The passed-over segments move up by one instead of swapping, which keeps their order
            // among themselves.
            for (int k = nBest; k > i + 1; --k)
                gWork.pnOrder[k] = gWork.pnOrder[k - 1];
            gWork.pnOrder[i + 1] = nMoved;
        }
    }
    for (int i = 0; i < n; ++i)
        gWork.pnRank[gWork.pnOrder[i]] = i;
    return L;
}

// Adds up, for each position, the links that span the boundary before it. A link between positions
// 2 and 5 counts at 3, 4 and 5. Links to later positions give an empty loop, so a pair isn't
// counted twice, and neither do links to merged segments count, as their rank is at least L.
void AccumulateBoundaryLinks(int L)
{
    for (int i = 0; i < L; ++i) {
        const TextSegment& s = gSegments.pSegments[gWork.pnOrder[i]];
        const SegmentLink* pList = gWork.pLinks + s.nLinkOffset;
        for (int k = 0; k < s.nLinkCount; ++k) {
            int r = gWork.pnRank[pList[k].nSegment];
            for (int p = r + 1; p <= i; ++p) {
                gSegments.pSegments[gWork.pnOrder[p]].nCrossing += pList[k].nWeight;
                gSegments.pSegments[gWork.pnOrder[p]].nCrossingLinks += 1;
            }
        }
    }
}

// Copies through the spare array, since reordering in place would overwrite entries still needed.
// From here on link indices and ranks no longer match the table.
void ApplySegmentOrder(int L)
{
    int n = gSegments.nCount;
    for (int i = 0; i < n; ++i)
        gWork.pSpare[i] = gSegments.pSegments[gWork.pnOrder[i]];
    std::memcpy(gSegments.pSegments, gWork.pSpare, static_cast<size_t>(n) * sizeof(TextSegment));
    gSegments.nCount = L;
}

// How strongly segment i belongs to the one before it, never below 0. Closeness 8 with S = 40
// gives 8 * 1024 / 80 = 102, and a crossing of 250 adds 50.
int GetBoundaryCloseness(int i)
{
    OcrAssert(i > 0);
    int v = RoundDiv(static_cast<int>(static_cast<long long>(GetSegmentCloseness(i - 1, i)) * 1024 / 1),
                     2 * gWork.S) +
            gSegments.pSegments[i].nCrossing / 5;
    return v > 0 ? v : 0;
}

// Joins narrow segments to the closer neighbour while there are more than about 10 per S inked
// columns. Each pass raises the limits by 4 rows and 1 column until the width limit reaches S / 8;
// with S = 40 the passes use widths 3 and 4.
void MergeNarrowSegments(int nMax)
{
    int S = gWork.S;
    int w = RoundDiv(S * 80, 1024);
    int h = RoundDiv(S * 400, 1024);
    int nTarget = MinInt(RoundDiv(gWork.nInk2 * 5, S), nMax);
    do {
        for (int j = 0; j < gSegments.nCount;) {
            const TextSegment& s = gSegments.pSegments[j];
            int nWidth = s.nRight - s.nLeft;
            int nHeight = s.nBottom - s.nTop;
            int n = gSegments.nCount;
            bool bMerged = false;
            if (nHeight <= h && nWidth <= w && n > 1) {
                // Width counts five times as much as height: 2 columns by 6 rows with S = 40 give
                // 16 * 1024 / 40 = 410, the closeness a neighbour has to exceed.
                int nSize = RoundDiv((nWidth * 5 + nHeight) * 1024, S);
                if (j == 0) {
                    if (nSize < GetBoundaryCloseness(1)) {
                        MergeAdjacentSegments(0, 1);
                        bMerged = true;
                    }
                } else if (j == n - 1) {
                    if (nSize < GetBoundaryCloseness(j)) {
                        MergeAdjacentSegments(j, j - 1);
                        bMerged = true;
                    }
                } else {
                    int nBefore = GetBoundaryCloseness(j);
                    int nAfter = GetBoundaryCloseness(j + 1);
                    bool bNext = nBefore < nAfter;
                    int nPartner = bNext ? nAfter : nBefore;
                    int nOther = bNext ? nBefore : nAfter;
                    // A segment held about equally from both sides should stay. With size 410 and
                    // a partner at 600, another neighbour at 300 leaves 450 and it merges; one at
                    // 500 leaves 350 and it does not.
                    if (nSize < nPartner - nOther / 2) {
                        MergeAdjacentSegments(j, bNext ? j + 1 : j - 1);
                        bMerged = true;
                    }
                }
            }
            // After a merge the same position holds a different or larger segment, so j stays and
            // that one is examined next.
            if (!bMerged)
                ++j;
            else if (j >= gSegments.nCount)
                break;
        }
        if (gSegments.nCount <= nTarget)
            break;
        h += 4;
        w += 1;
    } while (w < S / 8);
}

// Records for each row the leftmost ink of segments b up to end. f1 and f2 describe two slanted
// lines, one column per three rows, through the nearest ink so far; runs right of both are
// skipped. The first runs of up to three segments seed them.
void TraceRightRangeFront(int b, int end)
{
    long long f1 = LLONG_MAX / 4;
    long long f2 = LLONG_MAX / 4;
    PieceRun* runs = Runs();
    for (int s = b; s < end && s < b + 3; ++s) {
        const TextSegment& seg = gSegments.pSegments[s];
        int nTaken = 0;
        for (int r = seg.nFirstRun; r < seg.nEndRun && nTaken < 3; ++r) {
            if (runs[r].nSegment != seg.nNumber)
                break;
            f1 = f1 < 3LL * runs[r].nColumn + runs[r].nTop ? f1 : 3LL * runs[r].nColumn + runs[r].nTop;
            f2 = f2 < 3LL * runs[r].nColumn - runs[r].nEnd ? f2 : 3LL * runs[r].nColumn - runs[r].nEnd;
            ++nTaken;
        }
    }
    for (int s = b; s < end; ++s) {
        const TextSegment& seg = gSegments.pSegments[s];
        // The box corners give lower bounds of the run values tested below, so this skips a whole
        // segment only when each of its runs would be skipped anyway.
        if (3LL * seg.nLeft + seg.nTop > f1 + 3 && 3LL * seg.nLeft - seg.nBottom > f2 + 3)
            continue;
        for (int r = seg.nFirstRun; r < seg.nEndRun; ++r) {
            const PieceRun& run = runs[r];
            if (run.nSegment != seg.nNumber)
                continue;
            long long a = 3LL * run.nColumn + run.nTop;
            long long c = 3LL * run.nColumn - run.nEnd;
            if (a > f1 + 3 && c > f2 + 3)
                continue;
            f1 = a < f1 ? a : f1;
            f2 = c < f2 ? c : f2;
            for (int y = run.nTop; y < run.nEnd; ++y)
                gWork.pnFront[y] = MinInt(gWork.pnFront[y], run.nColumn);
        }
    }
}

// Mirror image of TraceRightRangeFront: maxima instead of minima, walking backwards from the
// boundary, with the exclusive right edge of each run recorded per row.
void TraceLeftRangeBack(int first, int b)
{
    long long g1 = LLONG_MIN / 4;
    long long g2 = LLONG_MIN / 4;
    PieceRun* runs = Runs();
    for (int s = b - 1; s >= first && s >= b - 3; --s) {
        const TextSegment& seg = gSegments.pSegments[s];
        int nSeen = 0;
        for (int r = seg.nEndRun - 1; r >= seg.nFirstRun && nSeen < 3; --r, ++nSeen) {
            if (runs[r].nSegment != seg.nNumber)
                continue;
            g1 = g1 > 3LL * runs[r].nColumn - runs[r].nTop ? g1 : 3LL * runs[r].nColumn - runs[r].nTop;
            g2 = g2 > 3LL * runs[r].nColumn + runs[r].nEnd ? g2 : 3LL * runs[r].nColumn + runs[r].nEnd;
        }
    }
    for (int s = b - 1; s >= first; --s) {
        const TextSegment& seg = gSegments.pSegments[s];
        if (3LL * seg.nRight - seg.nTop < g1 - 3 && 3LL * seg.nRight + seg.nBottom < g2 - 3)
            continue;
        for (int r = seg.nEndRun - 1; r >= seg.nFirstRun; --r) {
            const PieceRun& run = runs[r];
            if (run.nSegment != seg.nNumber)
                continue;
            long long a = 3LL * run.nColumn - run.nTop;
            long long c = 3LL * run.nColumn + run.nEnd;
            if (a < g1 - 3 && c < g2 - 3)
                continue;
            g1 = a > g1 ? a : g1;
            g2 = c > g2 ? c : g2;
            for (int y = run.nTop; y < run.nEnd; ++y)
                gWork.pnBack[y] = MaxInt(gWork.pnBack[y], run.nColumn + 1);
        }
    }
}

// Measures the white space between segments first to b - 1 and b to end - 1. Rows without ink
// start at the outer edges L and R, and the spreads below let ink also narrow the rows near it.
void ComputeBoundaryGap(int first, int b, int end)
{
    int H = gPieceRuns.nHeight;
    int R = gSegments.pSegments[end - 1].nRight;
    int L = gSegments.pSegments[first].nLeft;
    for (int y = 0; y < H; ++y) {
        gWork.pnBack[y] = L;
        gWork.pnBackSpread[y] = L;
        gWork.pnFront[y] = R;
        gWork.pnFrontSpread[y] = R;
    }
    TraceRightRangeFront(b, end);
    TraceLeftRangeBack(first, b);
    int v = L;
    // The edge recedes one column every third row. Ink ending at column 30 in row 5 alone gives 29
    // in rows 6 to 8 and 28 in rows 9 to 11. The upward pass recedes every fourth row, and the
    // larger value stays.
    for (int y = 0; y < H; ++y) {
        if (y % 3 == 0)
            v -= 1;
        v = MaxInt(v, gWork.pnBack[y]);
        gWork.pnBackSpread[y] = MaxInt(gWork.pnBackSpread[y], v);
    }
    v = L;
    for (int y = H - 1; y >= 0; --y) {
        if (y % 4 == 0)
            v -= 1;
        v = MaxInt(v, gWork.pnBack[y]);
        gWork.pnBackSpread[y] = MaxInt(gWork.pnBackSpread[y], v);
    }
    int u = R;
    for (int y = 0; y < H; ++y) {
        if (y % 4 == 0)
            u += 1;
        u = MinInt(u, gWork.pnFront[y]);
        gWork.pnFrontSpread[y] = MinInt(gWork.pnFrontSpread[y], u);
    }
    u = R;
    for (int y = H - 1; y >= 0; --y) {
        if (y % 3 == 0)
            u += 1;
        u = MinInt(u, gWork.pnFront[y]);
        gWork.pnFrontSpread[y] = MinInt(gWork.pnFrontSpread[y], u);
    }
    int m = R - L;
    long long nSum = 0;
    for (int y = 0; y < H; ++y) {
        int g = gWork.pnFrontSpread[y] - gWork.pnBackSpread[y];
        m = MinInt(m, g);
        nSum += g;
    }
    m = m > 0 ? m : 0;
    int nMean = (H > 0 ? RoundDiv(static_cast<int>(nSum), H) : 0) - gWork.S / 10;
    nMean = nMean > 0 ? nMean : 0;
    // The narrowest row weighs fifteen times the mean, which was first reduced by S / 10. A
    // minimum of 4 and a mean of 13 with S = 40 give (60 + 9) / 8 = 8.
    gSegments.pSegments[b].nGap = (m * 15 + nMean) / 8;
}

// Measures only boundaries that no link weight crosses; the others keep gap 0, because a cut
// parted connected ink there.
void ComputeSegmentGaps()
{
    int n = gSegments.nCount;
    for (int i = 0; i < n; ++i)
        gSegments.pSegments[i].nGap = 0;
    int a = 0;
    for (int b = 1; b < n; ++b) {
        if (gSegments.pSegments[b].nCrossing > 0)
            continue;
        int nNext = n;
        for (int k = b + 1; k < n; ++k)
            if (gSegments.pSegments[k].nCrossing <= 0) {
                nNext = k;
                break;
            }
        // The left side reaches back to the last measured boundary or five segments, whichever is
        // further, and the right side is widened likewise. With b = 10, a = 8, the next open
        // boundary at 11 and 30 segments, the range is 5 to 15, end excluded.
        int first = MinInt(a, MaxInt(b - 5, 0));
        int end = MaxInt(nNext, MinInt(b + 5, n - 1));
        ComputeBoundaryGap(first, b, end);
        a = b;
    }
}

// Raises the engine's memory error when the count doesn't fit an int or the byte count comes back
// negative; nothing is allocated before that test.
template <typename T> void AllocWork(T** pp, long long nCount)
{
    int nBytes = EngineByteCount(static_cast<int>(nCount), static_cast<int>(sizeof(T)));
    if (nCount > INT_MAX || nBytes < 0)
        ThrowEngineMemoryError();
    EngineAllocOrThrow(pp, nBytes);
}

} // namespace

// Most rows a cut may go through: the larger of 300/1024 of the mean ink per inked column and
// 200/1024 of the text size, at least 1. With 1200 black pixels in 120 columns and S = 40 the
// terms are 3000 and 8000, so the result is 8.
int GetCutThreshold(int nBlack, int nInkColumns2, int nTextSize)
{
    long long a = nInkColumns2 > 0 ? static_cast<long long>(nBlack) * 600 / nInkColumns2 : 0;
    long long m = a > nTextSize * 200LL ? a : nTextSize * 200LL;
    return m < 1024 ? 1 : RoundDiv(static_cast<int>(m), 1024);
}

// Segment p stays in the table with link count -1, so indices stored in links keep their meaning.
// It needs the link lists in gWork and therefore works only while a segmentation is running.
void MergeSegmentInto(int p, int q)
{
    TextSegment& P = gSegments.pSegments[p];
    TextSegment& Q = gSegments.pSegments[q];
    for (int r = P.nFirstRun; r < P.nEndRun; ++r)
        if (Runs()[r].nSegment == P.nNumber)
            Runs()[r].nSegment = Q.nNumber;
    Q.nTop = MinInt(Q.nTop, P.nTop);
    Q.nBottom = MaxInt(Q.nBottom, P.nBottom);
    Q.nLeft = MinInt(Q.nLeft, P.nLeft);
    Q.nRight = MaxInt(Q.nRight, P.nRight);
    Q.nFirstRun = MinInt(Q.nFirstRun, P.nFirstRun);
    Q.nEndRun = MaxInt(Q.nEndRun, P.nEndRun);
    SegmentLink* pList = gWork.pLinks + Q.nLinkOffset;
    int k = 0;
    while (k < Q.nLinkCount && pList[k].nSegment != p)
        ++k;
    if (k == Q.nLinkCount)
        k = Q.nLinkCount - 1; // not listed: the last entry goes
    // k is -1 when q has no links at all; then there is nothing to remove.
    if (k >= 0) {
        for (int i = k; i + 1 < Q.nLinkCount; ++i)
            pList[i] = pList[i + 1];
        Q.nLinkCount -= 1;
    }
    P.nLinkCount = -1;
}

// Four times the horizontal overlap, capped at the narrower width, less the free rows between the
// boxes. Columns 10 to 20 and 16 to 22 with 3 rows between give 4 * 4 - 3 = 13. Boxes that lie
// apart sideways give a negative value.
int GetSegmentCloseness(int i, int j)
{
    const TextSegment& a = gSegments.pSegments[i];
    const TextSegment& b = gSegments.pSegments[j];
    int nOverlap = MinInt(a.nRight - b.nLeft, b.nRight - a.nLeft);
    int nNarrower = MinInt(a.nRight - a.nLeft, b.nRight - b.nLeft);
    int nGap = MaxInt(MaxInt(b.nTop - a.nBottom, a.nTop - b.nBottom), 0);
    return 4 * MinInt(nOverlap, nNarrower) - nGap;
}

// Joins two neighbours in reading order at the lower index and closes the hole, so all later
// indices drop by one. Links are not updated, which is why it belongs after ApplySegmentOrder. The
// lower entry keeps its crossing, as the boundary before it remains.
void MergeAdjacentSegments(int i, int j)
{
    TextSegment& a = gSegments.pSegments[i];
    const TextSegment& b = gSegments.pSegments[j];
    for (int r = a.nFirstRun; r < a.nEndRun; ++r)
        if (Runs()[r].nSegment == a.nNumber)
            Runs()[r].nSegment = b.nNumber;
    // Either entry may be the one that stays, so both must carry the number that the runs now
    // have.
    a.nNumber = b.nNumber;
    int lo = MinInt(i, j);
    int hi = MaxInt(i, j);
    TextSegment& keep = gSegments.pSegments[lo];
    const TextSegment& gone = gSegments.pSegments[hi];
    keep.nTop = MinInt(keep.nTop, gone.nTop);
    keep.nBottom = MaxInt(keep.nBottom, gone.nBottom);
    keep.nLeft = MinInt(keep.nLeft, gone.nLeft);
    keep.nRight = MaxInt(keep.nRight, gone.nRight);
    keep.nFirstRun = MinInt(keep.nFirstRun, gone.nFirstRun);
    keep.nEndRun = MaxInt(keep.nEndRun, gone.nEndRun);
    for (int k = hi; k + 1 < gSegments.nCount; ++k)
        gSegments.pSegments[k] = gSegments.pSegments[k + 1];
    gSegments.nCount -= 1;
}

// Runs the whole segmentation on gPieceRuns, overwriting nSegment and bCut of its runs. The steps
// build on each other, so their order matters. The segments stay in gSegments after the return,
// until the next call or FreeSegmentTable.
SegmentationResult SegmentTextPiece(int nMaxSegments)
{
    // Releases what an earlier call may have left behind by throwing. It must come before gWork is
    // reset below, which would lose the pointers.
    FreeSegmentationBuffers();
    int W = gPieceRuns.nWidth;
    int H = gPieceRuns.nHeight;
    int nRuns = gPieceRuns.nRunCount;
    OcrAssert(W > 0 && H > 0 && nMaxSegments > 0);
    if (gSegments.nRoom < nMaxSegments) {
        EngineFree(&gSegments.pSegments);
        // The room is 0 while there is no table, so an allocation that throws leaves a state the
        // next call can start from.
        gSegments.nRoom = 0;
        AllocWork(&gSegments.pSegments, nMaxSegments);
        gSegments.nRoom = nMaxSegments;
    }
    // Only the entries the labelling fills are ever read, and it clears each one it takes: a piece has a
    // few dozen segments, while the room is for the most any piece may have, and a page reads thousands of
    // pieces.
    gSegments.nCount = 0;
    gWork = SegmentationWork{};
    AllocWork(&gWork.pnExtent, W);
    AllocWork(&gWork.pnWeight, W);
    AllocWork(&gWork.pnSmoothed, W);
    AllocWork(&gWork.pnColumnStart, W + 1LL);
    gWork.nCandidateRoom = 2 * W;
    AllocWork(&gWork.pCandidates, 2LL * W);
    AllocWork(&gWork.pnQueue, nRuns > 0 ? nRuns : 1);
    AllocWork(&gWork.pnBack, H);
    AllocWork(&gWork.pnBackSpread, H);
    AllocWork(&gWork.pnFront, H);
    AllocWork(&gWork.pnFrontSpread, H);
    // Runs are sorted by column: each column's runs are one slice of the list.
    {
        // Runs in columns 0, 0 and 2 of a piece 3 wide give the starts 0, 2, 2, 3: column 1 is an
        // empty slice.
        int r = 0;
        for (int x = 0; x <= W; ++x) {
            while (r < nRuns && gPieceRuns.pRuns[r].nColumn < x)
                ++r;
            gWork.pnColumnStart[x] = r;
        }
    }
    for (int r = 0; r < nRuns; ++r) {
        gPieceRuns.pRuns[r].nSegment = 0;
        gPieceRuns.pRuns[r].bCut = 0;
    }

    MeasurePieceColumns();
    SmoothStretchedProfile(gWork.pnWeight, gWork.pnSmoothed, W, gWork.S * 32);
    FindCutCandidates(GetCutThreshold(gWork.nBlack, gWork.nInk2, gWork.S));
    AdjustCutCosts();
    KeepChainMinima();
    KeepCheapestCuts();
    // Brings the costs to a common text size of 24, so that link weights compare between small and
    // large text; 1312 with S = 40 becomes 787. The selection is over by now and isn't affected.
    for (int i = 0; i < gWork.nCandidates; ++i)
        gWork.pCandidates[i].nCost = gWork.pCandidates[i].nCost * 24 / gWork.S;
    // The flood fill reads these marks, so they must be set before the labelling.
    for (int i = 0; i < gWork.nCandidates; ++i)
        gPieceRuns.pRuns[gWork.pCandidates[i].nRun].bCut = 1;

    LabelSegments(nMaxSegments);
    int nLabels = gSegments.nCount;
    AllocWork(&gWork.pLinks, static_cast<long long>(kSegmentLinks) * (nLabels > 0 ? nLabels : 1));
    AllocWork(&gWork.pnLabelIndex, nLabels + 1LL);
    // The reading order, its ranks and the reordered copy hold one entry per labelled segment.
    AllocWork(&gWork.pnOrder, nLabels > 0 ? nLabels : 1);
    AllocWork(&gWork.pnRank, nLabels > 0 ? nLabels : 1);
    AllocWork(&gWork.pSpare, nLabels > 0 ? nLabels : 1);
    // The offset is part of the segment and moves with it when the table is sorted, so each keeps
    // its own block of kSegmentLinks entries.
    for (int i = 0; i < gSegments.nCount; ++i)
        gSegments.pSegments[i].nLinkOffset = kSegmentLinks * i;
    LinkSegmentsAcrossCuts(nLabels);
    MergeSmallSegments();
    // Ordering and the crossing sums still use the table indices stored in the links, so both must
    // be done before ApplySegmentOrder moves the entries.
    int L = OrderSegments();
    AccumulateBoundaryLinks(L);
    ApplySegmentOrder(L);
    MergeNarrowSegments(nMaxSegments);
    ComputeSegmentGaps();

    SegmentationResult result{gSegments.nCount, gWork.nBlack, gWork.nInk2, gWork.S};
    FreeSegmentationBuffers();
    return result;
}

// Frees only the work buffers; the segment table survives for the caller. The measured totals and
// S also stay in gWork until the next segmentation resets them.
void FreeSegmentationBuffers()
{
    EngineFree(&gWork.pnExtent);
    EngineFree(&gWork.pnWeight);
    EngineFree(&gWork.pnSmoothed);
    EngineFree(&gWork.pnColumnStart);
    EngineFree(&gWork.pCandidates);
    EngineFree(&gWork.pLinks);
    EngineFree(&gWork.pnOrder);
    EngineFree(&gWork.pnRank);
    EngineFree(&gWork.pnQueue);
    EngineFree(&gWork.pnLabelIndex);
    EngineFree(&gWork.pnBack);
    EngineFree(&gWork.pnBackSpread);
    EngineFree(&gWork.pnFront);
    EngineFree(&gWork.pnFrontSpread);
    EngineFree(&gWork.pSpare);
    gWork.nCandidates = 0;
}

void FreeSegmentTable()
{
    FreeSegmentationBuffers();
    EngineFree(&gSegments.pSegments);
    gSegments.nRoom = 0;
    gSegments.nCount = 0;
}
