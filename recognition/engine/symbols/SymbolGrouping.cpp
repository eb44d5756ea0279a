#include "recognition/engine/symbols/SymbolGrouping.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/segments/BitStrings.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/symbols/ClusterInterpretation.h"
#include "recognition/engine/symbols/OtherSymbols.h"

#include <algorithm>
#include <climits>

thread_local SymbolGroupingState gSymbolGrouping;

namespace {

const int kContactWeights[8] = {4194304, 466033, 167772, 85598, 51781, 34663, 24818, 0};

EngineRect EmptyRect()
{
    return EngineRect{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
}

EngineRect Union(const EngineRect& a, const EngineRect& b)
{
    return EngineRect{MinInt(a.left, b.left), MinInt(a.top, b.top), MaxInt(a.right, b.right),
                      MaxInt(a.bottom, b.bottom)};
}

int PieceBitAt(const IMAGEPIECE& p, int nRow, int nColumn)
{
    if (nRow < 0 || nRow >= p.nHeight || nColumn < 0 || nColumn >= p.nWidth)
        return 0;
    const int i = nRow * p.nWidth + nColumn;
    return static_cast<int>((p.pdwBits[i >> 5] >> (i & 31)) & 1u);
}

// The page rows and columns a cell of the contact grid samples: two of each, the cell's first and its
// middle one.
struct ContactSamples
{
    int nRows = 0;
    int nColumns = 0;
    int anRow0[kContactGridRows], anRow1[kContactGridRows];
    int anColumn0[kContactGridColumns], anColumn1[kContactGridColumns];
};

void PlaceContactSamples(const EngineRect& box, ContactSamples* pSamples)
{
    int c = RoundDiv(GetPageStaffSpacing(), 5);
    int nHeight = box.bottom - box.top;
    int nWidth = box.right - box.left;
    ContactSamples& s = *pSamples;
    s.nRows = 0;
    for (int i = 0; i < kContactGridRows; ++i) {
        if (i > 0 && FixToInt(c * (i - 1)) >= nHeight)
            break;
        s.anRow0[i] = box.top + FixToInt(c * i);
        s.anRow1[i] = box.top + FixToInt(c * i + c / 2);
        ++s.nRows;
    }
    s.nColumns = 0;
    for (int j = 0; j < kContactGridColumns; ++j) {
        if (j > 0 && FixToInt(c * (j - 1)) >= nWidth)
            break;
        s.anColumn0[j] = box.left + FixToInt(c * j);
        s.anColumn1[j] = box.left + FixToInt(c / 2 + c * j);
        ++s.nColumns;
    }
}

// A cell of the contact grid takes the set's value when any of its four sample points is ink of any piece of
// the set. Each piece is looked at only over the cells whose sample rows and columns can meet it.
void MarkSet(const int* pnSet, int n, uint8_t bValue, const ContactSamples& s, int* pnMaxRow, int* pnMaxColumn)
{
    for (int k = 0; k < n; ++k) {
        const IMAGEPIECE& p = GetOtherSymbol(pnSet[k]).piece;
        if (!p.pdwBits)
            continue;
        for (int i = 0; i < s.nRows; ++i) {
            const int r0 = s.anRow0[i] - p.nTop;
            const int r1 = s.anRow1[i] - p.nTop;
            if ((r0 < 0 || r0 >= p.nHeight) && (r1 < 0 || r1 >= p.nHeight))
                continue;
            for (int j = 0; j < s.nColumns; ++j) {
                const int c0 = s.anColumn0[j] - p.nLeft;
                const int c1 = s.anColumn1[j] - p.nLeft;
                if (PieceBitAt(p, r0, c0) || PieceBitAt(p, r1, c0) || PieceBitAt(p, r0, c1) ||
                    PieceBitAt(p, r1, c1)) {
                    gSymbolGrouping.abContactGrid[i][j] = bValue;
                    *pnMaxRow = MaxInt(*pnMaxRow, i);
                    *pnMaxColumn = MaxInt(*pnMaxColumn, j);
                }
            }
        }
    }
}

// The first and last grid cells in each direction that any piece of the set can mark: a cell whose
// sample rows (columns) all miss the set's extent stays unmarked by it.
struct CellSpan
{
    bool bEmpty;
    int nRow0, nRow1, nColumn0, nColumn1;
};

bool SamplesMeet(int a, int b, int nFirst, int nLast)
{
    return (a >= nFirst && a <= nLast) || (b >= nFirst && b <= nLast);
}

CellSpan SpanOfSet(const int* pnSet, int n, const ContactSamples& s)
{
    int nTop = INT_MAX, nBottom = INT_MIN, nLeft = INT_MAX, nRight = INT_MIN;
    for (int k = 0; k < n; ++k) {
        const IMAGEPIECE& p = GetOtherSymbol(pnSet[k]).piece;
        if (!p.pdwBits || p.nHeight <= 0 || p.nWidth <= 0)
            continue;
        nTop = MinInt(nTop, p.nTop);
        nBottom = MaxInt(nBottom, p.nTop + p.nHeight - 1);
        nLeft = MinInt(nLeft, p.nLeft);
        nRight = MaxInt(nRight, p.nLeft + p.nWidth - 1);
    }
    CellSpan span{true, INT_MAX, INT_MIN, INT_MAX, INT_MIN};
    if (nTop > nBottom)
        return span;
    for (int i = 0; i < s.nRows; ++i) {
        if (SamplesMeet(s.anRow0[i], s.anRow1[i], nTop, nBottom)) {
            span.nRow0 = MinInt(span.nRow0, i);
            span.nRow1 = i;
        }
    }
    for (int j = 0; j < s.nColumns; ++j) {
        if (SamplesMeet(s.anColumn0[j], s.anColumn1[j], nLeft, nRight)) {
            span.nColumn0 = MinInt(span.nColumn0, j);
            span.nColumn1 = j;
        }
    }
    span.bEmpty = span.nRow0 > span.nRow1 || span.nColumn0 > span.nColumn1;
    return span;
}

bool RangesMeet(int a0, int a1, int b0, int b1)
{
    return a0 <= b1 && b0 <= a1;
}

// The least separation ScanGroupSeparation can find from a cell of X to a later cell of Y on one
// line, for each direction of scan; 7 where no line holds both. A separation counts the steps between
// the two cells, so it is at least the gap between the spans along each axis the line advances on.
void LeastSeparations(const CellSpan& x, const CellSpan& y, int* pnHorizontal, int* pnDiagonal, int* pnVertical,
                      int* pnRising)
{
    auto cap = [](int n) { return MinInt(7, MaxInt(1, n)); };
    *pnHorizontal = RangesMeet(x.nRow0, x.nRow1, y.nRow0, y.nRow1) && y.nColumn1 > x.nColumn0
                        ? cap(y.nColumn0 - x.nColumn1)
                        : 7;
    *pnVertical = RangesMeet(x.nColumn0, x.nColumn1, y.nColumn0, y.nColumn1) && y.nRow1 > x.nRow0
                      ? cap(y.nRow0 - x.nRow1)
                      : 7;
    // Down and right: one line keeps column minus row.
    *pnDiagonal = RangesMeet(x.nColumn0 - x.nRow1, x.nColumn1 - x.nRow0, y.nColumn0 - y.nRow1,
                             y.nColumn1 - y.nRow0) &&
                          y.nRow1 > x.nRow0 && y.nColumn1 > x.nColumn0
                      ? cap(MaxInt(y.nRow0 - x.nRow1, y.nColumn0 - x.nColumn1))
                      : 7;
    // Up and right: one line keeps column plus row.
    *pnRising = RangesMeet(x.nColumn0 + x.nRow0, x.nColumn1 + x.nRow1, y.nColumn0 + y.nRow0,
                           y.nColumn1 + y.nRow1) &&
                        x.nRow1 > y.nRow0 && y.nColumn1 > x.nColumn0
                    ? cap(MaxInt(x.nRow0 - y.nRow1, y.nColumn0 - x.nColumn1))
                    : 7;
}

int CompactnessOfSeparations(const int* m)
{
    const int* T = kContactWeights;
    int s = T[m[0]] + T[m[1]] + T[m[4]] + T[m[5]] + T[m[2]] / 2 + T[m[3]] / 2 + T[m[6]] / 2 + T[m[7]] / 2;
    int q = IntSqrt(s);
    return RoundDiv(102400, q == 0 ? 1 : q);
}

void SortUnique(int* pnFirst, int* pnEnd, int* pnNewEnd)
{
    std::sort(pnFirst, pnEnd);
    *pnNewEnd = static_cast<int>(std::unique(pnFirst, pnEnd) - pnFirst);
}

struct PartitionSearch
{
    int nElements;
    int nLimit;
    int nFull;
    int anChosen[kMaxClusterMembers];
    int nCount;
};

void FindPartitions(PartitionSearch* pSearch, int nPrevious, int nUsedMask, int nDepth)
{
    SymbolGroupingState& g = gSymbolGrouping;
    int nSubsets = g.anLevelEnd[pSearch->nElements];
    for (int s = nPrevious + 1; s < nSubsets; ++s) {
        if (pSearch->nCount >= pSearch->nLimit)
            return;
        int m = g.anSubsets[s];
        if (m & nUsedMask)
            continue;
        pSearch->anChosen[nDepth] = s;
        int nUsed = nUsedMask | m;
        if (nUsed == pSearch->nFull) {
            PartitionRecord& r = g.pstPartitions[pSearch->nCount++];
            r.nCount = nDepth + 1;
            for (int k = 0; k <= nDepth; ++k)
                r.anSubset[k] = pSearch->anChosen[k];
        } else if (nDepth + 1 < kMaxClusterMembers) {
            FindPartitions(pSearch, s, nUsed, nDepth + 1);
        }
    }
}

// The smallest value ScoreGridContacts gives: every separation found is at least one cell, so no weight
// is above the weight of one cell.
int LeastPairCompactness()
{
    static const int nLeast = [] {
        const int T = kContactWeights[1];
        return RoundDiv(102400, IntSqrt(4 * T + 4 * (T / 2)));
    }();
    return nLeast;
}

int RecordIndex(BLLINK* pNode)
{
    return *static_cast<int*>(pNode->pRecord);
}

} // namespace

EngineRect GetClusterRect(BLLINK* pNode)
{
    EngineRect r = EmptyRect();
    for (BLLINK* p = pNode; p; p = p->pNext)
        r = Union(r, GetOtherSymbolRect(RecordIndex(p)));
    return r;
}

int ListClusterMembers(BLLINK* pNode, int* pnOut)
{
    int n = 0;
    for (BLLINK* p = pNode; p; p = p->pNext) {
        OcrAssert(n < kMaxClusterMembers);
        pnOut[n++] = RecordIndex(p);
    }
    return n;
}

EngineRect GetClustersRect(BLLINK* pA, BLLINK* pB)
{
    return Union(GetClusterRect(pA), GetClusterRect(pB));
}

int OtherSymbolDistance(BLLINK* pA, BLLINK* pB)
{
    if (GetOtherSymbol(RecordIndex(pA)).nOwnIndex >= GetOtherSymbol(RecordIndex(pB)).nOwnIndex)
        return INT_MAX;
    EngineRect u = GetClustersRect(pA, pB);
    int W = gSymbolGrouping.nMaskWidth;
    int H = gSymbolGrouping.nMaskHeight;
    if (u.right - u.left > W || u.bottom - u.top > H)
        return INT_MAX;
    if (CountChainRecords(pA) + CountChainRecords(pB) > kMaxClusterMembers)
        return INT_MAX;
    int anA[kMaxClusterMembers], anB[kMaxClusterMembers];
    int nA = ListClusterMembers(pA, anA);
    int nB = ListClusterMembers(pB, anB);
    int nPenalty = 0;
    if (u.right - u.left > W / 2)
        nPenalty = RoundDiv((u.right - u.left - W / 2) * 600, W);
    if (nA == 1 && nB == 1 && HasSymbolPair(anA[0], anB[0]))
        return 0;
    // The compactness is never below LeastPairCompactness(): where the penalty alone takes the pair that far
    // from the closest candidate the search has, the contact grid need not be drawn.
    if (gnBLLinkDistanceBound < INT_MAX && nPenalty + LeastPairCompactness() >= gnBLLinkDistanceBound)
        return nPenalty + LeastPairCompactness();
    // Most candidates in the search window lie cells away from the node: how far their cells can come
    // decides, without drawing the grid, that they cannot beat the closest one so far.
    if (gnBLLinkDistanceBound < INT_MAX) {
        const int nFloor = nPenalty + PairCompactnessFloor(anA, nA, anB, nB, u);
        if (nFloor >= gnBLLinkDistanceBound)
            return nFloor;
    }
    return nPenalty + MeasurePairCompactness(anA, nA, anB, nB, u);
}

int MeasurePairCompactness(const int* pnFirst, int nFirst, const int* pnSecond, int nSecond,
                           const EngineRect& box)
{
    std::fill(&gSymbolGrouping.abContactGrid[0][0],
              &gSymbolGrouping.abContactGrid[0][0] + kContactGridRows * kContactGridColumns,
              static_cast<uint8_t>(0));
    ContactSamples samples;
    PlaceContactSamples(box, &samples);
    int nMaxRow = 0, nMaxColumn = 0;
    MarkSet(pnFirst, nFirst, 1, samples, &nMaxRow, &nMaxColumn);
    MarkSet(pnSecond, nSecond, 2, samples, &nMaxRow, &nMaxColumn);
    return ScoreGridContacts(nMaxColumn + 1, nMaxRow + 1);
}

int PairCompactnessFloor(const int* pnFirst, int nFirst, const int* pnSecond, int nSecond, const EngineRect& box)
{
    ContactSamples samples;
    PlaceContactSamples(box, &samples);
    const CellSpan a = SpanOfSet(pnFirst, nFirst, samples);
    const CellSpan b = SpanOfSet(pnSecond, nSecond, samples);
    int m[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    if (!a.bEmpty && !b.bEmpty) {
        // The same order as ScoreGridContacts keeps them: first set then second along the scan, then back.
        LeastSeparations(a, b, &m[0], &m[2], &m[4], &m[6]);
        LeastSeparations(b, a, &m[1], &m[3], &m[5], &m[7]);
    }
    return CompactnessOfSeparations(m);
}

namespace {

// ScanGroupSeparation along one line whose marked cells are the bits of nFirst (group 1) and nSecond (group 2),
// bit k for the line's k-th cell: empty cells change nothing, so only the marked ones are visited.
void ScanMarkedCells(uint64_t nFirst, uint64_t nSecond, int* pnGap12, int* pnGap21)
{
    int nLast1 = -1, nLast2 = -1;
    for (uint64_t nAll = nFirst | nSecond; nAll; nAll &= nAll - 1) {
        const int k = __builtin_ctzll(nAll);
        if ((nFirst >> k) & 1u) {
            if (nLast2 >= 0)
                *pnGap21 = MinInt(*pnGap21, k - nLast2);
            nLast2 = -1;
            nLast1 = k;
        } else {
            if (nLast1 >= 0)
                *pnGap12 = MinInt(*pnGap12, k - nLast1);
            nLast1 = -1;
            nLast2 = k;
        }
    }
}

} // namespace

int ScoreGridContacts(int cols, int rows)
{
    OcrAssert(rows <= kContactGridRows && cols <= kContactGridColumns && rows > 0 && cols > 0);
    // The grid's rows, columns, diagonals (down and right) and antidiagonals (up and right) as bit masks of each
    // group's cells, bit k for the k-th cell from the line's start. Every measure scans each line once from
    // its start, and most cells are empty: a line's marked cells are read from its masks.
    constexpr int kLines = kContactGridRows + kContactGridColumns - 1;
    uint64_t anRow[2][kContactGridRows] = {}, anColumn[2][kContactGridColumns] = {};
    uint64_t anDiagonal[2][kLines] = {}, anAntidiagonal[2][kLines] = {};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const uint8_t v = gSymbolGrouping.abContactGrid[r][c];
            if (v != 1 && v != 2)
                continue;
            const int g = v - 1;
            anRow[g][r] |= uint64_t{1} << c;
            anColumn[g][c] |= uint64_t{1} << r;
            // A diagonal starts on the top row or the left column; an antidiagonal on the left column or the
            // bottom row.
            anDiagonal[g][c - r + rows - 1] |= uint64_t{1} << MinInt(r, c);
            anAntidiagonal[g][r + c] |= uint64_t{1} << (c - MaxInt(0, r + c - (rows - 1)));
        }
    int m[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    auto ScanLines = [&m](const uint64_t* pnFirst, const uint64_t* pnSecond, int nLines, int a) {
        for (int n = 0; n < nLines; ++n) {
            // No separation is below one cell: a pair of directions at one cell cannot change.
            if (m[a] == 1 && m[a + 1] == 1)
                return;
            ScanMarkedCells(pnFirst[n], pnSecond[n], &m[a], &m[a + 1]);
        }
    };
    ScanLines(anRow[0], anRow[1], rows, 0);
    ScanLines(anDiagonal[0], anDiagonal[1], rows + cols - 1, 2);
    ScanLines(anColumn[0], anColumn[1], cols, 4);
    ScanLines(anAntidiagonal[0], anAntidiagonal[1], rows + cols - 1, 6);
    return CompactnessOfSeparations(m);
}

PartitionResult EnumerateSymbolPartitions(const uint8_t* pMatrix, int n, int nLimit)
{
    OcrAssert(n > 0 && n <= kMaxClusterMembers && nLimit > 0 && nLimit <= kMaxPartitions);
    SymbolGroupingState& g = gSymbolGrouping;
    if (!g.pstPartitions)
        EngineAllocOrThrowRaw(reinterpret_cast<void**>(&g.pstPartitions),
                              kMaxPartitions * static_cast<int>(sizeof(PartitionRecord)));
    int nTotal = 0;
    for (int i = 0; i < n; ++i)
        g.anSubsets[nTotal++] = 1 << i;
    g.anLevelEnd[1] = nTotal;
    int nLevelStart = 0;
    for (int k = 2; k <= n; ++k) {
        int nLevelBegin = nTotal;
        for (int s = nLevelStart; s < nLevelBegin; ++s) {
            int m = g.anSubsets[s];
            for (int i = 0; i < n; ++i) {
                if (!(m & (1 << i)))
                    continue;
                for (int j = 0; j < n; ++j) {
                    if ((m & (1 << j)) || !pMatrix[i * 8 + j] || nTotal >= kMaxSubsets)
                        continue;
                    g.anSubsets[nTotal++] = m | (1 << j);
                }
            }
        }
        int nNewEnd = 0;
        SortUnique(g.anSubsets + nLevelBegin, g.anSubsets + nTotal, &nNewEnd);
        nTotal = nLevelBegin + nNewEnd;
        nLevelStart = nLevelBegin;
        g.anLevelEnd[k] = nTotal;
    }
    PartitionSearch search{n, nLimit, (1 << n) - 1, {}, 0};
    FindPartitions(&search, -1, 0, 0);
    return PartitionResult{g.anLevelEnd[n], g.anSubsets, search.nCount, g.pstPartitions, 0};
}

void GroupOtherSymbols()
{
    int W = gSymbolGrouping.nMaskWidth;
    int H = gSymbolGrouping.nMaskHeight;
    InitBLLinks();
    for (int i = 0; i < GetOtherSymbolCount(); ++i) {
        const IMAGEPIECE& p = GetOtherSymbol(i).piece;
        if (p.nWidth < W && p.nHeight < H)
            *static_cast<int*>(NewBLLink(sizeof(int))) = i;
    }
    if (gnBLLinkPoolNum > 0) {
        MergeBLLinks(OtherSymbolDistance, OtherSymbolMergeNop, OtherSymbolCentre, OtherSymbolSearchRect,
                     nullptr, 8, 8, 600);
        ForEachBLLink(InterpretOtherSymbolCluster);
    }
    FreeBLLinks();
}

int FindOtherSymbols()
{
    CollectOtherSymbols();
    if (CheckProgressStop(91))
        return -1;
    gSymbolGrouping.nMaskWidth = ScaleByMaxStaffSpace(600);
    gSymbolGrouping.nMaskHeight = ScaleByMaxStaffSpace(1000);
    if (CheckProgressStop(92))
        return -1;
    EngineFree(&gSymbolGrouping.pbOtherSymbolMask);
    int nBytes = EngineByteCount(gSymbolGrouping.nMaskWidth, gSymbolGrouping.nMaskHeight);
    if (nBytes < 0)
        ThrowEngineMemoryError();
    EngineAllocOrThrowRaw(reinterpret_cast<void**>(&gSymbolGrouping.pbOtherSymbolMask), MaxInt(nBytes, 1));
    if (CheckProgressStop(93))
        return -1;
    GroupOtherSymbols();
    return 0;
}

void FreeSymbolGrouping()
{
    EngineFree(&gSymbolGrouping.pbOtherSymbolMask);
    EngineFree(&gSymbolGrouping.pstPartitions);
    gSymbolGrouping.nMaskWidth = 0;
    gSymbolGrouping.nMaskHeight = 0;
}
