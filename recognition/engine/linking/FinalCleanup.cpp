#include "recognition/engine/linking/FinalCleanup.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/linking/ConflictResolution.h"
#include "recognition/engine/linking/LinkRules.h"
#include "recognition/engine/linking/ObjectProbability.h"
#include "recognition/engine/registry/EngineObjectIds.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/staff/StaffTable.h"

namespace {

void ImprobableVisit(int nNode, void*)
{
    CMPoint key = GetDistinctKey(nNode);
    if (GetObjectProbability(key.y(), key.x()) < 0.5)
        DeleteDistinctObject(key.y(), key.x(), true);
}

// The live nodes of one type in (type, index) order, in a new engine block.
struct NodeList
{
    int* pnNodes = nullptr;
    int nCount = 0;
    int nMax = 0;
};

void Append(NodeList* pList, int nIndex)
{
    if (pList->nCount >= pList->nMax) {
        if (!pList->pnNodes)
            EngineAllocOrThrowRaw(reinterpret_cast<void**>(&pList->pnNodes),
                                  256 * static_cast<int>(sizeof(int)));
        else
            EngineResizeOrThrowRaw(reinterpret_cast<void**>(&pList->pnNodes), pList->nMax, pList->nMax + 256,
                                   sizeof(int));
        pList->nMax += 256;
    }
    pList->pnNodes[pList->nCount++] = nIndex;
}

struct CollectType
{
    NodeList* pList;
    int nType;
};

void CollectVisit(int nNode, void* pUser)
{
    CollectType* p = static_cast<CollectType*>(pUser);
    CMPoint key = GetDistinctKey(nNode);
    if (key.y() == p->nType)
        Append(p->pList, key.x());
}

void LinkHeadToBar(int nHead, int nBar)
{
    LinkVerdict v = JudgeNoteStem(nHead, nBar);
    LinkIfRole(2, nHead, 1, nBar, v.nRoleA, v.nRoleB, v.nCost);
}

void LinkBarOwnerToBar(int nType, int nIndex, int nBar)
{
    LinkVerdict v = nType == 3 ? JudgeBeamStem(nIndex, nBar) : JudgeFlagStem(nIndex, nBar);
    LinkIfRole(nType, nIndex, 1, nBar, v.nRoleA, v.nRoleB, v.nCost);
}

int HeadsLinkValue(int nBar, int nHead)
{
    int nNode = FindDistinctObject(1, nBar);
    for (int i = 0; i < GetLinkCount(nNode); ++i) {
        CMPoint key = GetDistinctKey(GetLinkedObject(nNode, i));
        if (key.y() == 2 && key.x() == nHead)
            return GetLinkValue(nNode, i);
    }
    return 0;
}

int FindInList(const BarHeadEntry* pList, int n, int nHead)
{
    for (int i = 0; i < n; ++i) {
        if (pList[i].nHead == nHead)
            return i;
    }
    return -1;
}

} // namespace

void RemoveImprobableObjects()
{
    ForEachDistinctObject(ImprobableVisit, nullptr);
    PruneUnsupportedObjects(1);
}

void SplitBarWithPairAcross(int nBar)
{
    BarHeadEntry list[kBarHeadListMax];
    int n = GetBarHeadList(nBar, list);
    int y = 0;
    bool bFound = false;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (i != j && IsPairAcross(nBar, list[i].nHead, list[j].nHead)) {
                y = (GetNoteRow(list[i].nHead) + GetNoteRow(list[j].nHead)) / 2;
                bFound = true;
            }
        }
    }
    if (!bFound)
        ThrowProgError("SplitBarWithPairAcross", __LINE__);
    int tx, ty;
    GetColBarTop(nBar, &tx, &ty);
    int tol = ScaleByNearestStaffSpace(y, tx, 25);
    int nUpper = -1, nLower = -1;
    SplitColBar(nBar, y, &nUpper, &nLower);
    int nOldNode = FindDistinctObject(1, nBar);
    DeleteDistinctObject(1, nBar, false);
    AddDistinctObject(1, nUpper);
    AddDistinctObject(1, nLower);
    for (int i = 0; i < n; ++i) {
        int nRow = GetNoteRow(list[i].nHead);
        bool bUpper = nRow <= y - tol || (nRow < y + tol && list[i].nHeadRole == 6);
        LinkHeadToBar(list[i].nHead, bUpper ? nUpper : nLower);
    }
    // The deleted node keeps its own entries: its beams and flags move to both parts.
    for (int i = 0; i < GetLinkCount(nOldNode); ++i) {
        CMPoint key = GetDistinctKey(GetLinkedObject(nOldNode, i));
        if (key.y() == 3 || IsFlagKind(key.y())) {
            LinkBarOwnerToBar(key.y(), key.x(), nLower);
            LinkBarOwnerToBar(key.y(), key.x(), nUpper);
        }
    }
}

namespace {

// A line two voices share becomes the upper voice's stem and the lower voice's: each head goes to the
// part on its side of the row between the voices, beams and flags to the part they fit. The up-stem
// ends at its voice's lowest head, the down-stem starts at its voice's highest.
void SplitBarOfTwoVoices(int nBar, int y)
{
    BarHeadEntry list[kBarHeadListMax];
    int n = GetBarHeadList(nBar, list);
    // The list runs top down: the last head above the row and the first below it.
    int nUpperEnd = y, nLowerStart = y;
    for (int i = 0; i < n; ++i) {
        const int nRow = GetNoteRow(list[i].nHead);
        if (nRow < y)
            nUpperEnd = nRow;
        else if (nLowerStart == y)
            nLowerStart = nRow;
    }
    int nUpper = -1, nLower = -1;
    SplitColBar(nBar, y, &nUpper, &nLower);
    CutColBarBottom(nUpper, nUpperEnd);
    CutColBarTop(nLower, nLowerStart);
    int nOldNode = FindDistinctObject(1, nBar);
    DeleteDistinctObject(1, nBar, false);
    AddDistinctObject(1, nUpper);
    AddDistinctObject(1, nLower);
    for (int i = 0; i < n; ++i)
        LinkHeadToBar(list[i].nHead, GetNoteRow(list[i].nHead) < y ? nUpper : nLower);
    for (int i = 0; i < GetLinkCount(nOldNode); ++i) {
        CMPoint key = GetDistinctKey(GetLinkedObject(nOldNode, i));
        if (key.y() == 3 || IsFlagKind(key.y())) {
            LinkBarOwnerToBar(key.y(), key.x(), nLower);
            LinkBarOwnerToBar(key.y(), key.x(), nUpper);
        }
    }
}

// A line two voices share on the same side of their heads: the part at the head end, to row y, is the held
// voice's stem (the rest of it is hidden behind the other's); the rest is the moving voice's stem and
// starts at its nearest head. Beams and flags go to the part they fit.
void SplitBarOfSameSideVoices(int nBar, int y)
{
    BarHeadEntry list[kBarHeadListMax];
    const int n = GetBarHeadList(nBar, list);
    int nUpper = -1, nLower = -1;
    SplitColBar(nBar, y, &nUpper, &nLower);
    int nFirstBelow = -1, nLastAbove = -1;
    for (int i = 0; i < n; ++i) {
        const int nRow = GetNoteRow(list[i].nHead);
        if (nRow <= y)
            nLastAbove = nRow;
        else if (nFirstBelow < 0)
            nFirstBelow = nRow;
    }
    // Open heads at the top end: the stem runs down and the black voice's part starts at its top head.
    if (list[0].nHeadRole == 4)
        CutColBarTop(nLower, nFirstBelow);
    else
        CutColBarBottom(nUpper, nLastAbove);
    int nOldNode = FindDistinctObject(1, nBar);
    DeleteDistinctObject(1, nBar, false);
    AddDistinctObject(1, nUpper);
    AddDistinctObject(1, nLower);
    for (int i = 0; i < n; ++i)
        LinkHeadToBar(list[i].nHead, GetNoteRow(list[i].nHead) <= y ? nUpper : nLower);
    for (int i = 0; i < GetLinkCount(nOldNode); ++i) {
        CMPoint key = GetDistinctKey(GetLinkedObject(nOldNode, i));
        if (key.y() == 3 || IsFlagKind(key.y())) {
            LinkBarOwnerToBar(key.y(), key.x(), nLower);
            LinkBarOwnerToBar(key.y(), key.x(), nUpper);
        }
    }
}

} // namespace

void SplitSharedHead(int nHead)
{
    int R = GetNoteStem(nHead, true);
    int L = GetNoteStem(nHead, false);
    if (R < 0 || L < 0)
        return;
    BarHeadEntry listR[kBarHeadListMax], listL[kBarHeadListMax];
    int nR = GetBarHeadList(R, listR);
    int nL = GetBarHeadList(L, listL);
    if (nR <= 1 && nL <= 1)
        return;
    if (nR == 0 || nL == 0)
        return;
    int nTop = MinInt(GetNoteRow(listR[0].nHead), GetNoteRow(listL[0].nHead));
    int nBottom = MaxInt(GetNoteRow(listR[nR - 1].nHead), GetNoteRow(listL[nL - 1].nHead));
    int rx, rTop, lx, lBottom;
    GetColBarTop(R, &rx, &rTop);
    GetColBarBottom(L, &lx, &lBottom);
    if (nTop - rTop < ScaleByStaffSpace(150) || lBottom - nBottom < ScaleByStaffSpace(150))
        return;
    bool bClean = true;
    for (int pass = 0; pass < 2; ++pass) {
        const BarHeadEntry* pList = pass == 0 ? listR : listL;
        int n = pass == 0 ? nR : nL;
        for (int i = 0; i < n; ++i) {
            int b6 = GetNoteStem(pList[i].nHead, true);
            int b4 = GetNoteStem(pList[i].nHead, false);
            if ((b6 >= 0 && b6 != R) || (b4 >= 0 && b4 != L))
                bClean = false;
        }
    }
    for (int i = 0; i < nR; ++i) {
        int G = listR[i].nHead;
        int j = FindInList(listL, nL, G);
        if (j < 0)
            continue;
        // A head two voices sound in unison stays with each voice.
        if (IsUnisonOfTwoStems(G, R, L))
            continue;
        int wR = listR[i].nValue;
        int wL = listL[j].nValue;
        bool bDropL = bClean ? (i == 0 || (j != nL - 1 && wL >= wR)) : wL >= wR;
        if (bDropL)
            UnlinkObjects(2, G, 1, L);
        else
            UnlinkObjects(2, G, 1, R);
    }
    if (!bClean)
        return;
    // The up-stem ends at its lowest head, the down-stem starts at its highest.
    nR = GetBarHeadList(R, listR);
    if (nR > 0) {
        int G = listR[nR - 1].nHead;
        int w = HeadsLinkValue(R, G);
        UnlinkObjects(2, G, 1, R);
        LinkObjects(2, G, 6, 1, R, 10, w);
        CutColBarBottom(R, GetNoteRow(G));
    }
    nL = GetBarHeadList(L, listL);
    if (nL > 0) {
        int G = listL[0].nHead;
        int w = HeadsLinkValue(L, G);
        UnlinkObjects(2, G, 1, L);
        LinkObjects(2, G, 4, 1, L, 9, w);
        CutColBarTop(L, GetNoteRow(G));
    }
}

// The sweep lists live outside the sweep so that a page ended by an engine exception halfway
// through still has them freed by the release of the engine's buffers.
thread_local NodeList gSweepBars;
thread_local NodeList gSweepHeads;

void SplitSharedStems()
{
    FreeSplitSweepLists();
    NodeList& bars = gSweepBars;
    CollectType collect{&bars, 1};
    ForEachDistinctObject(CollectVisit, &collect);
    for (int k = 0; k < bars.nCount; ++k) {
        int nBar = bars.pnNodes[k];
        const int nVoicesRow = TwoVoiceSplitRow(nBar);
        if (nVoicesRow >= 0) {
            SplitBarOfTwoVoices(nBar, nVoicesRow);
            continue;
        }
        const int nSameSideRow = SameSideVoicesSplitRow(nBar);
        if (nSameSideRow >= 0) {
            SplitBarOfSameSideVoices(nBar, nSameSideRow);
            continue;
        }
        if (!CarriesPairAcross(nBar))
            continue;
        int nFirstNew = GetColBarCount();
        SplitBarWithPairAcross(nBar);
        // The parts are visited after the bars that were there and split again when they must be.
        for (int i = nFirstNew; i < GetColBarCount(); ++i)
            Append(&bars, i);
    }
    NodeList& heads = gSweepHeads;
    collect = CollectType{&heads, 2};
    ForEachDistinctObject(CollectVisit, &collect);
    for (int k = 0; k < heads.nCount; ++k)
        SplitSharedHead(heads.pnNodes[k]);
    FreeSplitSweepLists();

    gConflicts.bAfterStemSplit = 1;
    ResolveConflicts(1);
}

void FreeSplitSweepLists()
{
    for (NodeList* pList : {&gSweepBars, &gSweepHeads}) {
        EngineFree(&pList->pnNodes);
        pList->nCount = 0;
        pList->nMax = 0;
    }
}
