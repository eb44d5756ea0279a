/*
 * Keeps classified cells in a per-thread hash table with linear probing and turns their
 * candidates' distances into costs, scores and probabilities. The slots hold indexes into one
 * block of records: a caller reserves a cell by its two cuts, fills the record, and later calls
 * find it again by the same cuts. Candidate costs are multiplied by the thread's cost scale at the
 * moment they are read, so costs read before and after a change of scale are not comparable.
 */
#include "recognition/engine/text/CellCache.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/text/WordScoring.h"

#include <cstring>

namespace {

struct CellCache
{
    CellRecord* pRecords = nullptr;  // kCellCacheMaxRecords, allocated on first use
    int16_t anSlot[kCellCacheSlots]; // record index + 1, 0 = empty
    int nCount = 0;
    int nCostScale = 9;
    CellCache() { std::memset(anSlot, 0, sizeof anSlot); }
};
// Each thread has its own cache, so no locking is needed, but a cell reserved on one thread is not
// found from another.
thread_local CellCache gCells;

const int kScoreXs[14] = {0,     3000,  4500,  6000,  7500,  9000,  10500,
                          12000, 13500, 15000, 18000, 24000, 36000, 72000};
const int kScoreYs[14] = {10, 46, 97, 199, 390, 710, 1178, 1775, 2460, 3197, 4736, 7877, 14178, 58289};
// From 0 to 18000, knots equally far from 9000 add up to 1024, such as 700 at 7500 and 324 at
// 10500.
const int kProbabilityYs[14] = {1014, 979, 931, 843, 700, 512, 324, 181, 93, 45, 10, 0, 0, 0};

int HomeSlot(int nFirst, int nEnd)
{
    unsigned nKey = 103u * static_cast<unsigned>(nFirst) + static_cast<unsigned>(nEnd);
    return static_cast<int>(nKey % kCellCacheSlots);
}

} // namespace

int ResetCellCache()
{
    // Emptying the slots is enough to forget the records, as they are reached only through a slot.
    // The cost scale survives this call.
    std::memset(gCells.anSlot, 0, sizeof gCells.anSlot);
    gCells.nCount = 0;
    return 0;
}

void FreeCellCache()
{
    EngineFree(&gCells.pRecords);
    ClearCellCache();
}

void ClearCellCache()
{
    // A reserved record is cleared before use, so the kept block needs no zeroing.
    ResetCellCache();
    gCells.nCostScale = 9;
}

int GetCachedCellCount()
{
    return gCells.nCount;
}

CellRecord* FindCellCacheEntry(int nFirst, int nEnd)
{
    int nSlot = HomeSlot(nFirst, nEnd);
    // An empty slot ends the search. This holds because slots are only ever emptied all together;
    // clearing a single one would hide the cells that had probed past it.
    for (int k = 0; k < kCellCacheSlots; ++k) {
        int nIndex = gCells.anSlot[(nSlot + k) % kCellCacheSlots];
        if (nIndex == 0)
            return nullptr;
        CellRecord* pRecord = &gCells.pRecords[nIndex - 1];
        // Cells are told apart by both cuts: (1, 3) and (0, 106) share a home slot, not a record.
        if (pRecord->nFirst == nFirst && pRecord->nEnd == nEnd)
            return pRecord;
    }
    return nullptr;
}

int ReserveCellCacheEntry(int nFirst, int nEnd, CellRecord** ppRecord)
{
    *ppRecord = FindCellCacheEntry(nFirst, nEnd);
    if (*ppRecord)
        return 0;
    if (gCells.nCount >= kCellCacheMaxRecords)
        return -1;
    // The block is allocated at its full size, so record pointers handed out earlier stay valid
    // while more cells are added.
    if (!gCells.pRecords)
        EngineAllocOrThrow(&gCells.pRecords, kCellCacheMaxRecords * static_cast<int>(sizeof(CellRecord)));
    int nSlot = HomeSlot(nFirst, nEnd);
    while (gCells.anSlot[nSlot] != 0)
        nSlot = (nSlot + 1) % kCellCacheSlots; // 800 of 1024 slots at most are taken
    CellRecord* pRecord = &gCells.pRecords[gCells.nCount];
    std::memset(pRecord, 0, sizeof *pRecord);
    pRecord->nFirst = nFirst;
    pRecord->nEnd = nEnd;
    gCells.anSlot[nSlot] = static_cast<int16_t>(gCells.nCount + 1);
    gCells.nCount += 1;
    *ppRecord = pRecord;
    return 1;
}

void SetCellCostScale(int nValue)
{
    gCells.nCostScale = nValue < 6 ? 6 : nValue > 25 ? 25 : nValue;
}

int GetCellCostScale()
{
    return gCells.nCostScale;
}

int ScaleCellCost(int nCost)
{
    return nCost * gCells.nCostScale;
}

int GetCandidateCost(const CellRecord* pRecord, int i)
{
    OcrAssert(i >= 0 && i < pRecord->nCount);
    // Distance 500, position 40 and reference 300 give 240, which is 2160 at scale 9. The cap
    // works from above only.
    int v = pRecord->anDistance[i] + pRecord->anPosition[i] - pRecord->anReference[i];
    return ScaleCellCost(v < kNoCandidateCost ? v : kNoCandidateCost);
}

int FindCellCandidate(const CellRecord* pRecord, int nChar)
{
    if (!pRecord)
        return -1;
    for (int k = 0; k < pRecord->nCount; ++k)
        if (pRecord->acChar[k] == static_cast<uint8_t>(nChar))
            return k;
    return -1;
}

int GetCellCharCost(const CellRecord* pRecord, int nChar)
{
    if (!pRecord || pRecord->nCount == 0)
        return ScaleCellCost(kNoCandidateCost);
    int k = FindCellCandidate(pRecord, nChar);
    OcrAssert(k >= 0);
    return GetCandidateCost(pRecord, k);
}

int GetCellCharScore(const CellRecord* pRecord, int nChar)
{
    // The fixed 96000 does not depend on the cost scale and lies above the scaled 3072, which
    // reaches at most 76800 at scale 25.
    if (!pRecord || pRecord->nCount == 0)
        return CostToScore(96000);
    return CostToScore(GetCellCharCost(pRecord, nChar));
}

void RemoveCandidate(CellRecord* pRecord, int k)
{
    OcrAssert(k >= 0 && k < pRecord->nCount);
    // The five arrays are parallel, so an entry must move in all of them; the remaining candidates
    // keep their order.
    for (int i = k; i + 1 < pRecord->nCount; ++i) {
        pRecord->anDistance[i] = pRecord->anDistance[i + 1];
        pRecord->anPosition[i] = pRecord->anPosition[i + 1];
        pRecord->anReference[i] = pRecord->anReference[i + 1];
        pRecord->acChar[i] = pRecord->acChar[i + 1];
        pRecord->anStyles[i] = pRecord->anStyles[i + 1];
    }
    pRecord->nCount -= 1;
}

int CostToScore(int nCost)
{
    OcrAssert(nCost >= 0);
    return PiecewiseLinear(kScoreXs, kScoreYs, 14, nCost);
}

int CostToProbability(int nCost)
{
    OcrAssert(nCost >= 0);
    return PiecewiseLinear(kScoreXs, kProbabilityYs, 14, nCost);
}
