#pragma once

// The symbol link graph: which found objects belong together (a head and its stem, a stem and its
// beam or flag, an accidental and its note, a dot and its note, the members of a key signature...).
// One undirected graph over engine object ids (EngineObjectIds.h); every link carries a role for
// each side and a value, a cost (positive, smaller is better) or -1 for a link without cost. The
// per-object passes read it to decide the musical meaning, delete rejected objects through it, and
// save and restore it whole to try alternatives.
//
// Nodes are numbered in the order they were added; lookups by (type, index) go through an index
// sorted by (type, index), rebuilt after nodes were added. A node is never removed: deleting it
// drops its partners' links to it and marks it deleted, and it keeps its own entries.
//
// Life cycle: nodes from stage 74 on, links from stage 75, FreeDistinctAll in the engine-wide
// release. Lookups of absent nodes, link numbers out of range, a missing back entry, unknown types
// and a second snapshot raise OCRException; a failed allocation raises EngineMemoryError.

#include "foundation/core/CMPoint.h"

#include <cstdint>

constexpr int kDistinctGrowth = 1000;
constexpr int kAnyRole = 999;

struct DistinctLink
{
    int nTarget; // node number
    int nRole;   // this side's role
    int nValue;  // cost, positive; -1 for a link without cost
};

struct DistinctNode
{
    int nType;
    int nIndex;
    DistinctLink* pLinks; // null when there is none
    int nLinkCount;
    bool bMarkA; // scratch flags of the per-object passes
    bool bMarkB;
    uint8_t abReserved[2];
    uint32_t nDeleted; // 1 once deleted
};

struct DistinctGraph
{
    DistinctNode* pstDistincpt = nullptr;
    int nDistincptNum = 0;
    int nDistincptMax = 0;
    int* pdwSortDistincpt = nullptr; // node numbers by (type, index); valid while bSorted
    int nSortMax = 0;
    bool bSorted = false;
    DistinctNode* pstSnapshot = nullptr; // a deep copy, at most one
    int nSnapshotNum = 0;
    int nSnapshotMax = 0;
};
extern thread_local DistinctGraph gDistinct;

typedef bool (*ObjectTypePredicate)(int nType);
typedef void (*DistinctVisitFunc)(int nNode, void* pUser);

// Building ------------------------------------------------------------------------------------
void AddDistinctObject(int nType, int nIndex);
// The node number of (type, index); asserts that it exists.
int FindDistinctObject(int nType, int nIndex);
// A side that already has an entry for the other node keeps it unchanged.
void LinkObjects(int nTypeA, int nIndexA, int nRoleA, int nTypeB, int nIndexB, int nRoleB, int nValue);
// LinkObjects when role A is not 0: how every linking rule applies its (role A, role B, value).
void LinkIfRole(int nTypeA, int nIndexA, int nTypeB, int nIndexB, int nRoleA, int nRoleB, int nValue);
void LinkPlain(int nTypeA, int nIndexA, int nTypeB, int nIndexB);
void UnlinkObjects(int nTypeA, int nIndexA, int nTypeB, int nIndexB);
// Drops the partners' links to the node, removes the object from its table when bDeleteObject,
// and marks the node deleted. Nothing happens to a node already deleted.
void DeleteDistinctObject(int nType, int nIndex, bool bDeleteObject);

// Reading -------------------------------------------------------------------------------------
// Calls pfnVisit for every live node in (type, index) order.
void ForEachDistinctObject(DistinctVisitFunc pfnVisit, void* pUser);
int GetLinkCount(int nNode);
int GetLinkedObject(int nNode, int i);
int GetLinkRole(int nNode, int i);
int GetLinkValue(int nNode, int i);
// The role stored on the partner's entry pointing back to nNode.
int GetBackLinkRole(int nNode, int i);
// x = index, y = type.
CMPoint GetDistinctKey(int nNode);
// The index of the node of type B linked to A with a positive value and the role (kAnyRole: any)
// on A's side that has the smallest value, the first in link order on ties; -1 when none.
int FindBestLinked(int nTypeA, int nIndexA, int nTypeB, int nRole);
// The indices of all such nodes in link order, at most nMax; returns how many.
int ListLinked(int nTypeA, int nIndexA, int nTypeB, int nRole, int* pnOut, int nMax);
// The packed id of the cheapest positively linked node whose type the predicate accepts;
// kNoObjectId when none.
int64_t FindBestLinkedWhere(int nTypeA, int nIndexA, ObjectTypePredicate pfnPredicate);

int GetStemBeams(int nStem, int* pnOut);  // room for 10
int GetBeamStems(int nBeam, int* pnOut);  // room for 40
int GetStemNotes(int nStem, int* pnOut);  // room for kChordNoteSlots
int GetNoteStem(int nNote, bool bFlagged);
int64_t GetStemFlag(int nStem);
int64_t GetLinkedNoteLike(int nType, int nIndex);

// Centre of an element (x column, y row); unknown types raise the program error.
CMPoint GetObjectCentre(int nType, int nIndex);

struct ClefReference
{
    int nStaff;
    int nStep; // even staff step of the clef's reference line
    int nRemainder;
};
ClefReference GetClefReference(int nSymbol);

// Marks ---------------------------------------------------------------------------------------
void SetMarkA(int nNode);
void ClearMarkA(int nNode);
bool IsMarkA(int nNode);
void SetMarkB(int nNode);
void ClearMarkB(int nNode);
bool IsMarkB(int nNode);
void ClearAllMarksB();
int CountLiveDistinct();

// Snapshot and release ------------------------------------------------------------------------
void SaveDistinctSnapshot();
void RestoreDistinctSnapshot();
void FreeDistinctObjects();
void FreeDistinctSnapshot();
// Both, and the sorted index; leaves the graph empty.
void FreeDistinctAll();
