#include "recognition/engine/symbols/ObjectWhitening.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/lines/TracedCurves.h"
#include "recognition/engine/linking/ConflictResolution.h"
#include "recognition/engine/linking/ObjectProbability.h"
#include "recognition/engine/segments/BitStrings.h"
#include "recognition/engine/segments/ObjectShapes.h"
#include "recognition/engine/registry/EngineObjectIds.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/staff/BarLines.h"
#include "recognition/engine/staff/LedgerLines.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/symbols/ObjectKindShapes.h"
#include "recognition/engine/symbols/OtherSymbols.h"
#include "recognition/engine/symbols/SignStrokes.h"

#include <climits>
#include <cstdlib>

thread_local StemHeadPairState gStemHeadPairs;

namespace {

constexpr int kPairCost = 50000;

int KeyType(int nNode)
{
    return GetDistinctKey(nNode).y();
}
int KeyIndex(int nNode)
{
    return GetDistinctKey(nNode).x();
}

IMAGEPIECE ToImagePiece(const ObjectPiece& p)
{
    IMAGEPIECE piece;
    piece.nTop = p.nTop;
    piece.nLeft = p.nLeft;
    piece.nHeight = p.nHeight;
    piece.nWidth = p.nWidth;
    piece.pdwBits = p.pdwBits;
    piece.nKind = p.nKind; // the object's type and index travel with the piece
    piece.nSeq = p.nIndex;
    return piece;
}

void MarkUncertain(int nNode, void*)
{
    int nType = KeyType(nNode);
    int nIndex = KeyIndex(nNode);
    bool bUncertain = false;
    switch (nType) {
    case 2:
        bUncertain = GetBaseProbability(2, nIndex) < 0.9;
        break;
    case 5: {
        int x1, y1, x2, y2;
        GetCurveStart(nIndex, &x1, &y1);
        GetCurveEnd(nIndex, &x2, &y2);
        bUncertain = ScaleByStaffSpace(300) >= std::abs(x2 - x1);
        break;
    }
    case 6:
        bUncertain = !IsBarlineLinked(nIndex);
        break;
    case 1:
    case 3:
    case 4:
    case 7:
    case 29:
    case 30:
        break;
    default:
        ThrowProgError("MarkUncertainObject", __LINE__);
    }
    if (bUncertain)
        SetMarkA(nNode);
    else
        ClearMarkA(nNode);
}

// Room for the pairs a stem may make: one with each head it is linked to (an uncertain stem may carry
// more than one of its end's kind).
void CountStemHeadLinks(int nNode, void* pUser)
{
    if (KeyType(nNode) != 1)
        return;
    int nHeads = 0;
    for (int i = 0; i < GetLinkCount(nNode); ++i)
        nHeads += KeyType(GetLinkedObject(nNode, i)) == 2 ? 1 : 0;
    *static_cast<int*>(pUser) += MaxInt(nHeads, 1);
}

void PairStemsWithHeads(int nNode, void*)
{
    if (KeyType(nNode) != 1)
        return;
    int nBar = KeyIndex(nNode);
    int nEndKind = GetBarEndShape(nBar);
    bool bCertain = IsConfidentStem(nBar, nEndKind);
    for (int i = 0; i < GetLinkCount(nNode); ++i) {
        int nHeadNode = GetLinkedObject(nNode, i);
        if (KeyType(nHeadNode) != 2 || GetNoteKind(KeyIndex(nHeadNode)) != nEndKind)
            continue;
        if (bCertain) {
            ClearMarkA(nHeadNode);
            continue;
        }
        SetMarkA(nNode);
        SetMarkA(nHeadNode);
        StemHeadPairState& s = gStemHeadPairs;
        if (s.nStemHeadPairNum >= s.nStemHeadPairAlloc)
            ThrowProgError("WhitenObjectPoints", __LINE__);
        s.pstStemHeadPair[s.nStemHeadPairNum++] = StemHeadPair{nNode, nHeadNode};
    }
}

void WhitenCertain(int nNode, void*)
{
    if (IsMarkA(nNode))
        return;
    int nType = KeyType(nNode);
    int nIndex = KeyIndex(nNode);
    switch (nType) {
    case 1:
    case 2:
    case 5:
    case 6:
        WhitenObjectShape(nType, nIndex);
        break;
    case 3:
        WhitenBeamLine(nIndex);
        break;
    case 7:
        EraseLedgerLine(nIndex);
        break;
    case 4:
    case 29:
    case 30:
        break;
    default:
        ThrowProgError("WhitenObjectPoints", __LINE__);
    }
}

void ShapeBounds(int nType, int nIndex, ShapeOp* pOp)
{
    ObjectShape shape{};
    BuildObjectShape(nType, nIndex, &shape);
    WalkObjectShape(&shape, pOp);
    FreeObjectShape(&shape);
}

// Takes over the piece's bits: the symbol list keeps them, or they are freed when the list cannot grow;
// either way the piece is left without them.
void AddPieceAlone(ObjectPiece* pPiece, int nCost)
{
    if (!pPiece->pdwBits)
        return;
    EngineBlockGuard<uint32_t> bitsGuard(&pPiece->pdwBits);
    AddOtherSymbol(ToImagePiece(*pPiece), nCost, 1);
    pPiece->pdwBits = nullptr;
}

void CutStemHeadPairs()
{
    for (int k = 0; k < gStemHeadPairs.nStemHeadPairNum; ++k) {
        int K = KeyIndex(gStemHeadPairs.pstStemHeadPair[k].nBarNode);
        int H = KeyIndex(gStemHeadPairs.pstStemHeadPair[k].nHeadNode);
        ShapeOp bounds = MakeShapeOp(kShapeBounds);
        ShapeBounds(1, K, &bounds);
        ShapeBounds(2, H, &bounds);
        if (IsBoxInStaffStart(bounds.nMinColumn, bounds.nMinRow, bounds.nMaxColumn, bounds.nMaxRow))
            continue;
        // Bits not yet in the symbol list when memory runs out are freed here; those handed on are null.
        ObjectPiece pk = CutObjectPiece(1, K);
        EngineBlockGuard<uint32_t> stemGuard(&pk.pdwBits);
        ObjectPiece ph = CutObjectPiece(2, H);
        EngineBlockGuard<uint32_t> headGuard(&ph.pdwBits);
        if (pk.pdwBits && ph.pdwBits) {
            int a = AddOtherSymbol(ToImagePiece(pk), kPairCost, 2);
            pk.pdwBits = nullptr;
            int b = AddOtherSymbol(ToImagePiece(ph), kPairCost, 2);
            ph.pdwBits = nullptr;
            AddSymbolPair(a, b, (GetObjectMatchCost(2, H) + GetObjectMatchCost(1, K)) / 2);
        } else {
            AddPieceAlone(&pk, GetObjectMatchCost(1, K));
            AddPieceAlone(&ph, GetObjectMatchCost(2, H));
        }
    }
}

void ExtractMarkedObject(int nNode, void*)
{
    if (!IsMarkA(nNode))
        return;
    int nType = KeyType(nNode);
    int nIndex = KeyIndex(nNode);
    switch (nType) {
    case 2: {
        ShapeOp bounds = MakeShapeOp(kShapeBounds);
        ShapeBounds(2, nIndex, &bounds);
        if (IsBoxInStaffStart(bounds.nMinColumn, bounds.nMinRow, bounds.nMaxColumn, bounds.nMaxRow))
            return;
        ObjectPiece p = CutObjectPiece(2, nIndex);
        if (!p.pdwBits)
            return;
        IMAGEPIECE whole = ToImagePiece(p);
        EngineBlockGuard<uint32_t> wholeGuard(&whole.pdwBits);
        IMAGEPIECE left{}, right{};
        EngineBlockGuard<uint32_t> leftGuard(&left.pdwBits);
        EngineBlockGuard<uint32_t> rightGuard(&right.pdwBits);
        if (SplitPieceAtGap(&whole, &left, &right)) {
            // A head with a white column through it may be two symbols side by side.
            left.nKind = right.nKind = whole.nKind;
            left.nSeq = right.nSeq = whole.nSeq;
            int a = AddOtherSymbol(left, kPairCost, 2);
            left.pdwBits = nullptr;
            int b = AddOtherSymbol(right, kPairCost, 2);
            right.pdwBits = nullptr;
            AddSymbolPair(a, b, GetObjectMatchCost(2, nIndex));
            EngineFree(&whole.pdwBits);
        } else {
            AddOtherSymbol(whole, GetObjectMatchCost(2, nIndex), 1);
            whole.pdwBits = nullptr;
        }
        break;
    }
    case 6: {
        // A sign's stroke stays on the page, so that the sign search reads the whole sign.
        ShapeOp bounds = MakeShapeOp(kShapeBounds);
        ShapeBounds(6, nIndex, &bounds);
        if (IsSignStrokeCandidate(bounds.nMinColumn, bounds.nMinRow, bounds.nMaxColumn, bounds.nMaxRow))
            break;
        ObjectPiece piece = CutObjectPiece(nType, nIndex);
        AddPieceAlone(&piece, GetObjectMatchCost(nType, nIndex));
        break;
    }
    case 5: {
        ObjectPiece piece = CutObjectPiece(nType, nIndex);
        AddPieceAlone(&piece, GetObjectMatchCost(nType, nIndex));
        break;
    }
    case 1:
    case 3:
    case 4:
    case 7:
    case 29:
    case 30:
        break;
    default:
        ThrowProgError("ExtractMarkedObject", __LINE__);
    }
}

} // namespace

int GetBarEndShape(int nBar)
{
    BarHeadEntry list[kBarHeadListMax];
    int n = GetBarHeadList(nBar, list);
    int nBestEnd = -1, nBestEndCost = INT_MAX, nBest = -1, nBestCost = INT_MAX;
    for (int i = 0; i < n; ++i) {
        int nCost = GetNoteMatchCost(list[i].nHead);
        if ((list[i].nBarRole == 9 || list[i].nBarRole == 10) && nCost < nBestEndCost) {
            nBestEndCost = nCost;
            nBestEnd = list[i].nHead;
        }
        if (nCost < nBestCost) {
            nBestCost = nCost;
            nBest = list[i].nHead;
        }
    }
    if (nBestEnd >= 0)
        return GetNoteKind(nBestEnd);
    return nBest >= 0 ? GetNoteKind(nBest) : -1;
}

// How sure a small head is to be a grace note's rather than the round end of a sign's stroke.
constexpr double kSureSmallHead = 0.95;

bool IsConfidentStem(int nBar, int nEndKind)
{
    if (CarriesPairAcross(nBar))
        return true;
    int nNode = FindDistinctObject(1, nBar);
    int anHeads[kBarHeadListMax];
    int anValues[kBarHeadListMax];
    int nHeads = 0;
    for (int i = 0; i < GetLinkCount(nNode) && nHeads < kBarHeadListMax; ++i) {
        int nTarget = GetLinkedObject(nNode, i);
        if (KeyType(nTarget) == 2 && GetNoteKind(KeyIndex(nTarget)) == nEndKind) {
            anHeads[nHeads] = KeyIndex(nTarget);
            anValues[nHeads++] = GetLinkValue(nNode, i);
        }
    }
    if (nHeads == 0)
        ThrowProgError("IsConfidentStem", __LINE__);
    // Heads that exclude each other (linked other than by a conflict) count once. Small heads in doubt do
    // not count at all: a G clef's upright reads as a stem with one at its ball and another where the body
    // crosses it, and two such make no chord of grace notes.
    int anCounted[kBarHeadListMax]; // indices into anHeads
    int nCounted = 0;
    for (int k = 0; k < nHeads; ++k)
        if (nEndKind != 4 || GetBaseProbability(2, anHeads[k]) >= kSureSmallHead)
            anCounted[nCounted++] = k;
    int nCount = nCounted > 0 ? 1 : 0;
    int nFirstNode = nCounted > 0 ? FindDistinctObject(2, anHeads[anCounted[0]]) : -1;
    for (int k = 1; k < nCounted; ++k) {
        bool bLinked = false;
        for (int i = 0; i < GetLinkCount(nFirstNode); ++i) {
            CMPoint key = GetDistinctKey(GetLinkedObject(nFirstNode, i));
            if (key.y() == 2 && key.x() == anHeads[anCounted[k]] && GetLinkRole(nFirstNode, i) != -1)
                bLinked = true;
        }
        if (!bLinked)
            ++nCount;
    }
    if (nCount > 1)
        return true;
    for (int i = 0; i < GetLinkCount(nNode); ++i) {
        int nTarget = GetLinkedObject(nNode, i);
        if (KeyType(nTarget) == 3 && GetLinkValue(nNode, i) > 0 &&
            GetBeamLinePartialFlag(KeyIndex(nTarget)) == 0)
            return true;
    }
    double pK = GetBaseProbability(1, nBar);
    // A sure head speaks for the stem before one in doubt.
    const int nHead = nCounted > 0 ? anCounted[0] : 0;
    double pH = GetBaseProbability(2, anHeads[nHead]);
    // A small head in doubt lends its stem no certainty: the round end of a sign's upright stroke is of a
    // small head's size but seldom of its shape (a G clef's ball at the foot of its stroke, where its tail
    // crossed the bottom line; a bolder print's ball reads some 0.92 sure, a printed grace note's head 0.96
    // and more). Such a pair stays for the sign search, to be read as the sign or kept as a note.
    if (nEndKind == 4 && pH < kSureSmallHead)
        return pK > 0.9;
    return ApplySupport(pK, pH, anValues[nHead]) > 0.9;
}

int WhitenObjectPoints()
{
    SaveDistinctSnapshot();
    ResolveConflicts(0);
    if (CheckProgressStop(84))
        return -1;
    ForEachDistinctObject(MarkUncertain, nullptr);
    if (CheckProgressStop(85))
        return -1;
    int nPairs = 0;
    ForEachDistinctObject(CountStemHeadLinks, &nPairs);
    if (CheckProgressStop(86))
        return -1;
    FreeStemHeadPairs();
    EngineAllocOrThrowRaw(reinterpret_cast<void**>(&gStemHeadPairs.pstStemHeadPair),
                          MaxInt(nPairs, 1) * static_cast<int>(sizeof(StemHeadPair)));
    gStemHeadPairs.nStemHeadPairAlloc = nPairs;
    ForEachDistinctObject(PairStemsWithHeads, nullptr);
    if (CheckProgressStop(87))
        return -1;
    ForEachDistinctObject(WhitenCertain, nullptr);
    CutStemHeadPairs();
    if (CheckProgressStop(88))
        return -1;
    ForEachDistinctObject(ExtractMarkedObject, nullptr);
    RestoreDistinctSnapshot();
    return 0;
}

void FreeStemHeadPairs()
{
    EngineFree(&gStemHeadPairs.pstStemHeadPair);
    gStemHeadPairs.nStemHeadPairNum = 0;
    gStemHeadPairs.nStemHeadPairAlloc = 0;
}
