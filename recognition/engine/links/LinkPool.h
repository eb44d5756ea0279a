#pragma once

// The engine's one clustering facility. A caller puts its records into the black-line link pool,
// and MergeBLLinks joins them bottom-up, always the globally closest pair first, until the closest
// remaining pair is no closer than a limit. What "close" means, how two clusters become one and
// where a node's neighbours may lie are the caller's callbacks; the pool knows nothing of what the
// records are (runs, staff samples, curve pieces, symbols ...).
//
// Neighbour candidates come from the spatial grid gpstSegments; pending pairs wait in a binary
// min-heap over the neighbour records. Only one pool exists at a time, and every user runs the
// whole cycle before the next one starts:
//   InitBLLinks -> AddBLLink / NewBLLink ... -> MergeBLLinks (or PrepareBLLinkMerge, then
//   RunBLLinkMerge, possibly RecomputeAllNearest and RunBLLinkMerge again) -> reading with
//   ForEachBLLink and friends -> FreeBLLinks.
// Broken preconditions raise OCRException; a failed allocation raises EngineMemoryError. In both
// cases FreeBLLinks (called by the engine-wide release) frees whatever was built.

#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"

#include <climits>

constexpr int kBLLinkNever = INT_MAX;     // distance of a pair that must never be joined
constexpr int kBLLinkPoolGrowth = 5000;   // first pool slots, and least slots added when the pool is full
constexpr int kBLLinkCandidateMax = 3000; // grid candidates examined per neighbour search

// A node of the clustered pool. A node is live (heads a cluster) exactly when pTail is not null;
// its cluster is the chain from it along pNext, and its record stands for the whole cluster.
struct BLLINK
{
    void* pRecord;
    BLLINK* pNext;
    BLLINK* pTail;
};

// A node's nearest neighbour and its place in the heap. The reverse list holds the nodes that chose
// this node as their nearest; it is only ever appended to, so it may hold stale entries and repeats.
// Most lists hold one or two nodes: up to kBLLinkInlineReverse live in the record itself (no allocation,
// and no second cache line when the merge reads them), longer ones in a block of the pool's arena.
constexpr int kBLLinkInlineReverse = 3;
struct CONTNBR
{
    union {
        int* pnReverse;                        // in the arena, when nReverseCapacity > kBLLinkInlineReverse
        int anReverse[kBLLinkInlineReverse];   // in place, otherwise
    };
    int nNearest;         // node number, -1 for none
    int nDistance;        // kBLLinkNever when there is none
    int nReverseCount;    // entries in the list
    int nReverseCapacity; // entries the list has room for
};

inline const int* ReverseEntries(const CONTNBR& rec)
{
    return rec.nReverseCapacity > kBLLinkInlineReverse ? rec.pnReverse : rec.anReverse;
}

// How far B is from A (smaller is closer); A is the node whose nearest neighbour is sought. Must stay
// above INT_MIN; kBLLinkNever means never to be joined. May be asymmetric. While a search runs,
// gnBLLinkDistanceBound holds the distance of the closest candidate so far: only a pair closer than it
// needs its exact distance, and a callback that finds a pair at least that far may stop and return any
// value not below the bound (the search then keeps the candidate it has, as it would have anyway).
typedef int (*BLLinkDistanceFunc)(BLLINK* pA, BLLINK* pB);
extern thread_local int gnBLLinkDistanceBound; // kBLLinkNever outside a search
// Called once per join, before the chains are joined: A survives, B disappears. The callback makes
// A's record stand for the union. Its result is not used.
typedef int (*BLLinkMergeFunc)(BLLINK* pA, BLLINK* pB);
// A node's position for the grid, row in x and column in y, never negative. It must not change while
// the node is registered (it may change in the merge callback, which runs while it is not).
typedef CMPoint (*BLLinkCenterFunc)(BLLINK* pNode);
// The rectangle (page pixels, right and bottom exclusive) in which the node's nearest neighbour's
// centre is sought.
typedef void (*BLLinkSearchRectFunc)(tagRECT* pRect, BLLINK* pNode);
// Order of two records (negative, zero, positive). With one, every chain stays sorted, and the
// distance callback must not offer a pair whose first records are out of order.
typedef int (*BLLinkCompareFunc)(void* pRecordA, void* pRecordB);
// For FilterBLLinks: 0 drops the cluster.
typedef int (*BLLinkKeepFunc)(BLLINK* pNode);
typedef void (*BLLinkVisitFunc)(BLLINK* pNode);

// Before the merge
extern thread_local void** gppBLLinkPool;
extern thread_local int gnBLLinkPoolMax;
extern thread_local int gnBLLinkPoolNum;
extern thread_local bool gbBLLinkPoolOwns; // the pool frees the records (set by NewBLLink)
extern thread_local int* gpnSegCandidates; // kBLLinkCandidateMax grid candidates of one search

// From the merge on
extern thread_local BLLINK* gpstBLLinks;
extern thread_local int gnBLLinkTotal;     // nodes, one per pool entry in pool order
extern thread_local int gnBLLinkNum;       // live nodes (clusters)
extern thread_local CONTNBR* gpstContNbrs; // gnPqArrayNum + 1 records, the last one the heap's sentinel
extern thread_local int gnPqArrayNum;
extern thread_local int* gpnPqArray; // [0] the sentinel, [1 .. gnPqHeapSize] node numbers in heap order
// Each node's index in gpnPqArray, -1 when it is not queued (gnPqArrayNum + 1 entries). Every step of a sift
// writes one: apart from the neighbour records they take a seventh of the room, so a sift's writes stay in the
// cache on pages with hundreds of thousands of nodes.
extern thread_local int* gpnPqHeapPos;
extern thread_local int gnPqHeapSize;

// Starts an empty pool; a pool still in use raises OCRException.
void InitBLLinks();
// Appends a caller-owned record.
void AddBLLink(void* pRecord);
// Appends a zero-filled record of nBytes that the pool owns, and returns it. It is aligned as a malloc block
// and stays in place until FreeBLLinks frees all of them at once.
void* NewBLLink(int nBytes);

// The whole clustering: PrepareBLLinkMerge, then RunBLLinkMerge. pfnCompare may be null. Returns the
// smallest distance left in the queue (kBLLinkNever when it is empty).
int MergeBLLinks(BLLinkDistanceFunc pfnDistance, BLLinkMergeFunc pfnMerge, BLLinkCenterFunc pfnCenter,
                 BLLinkSearchRectFunc pfnSearchRect, BLLinkCompareFunc pfnCompare, int nCellWidth,
                 int nCellHeight, int nLimit);
// MergeBLLinks (with no order) for a clustering whose joins only chain: the distance from A to B reads A's
// chain and B's first record alone, the merge callback changes no record, and the centre is read from the
// first record, which a join without an order leaves in place. A node whose nearest neighbour survives a join
// would then find the same neighbour at the same distance, so it is queued again without a search. Where the
// cells are one column wide and the nodes come in column order (rows going down each column), a column index
// of the nodes stands in for the grid, offering candidates in the grid's order; gpstSegments is then not
// built. The joins, their order and the queue are those MergeBLLinks gives.
int MergeBLLinkChains(BLLinkDistanceFunc pfnDistance, BLLinkMergeFunc pfnMerge, BLLinkCenterFunc pfnCenter,
                      BLLinkSearchRectFunc pfnSearchRect, int nCellWidth, int nCellHeight, int nLimit);
// MergeBLLinks (with no order) for a clustering whose every search rectangle is one column wide and whose
// centres, read from the first record, never move in a join. A query of one column meets that column's entries
// of each cell in the same order whatever the cells' width, so where the nodes come in column order (rows going
// down each column) the column index of MergeBLLinkChains stands in for the grid; the joins, their order and
// the queue are those MergeBLLinks gives.
int MergeBLLinksByColumn(BLLinkDistanceFunc pfnDistance, BLLinkMergeFunc pfnMerge, BLLinkCenterFunc pfnCenter,
                         BLLinkSearchRectFunc pfnSearchRect, int nCellWidth, int nCellHeight, int nLimit);
// Makes one node per pool entry, registers them in gpstSegments, finds every node's nearest
// neighbour and queues it. The pool array is released: the nodes hold the records from now on.
void PrepareBLLinkMerge(BLLinkDistanceFunc pfnDistance, BLLinkCenterFunc pfnCenter,
                        BLLinkSearchRectFunc pfnSearchRect, int nCellWidth, int nCellHeight);
// Joins the closest pair while its distance is strictly below nLimit. Returns the smallest distance
// left in the queue (not below nLimit; kBLLinkNever when the queue is empty).
int RunBLLinkMerge(BLLinkDistanceFunc pfnDistance, BLLinkMergeFunc pfnMerge,
                   BLLinkSearchRectFunc pfnSearchRect, BLLinkCompareFunc pfnCompare, int nLimit);
// Searches every live node's nearest neighbour again, for example with a wider search rectangle
// before a second joining loop.
void RecomputeAllNearest(BLLinkDistanceFunc pfnDistance, BLLinkSearchRectFunc pfnSearchRect);

// Calls pfnVisit with every live node, in node order.
void ForEachBLLink(BLLinkVisitFunc pfnVisit);
// Number of live nodes; raises OCRException when it differs from gnBLLinkNum.
int CountBLLinks();
// Writes the numbers of the live nodes in increasing order and returns how many it wrote. pnOut
// needs room for CountBLLinks() entries.
int ListLiveBLLinks(int* pnOut);
// Drops every live node for which pfnKeep returns 0. Its grid and heap entries stay; a later
// joining loop never joins it.
void FilterBLLinks(BLLinkKeepFunc pfnKeep);
// Number of nodes from pNode along the chain (the cluster size for a head).
int CountChainRecords(const BLLINK* pNode);

// Releases the pool, the nodes (and the records when the pool owns them), the neighbour records,
// the heap and gpstSegments. Harmless when parts or all of them are missing.
void FreeBLLinks();
