#pragma once

// Stages 91 to 93: the pieces of the other-symbol list are grouped into clusters of at most eight
// that may be read as one or more symbols (the dots of a bass clef, the strokes of a sharp, a piece
// cut from a stem). Pieces join while a contact measure over a coarse cell grid says they touch or
// nearly touch, or when they were cut from one object; a cluster never grows beyond six by ten
// staff spaces. The enumeration of the ways a cluster splits into connected groups serves the
// cluster interpretation.

#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/links/LinkPool.h"

#include <cstdint>

constexpr int kContactGridRows = 50;
constexpr int kContactGridColumns = 30;
constexpr int kMaxClusterMembers = 8;
constexpr int kMaxSubsets = 512;
constexpr int kMaxPartitions = 2000;

struct PartitionRecord
{
    int nCount;
    int anSubset[kMaxClusterMembers];
};

struct PartitionResult
{
    int nSubsetCount;
    const int* pnSubsets; // member masks
    int nPartitionCount;
    const PartitionRecord* pstPartitions;
    int nReserved;
};

struct SymbolGroupingState
{
    uint8_t* pbOtherSymbolMask = nullptr; // W x H bytes
    int nMaskWidth = 0;                   // W
    int nMaskHeight = 0;                  // H
    uint8_t abContactGrid[kContactGridRows][kContactGridColumns];
    int anSubsets[kMaxSubsets];
    int anLevelEnd[kMaxClusterMembers + 1];
    PartitionRecord* pstPartitions = nullptr;
};
extern thread_local SymbolGroupingState gSymbolGrouping;

int FindOtherSymbols();
void GroupOtherSymbols();
int OtherSymbolDistance(BLLINK* pA, BLLINK* pB);
EngineRect GetClusterRect(BLLINK* pNode);
EngineRect GetClustersRect(BLLINK* pA, BLLINK* pB);
int ListClusterMembers(BLLINK* pNode, int* pnOut);
int MeasurePairCompactness(const int* pnFirst, int nFirst, const int* pnSecond, int nSecond,
                           const EngineRect& box);
// Never above MeasurePairCompactness of the same sets and box: drawn from how near the cells the two sets
// can mark come, without drawing the grid.
int PairCompactnessFloor(const int* pnFirst, int nFirst, const int* pnSecond, int nSecond, const EngineRect& box);
int ScoreGridContacts(int nColumns, int nRows);
PartitionResult EnumerateSymbolPartitions(const uint8_t* pMatrix, int n, int nLimit);

void FreeSymbolGrouping();
