#pragma once

// The object position registry: from stage 25 on, every line-like object the engine finds is
// registered by its two end points, so that later stages can ask which objects of one kind have a
// point inside a rectangle without walking every table. The points live in one flat array and are
// indexed by the spatial grid gpstSegInfo (32 x 32-pixel cells over the page).
//
// Registration kinds come in pairs, one per end of an object, and name the table the object lives
// in (they are not object types; ObjectTypeOfKind maps them):
//   0, 1   beam lines (ends)             -> type 3
//   2, 3   ledger lines (left, right)    -> type 7
//   4, 5   note heads (left, right edge) -> type 2
//   6, 7   column bars (top, bottom)     -> type 1
//   8, 9   bar infos (top, bottom)       -> type 6
//   10, 11 traced curves (ends)          -> type 5
// An object has at most one point per kind, so (kind, index) names a point.
//
// Life cycle: InitLnHeadpts after the staff stages, RegisterObjectPoint while the tables are
// built, FindObjectsInRect and UnregisterObjectPoints afterwards, FreeLnHeadpts in the engine-wide
// release (which leaves the registry empty again). Broken preconditions raise OCRException; a
// failed allocation raises EngineMemoryError; in both cases FreeLnHeadpts frees what was built.

#include "foundation/core/CMRect.h"

#include <climits>

constexpr int kRegistryKindCount = 12;
constexpr int kRegistryGrowth = 2000; // records added when the array is full
constexpr int kRegistryCellSize = 32; // pixels, both sides
constexpr int kRemovedPoint = INT_MIN; // row and column of a removed point

struct LnHeadpt
{
    int nKind;   // registration kind 0 .. 11
    int nIndex;  // the object's index in its own table
    int nRow;    // page row; kRemovedPoint once removed
    int nColumn; // page column; kRemovedPoint once removed
};

struct LnHeadptTable
{
    LnHeadpt* pstLnHeadpt = nullptr;      // the records, nLnHeadptCur of them in use
    int nLnHeadptCur = 0;
    int nLnHeadptMax = 0;                 // records allocated
    LnHeadpt** ppLnHeadptSorted = nullptr; // by kind, then index; null when it must be rebuilt
    // The grid's answer to a query, before it is cut to one kind: kept between queries, since clearing a
    // block as large as the registry on every query cost more than the query.
    int* pnQueryScratch = nullptr;
    int nQueryScratchMax = 0;
};
extern thread_local LnHeadptTable gLnHeadpt;

// The object type (of the symbol link graph) whose table a kind belongs to; another kind raises
// OCRException.
int ObjectTypeOfKind(int nKind);

// Starts an empty registry over the page bitmap's area; the registry must be empty.
void InitLnHeadpts();
// Registers one point. Row and column must not be negative; a point at or beyond the page's lower
// or right edge is dropped (the object is then not found through that end).
void RegisterObjectPoint(int nKind, int nIndex, int nRow, int nColumn);
// Writes to *ppnOut (a new engine block, freed by the caller with EngineFree) the object indices
// of kind nKind that have a point inside *pRect (right and bottom exclusive), in the grid's query
// order, and returns how many. The rectangle is clamped to the page in place. With no point
// registered (or no registry at all) the answer is 0 and *ppnOut is null.
int FindObjectsInRect(int nKind, tagRECT* pRect, int** ppnOut);
// Removes the point (kind, index) from the grid; nothing happens when there is none or it is
// already removed.
void UnregisterObjectPoints(int nKind, int nIndex);
// Frees the records, the sorted index and the grid; leaves the registry empty.
void FreeLnHeadpts();
