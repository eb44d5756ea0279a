#pragma once

// Tuplets printed as a number over or under a beam group: every beam group of three or more chords
// in a bar is measured (its duration counted from its beams, the box of its stem ends) and the
// number list (SymbolCollectors.h) is searched for a number near the group that divides the group's
// note count. Each match becomes a record of the tuplet list, which the tuplet ratios write into
// the chords. Numbers come from the recognised-symbol list, so without it the list stays empty.
// Built once per page at stage 99 and released with the page tables.

#include <cstdint>

struct EngineRect;

struct TupletRecord
{
    int32_t nSystem;
    int32_t nStaff; // within the system
    int32_t nBar;   // within the staff
    int32_t nBeamId;
    int32_t nNumber; // as printed
};

struct TupletList
{
    TupletRecord* pstRecord = nullptr;
    int nRecordNum = 0;
    int nRecordRoom = 0;
};
extern thread_local TupletList gTuplets;

constexpr int kNoTupletNumber = 255;

// Sum over the page's bars, in walk order, of the top number of the time signature in force
// (4/4 until the first one). The list starts with this room and grows past it when a page yields
// more tuplets.
int TupletListCapacity();
// Builds the tuplet list; returns its count.
int FindTuplets();
// The first number of the number list that fits the stem-end box (page pixels): near it, above 1,
// at least the node count and dividing the group's note units; 255 when none does.
int FindTupletNumber(const EngineRect& box, int nUnits, int nNodeCount);
void FreeTupletList();

// Tuplet ratio packed as (normal count x 65536) + actual count.
int PackRatio(int nNormal, int nActual);
// For each tuplet record, every chord of its bar with its beam id gets that id as tuplet id and,
// for printed numbers 2 to 11, the packed ratio.
void ApplyTupletRatios();
