#pragma once

// A bucket grid over page pixels that finds the items whose centre lies in a rectangle without
// scanning every item. Cells have power-of-two sides so that a cell number is two shifts and a
// multiply. Items are plain numbers; the grid asks a centre callback for an item's position
// whenever it registers or removes it and keeps the registered centre for its queries, so an item's
// centre must not change while the item is registered.
//
// Entries 0 .. cells - 1 are the list heads of the cells (value kSegEmptyHead, next = first entry
// of the cell); every later entry holds one registered item. Entries are never given to another item:
// removing an item only unlinks its entry (RelinkInSegGrid may link it again for the same item), so
// m_nCurrentSegCount never goes down.

#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"

#include <climits>
#include <cstdint>

constexpr int kSegEmptyHead = INT_MIN; // value of every cell head
constexpr int kSegGridGrowth = 10000;  // least entries added when the entry array is full
// A query rectangle this far outside the grid is taken as a caller's mistake and yields nothing,
// even where it still overlaps the grid.
constexpr int kSegQueryMarginBefore = 1000;
constexpr int kSegQueryMarginRight = 2500;
constexpr int kSegQueryMarginBelow = 1000;

// The centre of an item as a point whose x holds the row and y the column (page pixels).
typedef CMPoint (*SegCenterFunc)(int nItem);

struct SEGENTRY
{
    int nValue; // item number, kSegEmptyHead for a cell head
    int nNext;  // entry number of the next entry in the same cell, -1 at the end
    // The item's centre when it was registered, which stays its centre while it is (unused in a head). A
    // query tests these instead of asking the callback for every item of every cell it visits.
    int nRow;
    int nColumn;
};

struct SEGGRID
{
    int m_nSegWidth;     // columns covered, 0 .. m_nSegWidth - 1
    int m_nSegHeight;    // rows covered, 0 .. m_nSegHeight - 1
    int m_nHoriSegBits;  // log2 of the cell width in pixels
    int m_nVertSegBits;  // log2 of the cell height in pixels
    int m_nHoriSegCount; // cells across
    int m_nVertSegCount; // cells down
    SegCenterFunc m_pfnCenter;
    int m_nCurrentSegCount;   // entries in use
    int m_nAllocatedSegCount; // entries allocated
    SEGENTRY* m_pstEntries;
    // A bit a cell, set while its list holds an entry, column cell by column cell (m_nUsedWords words each, bit
    // r of a column's words for row cell r). A query walks a column of cells 64 at a time and visits only the
    // used ones: most cells of a wide search rectangle are empty, and reading each head was a cache miss.
    uint64_t* m_pnUsedBits;
    int m_nUsedWords;
};

extern thread_local SEGGRID* gpstSegments; // the grid of the link pool
extern thread_local SEGGRID* gpstSegInfo;  // the grid of the object position registry

// Builds a grid over nWidth x nHeight pixels into *ppGrid, which must be empty. The cell sides are
// rounded by SegGridBitsFor; a page narrower (or lower) than one cell uses cells of about half its
// size instead. All four numbers must be positive. A failed allocation throws EngineMemoryError and
// leaves *ppGrid null.
void CreateSegGrid(SEGGRID** ppGrid, SegCenterFunc pfnCenter, int nCellWidth, int nCellHeight, int nWidth,
                   int nHeight);
// Frees the grid (null allowed) and nulls the variable.
void FreeSegGrid(SEGGRID** ppGrid);

// log2 of the cell side used for a requested side of n pixels: 1 -> 0, 2 -> 1, 3 to 5 -> 2, else the
// smallest b with 2^b >= (11n + 8) / 16, which rounds n down by about a third before taking the
// next power of two.
int SegGridBitsFor(int n);

// Makes room for nEntries entries in all (cell heads included) at once, where a caller knows how many
// registrations will come; the entries in use stay as they are.
void ReserveSegGrid(SEGGRID* pGrid, int nEntries);
// Registers an item at the centre its callback gives now; the centre must lie inside the grid.
void AddToSegGrid(SEGGRID* pGrid, int nItem);
// Registers items 0 .. n - 1 in order.
void AddAllToSegGrid(SEGGRID* pGrid, int n);
// Unlinks the first entry of the item's cell that holds the item; nothing happens when there is
// none. The centre must be the one the item had when it was added.
void RemoveFromSegGrid(SEGGRID* pGrid, int nItem);

// RemoveFromSegGrid that returns the unlinked entry's number (-1 when there was none), for RelinkInSegGrid.
int UnlinkFromSegGrid(SEGGRID* pGrid, int nItem);
// Registers the item again after UnlinkFromSegGrid gave nEntry: where its centre has not moved, that entry
// goes first in its cell, which is the list a fresh registration makes, without a new entry at the end of
// the array. Else (or with nEntry -1) it is AddToSegGrid.
void RelinkInSegGrid(SEGGRID* pGrid, int nItem, int nEntry);

// Writes the items whose centre lies in *pRect (right and bottom exclusive) to pnOut and returns
// their number, in order of column cell, then row cell, and within a cell the most recently
// registered first. When more than nMax items are due the result is nMax + 1 and pnOut holds the
// first nMax. A rectangle far outside the grid (more than 1,000 pixels before the origin, more
// than 2,500 columns beyond the right edge or 1,000 rows below the bottom) yields nothing; any
// other one is clamped to the grid in place.
int QuerySegGrid(SEGGRID* pGrid, tagRECT* pRect, int* pnOut, int nMax);
