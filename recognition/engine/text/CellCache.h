#pragma once

// The letter cache of one text piece: every cell (a run of consecutive segments between two
// cuts) is classified once, however many segmentations the word search tries. A cell is named
// by its pair of cuts (first, end); its home slot is (103 first + end) mod 1024 and collisions
// probe the following slots. At most 800 cells are kept per piece; a cell beyond that counts as
// one without candidates. Costs are scaled by the cost scale (6 .. 25) when compared across
// layers, and turned into scores and beliefs by two piecewise linear tables.

#include <cstdint>

constexpr int kCellCacheSlots = 1024;
constexpr int kCellCacheMaxRecords = 800;
constexpr int kMaxCellCandidates = 10;
constexpr int kNoCandidateCost = 3072;

struct CellRecord
{
    int32_t nTop;
    int32_t nBottom; // exclusive
    int32_t nLeft;
    int32_t nRight;                          // exclusive
    int32_t nCount;                          // candidates, 0 .. 10
    int32_t anDistance[kMaxCellCandidates];  // shape distance
    int32_t anPosition[kMaxCellCandidates];  // position cost of the line model (0 from the classifier)
    int32_t anReference[kMaxCellCandidates]; // the prototype's base (reference) distance
    uint8_t acChar[kMaxCellCandidates];
    uint8_t acPad[2];
    int32_t anStyles[kMaxCellCandidates]; // style flag words
    int32_t nDarkness;
    int32_t nFirst; // the cell's cuts
    int32_t nEnd;
};

// Starts a piece: no cell cached. Returns 0.
int ResetCellCache();
// Frees the records and empties every slot.
void FreeCellCache();
// Forgets every cell and the cost scale as FreeCellCache does but keeps the record block: the pictures of one
// page are read one after another, and a fresh zeroed block per picture was a good part of the reading.
void ClearCellCache();
int GetCachedCellCount();
// The record of cell (first, end) or null.
CellRecord* FindCellCacheEntry(int nFirst, int nEnd);
// Finds or makes the record of (first, end): 0 when it was cached (*ppRecord set), 1 when a new
// empty record was made for the caller to fill, -1 when 800 cells are cached (*ppRecord null).
int ReserveCellCacheEntry(int nFirst, int nEnd, CellRecord** ppRecord);

void SetCellCostScale(int nValue);
int GetCellCostScale();
int ScaleCellCost(int nCost);
// ScaleCellCost(min(3072, distance + position - reference)) of candidate i.
int GetCandidateCost(const CellRecord* pRecord, int i);
// The cost of one character of a cell: ScaleCellCost(3072) when the cell has no candidates (or
// was never cached because the cache was full); otherwise the character must be a candidate.
int GetCellCharCost(const CellRecord* pRecord, int nChar);
// The same through CostToScore (CostToScore(96000) without candidates).
int GetCellCharScore(const CellRecord* pRecord, int nChar);
// Index of the character among the candidates, -1 when absent.
int FindCellCandidate(const CellRecord* pRecord, int nChar);
void RemoveCandidate(CellRecord* pRecord, int k);

int CostToScore(int nCost);
int CostToProbability(int nCost);
