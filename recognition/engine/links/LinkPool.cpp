#include "recognition/engine/links/LinkPool.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/links/SpatialGrid.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

thread_local void** gppBLLinkPool = nullptr;
thread_local int gnBLLinkPoolMax = 0;
thread_local int gnBLLinkPoolNum = 0;
thread_local bool gbBLLinkPoolOwns = false;
thread_local int* gpnSegCandidates = nullptr;
thread_local int gnBLLinkDistanceBound = kBLLinkNever;

thread_local BLLINK* gpstBLLinks = nullptr;
thread_local int gnBLLinkTotal = 0;
thread_local int gnBLLinkNum = 0;
thread_local CONTNBR* gpstContNbrs = nullptr;
thread_local int gnPqArrayNum = 0;
thread_local int* gpnPqArray = nullptr;
thread_local int* gpnPqHeapPos = nullptr;
thread_local int gnPqHeapSize = 0;

namespace {

// The caller's centre callback, kept for the grid, whose items are node numbers.
thread_local BLLinkCenterFunc gpfnBLLinkCenter = nullptr;

// The distance of the node at each heap position, beside gpnPqArray: the sifts compare distances at every
// step, and reading them from the nodes' neighbour records was a cache miss per step on pages with hundreds
// of thousands of nodes. A queued node's entry here always equals its record's nDistance.
thread_local int* gpnPqDistance = nullptr;

// Scratch list of the nodes to search again after one join (the reverse lists of the joined pair).
// Kept between joins so that a page does not allocate per join, and global so that a join that
// ends in an exception leaves nothing that FreeBLLinks cannot release.
thread_local int* gpnMergeUnion = nullptr;
thread_local int gnMergeUnionCapacity = 0;

constexpr int kFirstReverseCapacity = 4;

// Set while MergeBLLinkChains joins: a node whose nearest neighbour survives a join keeps it without a search.
thread_local bool gbChainsOnly = false;
// Whether a search of this pool met more candidates than it examines. Which ones it examined then hangs on the
// order of the grid's cells, which joins change, so a search made again might not find what it found before.
thread_local bool gbSearchCut = false;

CMPoint NodeCenter(int nNode)
{
    return gpfnBLLinkCenter(&gpstBLLinks[nNode]);
}

// One byte per node, 1 while the node heads a cluster (its pTail is not null). The joining loop asks this of
// every node in a reverse list, many of them long joined into others, and of every grid candidate; a byte
// array of the nodes stays in the cache where the nodes themselves do not.
thread_local uint8_t* gpbLive = nullptr;

bool IsLive(int nNode)
{
    return gpbLive[nNode] != 0;
}

void SetDead(int nNode)
{
    gpstBLLinks[nNode].pTail = nullptr;
    gpbLive[nNode] = 0;
}

void SetHeapAt(int nPos, int nNode, int nDistance)
{
    gpnPqArray[nPos] = nNode;
    gpnPqDistance[nPos] = nDistance;
    gpnPqHeapPos[nNode] = nPos;
}

// Ensures room for nCount ints in a growable int list with its capacity.
void ReserveInts(int** ppnList, int* pnCapacity, int nCount)
{
    if (nCount <= *pnCapacity)
        return;
    int nNewCapacity = *pnCapacity > 0 ? *pnCapacity : kFirstReverseCapacity;
    while (nNewCapacity < nCount) {
        if (nNewCapacity > INT_MAX / 2)
            ThrowEngineMemoryError();
        nNewCapacity *= 2;
    }
    if (*ppnList)
        EngineResizeOrThrow(ppnList, *pnCapacity, nNewCapacity, sizeof(int));
    else
        EngineAllocOrThrow(ppnList, EngineByteCount(nNewCapacity, sizeof(int)));
    *pnCapacity = nNewCapacity;
}

// The records the pool owns and the reverse lists that outgrow their neighbour record are cut from one arena
// of chunks, which lives from InitBLLinks to FreeBLLinks. A noisy page makes over a hundred thousand records
// and tens of thousands of such lists, and frees them all at once when the pool goes: from the allocator each
// would cost a malloc (lists also reallocs) and a free, where the arena frees a handful of chunks.
// Chunks start small, since most pools hold a few dozen records, and double up to a size that stays in the
// heap rather than in a mapping of its own. They come zero-filled, so records need no clearing of their own.
constexpr int kArenaFirstChunkBytes = 4096;
constexpr int kArenaLastChunkBytes = 65536;
constexpr int kArenaOwnChunkBytes = kArenaLastChunkBytes / 8; // larger pieces get a chunk of their own
constexpr int kArenaAlign = 16;                               // what malloc gives a record
thread_local char** gppArenaChunks = nullptr;
thread_local int gnArenaChunkCount = 0;
thread_local int gnArenaChunkCapacity = 0;

// Records and reverse lists are cut from chunks of their own, so that a node's record and its neighbours'
// lists do not share cache lines by chance.
struct ArenaCursor
{
    char* pNext;    // the unused rest of the current chunk
    int nLeft;      // its bytes
    int nNextChunk; // bytes of the next chunk
};
thread_local ArenaCursor gRecordCursor = {nullptr, 0, kArenaFirstChunkBytes};
thread_local ArenaCursor gReverseCursor = {nullptr, 0, kArenaFirstChunkBytes};

char* NewArenaChunk(int nBytes)
{
    if (gnArenaChunkCount == gnArenaChunkCapacity) {
        const int nNewCapacity = gnArenaChunkCapacity > 0 ? 2 * gnArenaChunkCapacity : 16;
        if (gppArenaChunks)
            EngineResizeOrThrow(&gppArenaChunks, gnArenaChunkCapacity, nNewCapacity, sizeof(char*));
        else
            EngineAllocOrThrow(&gppArenaChunks, EngineByteCount(nNewCapacity, sizeof(char*)));
        gnArenaChunkCapacity = nNewCapacity;
    }
    // Into its slot first, counted only once it is had: a failed allocation leaves nothing to free.
    EngineAllocOrThrow(&gppArenaChunks[gnArenaChunkCount], nBytes);
    return gppArenaChunks[gnArenaChunkCount++];
}

// nBytes zero-filled bytes the first time they are handed out, aligned like a malloc block.
void* TakeArenaBytes(ArenaCursor& cursor, int nBytes)
{
    OcrAssert(nBytes >= 0);
    // An empty record still gets a place of its own, as an empty allocation would.
    if (nBytes == 0)
        nBytes = 1;
    if (nBytes > INT_MAX - kArenaAlign)
        ThrowEngineMemoryError();
    nBytes = (nBytes + kArenaAlign - 1) & ~(kArenaAlign - 1);
    if (nBytes > kArenaOwnChunkBytes)
        return NewArenaChunk(nBytes);
    if (nBytes > cursor.nLeft) {
        // The rest of the old chunk is smaller than the piece and is left unused.
        cursor.pNext = NewArenaChunk(cursor.nNextChunk);
        cursor.nLeft = cursor.nNextChunk;
        if (cursor.nNextChunk < kArenaLastChunkBytes)
            cursor.nNextChunk *= 2;
    }
    char* pPiece = cursor.pNext;
    cursor.pNext += nBytes;
    cursor.nLeft -= nBytes;
    return pPiece;
}

// A reverse list's block holds a power of two of ints. A block that a longer list or a reset record gives up
// waits on a free list of its size for the next list of that size, so the lists take no more room than they
// need at their peak.
constexpr int kReverseFirstClass = 3; // 8 ints, room for the free list's link
constexpr int kReverseLastClass = 28; // 2^28 ints is a gigabyte, far beyond any page
thread_local int* gapnReverseFree[kReverseLastClass + 1] = {};

int ReverseClassOf(int nCapacity)
{
    return __builtin_ctz(static_cast<unsigned>(nCapacity));
}

int* TakeReverseBlock(int nClass)
{
    if (nClass > kReverseLastClass)
        ThrowEngineMemoryError();
    if (int* pnBlock = gapnReverseFree[nClass]) {
        std::memcpy(&gapnReverseFree[nClass], pnBlock, sizeof(int*));
        return pnBlock;
    }
    return static_cast<int*>(TakeArenaBytes(gReverseCursor, static_cast<int>(sizeof(int)) << nClass));
}

void GiveBackReverseBlock(int* pnBlock, int nClass)
{
    std::memcpy(pnBlock, &gapnReverseFree[nClass], sizeof(int*));
    gapnReverseFree[nClass] = pnBlock;
}

void FreeArena()
{
    for (int k = 0; k < gnArenaChunkCount; ++k)
        EngineFree(&gppArenaChunks[k]);
    EngineFree(&gppArenaChunks);
    gnArenaChunkCount = 0;
    gnArenaChunkCapacity = 0;
    gRecordCursor = {nullptr, 0, kArenaFirstChunkBytes};
    gReverseCursor = {nullptr, 0, kArenaFirstChunkBytes};
    for (int*& pnFree : gapnReverseFree)
        pnFree = nullptr;
}

// Appends nNode to the reverse list of nTarget. The list starts in the record; once that is full it moves
// to an arena block, which is exchanged for one of twice the size when full instead of growing by one
// element per append. Its contents are the same either way.
void AppendReverse(int nTarget, int nNode)
{
    CONTNBR& rec = gpstContNbrs[nTarget];
    if (rec.nReverseCount < kBLLinkInlineReverse) {
        rec.anReverse[rec.nReverseCount++] = nNode;
        return;
    }
    if (rec.nReverseCapacity <= kBLLinkInlineReverse) {
        int* pnList = TakeReverseBlock(kReverseFirstClass);
        std::memcpy(pnList, rec.anReverse, sizeof rec.anReverse);
        rec.pnReverse = pnList;
        rec.nReverseCapacity = 1 << kReverseFirstClass;
    } else if (rec.nReverseCount == rec.nReverseCapacity) {
        const int nClass = ReverseClassOf(rec.nReverseCapacity);
        int* pnList = TakeReverseBlock(nClass + 1);
        std::memcpy(pnList, rec.pnReverse, static_cast<size_t>(rec.nReverseCount) * sizeof(int));
        GiveBackReverseBlock(rec.pnReverse, nClass);
        rec.pnReverse = pnList;
        rec.nReverseCapacity = 1 << (nClass + 1);
    }
    rec.pnReverse[rec.nReverseCount++] = nNode;
}

void FreeReverseList(CONTNBR& rec)
{
    if (rec.nReverseCapacity > kBLLinkInlineReverse)
        GiveBackReverseBlock(rec.pnReverse, ReverseClassOf(rec.nReverseCapacity));
    rec.pnReverse = nullptr;
    rec.nReverseCount = 0;
    rec.nReverseCapacity = kBLLinkInlineReverse;
}

CONTNBR EmptyNeighbourRecord()
{
    CONTNBR rec;
    rec.pnReverse = nullptr;
    rec.nNearest = -1;
    rec.nDistance = 0;
    rec.nReverseCount = 0;
    rec.nReverseCapacity = kBLLinkInlineReverse;
    return rec;
}

void ResetNeighbourRecord(int nNode)
{
    CONTNBR& rec = gpstContNbrs[nNode];
    rec.nNearest = -1;
    rec.nDistance = 0;
    FreeReverseList(rec);
    gpnPqHeapPos[nNode] = -1;
}

// A node rises above parents of equal distance; the sentinel at position 0 (distance INT_MIN,
// which no callback may return) stops the climb.
void SiftUp(int nPos)
{
    int nNode = gpnPqArray[nPos];
    int nDistance = gpnPqDistance[nPos];
    while (gpnPqDistance[nPos / 2] >= nDistance) {
        SetHeapAt(nPos, gpnPqArray[nPos / 2], gpnPqDistance[nPos / 2]);
        nPos /= 2;
    }
    SetHeapAt(nPos, nNode, nDistance);
}

void SiftDown(int nPos)
{
    int nNode = gpnPqArray[nPos];
    int nDistance = gpnPqDistance[nPos];
    while (2 * nPos <= gnPqHeapSize) {
        int nChild = 2 * nPos;
        if (nChild + 1 <= gnPqHeapSize && gpnPqDistance[nChild + 1] < gpnPqDistance[nChild])
            ++nChild;
        if (gpnPqDistance[nChild] >= nDistance)
            break;
        SetHeapAt(nPos, gpnPqArray[nChild], gpnPqDistance[nChild]);
        nPos = nChild;
    }
    SetHeapAt(nPos, nNode, nDistance);
}

// Queues every node in node order with the nearest neighbour and distance its record holds, as HeapInsert
// one after another would, but writes each node's heap position once at the end instead of at every step of
// its climb: in the first queue most nodes climb many levels past parents of equal distance.
void QueueAllNodes()
{
    OcrAssert(gnPqHeapSize == 0);
    for (int nNode = 0; nNode < gnPqArrayNum; ++nNode) {
        const CONTNBR& rec = gpstContNbrs[nNode];
        const int nDistance = rec.nDistance;
        if (rec.nNearest >= 0)
            AppendReverse(rec.nNearest, nNode);
        int nPos = ++gnPqHeapSize;
        while (gpnPqDistance[nPos / 2] >= nDistance) {
            gpnPqArray[nPos] = gpnPqArray[nPos / 2];
            gpnPqDistance[nPos] = gpnPqDistance[nPos / 2];
            nPos /= 2;
        }
        gpnPqArray[nPos] = nNode;
        gpnPqDistance[nPos] = nDistance;
    }
    for (int nPos = 1; nPos <= gnPqHeapSize; ++nPos)
        gpnPqHeapPos[gpnPqArray[nPos]] = nPos;
}

void HeapInsert(int nNode, int nNearest, int nDistance)
{
    CONTNBR& rec = gpstContNbrs[nNode];
    rec.nNearest = nNearest;
    rec.nDistance = nDistance;
    if (nNearest >= 0)
        AppendReverse(nNearest, nNode);
    OcrAssert(gnPqHeapSize < gnPqArrayNum);
    ++gnPqHeapSize;
    SetHeapAt(gnPqHeapSize, nNode, nDistance);
    SiftUp(gnPqHeapSize);
}

int HeapPeek()
{
    return gnPqHeapSize > 0 ? gpnPqDistance[1] : kBLLinkNever;
}

// Takes the closest node off the heap. Fills the scratch union list with the nodes that chose the
// node or its nearest neighbour (-1 ended) and returns its length.
int HeapPop(int* pnNode, int* pnNearest)
{
    *pnNode = -1;
    *pnNearest = -1;
    if (gnPqHeapSize == 0)
        return 0;
    int nNode = gpnPqArray[1];
    SetHeapAt(1, gpnPqArray[gnPqHeapSize], gpnPqDistance[gnPqHeapSize]);
    --gnPqHeapSize;
    if (gnPqHeapSize > 0)
        SiftDown(1);

    int nNearest = gpstContNbrs[nNode].nNearest;
    const CONTNBR& own = gpstContNbrs[nNode];
    int nNearestCount = nNearest >= 0 ? gpstContNbrs[nNearest].nReverseCount : 0;
    long long nTotal = static_cast<long long>(own.nReverseCount) + nNearestCount + 1;
    if (nTotal > INT_MAX)
        ThrowEngineMemoryError();
    ReserveInts(&gpnMergeUnion, &gnMergeUnionCapacity, static_cast<int>(nTotal));
    int nCount = 0;
    const int* pnOwn = ReverseEntries(own);
    for (int k = 0; k < own.nReverseCount; ++k)
        gpnMergeUnion[nCount++] = pnOwn[k];
    if (nNearestCount > 0) {
        const int* pnNearest = ReverseEntries(gpstContNbrs[nNearest]);
        for (int k = 0; k < nNearestCount; ++k)
            gpnMergeUnion[nCount++] = pnNearest[k];
    }
    gpnMergeUnion[nCount] = -1;

    ResetNeighbourRecord(nNode);
    *pnNode = nNode;
    *pnNearest = nNearest;
    return nCount;
}

void HeapUpdate(int nNode, int nNearest, int nDistance)
{
    CONTNBR& rec = gpstContNbrs[nNode];
    int nOldDistance = rec.nDistance;
    rec.nNearest = nNearest;
    if (nNearest >= 0)
        AppendReverse(nNearest, nNode);
    rec.nDistance = nDistance;
    const int nPos = gpnPqHeapPos[nNode];
    if (nPos >= 0) {
        gpnPqDistance[nPos] = nDistance;
        if (nOldDistance < nDistance)
            SiftDown(nPos);
        else
            SiftUp(nPos);
    }
}

void HeapRemove(int nNode)
{
    int nPos = gpnPqHeapPos[nNode];
    if (nPos < 0)
        return;
    if (nPos == gnPqHeapSize) {
        --gnPqHeapSize;
    } else {
        int nLast = gpnPqArray[gnPqHeapSize];
        const int nLastDistance = gpnPqDistance[gnPqHeapSize];
        const int nNodeDistance = gpnPqDistance[nPos];
        SetHeapAt(nPos, nLast, nLastDistance);
        --gnPqHeapSize;
        if (nNodeDistance < nLastDistance)
            SiftDown(nPos);
        else
            SiftUp(nPos);
    }
    ResetNeighbourRecord(nNode);
}

// A chaining's stand-in for the grid (see MergeBLLinkChains). Where the nodes come in column order, rows
// going down each column, one-column cells hold a column's nodes as a run of node numbers, and centres that
// never move let a node's cell be told from a row kept beside it. A query then reads a few neighbouring
// entries of small arrays in place of a cell list spread over the grid's entries, and a join writes one
// number in place of unlinking and linking its pair.
struct ChainIndex
{
    bool bOn = false;
    bool bOneColumn = false; // built for queries one column wide over cells of any width
    int nWidth = 0; // the grid's columns and rows, for its bounds on a query
    int nHeight = 0;
    int nRowBits = 0;             // log2 of a cell's rows
    int* pnColumnStart = nullptr; // nWidth + 1 entries: the first node of each column
    int* pnRow = nullptr;         // each node's centre row
    // Each node's place in the grid's order of registration, higher for later: a cell offers its most
    // recently registered node first, and a join registers its survivor again.
    int* pnStamp = nullptr;
    int nNextStamp = 0;
};
thread_local ChainIndex gChainIndex;

void FreeChainIndex()
{
    EngineFree(&gChainIndex.pnColumnStart);
    EngineFree(&gChainIndex.pnRow);
    EngineFree(&gChainIndex.pnStamp);
    gChainIndex = ChainIndex();
}

// Builds the index over the nodes' centres where they allow one and the cells are one column wide (or every
// query will be, bOneColumn); false (with nothing kept) otherwise. The sizes and cell rows are those
// CreateSegGrid would choose.
bool BuildChainIndex(int nCellWidth, int nCellHeight, int nWidth, int nHeight, bool bOneColumn)
{
    const int nColumnBits = SegGridBitsFor(nWidth < nCellWidth ? (nWidth + 1) / 2 : nCellWidth);
    if (nColumnBits != 0 && !bOneColumn)
        return false;
    ChainIndex& ix = gChainIndex;
    const int nNodes = gnBLLinkTotal;
    // Written whole below before they are read; on a failed allocation FreeBLLinks frees what was had.
    EngineAllocUnclearedOrThrow(&ix.pnRow, EngineByteCount(nNodes, sizeof(int)));
    EngineAllocUnclearedOrThrow(&ix.pnColumnStart, EngineByteCount(nWidth + 1, sizeof(int)));
    int nColumn = 0;
    int nRow = 0;
    ix.pnColumnStart[0] = 0;
    for (int i = 0; i < nNodes; ++i) {
        const CMPoint pt = NodeCenter(i);
        if (pt.y() < nColumn || (pt.y() == nColumn && pt.x() < nRow)) {
            FreeChainIndex();
            return false;
        }
        while (nColumn < pt.y())
            ix.pnColumnStart[++nColumn] = i;
        nRow = pt.x();
        ix.pnRow[i] = nRow;
    }
    while (nColumn < nWidth)
        ix.pnColumnStart[++nColumn] = nNodes;
    EngineAllocUnclearedOrThrow(&ix.pnStamp, EngineByteCount(nNodes, sizeof(int)));
    for (int i = 0; i < nNodes; ++i)
        ix.pnStamp[i] = i;
    ix.nNextStamp = nNodes;
    ix.nWidth = nWidth;
    ix.nHeight = nHeight;
    ix.nRowBits = SegGridBitsFor(nHeight < nCellHeight ? (nHeight + 1) / 2 : nCellHeight);
    ix.bOneColumn = bOneColumn;
    ix.bOn = true;
    return true;
}

// QuerySegGrid over the index: the live nodes whose centre lies in the rectangle, column by column, in each
// column cell by cell down, in a cell the most recently registered first, with the grid's bounds and its
// limit of nMax (where a cell crosses it, the first nMax in that order are kept).
int QueryChainIndex(tagRECT* pRect, int* pnOut, int nMax)
{
    const ChainIndex& ix = gChainIndex;
    tagRECT r = *pRect;
    if (r.left >= r.right || r.top >= r.bottom)
        return 0;
    // Over wider cells, a wider query would visit the grid's cells in another order.
    OcrAssert(!ix.bOneColumn || r.right - r.left == 1);
    if (r.left < -kSegQueryMarginBefore || r.top < -kSegQueryMarginBefore)
        return 0;
    if (r.right > static_cast<long long>(ix.nWidth) + kSegQueryMarginRight ||
        r.bottom > static_cast<long long>(ix.nHeight) + kSegQueryMarginBelow)
        return 0;
    const int nLeft = std::max(r.left, 0);
    const int nRight = std::min(r.right, ix.nWidth);
    const int nTop = std::max(r.top, 0);
    const int nBottom = std::min(r.bottom, ix.nHeight);
    int nFound = 0;
    bool bOver = false;
    for (int nColumn = nLeft; nColumn < nRight; ++nColumn) {
        const int nEnd = ix.pnColumnStart[nColumn + 1];
        int k = static_cast<int>(std::lower_bound(ix.pnRow + ix.pnColumnStart[nColumn], ix.pnRow + nEnd, nTop) -
                                 ix.pnRow);
        while (k < nEnd && ix.pnRow[k] < nBottom) {
            const int nCell = ix.pnRow[k] >> ix.nRowBits;
            const int nCellStart = nFound;
            for (; k < nEnd && ix.pnRow[k] < nBottom && (ix.pnRow[k] >> ix.nRowBits) == nCell; ++k) {
                if (!IsLive(k))
                    continue;
                const int nStamp = ix.pnStamp[k];
                int j = nFound;
                if (nFound == nMax) {
                    // Full: the node displaces the cell's least recent one if it is more recent.
                    bOver = true;
                    if (j == nCellStart || ix.pnStamp[pnOut[j - 1]] > nStamp)
                        continue;
                    --j;
                } else {
                    ++nFound;
                }
                while (j > nCellStart && ix.pnStamp[pnOut[j - 1]] < nStamp) {
                    pnOut[j] = pnOut[j - 1];
                    --j;
                }
                pnOut[j] = k;
            }
            if (bOver)
                return nMax + 1;
        }
    }
    return nFound;
}

// The closest live candidate in the node's search rectangle; the first one in query order wins a
// tie. Dead nodes (dropped by FilterBLLinks) may still be registered and are never offered.
void FindNearest(int nNode, BLLinkDistanceFunc pfnDistance, BLLinkSearchRectFunc pfnSearchRect,
                 int* pnNearest, int* pnDistance)
{
    tagRECT rect = {0, 0, 0, 0};
    pfnSearchRect(&rect, &gpstBLLinks[nNode]);
    int nCandidates = gChainIndex.bOn ? QueryChainIndex(&rect, gpnSegCandidates, kBLLinkCandidateMax)
                                      : QuerySegGrid(gpstSegments, &rect, gpnSegCandidates, kBLLinkCandidateMax);
    if (nCandidates > kBLLinkCandidateMax) {
        nCandidates = kBLLinkCandidateMax;
        gbSearchCut = true;
    }
    int nBest = kBLLinkNever;
    int nBestNode = -1;
    for (int k = 0; k < nCandidates; ++k) {
        int nCandidate = gpnSegCandidates[k];
        OcrAssert(nCandidate >= 0 && nCandidate < gnBLLinkTotal);
        if (nCandidate == nNode || !IsLive(nCandidate))
            continue;
        gnBLLinkDistanceBound = nBest;
        int nDistance = pfnDistance(&gpstBLLinks[nNode], &gpstBLLinks[nCandidate]);
        OcrAssert(nDistance != INT_MIN);
        if (nDistance < nBest) {
            nBest = nDistance;
            nBestNode = nCandidate;
        }
    }
    gnBLLinkDistanceBound = kBLLinkNever;
    *pnNearest = nBestNode;
    *pnDistance = nBest;
}

void GrowPoolIfFull()
{
    if (gnBLLinkPoolNum < gnBLLinkPoolMax)
        return;
    // A page's vertical runs fill a pool of several hundred thousand slots: the pool doubles (by at least
    // the fixed step) rather than being copied once per step.
    const int nGrowth = gnBLLinkPoolNum > kBLLinkPoolGrowth ? gnBLLinkPoolNum : kBLLinkPoolGrowth;
    if (gnBLLinkPoolNum > INT_MAX - nGrowth - 1)
        ThrowEngineMemoryError();
    int nNewMax = gnBLLinkPoolNum + nGrowth;
    EngineResizeOrThrow(&gppBLLinkPool, gnBLLinkPoolMax, nNewMax, sizeof(void*));
    gnBLLinkPoolMax = nNewMax;
}

// Joins B's chain to A's. Without an order B's chain simply follows A's tail; with one the two
// sorted chains are merged in place, and on equal records the element of the other chain goes
// first, so equal runs alternate between the chains.
void JoinChains(BLLINK* pA, BLLINK* pB, BLLinkCompareFunc pfnCompare)
{
    if (!pfnCompare) {
        pA->pTail->pNext = pB;
        pA->pTail = pB->pTail;
        return;
    }
    if (pfnCompare(pA->pRecord, pB->pRecord) > 0)
        ThrowOcrException();
    int nTailOrder = pfnCompare(pA->pTail->pRecord, pB->pTail->pRecord);
    if (nTailOrder < 0)
        pA->pTail = pB->pTail;
    BLLINK* q = pA;
    BLLINK* r = pB;
    while (r) {
        if (q->pNext && pfnCompare(q->pNext->pRecord, r->pRecord) < 0) {
            q = q->pNext;
        } else {
            BLLINK* pRest = q->pNext;
            q->pNext = r;
            q = r;
            r = pRest;
        }
    }
    // With equal last records either tail may end the merged chain; the tail must be its real end.
    if (nTailOrder == 0) {
        while (q->pNext)
            q = q->pNext;
        pA->pTail = q;
    }
}

} // namespace

void InitBLLinks()
{
    // The candidate buffer lives from here to FreeBLLinks, so it tells a pool still in use even
    // after the merge has released the pool array.
    OcrAssert(gppBLLinkPool == nullptr);
    OcrAssert(gpnSegCandidates == nullptr && gpstBLLinks == nullptr);
    gnBLLinkPoolNum = 0;
    gbBLLinkPoolOwns = false;
    EngineAllocOrThrow(&gppBLLinkPool, EngineByteCount(kBLLinkPoolGrowth, sizeof(void*)));
    gnBLLinkPoolMax = kBLLinkPoolGrowth;
    EngineAllocOrThrow(&gpnSegCandidates, EngineByteCount(kBLLinkCandidateMax, sizeof(int)));
}

void AddBLLink(void* pRecord)
{
    OcrAssert(gppBLLinkPool != nullptr);
    // A pool either owns all its records or none: mixing would free the caller's records or leak
    // the pool's own.
    OcrAssert(gnBLLinkPoolNum == 0 || !gbBLLinkPoolOwns);
    gbBLLinkPoolOwns = false;
    GrowPoolIfFull();
    gppBLLinkPool[gnBLLinkPoolNum++] = pRecord;
}

void* NewBLLink(int nBytes)
{
    OcrAssert(gppBLLinkPool != nullptr);
    OcrAssert(nBytes >= 0);
    OcrAssert(gnBLLinkPoolNum == 0 || gbBLLinkPoolOwns);
    gbBLLinkPoolOwns = true;
    GrowPoolIfFull();
    void* pRecord = TakeArenaBytes(gRecordCursor, nBytes);
    gppBLLinkPool[gnBLLinkPoolNum++] = pRecord;
    return pRecord;
}

int MergeBLLinks(BLLinkDistanceFunc pfnDistance, BLLinkMergeFunc pfnMerge, BLLinkCenterFunc pfnCenter,
                 BLLinkSearchRectFunc pfnSearchRect, BLLinkCompareFunc pfnCompare, int nCellWidth,
                 int nCellHeight, int nLimit)
{
    PrepareBLLinkMerge(pfnDistance, pfnCenter, pfnSearchRect, nCellWidth, nCellHeight);
    return RunBLLinkMerge(pfnDistance, pfnMerge, pfnSearchRect, pfnCompare, nLimit);
}

namespace {

// How a clustering's searches find their candidates.
enum class NodeSearch
{
    Grid,      // the grid
    Chains,    // the column index where the nodes allow it and the cells are one column wide, else the grid
    OneColumn, // the column index where the nodes allow it (every query one column wide), else the grid
};

// PrepareBLLinkMerge, with the column index in place of the grid where eSearch asks for it and the nodes allow.
void PrepareNodes(BLLinkDistanceFunc pfnDistance, BLLinkCenterFunc pfnCenter, BLLinkSearchRectFunc pfnSearchRect,
                  int nCellWidth, int nCellHeight, NodeSearch eSearch)
{
    OcrAssert(pfnDistance != nullptr && pfnCenter != nullptr && pfnSearchRect != nullptr);
    OcrAssert(nCellWidth > 0 && nCellHeight > 0);
    // The pool must have been started and not merged yet.
    OcrAssert(gppBLLinkPool != nullptr && gpstBLLinks == nullptr);

    int nNodes = gnBLLinkPoolNum;
    // The live bytes first: whenever the nodes exist, so do they. These, the nodes and the neighbour records
    // are not cleared: each array is written whole right after it is had, before anything can fail or read
    // it.
    EngineAllocUnclearedOrThrow(&gpbLive, EngineByteCount(nNodes, 1));
    std::memset(gpbLive, 1, static_cast<size_t>(nNodes));
    EngineAllocUnclearedOrThrow(&gpstBLLinks, EngineByteCount(nNodes, sizeof(BLLINK)));
    for (int i = 0; i < nNodes; ++i) {
        gpstBLLinks[i].pRecord = gppBLLinkPool[i];
        gpstBLLinks[i].pNext = nullptr;
        gpstBLLinks[i].pTail = &gpstBLLinks[i];
    }
    gnBLLinkTotal = nNodes;
    gnBLLinkNum = nNodes;

    gpfnBLLinkCenter = pfnCenter;
    gbSearchCut = false;
    long long nWidth = 1;
    long long nHeight = 1;
    for (int i = 0; i < nNodes; ++i) {
        CMPoint pt = NodeCenter(i);
        OcrAssert(pt.x() >= 0 && pt.y() >= 0);
        if (pt.y() + 1LL > nWidth)
            nWidth = pt.y() + 1LL;
        if (pt.x() + 1LL > nHeight)
            nHeight = pt.x() + 1LL;
    }
    OcrAssert(nWidth <= INT_MAX && nHeight <= INT_MAX);
    if (eSearch == NodeSearch::Grid ||
        !BuildChainIndex(nCellWidth, nCellHeight, static_cast<int>(nWidth), static_cast<int>(nHeight),
                         eSearch == NodeSearch::OneColumn)) {
        CreateSegGrid(&gpstSegments, NodeCenter, nCellWidth, nCellHeight, static_cast<int>(nWidth),
                      static_cast<int>(nHeight));
        // Each node is registered once now and each join registers one again, and there are fewer joins than
        // nodes: room for twice the nodes spares the grid from growing (and copying its cells) while it
        // merges.
        const long long nEntries = gpstSegments->m_nCurrentSegCount + 2LL * nNodes;
        if (nEntries <= INT_MAX / static_cast<long long>(sizeof(SEGENTRY)))
            ReserveSegGrid(gpstSegments, static_cast<int>(nEntries));
        AddAllToSegGrid(gpstSegments, nNodes);
    }

    EngineAllocOrThrow(&gpnPqArray, EngineByteCount(nNodes + 1, sizeof(int)));
    EngineAllocOrThrow(&gpnPqDistance, EngineByteCount(nNodes + 1, sizeof(int)));
    EngineAllocUnclearedOrThrow(&gpstContNbrs, EngineByteCount(nNodes + 1, sizeof(CONTNBR)));
    EngineAllocUnclearedOrThrow(&gpnPqHeapPos, EngineByteCount(nNodes + 1, sizeof(int)));
    gnPqArrayNum = nNodes;
    for (int i = 0; i <= nNodes; ++i)
        gpstContNbrs[i] = EmptyNeighbourRecord();
    std::memset(gpnPqHeapPos, 0xff, static_cast<size_t>(nNodes + 1) * sizeof(int));
    gnPqHeapSize = 0;
    gpnPqArray[0] = nNodes;
    gpnPqDistance[0] = INT_MIN;
    gpstContNbrs[nNodes].nDistance = INT_MIN;

    for (int i = 0; i < nNodes; ++i)
        FindNearest(i, pfnDistance, pfnSearchRect, &gpstContNbrs[i].nNearest, &gpstContNbrs[i].nDistance);
    QueueAllNodes();

    EngineFree(&gppBLLinkPool);
    gnBLLinkPoolMax = 0;
    gnBLLinkPoolNum = 0;
}

} // namespace

void PrepareBLLinkMerge(BLLinkDistanceFunc pfnDistance, BLLinkCenterFunc pfnCenter,
                        BLLinkSearchRectFunc pfnSearchRect, int nCellWidth, int nCellHeight)
{
    PrepareNodes(pfnDistance, pfnCenter, pfnSearchRect, nCellWidth, nCellHeight, NodeSearch::Grid);
}

int MergeBLLinksByColumn(BLLinkDistanceFunc pfnDistance, BLLinkMergeFunc pfnMerge, BLLinkCenterFunc pfnCenter,
                         BLLinkSearchRectFunc pfnSearchRect, int nCellWidth, int nCellHeight, int nLimit)
{
    PrepareNodes(pfnDistance, pfnCenter, pfnSearchRect, nCellWidth, nCellHeight, NodeSearch::OneColumn);
    return RunBLLinkMerge(pfnDistance, pfnMerge, pfnSearchRect, nullptr, nLimit);
}

int MergeBLLinkChains(BLLinkDistanceFunc pfnDistance, BLLinkMergeFunc pfnMerge, BLLinkCenterFunc pfnCenter,
                      BLLinkSearchRectFunc pfnSearchRect, int nCellWidth, int nCellHeight, int nLimit)
{
    PrepareNodes(pfnDistance, pfnCenter, pfnSearchRect, nCellWidth, nCellHeight, NodeSearch::Chains);
    gbChainsOnly = true;
    int nLeft = kBLLinkNever;
    try {
        nLeft = RunBLLinkMerge(pfnDistance, pfnMerge, pfnSearchRect, nullptr, nLimit);
    } catch (...) {
        gbChainsOnly = false;
        throw;
    }
    gbChainsOnly = false;
    return nLeft;
}

int RunBLLinkMerge(BLLinkDistanceFunc pfnDistance, BLLinkMergeFunc pfnMerge,
                   BLLinkSearchRectFunc pfnSearchRect, BLLinkCompareFunc pfnCompare, int nLimit)
{
    OcrAssert(pfnDistance != nullptr && pfnMerge != nullptr && pfnSearchRect != nullptr);
    OcrAssert(gpstBLLinks != nullptr && gpstContNbrs != nullptr && gpnPqArray != nullptr);

    while (HeapPeek() < nLimit) {
        int nA = -1;
        int nB = -1;
        int nUnion = HeapPop(&nA, &nB);
        OcrAssert(nA >= 0);
        OcrAssert(nB >= 0 && nB < gnBLLinkTotal && nB != nA);
        // A node dropped by FilterBLLinks keeps its queue entry but is never joined: joining it would
        // lose its chain's end. It leaves the queue when it comes up, and a live node that had chosen
        // one looks again (the search offers live nodes only).
        if (!IsLive(nA))
            continue;
        int nNearest = -1;
        int nDistance = kBLLinkNever;
        if (!IsLive(nB)) {
            FindNearest(nA, pfnDistance, pfnSearchRect, &nNearest, &nDistance);
            HeapInsert(nA, nNearest, nDistance);
            continue;
        }
        BLLINK* pA = &gpstBLLinks[nA];
        BLLINK* pB = &gpstBLLinks[nB];

        if (gChainIndex.bOn) {
            // A's centre stays; it goes first in its cell, as a new registration would.
            pfnMerge(pA, pB);
            JoinChains(pA, pB, pfnCompare);
            SetDead(nB);
            --gnBLLinkNum;
            gChainIndex.pnStamp[nA] = gChainIndex.nNextStamp++;
        } else {
            const int nEntryA = UnlinkFromSegGrid(gpstSegments, nA);
            RemoveFromSegGrid(gpstSegments, nB);
            pfnMerge(pA, pB);
            JoinChains(pA, pB, pfnCompare);
            SetDead(nB);
            --gnBLLinkNum;
            // The merge may have moved A's centre.
            RelinkInSegGrid(gpstSegments, nA, nEntryA);
        }
        FindNearest(nA, pfnDistance, pfnSearchRect, &nNearest, &nDistance);
        HeapInsert(nA, nNearest, nDistance);
        HeapRemove(nB);

        // Only the nodes that had chosen A or B look again; a node whose nearest is some third
        // node keeps it even when the joined cluster came closer.
        for (int k = 0; k < nUnion; ++k) {
            int nNode = gpnMergeUnion[k];
            if (nNode == nA || nNode == nB || !IsLive(nNode))
                continue;
            // In a clustering that only chains, a node that chose A made its search when A's first record,
            // and with it A's centre and its distance from the node, were what they are now. Its own chain
            // has not changed since, and the candidates it saw can only have died. Those before A in the
            // grid's order were farther (or it would have chosen one), A now goes first in its cell, and
            // those after it lose a tie: the search would give A at the same distance. The update still
            // runs, as the queue and A's reverse list must be what the search would have left.
            if (gbChainsOnly && !gbSearchCut && gpstContNbrs[nNode].nNearest == nA) {
                HeapUpdate(nNode, nA, gpstContNbrs[nNode].nDistance);
                continue;
            }
            FindNearest(nNode, pfnDistance, pfnSearchRect, &nNearest, &nDistance);
            HeapUpdate(nNode, nNearest, nDistance);
        }
    }
    return HeapPeek();
}

void RecomputeAllNearest(BLLinkDistanceFunc pfnDistance, BLLinkSearchRectFunc pfnSearchRect)
{
    OcrAssert(pfnDistance != nullptr && pfnSearchRect != nullptr);
    OcrAssert(gpstBLLinks != nullptr && gpstContNbrs != nullptr);
    for (int i = 0; i < gnBLLinkTotal; ++i) {
        if (!IsLive(i))
            continue;
        int nNearest = -1;
        int nDistance = kBLLinkNever;
        FindNearest(i, pfnDistance, pfnSearchRect, &nNearest, &nDistance);
        HeapUpdate(i, nNearest, nDistance);
    }
}

void ForEachBLLink(BLLinkVisitFunc pfnVisit)
{
    if (!gpstBLLinks)
        return;
    for (int i = 0; i < gnBLLinkTotal; ++i)
        if (IsLive(i))
            pfnVisit(&gpstBLLinks[i]);
}

int CountBLLinks()
{
    int nLive = 0;
    if (gpstBLLinks)
        for (int i = 0; i < gnBLLinkTotal; ++i)
            if (IsLive(i))
                ++nLive;
    OcrAssert(nLive == gnBLLinkNum);
    return nLive;
}

int ListLiveBLLinks(int* pnOut)
{
    int nCount = 0;
    if (gpstBLLinks)
        for (int i = 0; i < gnBLLinkTotal; ++i)
            if (IsLive(i))
                pnOut[nCount++] = i;
    return nCount;
}

void FilterBLLinks(BLLinkKeepFunc pfnKeep)
{
    if (!gpstBLLinks)
        return;
    for (int i = 0; i < gnBLLinkTotal; ++i) {
        if (IsLive(i) && !pfnKeep(&gpstBLLinks[i])) {
            SetDead(i);
            --gnBLLinkNum;
        }
    }
}

int CountChainRecords(const BLLINK* pNode)
{
    int nCount = 0;
    for (; pNode; pNode = pNode->pNext)
        ++nCount;
    return nCount;
}

void FreeBLLinks()
{
    EngineFree(&gpstContNbrs);
    EngineFree(&gpnPqArray);
    EngineFree(&gpnPqDistance);
    EngineFree(&gpnPqHeapPos);
    gnPqArrayNum = 0;
    gnPqHeapSize = 0;

    // The owned records and the reverse lists go with their arena, all at once.
    FreeArena();
    EngineFree(&gpstBLLinks);
    EngineFree(&gpbLive);
    gnBLLinkTotal = 0;
    gnBLLinkNum = 0;

    EngineFree(&gpnSegCandidates);
    EngineFree(&gppBLLinkPool);
    gnBLLinkPoolMax = 0;
    gnBLLinkPoolNum = 0;
    gbBLLinkPoolOwns = false;

    FreeSegGrid(&gpstSegments);
    FreeChainIndex();
    EngineFree(&gpnMergeUnion);
    gnMergeUnionCapacity = 0;
    gpfnBLLinkCenter = nullptr;
}
