/*
 * Keeps a graph whose nodes name engine objects by type and index and whose links carry a role and
 * a value in both directions. Objects are added first; LinkObjects and the queries then find them
 * through an index that is sorted again when a lookup or walk follows an add. Deleting a node
 * removes its neighbours' links to it but leaves the node in place, so node numbers stay valid.
 * One snapshot can be saved and later put back as the graph.
 */
#include "recognition/engine/registry/SymbolLinkGraph.h"

#include "recognition/engine/ResultTree.h"

#include "recognition/engine/registry/BarInfoRegistration.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/registry/EngineObjectIds.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/staff/LedgerLines.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/text/TextLines.h"
#include "recognition/engine/lines/TracedCurves.h"

#include <climits>
#include <cstring>

thread_local DistinctGraph gDistinct;

namespace {

// Accepts deleted nodes as well. The reference is good until AddDistinctObject grows the array.
DistinctNode& Node(int nNode)
{
    OcrAssert(nNode >= 0 && nNode < gDistinct.nDistincptNum);
    return gDistinct.pstDistincpt[nNode];
}

// The sorted items are node numbers, so the keys are fetched from the thread's graph. LookUp's
// binary search depends on this same order: type first, then index.
int CompareNodeKeys(const void* a, const void* b)
{
    const DistinctNode& nodeA = gDistinct.pstDistincpt[*static_cast<const int*>(a)];
    const DistinctNode& nodeB = gDistinct.pstDistincpt[*static_cast<const int*>(b)];
    if (nodeA.nType != nodeB.nType)
        return nodeA.nType < nodeB.nType ? -1 : 1;
    if (nodeA.nIndex != nodeB.nIndex)
        return nodeA.nIndex < nodeB.nIndex ? -1 : 1;
    return 0;
}

// Adding a run of nodes costs one sort, done at the next lookup or walk. Nodes 0, 1, 2 with keys
// (3,0), (1,5), (1,2) give the index 2, 1, 0. Deleted nodes stay in it, so a deletion needs no new
// sort.
void SortIfNeeded()
{
    if (gDistinct.bSorted)
        return;
    int n = gDistinct.nDistincptNum;
    if (gDistinct.nSortMax < gDistinct.nDistincptMax) {
        // The old contents are rebuilt below, so the buffer is replaced rather than resized. The
        // size goes to 0 first, so that a failed allocation does not leave a size without a
        // buffer.
        EngineFree(&gDistinct.pdwSortDistincpt);
        gDistinct.nSortMax = 0;
        EngineAllocOrThrow(&gDistinct.pdwSortDistincpt,
                           EngineByteCount(gDistinct.nDistincptMax, static_cast<int>(sizeof(int))));
        gDistinct.nSortMax = gDistinct.nDistincptMax;
    }
    for (int i = 0; i < n; ++i)
        gDistinct.pdwSortDistincpt[i] = i;
    MergeSort(gDistinct.pdwSortDistincpt, n, static_cast<int>(sizeof(int)), CompareNodeKeys);
    gDistinct.bSorted = true;
}

// The node number of (type, index), or -1.
int LookUp(int nType, int nIndex)
{
    // Deleted nodes are found too; callers that care test nDeleted. If a key was added twice, the
    // search returns whichever of the two it meets first.
    SortIfNeeded();
    int nLow = 0;
    int nHigh = gDistinct.nDistincptNum - 1;
    while (nLow <= nHigh) {
        int nMid = nLow + (nHigh - nLow) / 2;
        int nNode = gDistinct.pdwSortDistincpt[nMid];
        const DistinctNode& node = gDistinct.pstDistincpt[nNode];
        if (node.nType == nType && node.nIndex == nIndex)
            return nNode;
        bool bLess = node.nType < nType || (node.nType == nType && node.nIndex < nIndex);
        if (bLess)
            nLow = nMid + 1;
        else
            nHigh = nMid - 1;
    }
    return -1;
}

bool HasLinkTo(const DistinctNode& node, int nTarget)
{
    for (int i = 0; i < node.nLinkCount; ++i)
        if (node.pLinks[i].nTarget == nTarget)
            return true;
    return false;
}

void AppendLink(DistinctNode* pNode, int nTarget, int nRole, int nValue)
{
    OcrAssert(pNode->nLinkCount < INT_MAX);
    int n = pNode->nLinkCount;
    // A list emptied by RemoveLinksTo keeps its block, so a count of 0 can go with a non-null
    // pointer; the resize branch then grows it from 0 to 1.
    if (!pNode->pLinks)
        EngineAllocOrThrow(&pNode->pLinks, static_cast<int>(sizeof(DistinctLink)));
    else
        EngineResizeOrThrow(&pNode->pLinks, n, n + 1, static_cast<int>(sizeof(DistinctLink)));
    pNode->pLinks[n] = {nTarget, nRole, nValue};
    pNode->nLinkCount = n + 1;
}

// Removes every entry of the node that points at nTarget; the rest close up in order.
void RemoveLinksTo(DistinctNode* pNode, int nTarget)
{
    // Compacts in place: targets 4, 7, 4, 9 without 4 become 7, 9. Order matters because the
    // best-link searches settle equal values by the earlier entry.
    int nKept = 0;
    for (int i = 0; i < pNode->nLinkCount; ++i) {
        if (pNode->pLinks[i].nTarget != nTarget)
            pNode->pLinks[nKept++] = pNode->pLinks[i];
    }
    pNode->nLinkCount = nKept;
}

// Link arrays go before the node array that holds their pointers. nCount must cover initialised
// nodes only, as the records beyond it have no valid pLinks.
void FreeNodeArray(DistinctNode** ppNodes, int nCount)
{
    if (*ppNodes) {
        for (int i = 0; i < nCount; ++i)
            EngineFree(&(*ppNodes)[i].pLinks);
    }
    EngineFree(ppNodes);
}

// A deep copy of nCount nodes into a new array of nMax records. On failure everything copied so
// far is freed again before the memory error leaves.
DistinctNode* CopyNodes(const DistinctNode* pSource, int nCount, int nMax)
{
    DistinctNode* pCopy = nullptr;
    // At least one record is allocated, so that the snapshot of an empty graph is still a non-null
    // pointer, which RestoreDistinctSnapshot takes as proof that one was saved.
    EngineAllocOrThrow(&pCopy, EngineByteCount(MaxInt(nMax, 1), static_cast<int>(sizeof(DistinctNode))));
    for (int i = 0; i < nCount; ++i) {
        pCopy[i] = pSource[i];
        // The assignment above copied the source's pointer; clearing it keeps the two graphs from
        // sharing, and later freeing, one link array.
        pCopy[i].pLinks = nullptr;
        if (pSource[i].nLinkCount == 0 || !pSource[i].pLinks)
            continue;
        int nBytes = EngineByteCount(pSource[i].nLinkCount, static_cast<int>(sizeof(DistinctLink)));
        if (nBytes < 0 || !EngineAlloc(&pCopy[i].pLinks, nBytes)) {
            pCopy[i].nLinkCount = 0;
            // Node i has no links of its own yet, so nodes 0 to i - 1 are the ones with link
            // arrays to free.
            FreeNodeArray(&pCopy, i);
            ThrowEngineMemoryError();
        }
        std::memcpy(pCopy[i].pLinks, pSource[i].pLinks, static_cast<size_t>(nBytes));
    }
    return pCopy;
}

void DeleteObjectFromItsTable(int nType, int nIndex)
{
    switch (nType) {
    case 1:
        DeleteColBarObject(nIndex);
        return;
    case 2:
        UnregisterNoteHead(nIndex);
        return;
    case 3:
        DeleteBeamLineObject(nIndex);
        return;
    case 5:
        UnregisterCurve(nIndex);
        return;
    case 6:
        UnregisterBarInfo(nIndex);
        return;
    case 7:
        UnregisterLedgerLine(nIndex);
        return;
    case 29:
        DeleteTextLineWord(nIndex);
        return;
    case 30:
        // The word is emptied in place, so the indices of the other items do not shift.
        GetTableWord(&gSecondTextLines, nIndex)->szText[0] = '\0';
        return;
    default:
        if (IsFoundSymbolType(nType)) {
            DeleteFoundSymbol(nIndex);
            return;
        }
        ThrowProgError("DeleteDistinctObject", __LINE__);
    }
}

bool IsFlagType(int nType)
{
    return IsFlagKind(nType);
}

} // namespace

// Does not look for an existing node with the same key, so the caller must add an object once. The
// new node's number is the count before the call.
void AddDistinctObject(int nType, int nIndex)
{
    OcrAssert(nType >= 0);
    DistinctGraph& g = gDistinct;
    // Room for this node and one more, as the lookups have always had.
    if (g.nDistincptNum + 2 > g.nDistincptMax) {
        OcrAssert(g.nDistincptMax <= INT_MAX - kDistinctGrowth);
        int nNew = g.nDistincptMax + kDistinctGrowth;
        if (!g.pstDistincpt)
            EngineAllocOrThrow(&g.pstDistincpt, EngineByteCount(nNew, static_cast<int>(sizeof(DistinctNode))));
        else
            EngineResizeOrThrow(&g.pstDistincpt, g.nDistincptMax, nNew, static_cast<int>(sizeof(DistinctNode)));
        g.nDistincptMax = nNew;
    }
    DistinctNode& node = g.pstDistincpt[g.nDistincptNum];
    // Starts the node with no links, not deleted and both marks off; memory gained by growing is
    // not assumed to be zero.
    std::memset(&node, 0, sizeof node);
    node.nType = nType;
    node.nIndex = nIndex;
    g.nDistincptNum += 1;
    g.bSorted = false;
}

// For objects that must already be in the graph: a missing one fails the assertion, while a
// deleted one is still returned.
int FindDistinctObject(int nType, int nIndex)
{
    int nNode = LookUp(nType, nIndex);
    OcrAssert(nNode >= 0);
    return nNode;
}

// Both directions get the same value but their own role. A pair already linked keeps its first
// role and value. Linking an object to itself stores one entry, with nRoleA, because the second
// test then finds the first entry.
void LinkObjects(int nTypeA, int nIndexA, int nRoleA, int nTypeB, int nIndexB, int nRoleB, int nValue)
{
    int a = FindDistinctObject(nTypeA, nIndexA);
    int b = FindDistinctObject(nTypeB, nIndexB);
    if (!HasLinkTo(Node(a), b))
        AppendLink(&Node(a), b, nRoleA, nValue);
    if (!HasLinkTo(Node(b), a))
        AppendLink(&Node(b), a, nRoleB, nValue);
}

// Role 0 on the A side means no relation, and nothing is stored. nRoleB is not tested.
void LinkIfRole(int nTypeA, int nIndexA, int nTypeB, int nIndexB, int nRoleA, int nRoleB, int nValue)
{
    if (nRoleA != 0)
        LinkObjects(nTypeA, nIndexA, nRoleA, nTypeB, nIndexB, nRoleB, nValue);
}

// The value -1 hides these links from FindBestLinked, ListLinked and FindBestLinkedWhere, which
// skip values of 0 or less. They can still be reached by position through GetLinkedObject.
void LinkPlain(int nTypeA, int nIndexA, int nTypeB, int nIndexB)
{
    LinkObjects(nTypeA, nIndexA, -1, nTypeB, nIndexB, -1, -1);
}

void UnlinkObjects(int nTypeA, int nIndexA, int nTypeB, int nIndexB)
{
    int a = FindDistinctObject(nTypeA, nIndexA);
    int b = FindDistinctObject(nTypeB, nIndexB);
    RemoveLinksTo(&Node(a), b);
    RemoveLinksTo(&Node(b), a);
}

// A second call for the same object returns early, so its table entry is deleted at most once.
// With bDeleteObject false the object leaves the graph but stays in its table.
void DeleteDistinctObject(int nType, int nIndex, bool bDeleteObject)
{
    int n = FindDistinctObject(nType, nIndex);
    if (Node(n).nDeleted)
        return;
    for (int i = 0; i < Node(n).nLinkCount; ++i) {
        int nTarget = Node(n).pLinks[i].nTarget;
        // Removing a self link here would shorten the very list the loop is walking.
        if (nTarget != n) // the node keeps its own entries
            RemoveLinksTo(&Node(nTarget), n);
    }
    if (bDeleteObject)
        DeleteObjectFromItsTable(nType, nIndex);
    Node(n).nDeleted = 1;
}

// Visits live nodes by type, then index. The deleted flag is read just before the call, so a node
// deleted by an earlier visit is skipped.
void ForEachDistinctObject(DistinctVisitFunc pfnVisit, void* pUser)
{
    SortIfNeeded();
    int nCount = gDistinct.nDistincptNum;
    for (int i = 0; i < nCount; ++i) {
        // Re-read every time: a visit that adds nodes may rebuild the index.
        SortIfNeeded();
        int nNode = gDistinct.pdwSortDistincpt[i];
        if (!gDistinct.pstDistincpt[nNode].nDeleted)
            pfnVisit(nNode, pUser);
    }
}

int GetLinkCount(int nNode)
{
    return Node(nNode).nLinkCount;
}

namespace {
const DistinctLink& Link(int nNode, int i)
{
    const DistinctNode& node = Node(nNode);
    OcrAssert(i >= 0 && i < node.nLinkCount);
    return node.pLinks[i];
}
} // namespace

int GetLinkedObject(int nNode, int i)
{
    return Link(nNode, i).nTarget;
}

int GetLinkRole(int nNode, int i)
{
    return Link(nNode, i).nRole;
}

int GetLinkValue(int nNode, int i)
{
    return Link(nNode, i).nValue;
}

// The role stored at the other end. After LinkObjects with nRoleA 4 and nRoleB 6 on a new pair,
// A's node reads 4 from GetLinkRole and 6 from here. A deleted node still has its own entries but
// its neighbours have none back, so asking it raises the program error.
int GetBackLinkRole(int nNode, int i)
{
    const DistinctNode& other = Node(Link(nNode, i).nTarget);
    for (int k = 0; k < other.nLinkCount; ++k)
        if (other.pLinks[k].nTarget == nNode)
            return other.pLinks[k].nRole;
    ThrowProgError("GetBackLinkRole", __LINE__);
}

// Packs the key as x = index and y = type, the reverse of the usual argument order.
CMPoint GetDistinctKey(int nNode)
{
    const DistinctNode& node = Node(nNode);
    return CMPoint(node.nIndex, node.nType);
}

// Returns the table index, not the node number, of the neighbour with the lowest positive value,
// or -1 if none fits. With values 30, 12, 12 the second entry wins, as an equal value does not
// replace an earlier one.
int FindBestLinked(int nTypeA, int nIndexA, int nTypeB, int nRole)
{
    const DistinctNode& node = Node(FindDistinctObject(nTypeA, nIndexA));
    int nBest = -1;
    int nBestValue = INT_MAX;
    for (int i = 0; i < node.nLinkCount; ++i) {
        const DistinctLink& link = node.pLinks[i];
        if (link.nValue <= 0 || (nRole != kAnyRole && link.nRole != nRole))
            continue;
        const DistinctNode& other = gDistinct.pstDistincpt[link.nTarget];
        if (other.nType != nTypeB)
            continue;
        if (nBest < 0 || link.nValue < nBestValue) {
            nBest = other.nIndex;
            nBestValue = link.nValue;
        }
    }
    return nBest;
}

// Writes table indices in link order and stops silently at nMax, so a result equal to nMax may
// mean that more were linked.
int ListLinked(int nTypeA, int nIndexA, int nTypeB, int nRole, int* pnOut, int nMax)
{
    const DistinctNode& node = Node(FindDistinctObject(nTypeA, nIndexA));
    int nCount = 0;
    for (int i = 0; i < node.nLinkCount && nCount < nMax; ++i) {
        const DistinctLink& link = node.pLinks[i];
        if (link.nValue <= 0 || (nRole != kAnyRole && link.nRole != nRole))
            continue;
        const DistinctNode& other = gDistinct.pstDistincpt[link.nTarget];
        if (other.nType == nTypeB)
            pnOut[nCount++] = other.nIndex;
    }
    return nCount;
}

// The predicate can accept several types, so the answer is a packed id holding both type and
// index; kNoObjectId means no match. The predicate sees the type stored when the node was added.
int64_t FindBestLinkedWhere(int nTypeA, int nIndexA, ObjectTypePredicate pfnPredicate)
{
    const DistinctNode& node = Node(FindDistinctObject(nTypeA, nIndexA));
    int64_t nBest = kNoObjectId;
    int nBestValue = INT_MAX;
    bool bFound = false;
    for (int i = 0; i < node.nLinkCount; ++i) {
        const DistinctLink& link = node.pLinks[i];
        if (link.nValue <= 0)
            continue;
        const DistinctNode& other = gDistinct.pstDistincpt[link.nTarget];
        if (!pfnPredicate(other.nType))
            continue;
        if (!bFound || link.nValue < nBestValue) {
            nBest = MakeObjectId(other.nType, other.nIndex);
            nBestValue = link.nValue;
            bFound = true;
        }
    }
    return nBest;
}

// The caller's array must hold 10 entries; GetBeamStems needs 40 and GetStemNotes kChordNoteSlots.
int GetStemBeams(int nStem, int* pnOut)
{
    return ListLinked(1, nStem, 3, kAnyRole, pnOut, 10);
}

int GetBeamStems(int nBeam, int* pnOut)
{
    return ListLinked(3, nBeam, 1, kAnyRole, pnOut, 40);
}

int GetStemNotes(int nStem, int* pnOut)
{
    return ListLinked(1, nStem, 2, kAnyRole, pnOut, kChordNoteSlots);
}

// The role is read from the note's side of the link: 6 for a flagged stem, 4 otherwise. Returns -1
// if there is none.
int GetNoteStem(int nNote, bool bFlagged)
{
    return FindBestLinked(2, nNote, 1, bFlagged ? 6 : 4);
}

// The type half of the returned id is the flag's kind, which FlagHookCount accepts directly.
int64_t GetStemFlag(int nStem)
{
    return FindBestLinkedWhere(1, nStem, IsFlagType);
}

int64_t GetLinkedNoteLike(int nType, int nIndex)
{
    return FindBestLinkedWhere(nType, nIndex, IsNoteLikeType);
}

// Types described by two ends leave the switch with both points set and share the midpoint at the
// bottom; the others return at once. Halving truncates: ends (10, 20) and (13, 40) give (11, 30).
CMPoint GetObjectCentre(int nType, int nIndex)
{
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    switch (nType) {
    case 1:
        GetColBarTop(nIndex, &x0, &y0);
        GetColBarBottom(nIndex, &x1, &y1);
        break;
    case 2:
        GetNoteCentre(nIndex, &x0, &y0);
        return CMPoint(x0, y0);
    case 3:
        GetBeamLineStart(nIndex, &x0, &y0);
        GetBeamLineEnd(nIndex, &x1, &y1);
        break;
    case 5:
        GetCurveStart(nIndex, &x0, &y0);
        GetCurveEnd(nIndex, &x1, &y1);
        break;
    case 6:
        GetBarInfoCentre(nIndex, &x0, &y0);
        return CMPoint(x0, y0);
    case 7:
        GetLedgerCentre(nIndex, &x0, &y0);
        return CMPoint(x0, y0);
    case 29:
    case 30: {
        const TextWord* pWord = GetTableWord(nType == 29 ? &gTextLines : &gSecondTextLines, nIndex);
        return CMPoint((pWord->nLeft + pWord->nRight) / 2, (pWord->nTop + pWord->nBottom) / 2);
    }
    default:
        if (IsFoundSymbolType(nType)) {
            FoundSymbolRect rect = GetFoundSymbolRect(nIndex);
            return CMPoint((rect.nLeft + rect.nRight) / 2, (rect.nTop + rect.nBottom) / 2);
        }
        ThrowProgError("GetObjectCentre", __LINE__);
    }
    return CMPoint((x0 + x1) / 2, (y0 + y1) / 2);
}

// Kinds 58 and 60 get a fixed step whatever their measured height; kind 59 is measured against the
// nearest staff.
ClefReference GetClefReference(int nSymbol)
{
    int nKind = GetFoundSymbolKind(nSymbol);
    CMPoint centre = GetObjectCentre(nKind, nSymbol);
    ClefReference reference;
    reference.nStaff = GetNearestStaff(centre.y(), centre.x());
    reference.nRemainder = 0;
    switch (nKind) {
    case 58:
        reference.nStep = 2;
        break;
    case 60:
        reference.nStep = -2;
        break;
    case 59: {
        // A C clef's reference is a line: an odd step moves to the line on the side of the rest.
        StaffStepPos pos = GetStaffStepPos(centre.y(), centre.x(), reference.nStaff);
        reference.nStep = pos.nStep;
        // Testing against 0 also catches negative odd steps, whose remainder is -1. Step 3 with
        // offset -1 becomes 2, with offset 1 it becomes 4.
        if (pos.nStep % 2 != 0)
            reference.nStep += pos.nOffset <= 0 ? -1 : 1;
        break;
    }
    default:
        ThrowProgError("GetClefReference", __LINE__);
    }
    return reference;
}

// Marks A and B are independent flags in the node, so a snapshot saves and restores them with it.
void SetMarkA(int nNode)
{
    Node(nNode).bMarkA = true;
}

void ClearMarkA(int nNode)
{
    Node(nNode).bMarkA = false;
}

bool IsMarkA(int nNode)
{
    return Node(nNode).bMarkA;
}

void SetMarkB(int nNode)
{
    Node(nNode).bMarkB = true;
}

void ClearMarkB(int nNode)
{
    Node(nNode).bMarkB = false;
}

bool IsMarkB(int nNode)
{
    return Node(nNode).bMarkB;
}

// Clears deleted nodes as well; mark A is left alone.
void ClearAllMarksB()
{
    for (int i = 0; i < gDistinct.nDistincptNum; ++i)
        gDistinct.pstDistincpt[i].bMarkB = false;
}

int CountLiveDistinct()
{
    int n = 0;
    for (int i = 0; i < gDistinct.nDistincptNum; ++i)
        if (!gDistinct.pstDistincpt[i].nDeleted)
            ++n;
    return n;
}

// One snapshot can exist at a time. It covers nodes, links, marks and deleted flags but not the
// object tables, so a table entry removed by DeleteDistinctObject does not come back on restore.
void SaveDistinctSnapshot()
{
    OcrAssert(gDistinct.pstSnapshot == nullptr);
    gDistinct.pstSnapshot = CopyNodes(gDistinct.pstDistincpt, gDistinct.nDistincptNum, gDistinct.nDistincptMax);
    gDistinct.nSnapshotNum = gDistinct.nDistincptNum;
    gDistinct.nSnapshotMax = MaxInt(gDistinct.nDistincptMax, 1);
}

// Uses up the snapshot: another restore needs a new save first.
void RestoreDistinctSnapshot()
{
    OcrAssert(gDistinct.pstSnapshot != nullptr);
    FreeNodeArray(&gDistinct.pstDistincpt, gDistinct.nDistincptNum);
    // The snapshot's own copy becomes the graph: the same as copying it back and releasing it.
    gDistinct.pstDistincpt = gDistinct.pstSnapshot;
    gDistinct.nDistincptNum = gDistinct.nSnapshotNum;
    gDistinct.nDistincptMax = gDistinct.nSnapshotMax;
    gDistinct.pstSnapshot = nullptr;
    gDistinct.nSnapshotNum = 0;
    gDistinct.nSnapshotMax = 0;
    // The restored nodes may differ from those the index was built for, so it has to be sorted
    // again before use.
    gDistinct.bSorted = false;
}

// Leaves the snapshot and the sort buffer allocated; FreeDistinctAll releases those too.
void FreeDistinctObjects()
{
    FreeNodeArray(&gDistinct.pstDistincpt, gDistinct.nDistincptNum);
    gDistinct.nDistincptNum = 0;
    gDistinct.nDistincptMax = 0;
    gDistinct.bSorted = false;
}

void FreeDistinctSnapshot()
{
    FreeNodeArray(&gDistinct.pstSnapshot, gDistinct.nSnapshotNum);
    gDistinct.nSnapshotNum = 0;
    gDistinct.nSnapshotMax = 0;
}

void FreeDistinctAll()
{
    FreeDistinctObjects();
    FreeDistinctSnapshot();
    EngineFree(&gDistinct.pdwSortDistincpt);
    // Comes last, because resetting the struct drops the pointers that the calls above still need.
    gDistinct = DistinctGraph{};
}
