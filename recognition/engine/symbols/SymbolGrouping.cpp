#include "recognition/engine/symbols/SymbolGrouping.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/image/BitStrings.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/symbols/ClusterInterpretation.h"
#include "recognition/engine/symbols/OtherSymbols.h"

#include <algorithm>
#include <climits>

SymbolGroupingState gSymbolGrouping;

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

// A cell of the contact grid takes the set's value when any of its four sample points is ink of any piece of
// the set. Each piece is looked at only over the cells whose sample rows and columns can meet it.
void MarkSet(const int* pnSet, int n, uint8_t bValue, const EngineRect& box, int* pnMaxRow, int* pnMaxColumn)
{
    int c = RoundDiv(GetPageStaffSpacing(), 5);
    int nHeight = box.bottom - box.top;
    int nWidth = box.right - box.left;
    int anRow0[kContactGridRows], anRow1[kContactGridRows];
    int anColumn0[kContactGridColumns], anColumn1[kContactGridColumns];
    int nRows = 0;
    for (int i = 0; i < kContactGridRows; ++i) {
        if (i > 0 && FixToInt(c * (i - 1)) >= nHeight)
            break;
        anRow0[i] = box.top + FixToInt(c * i);
        anRow1[i] = box.top + FixToInt(c * i + c / 2);
        ++nRows;
    }
    int nColumns = 0;
    for (int j = 0; j < kContactGridColumns; ++j) {
        if (j > 0 && FixToInt(c * (j - 1)) >= nWidth)
            break;
        anColumn0[j] = box.left + FixToInt(c * j);
        anColumn1[j] = box.left + FixToInt(c / 2 + c * j);
        ++nColumns;
    }
    for (int k = 0; k < n; ++k) {
        const IMAGEPIECE& p = GetOtherSymbol(pnSet[k]).piece;
        if (!p.pdwBits)
            continue;
        for (int i = 0; i < nRows; ++i) {
            const int r0 = anRow0[i] - p.nTop;
            const int r1 = anRow1[i] - p.nTop;
            if ((r0 < 0 || r0 >= p.nHeight) && (r1 < 0 || r1 >= p.nHeight))
                continue;
            for (int j = 0; j < nColumns; ++j) {
                const int c0 = anColumn0[j] - p.nLeft;
                const int c1 = anColumn1[j] - p.nLeft;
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

int OtherSymbolDistance(BLLINK* pA, BLLINK* pB)
{
    if (GetOtherSymbol(RecordIndex(pA)).nOwnIndex >= GetOtherSymbol(RecordIndex(pB)).nOwnIndex)
        return INT_MAX;
    EngineRect u = Union(GetClusterRect(pA), GetClusterRect(pB));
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
    return nPenalty + MeasurePairCompactness(anA, nA, anB, nB, u);
}

int MeasurePairCompactness(const int* pnFirst, int nFirst, const int* pnSecond, int nSecond,
                           const EngineRect& box)
{
    std::fill(&gSymbolGrouping.abContactGrid[0][0],
              &gSymbolGrouping.abContactGrid[0][0] + kContactGridRows * kContactGridColumns,
              static_cast<uint8_t>(0));
    int nMaxRow = 0, nMaxColumn = 0;
    MarkSet(pnFirst, nFirst, 1, box, &nMaxRow, &nMaxColumn);
    MarkSet(pnSecond, nSecond, 2, box, &nMaxRow, &nMaxColumn);
    return ScoreGridContacts(nMaxColumn + 1, nMaxRow + 1);
}

int ScoreGridContacts(int cols, int rows)
{
    OcrAssert(rows <= kContactGridRows && cols <= kContactGridColumns && rows > 0 && cols > 0);
    int m[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    auto scan = [&m](int r, int c, int k, int dr, int dc, int a) {
        // No separation is below one cell: a pair of directions at one cell cannot change.
        if (m[a] == 1 && m[a + 1] == 1)
            return;
        int g12 = 7, g21 = 7;
        ScanGroupSeparation(r, c, r + k * dr, c + k * dc, dr, dc, &g12, &g21);
        m[a] = MinInt(m[a], g12);
        m[a + 1] = MinInt(m[a + 1], g21);
    };
    for (int r = 0; r < rows; ++r)
        scan(r, 0, cols, 0, 1, 0);
    for (int r = 0; r < rows; ++r)
        scan(r, 0, MinInt(cols, rows - r), 1, 1, 2);
    for (int c = 1; c < cols; ++c)
        scan(0, c, MinInt(rows, cols - c), 1, 1, 2);
    for (int c = 0; c < cols; ++c)
        scan(0, c, rows, 1, 0, 4);
    for (int r = 0; r < rows; ++r)
        scan(r, 0, MinInt(cols, r + 1), -1, 1, 6);
    for (int c = 1; c < cols; ++c)
        scan(rows - 1, c, MinInt(rows, cols - c), -1, 1, 6);
    const int* T = kContactWeights;
    int s = T[m[0]] + T[m[1]] + T[m[4]] + T[m[5]] + T[m[2]] / 2 + T[m[3]] / 2 + T[m[6]] / 2 + T[m[7]] / 2;
    int q = IntSqrt(s);
    return RoundDiv(102400, q == 0 ? 1 : q);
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
