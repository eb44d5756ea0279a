/*
 * Keeps a flat, growing array of object end points together with two ways into it: the spatial
 * grid for rectangle queries, and a lazily built array of record pointers in kind and index order
 * for removal. A record's array position is its item number in the grid, so records are never
 * moved to another position. Registering discards the sorted pointers; the next removal rebuilds
 * them. All state is thread-local, so a thread must initialise the registry before registering
 * points.
 */
#include "recognition/engine/links/ObjectRegistry.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/links/SpatialGrid.h"

#include <cstring>

thread_local LnHeadptTable gLnHeadpt;

namespace {

// The grid's view of a record: row in x, column in y.
CMPoint RegistryPointCentre(int nItem)
{
    // The grid calls this while adding and while unlinking, so the record must hold its position
    // at both times.
    const LnHeadpt& point = gLnHeadpt.pstLnHeadpt[nItem];
    return CMPoint(point.nRow, point.nColumn);
}

int CompareKindIndex(const LnHeadpt* a, const LnHeadpt* b)
{
    if (a->nKind != b->nKind)
        return a->nKind < b->nKind ? -1 : 1;
    if (a->nIndex != b->nIndex)
        return a->nIndex < b->nIndex ? -1 : 1;
    return 0;
}

int CompareSortedEntries(const void* a, const void* b)
{
    return CompareKindIndex(*static_cast<LnHeadpt* const*>(a), *static_cast<LnHeadpt* const*>(b));
}

void BuildSortedIndex()
{
    int n = gLnHeadpt.nLnHeadptCur;
    int nBytes = EngineByteCount(MaxInt(n, 1), static_cast<int>(sizeof(LnHeadpt*)));
    OcrAssert(nBytes > 0);
    EngineAllocOrThrow(&gLnHeadpt.ppLnHeadptSorted, nBytes);
    // The pointers aim into the record array, so they hold only until it is reallocated.
    for (int i = 0; i < n; ++i)
        gLnHeadpt.ppLnHeadptSorted[i] = &gLnHeadpt.pstLnHeadpt[i];
    MergeSort(gLnHeadpt.ppLnHeadptSorted, n, static_cast<int>(sizeof(LnHeadpt*)), CompareSortedEntries);
}

LnHeadpt* FindSortedPoint(int nKind, int nIndex)
{
    LnHeadpt probe = {nKind, nIndex, 0, 0};
    int nLow = 0;
    int nHigh = gLnHeadpt.nLnHeadptCur - 1;
    while (nLow <= nHigh) {
        int nMid = nLow + (nHigh - nLow) / 2;
        LnHeadpt* pPoint = gLnHeadpt.ppLnHeadptSorted[nMid];
        int c = CompareKindIndex(pPoint, &probe);
        if (c == 0)
            return pPoint;
        // With five records, low 0 and high 4 probe entry 2 first; a smaller entry there moves low
        // to 3.
        if (c < 0)
            nLow = nMid + 1;
        else
            nHigh = nMid - 1;
    }
    return nullptr;
}

} // namespace

int ObjectTypeOfKind(int nKind)
{
    switch (nKind) {
    case 0:
    case 1:
        return 3;
    case 2:
    case 3:
        return 7;
    case 4:
    case 5:
        return 2;
    case 6:
    case 7:
        return 1;
    case 8:
    case 9:
        return 6;
    case 10:
    case 11:
        return 5;
    default:
        ThrowProgError("ObjectTypeOfKind", __LINE__);
    }
}

void InitLnHeadpts()
{
    // Starting twice without FreeLnHeadpts between fails here instead of leaking the earlier
    // blocks.
    OcrAssert(gLnHeadpt.pstLnHeadpt == nullptr && gLnHeadpt.ppLnHeadptSorted == nullptr);
    OcrAssert(gpstSegInfo == nullptr);
    OcrAssert(GetPageWidth() > 0 && GetPageHeight() > 0);
    EngineAllocOrThrow(&gLnHeadpt.pstLnHeadpt, kRegistryGrowth * static_cast<int>(sizeof(LnHeadpt)));
    gLnHeadpt.nLnHeadptMax = kRegistryGrowth;
    gLnHeadpt.nLnHeadptCur = 0;
    // A requested side of 32 gives 5 bits, so cells stay 32 pixels wide on pages at least that
    // large.
    CreateSegGrid(&gpstSegInfo, RegistryPointCentre, kRegistryCellSize, kRegistryCellSize, GetPageWidth(),
                  GetPageHeight());
}

void RegisterObjectPoint(int nKind, int nIndex, int nRow, int nColumn)
{
    OcrAssert(nRow >= 0 && nColumn >= 0);
    OcrAssert(nKind >= 0 && nKind < kRegistryKindCount);
    OcrAssert(gLnHeadpt.pstLnHeadpt != nullptr && gpstSegInfo != nullptr);
    // On a page 100 columns wide, column 99 is kept and column 100 dropped; the grid would raise
    // on it.
    if (nRow >= GetPageHeight() || nColumn >= GetPageWidth())
        return;
    // The index would lack the new record, and growing the array may leave its pointers dangling.
    EngineFree(&gLnHeadpt.ppLnHeadptSorted);
    if (gLnHeadpt.nLnHeadptCur == gLnHeadpt.nLnHeadptMax) {
        OcrAssert(gLnHeadpt.nLnHeadptMax <= INT_MAX - kRegistryGrowth);
        int nNew = gLnHeadpt.nLnHeadptMax + kRegistryGrowth;
        EngineResizeOrThrow(&gLnHeadpt.pstLnHeadpt, gLnHeadpt.nLnHeadptMax, nNew, static_cast<int>(sizeof(LnHeadpt)));
        gLnHeadpt.nLnHeadptMax = nNew;
    }
    int n = gLnHeadpt.nLnHeadptCur;
    // The record is written before the grid adds it, because the grid reads its centre through the
    // callback. The count rises last, so a failed add leaves the record uncounted.
    gLnHeadpt.pstLnHeadpt[n] = {nKind, nIndex, nRow, nColumn};
    AddToSegGrid(gpstSegInfo, n);
    gLnHeadpt.nLnHeadptCur = n + 1;
}

int FindObjectsInRect(int nKind, tagRECT* pRect, int** ppnOut)
{
    *ppnOut = nullptr;
    // An empty registry simply holds no objects: a page of bare staves is a page, not a failure.
    if (gLnHeadpt.nLnHeadptCur == 0 || gpstSegInfo == nullptr)
        return 0;
    int nMax = gLnHeadpt.nLnHeadptCur;
    if (gLnHeadpt.nQueryScratchMax < nMax) {
        EngineFree(&gLnHeadpt.pnQueryScratch);
        // Zeroed before the allocation, so that a throw does not leave a size without a block.
        gLnHeadpt.nQueryScratchMax = 0;
        EngineAllocOrThrow(&gLnHeadpt.pnQueryScratch, gLnHeadpt.nLnHeadptMax * static_cast<int>(sizeof(int)));
        gLnHeadpt.nQueryScratchMax = gLnHeadpt.nLnHeadptMax;
    }
    int* pnHits = gLnHeadpt.pnQueryScratch;
    // The maximum is the number of records, so the query can never report an overflow.
    int nFound = QuerySegGrid(gpstSegInfo, pRect, pnHits, nMax);
    OcrAssert(nFound <= nMax);
    int nKept = 0;
    for (int i = 0; i < nFound; ++i) {
        const LnHeadpt& point = gLnHeadpt.pstLnHeadpt[pnHits[i]];
        OcrAssert(point.nRow != kRemovedPoint);
        // Matches are compacted in place: nKept never passes i, so no unread hit is overwritten.
        if (point.nKind == nKind)
            pnHits[nKept++] = point.nIndex;
    }
    EngineAllocOrThrow(ppnOut, nKept * static_cast<int>(sizeof(int)));
    std::memcpy(*ppnOut, pnHits, static_cast<size_t>(nKept) * sizeof(int));
    return nKept;
}

void UnregisterObjectPoints(int nKind, int nIndex)
{
    if (gLnHeadpt.nLnHeadptCur == 0)
        return;
    if (!gLnHeadpt.ppLnHeadptSorted)
        BuildSortedIndex();
    LnHeadpt* pPoint = FindSortedPoint(nKind, nIndex);
    // Removed records stay in the sorted index, so a second removal finds the record and stops
    // here.
    if (!pPoint || pPoint->nRow == kRemovedPoint)
        return;
    // Unlinked while it still has its position: the grid finds the entry by the point's cell.
    RemoveFromSegGrid(gpstSegInfo, static_cast<int>(pPoint - gLnHeadpt.pstLnHeadpt));
    // Kind and index stay unchanged, which keeps the sorted index valid for further removals.
    pPoint->nRow = kRemovedPoint;
    pPoint->nColumn = kRemovedPoint;
}

void FreeLnHeadpts()
{
    EngineFree(&gLnHeadpt.pstLnHeadpt);
    EngineFree(&gLnHeadpt.ppLnHeadptSorted);
    EngineFree(&gLnHeadpt.pnQueryScratch);
    FreeSegGrid(&gpstSegInfo);
    // Zeroes the counts too, so later queries answer 0 and InitLnHeadpts can run again.
    gLnHeadpt = LnHeadptTable{};
}
