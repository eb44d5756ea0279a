#include "recognition/engine/linking/ConflictResolution.h"

#include "recognition/engine/ResultTree.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/linking/ObjectProbability.h"
#include "recognition/engine/registry/EngineObjectIds.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/staff/StaffTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

thread_local ConflictState gConflicts;

namespace {

constexpr int kConflictGrowth = 1000;

int KeyType(int nNode)
{
    return GetDistinctKey(nNode).y();
}
int KeyIndex(int nNode)
{
    return GetDistinctKey(nNode).x();
}
int LinkType(int nNode, int i)
{
    return KeyType(GetLinkedObject(nNode, i));
}
int LinkIndex(int nNode, int i)
{
    return KeyIndex(GetLinkedObject(nNode, i));
}

int CompareBarHeads(const void* a, const void* b)
{
    int ra = GetNoteRow(static_cast<const BarHeadEntry*>(a)->nHead);
    int rb = GetNoteRow(static_cast<const BarHeadEntry*>(b)->nHead);
    return ra < rb ? -1 : ra > rb ? 1 : 0;
}

int HeadStep(int nHead)
{
    NoteHeadInfo info;
    GetNoteInfo(&info, nHead);
    return info.nStep;
}

int HeadCentreColumn(int nHead)
{
    return (GetNoteLeft(nHead) + GetNoteRight(nHead)) / 2;
}

void BarEnds(int nBar, int* pnTopColumn, int* pnTopRow, int* pnBottomColumn, int* pnBottomRow)
{
    GetColBarTop(nBar, pnTopColumn, pnTopRow);
    GetColBarBottom(nBar, pnBottomColumn, pnBottomRow);
}

} // namespace

bool IsPairAcross(int nBar, int nHeadA, int nHeadB)
{
    int tx, ty, bx, by;
    BarEnds(nBar, &tx, &ty, &bx, &by);
    // Compared doubled so that the bar's mean column keeps its half pixel.
    int nMeanTwice = tx + bx;
    int nStepA = HeadStep(nHeadA);
    int nStepB = HeadStep(nHeadB);
    return 2 * HeadCentreColumn(nHeadA) < nMeanTwice && nMeanTwice < 2 * HeadCentreColumn(nHeadB) &&
           (nStepB == nStepA || nStepB == nStepA + 1);
}

namespace {

void AppendConflict(int nVictim, double dScore, int nOther)
{
    ConflictState& c = gConflicts;
    if (c.nConflictNum >= c.nConflictAlloc) {
        if (!c.pstConflict)
            EngineAllocOrThrowRaw(reinterpret_cast<void**>(&c.pstConflict),
                                  kConflictGrowth * static_cast<int>(sizeof(ConflictEntry)));
        else
            EngineResizeOrThrowRaw(reinterpret_cast<void**>(&c.pstConflict), c.nConflictAlloc,
                                   c.nConflictAlloc + kConflictGrowth, sizeof(ConflictEntry));
        c.nConflictAlloc += kConflictGrowth;
    }
    c.pstConflict[c.nConflictNum++] = ConflictEntry{nVictim, dScore, nOther};
}

// Pruning rules ---------------------------------------------------------------------------------

bool KeepBar(int nBar)
{
    BarHeadEntry list[kBarHeadListMax];
    int n = GetBarHeadList(nBar, list);
    for (int i = 0; i < n; ++i) {
        if (list[i].nBarRole == 9 || list[i].nBarRole == 10)
            return true;
    }
    return CarriesPairAcross(nBar) || TwoVoiceSplitRow(nBar) >= 0;
}

// A head at the stem's far end needs a partner a second away on the other side of the stem.
bool HasSecondPartner(int nBar, int nRoleTowardsBar, int nStep)
{
    BarHeadEntry list[kBarHeadListMax];
    int n = GetBarHeadList(nBar, list);
    bool bAcross = CarriesPairAcross(nBar);
    for (int i = 0; i < n; ++i) {
        if (list[i].nHeadRole != nRoleTowardsBar)
            continue;
        int s = HeadStep(list[i].nHead);
        if (s == nStep + 1 || s == nStep - 1 || (bAcross && s == nStep))
            return true;
    }
    return false;
}

// An open head that no stem reaches, as wide as a whole note's head is (a space and a half: a half note's
// head is never that wide), is a whole note whose hole the face prints thin, read by the open heads'
// models: it becomes the whole-note head it is, which needs no stem.
bool TakeAsWholeNote(int nHead)
{
    NoteHead& head = gNoteHeads.pstNote[nHead];
    if (head.nKind != 1 || head.nRight - head.nLeft < ScaleByStaffSpaceOf(head.nStaff, 150))
        return false;
    head.nKind = 2;
    return true;
}

bool KeepHead(int nHead)
{
    int nKind = GetNoteKind(nHead);
    if (nKind == 2 || nKind == 3)
        return true;
    int L = GetNoteStem(nHead, false);
    int R = GetNoteStem(nHead, true);
    if (L < 0 && R < 0)
        return TakeAsWholeNote(nHead);
    int y = GetNoteRow(nHead);
    int nStep = HeadStep(nHead);
    // On a line two voices share, each head stands where its voice's stem starts: the split of such
    // lines into their two stems runs after this prune.
    if ((L >= 0 && TwoVoiceSplitRow(L) >= 0) || (R >= 0 && TwoVoiceSplitRow(R) >= 0))
        return true;
    if (L >= 0 && GetBarHeadEnd(L, y) == 1) {
        if (!HasSecondPartner(L, 6, nStep) || nKind == 4)
            return false;
    }
    if (R < 0)
        return true;
    if (GetBarHeadEnd(R, y) == 0) {
        if (!HasSecondPartner(R, 4, nStep) || nKind == 4)
            return false;
    }
    return true;
}

int BeamRowAtColumn(int nBeam, int x)
{
    int x1, y1, x2, y2;
    GetBeamLineStart(nBeam, &x1, &y1);
    GetBeamLineEnd(nBeam, &x2, &y2);
    return y1 + RoundDiv((x - x1) * (y2 - y1), x2 - x1);
}

bool StackedBeamSearch(int nBeam, int nBar, int nRole, int nDepth)
{
    if (GetBeamLinePartialFlag(nBeam) == 0 || (nRole != 4 && nRole != 6))
        ThrowProgError("StackedBeamSearch", __LINE__);
    if (nDepth < 1)
        return false;
    int ex, ey;
    if (nRole == 4)
        GetBeamLineStart(nBeam, &ex, &ey);
    else
        GetBeamLineEnd(nBeam, &ex, &ey);
    int tx, ty, bx, by;
    BarEnds(nBar, &tx, &ty, &bx, &by);
    int nMean = (tx + bx) / 2;
    int s = ScaleByStaffSpace(100);
    if (std::abs(ex - nMean) >= ScaleByStaffSpace(80))
        return false;
    int anBeams[10];
    int nBeams = GetStemBeams(nBar, anBeams);
    int anKept[10];
    int nKept = 0;
    for (int i = 0; i < nBeams && nKept < 10; ++i) {
        if (anBeams[i] == nBeam)
            continue;
        int d = std::abs(BeamRowAtColumn(anBeams[i], nMean) - ey);
        if (2 * d >= s && 2 * d <= 3 * s)
            anKept[nKept++] = anBeams[i];
    }
    for (int i = 0; i < nKept; ++i) {
        if (GetBeamLinePartialFlag(anKept[i]) == 0)
            return true;
    }
    for (int i = 0; i < nKept; ++i) {
        if (StackedBeamSearch(anKept[i], nBar, nRole, nDepth - 1))
            return true;
    }
    return false;
}

bool KeepBeam(int nBeam)
{
    int nNode = FindDistinctObject(3, nBeam);
    bool bPartial = GetBeamLinePartialFlag(nBeam) != 0;
    bool bHas6 = false, bHas4 = false, bSupported = false;
    for (int i = 0; i < GetLinkCount(nNode); ++i) {
        if (LinkType(nNode, i) != 1 || GetLinkValue(nNode, i) <= 0)
            continue;
        int nBar = LinkIndex(nNode, i);
        int nRole = GetLinkRole(nNode, i);
        bHas6 = bHas6 || nRole == 6;
        bHas4 = bHas4 || nRole == 4;
        if (!CarriesPairAcross(nBar) && IsColBarSolid(nBar)) {
            // A solid stem with a free end cannot carry this beam: the beam would stand on nothing.
            int nBarNode = FindDistinctObject(1, nBar);
            bool bTop = false, bBottom = false;
            for (int k = 0; k < GetLinkCount(nBarNode); ++k) {
                int nBarRole = GetLinkRole(nBarNode, k);
                bTop = bTop || nBarRole == 9 || nBarRole == 1;
                bBottom = bBottom || nBarRole == 10 || nBarRole == 3;
            }
            if (!bTop || !bBottom)
                return false;
        }
        if (bPartial && (nRole == 4 || nRole == 6))
            bSupported = bSupported || StackedBeamSearch(nBeam, nBar, nRole, 4);
    }
    if (!bHas6 && !bHas4)
        return false;
    if (!bPartial && (!bHas6 || !bHas4))
        return false;
    if (bPartial && !bSupported)
        return false;
    return true;
}

bool HasPositiveLinkOfType(int nNode, bool (*pfnTest)(int nType), int nRole)
{
    for (int i = 0; i < GetLinkCount(nNode); ++i) {
        if (GetLinkValue(nNode, i) > 0 && pfnTest(LinkType(nNode, i)) &&
            (nRole == kAnyRole || GetLinkRole(nNode, i) == nRole))
            return true;
    }
    return false;
}

bool IsHead(int t)
{
    return t == 2;
}
bool IsLedger(int t)
{
    return t == 7;
}
bool IsBar(int t)
{
    return t == 1;
}
bool IsBarInfo(int t)
{
    return t == 6;
}
bool IsRepeatDots(int t)
{
    return t == 118;
}

bool KeepNode(int nNode)
{
    int nType = KeyType(nNode);
    int nIndex = KeyIndex(nNode);
    switch (nType) {
    case 1:
        return KeepBar(nIndex);
    case 2:
        return KeepHead(nIndex);
    case 3:
        return KeepBeam(nIndex);
    case 7:
        return HasPositiveLinkOfType(nNode, IsHead, kAnyRole) || HasPositiveLinkOfType(nNode, IsLedger, 7);
    case 48:
        return GetLinkedNoteLike(48, nIndex) != kNoObjectId;
    case 118:
        return HasPositiveLinkOfType(nNode, IsBarInfo, kAnyRole) &&
               HasPositiveLinkOfType(nNode, IsRepeatDots, kAnyRole);
    default:
        if (IsNoteMark(nType))
            return HasPositiveLinkOfType(nNode, IsHead, kAnyRole) ||
                   HasPositiveLinkOfType(nNode, IsBar, kAnyRole);
        return true;
    }
}

struct PruneSweep
{
    int bDeleteElements;
};

void PruneVisit(int nNode, void* pUser)
{
    if (KeepNode(nNode))
        return;
    CMPoint key = GetDistinctKey(nNode);
    DeleteDistinctObject(key.y(), key.x(), static_cast<PruneSweep*>(pUser)->bDeleteElements != 0);
    gConflicts.bPruneChanged = 1;
}

// Conflict collection ----------------------------------------------------------------------------

bool IdGreater(int nNodeA, int nNodeB)
{
    CMPoint a = GetDistinctKey(nNodeA);
    CMPoint b = GetDistinctKey(nNodeB);
    return a.y() != b.y() ? a.y() > b.y() : a.x() > b.x();
}

bool HasStemsBothSides(int nHead)
{
    int nNode = FindDistinctObject(2, nHead);
    int y = GetNoteRow(nHead);
    bool bBottom = false, bTop = false;
    for (int i = 0; i < GetLinkCount(nNode); ++i) {
        if (LinkType(nNode, i) != 1)
            continue;
        if (GetBarHeadEnd(LinkIndex(nNode, i), y) == 1)
            bBottom = true;
        else
            bTop = true;
    }
    return bBottom && bTop;
}

void CollectPlainConflicts(int nNode, void*)
{
    for (int i = 0; i < GetLinkCount(nNode); ++i) {
        if (GetLinkRole(nNode, i) == -1 && IdGreater(nNode, GetLinkedObject(nNode, i)))
            AddConflict(nNode, GetLinkedObject(nNode, i));
    }
}

void CollectBarConflicts(int nNode, void*)
{
    if (KeyType(nNode) != 1)
        return;
    int nBar = KeyIndex(nNode);
    BarHeadEntry list[kBarHeadListMax];
    int n = GetBarHeadList(nBar, list);
    bool bAcross = gConflicts.bAfterStemSplit ? false : CarriesPairAcross(nBar);
    const bool bVoicesByKind = SameSideVoicesSplitRow(nBar) >= 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < i; ++j) {
            int a = list[i].nHead;
            int b = list[j].nHead;
            int ka = GetNoteKind(a);
            int kb = GetNoteKind(b);
            bool bPair04 = (ka == 0 && kb == 4) || (ka == 4 && kb == 0);
            bool bKinds = ka != kb && !bPair04 && !bAcross && !HasStemsBothSides(a) && !HasStemsBothSides(b) &&
                          TwoVoiceSplitRow(nBar) < 0 && !bVoicesByKind;
            bool bEnds = (list[i].nBarRole == 9 && list[j].nBarRole == 10) ||
                         (list[i].nBarRole == 10 && list[j].nBarRole == 9);
            if (bKinds || bEnds)
                AddConflict(FindDistinctObject(2, a), FindDistinctObject(2, b));
        }
    }
    int anBeams[10];
    int nBeams = GetStemBeams(nBar, anBeams);
    int tx, ty, bx, by;
    BarEnds(nBar, &tx, &ty, &bx, &by);
    int nMean = (tx + bx) / 2;
    for (int i = 0; i < n; ++i) {
        int nRow = GetNoteRow(list[i].nHead);
        for (int k = 0; k < nBeams; ++k) {
            if (std::abs(BeamRowAtColumn(anBeams[k], nMean) - nRow) <
                ScaleByNearestStaffSpace(nRow, nMean, 125))
                AddConflict(FindDistinctObject(2, list[i].nHead), FindDistinctObject(3, anBeams[k]));
        }
    }
}

void CollectHeadConflicts(int nNode, void*)
{
    if (KeyType(nNode) != 2)
        return;
    int nHead = KeyIndex(nNode);
    int anBars[kBarHeadListMax];
    int anRoles[kBarHeadListMax];
    int n = 0;
    for (int i = 0; i < GetLinkCount(nNode) && n < kBarHeadListMax; ++i) {
        if (LinkType(nNode, i) == 1 && GetLinkValue(nNode, i) > 0) {
            anBars[n] = LinkIndex(nNode, i);
            anRoles[n++] = GetLinkRole(nNode, i);
        }
    }
    bool bAll = false;
    if (gConflicts.bAfterStemSplit && n >= 2) {
        for (int i = 0; i < n && !bAll; ++i) {
            int anHeads[kChordNoteSlots];
            int m = GetStemNotes(anBars[i], anHeads);
            for (int k = 0; k < m; ++k)
                bAll = bAll || anHeads[k] != nHead;
        }
    }
    // A unison of two voices keeps both its stems, though each carries the other heads of its chord.
    if (bAll && n == 2 && anRoles[0] != anRoles[1]) {
        const int nUp = anRoles[0] == 6 ? anBars[0] : anBars[1];
        const int nDown = anRoles[0] == 6 ? anBars[1] : anBars[0];
        if (IsUnisonOfTwoStems(nHead, nUp, nDown))
            bAll = false;
    }
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            bool bConflict = bAll;
            if (!bConflict && anRoles[i] == anRoles[j]) {
                int ax, ay, abx, aby, bx, by, bbx, bby;
                BarEnds(anBars[i], &ax, &ay, &abx, &aby);
                BarEnds(anBars[j], &bx, &by, &bbx, &bby);
                bConflict = ay <= bby && by <= aby;
            }
            if (bConflict)
                AddConflict(FindDistinctObject(1, anBars[i]), FindDistinctObject(1, anBars[j]));
        }
    }
}

void ClearMarkBVisit(int nNode, void*)
{
    ClearMarkB(nNode);
}

int CompareConflicts(const void* a, const void* b)
{
    double sa = static_cast<const ConflictEntry*>(a)->dScore;
    double sb = static_cast<const ConflictEntry*>(b)->dScore;
    return sa > sb ? -1 : sa < sb ? 1 : 0;
}

} // namespace

int GetBarHeadList(int nBar, BarHeadEntry* pList)
{
    int nNode = FindDistinctObject(1, nBar);
    int n = 0;
    for (int i = 0; i < GetLinkCount(nNode) && n < kBarHeadListMax; ++i) {
        if (LinkType(nNode, i) != 2 || GetLinkValue(nNode, i) <= 0)
            continue;
        pList[n++] = BarHeadEntry{LinkIndex(nNode, i), GetLinkRole(nNode, i), GetBackLinkRole(nNode, i),
                                  GetLinkValue(nNode, i)};
    }
    MergeSort(pList, n, sizeof(BarHeadEntry), CompareBarHeads);
    return n;
}

bool CarriesPairAcross(int nBar)
{
    BarHeadEntry list[kBarHeadListMax];
    int n = GetBarHeadList(nBar, list);
    for (int i = 0; i < n; ++i) {
        if (list[i].nBarRole == 9 || list[i].nBarRole == 10)
            return false;
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (i != j && IsPairAcross(nBar, list[i].nHead, list[j].nHead))
                return true;
        }
    }
    return false;
}

int TwoVoiceSplitRow(int nBar)
{
    BarHeadEntry list[kBarHeadListMax];
    int n = GetBarHeadList(nBar, list);
    int nTopLeft = -1, nLowLeft = -1, nHighRight = -1, nLowRight = -1;
    for (int i = 0; i < n; ++i) {
        if (list[i].nBarRole == 9 || list[i].nBarRole == 10)
            return -1;
        const int nRow = GetNoteRow(list[i].nHead);
        if (list[i].nHeadRole == 6) {
            nTopLeft = nTopLeft < 0 ? nRow : MinInt(nTopLeft, nRow);
            nLowLeft = MaxInt(nLowLeft, nRow);
        } else if (list[i].nHeadRole == 4) {
            nHighRight = nHighRight < 0 ? nRow : MinInt(nHighRight, nRow);
            nLowRight = MaxInt(nLowRight, nRow);
        }
    }
    if (nLowLeft < 0 || nHighRight < 0)
        return -1;
    int tx, ty, bx, by;
    BarEnds(nBar, &tx, &ty, &bx, &by);
    const int S = ScaleByNearestStaffSpace((ty + by) / 2, (tx + bx) / 2, 100);
    // Every head on the right below every head on the left, by a step at least: one chord's second
    // puts its upper head on the right, so a right head a second below a left one is the other
    // voice's. And a stem's length on past the upper voice's heads above and the lower voice's below.
    if (nHighRight - nLowLeft < S / 4)
        return -1;
    if (nTopLeft - ty < 3 * S / 2 || by - nLowRight < 3 * S / 2)
        return -1;
    return (nLowLeft + nHighRight) / 2;
}

int SameSideVoicesSplitRow(int nBar)
{
    BarHeadEntry list[kBarHeadListMax];
    const int n = GetBarHeadList(nBar, list);
    if (n < 2)
        return -1;
    const int nSide = list[0].nHeadRole;
    for (int i = 0; i < n; ++i) {
        const int nKind = GetNoteKind(list[i].nHead);
        if (list[i].nHeadRole != nSide || (nKind != 0 && nKind != 1))
            return -1;
    }
    // The list runs top down; a line on the heads' left is their stem down, on their right up. k counts
    // from the line's head end.
    const bool bDown = nSide == 4;
    if (!bDown && nSide != 6)
        return -1;
    auto at = [&](int k) -> const BarHeadEntry& { return list[bDown ? k : n - 1 - k]; };
    if (at(0).nBarRole != (bDown ? 9 : 10) || GetNoteKind(at(0).nHead) != 1)
        return -1;
    int nOpen = 1;
    while (nOpen < n && GetNoteKind(at(nOpen).nHead) == 1)
        ++nOpen;
    if (nOpen == n)
        return -1;
    for (int k = nOpen; k < n; ++k) {
        if (GetNoteKind(at(k).nHead) != 0 || at(k).nBarRole == 9 || at(k).nBarRole == 10)
            return -1;
    }
    // A second would have put the heads on both sides of the line.
    if (std::abs(HeadStep(at(nOpen).nHead) - HeadStep(at(nOpen - 1).nHead)) < 2)
        return -1;
    int tx, ty, bx, by;
    BarEnds(nBar, &tx, &ty, &bx, &by);
    const int S = ScaleByNearestStaffSpace((ty + by) / 2, (tx + bx) / 2, 100);
    const int nLastBlack = GetNoteRow(at(n - 1).nHead);
    if ((bDown ? by - nLastBlack : nLastBlack - ty) < 3 * S / 2)
        return -1;
    // The held voice's stem runs on behind the moving voice's: it is taken to end half a space short of
    // the nearest black head, which leaves it a stem beside its own heads.
    const int nFirstBlack = GetNoteRow(at(nOpen).nHead);
    return bDown ? nFirstBlack - S / 2 : nFirstBlack + S / 2;
}

int GetBarHeadEnd(int nBar, int y)
{
    BarHeadEntry list[kBarHeadListMax];
    int n = GetBarHeadList(nBar, list);
    int nBottomCost = -1, nTopCost = -1;
    for (int i = 0; i < n; ++i) {
        int nCost = GetNoteMatchCost(list[i].nHead);
        if (list[i].nBarRole == 10 && (nBottomCost < 0 || nCost < nBottomCost))
            nBottomCost = nCost;
        if (list[i].nBarRole == 9 && (nTopCost < 0 || nCost < nTopCost))
            nTopCost = nCost;
    }
    if (nBottomCost >= 0 && nTopCost < 0)
        return 1;
    if (nTopCost >= 0 && nBottomCost < 0)
        return 0;
    if (nBottomCost < 0 && nTopCost < 0) {
        int tx, ty, bx, by;
        BarEnds(nBar, &tx, &ty, &bx, &by);
        return (ty + by) / 2 < y ? 1 : 0;
    }
    return nBottomCost < nTopCost ? 1 : 0;
}

bool IsUnisonOfTwoStems(int nHead, int nUpStem, int nDownStem)
{
    if (nUpStem < 0 || nDownStem < 0 || nUpStem == nDownStem)
        return false;
    BarHeadEntry up[kBarHeadListMax], down[kBarHeadListMax];
    const int nUp = GetBarHeadList(nUpStem, up);
    const int nDown = GetBarHeadList(nDownStem, down);
    if (nUp == 0 || nDown == 0 || up[nUp - 1].nHead != nHead || down[0].nHead != nHead)
        return false;
    int tx, ty, bx, by, ux, uy, dx, dy;
    GetColBarTop(nUpStem, &tx, &ty);
    GetColBarBottom(nUpStem, &ux, &uy);
    GetColBarTop(nDownStem, &dx, &dy);
    GetColBarBottom(nDownStem, &bx, &by);
    const int nRow = GetNoteRow(nHead);
    const int nReach = ScaleByNearestStaffSpace(nRow, HeadCentreColumn(nHead), 150);
    // Both stems end at this head's middle. A stem that stops at its own chord's head a step or more
    // away only passes beside this one: the head is the other voice's alone.
    const int nEnd = ScaleByNearestStaffSpace(nRow, HeadCentreColumn(nHead), 40);
    if (std::abs(uy - nRow) > nEnd || std::abs(dy - nRow) > nEnd)
        return false;
    return nRow - ty >= nReach && by - nRow >= nReach;
}

// A small head beside an open or whole head, at its step and within its columns, clearly narrower and
// at one of its edges, is that head's rim read as a head of its own (a hand-drawn face fills most of a
// hollow head, leaving a thin hole): it is no rival of the head, and gives way to it whatever the two
// heads' likelihoods.
bool IsRimOfHollowHead(int nSmall, int nHollow)
{
    const NoteHead& small = gNoteHeads.pstNote[nSmall];
    const NoteHead& hollow = gNoteHeads.pstNote[nHollow];
    if (small.nKind != 4 || (hollow.nKind != 1 && hollow.nKind != 2 && hollow.nKind != 3))
        return false;
    if (small.nStaff != hollow.nStaff || small.nStep != hollow.nStep)
        return false;
    const int nEdge = MaxInt(1, ScaleByStaffSpaceOf(hollow.nStaff, 10));
    if (small.nLeft < hollow.nLeft - nEdge || small.nRight > hollow.nRight + nEdge)
        return false;
    if (4 * (small.nRight - small.nLeft) > 3 * (hollow.nRight - hollow.nLeft))
        return false;
    return std::abs(small.nLeft - hollow.nLeft) <= nEdge || std::abs(small.nRight - hollow.nRight) <= nEdge;
}

void AddConflict(int nNodeA, int nNodeB)
{
    CMPoint a = GetDistinctKey(nNodeA);
    CMPoint b = GetDistinctKey(nNodeB);
    double pA = GetObjectProbability(a.y(), a.x());
    double pB = GetObjectProbability(b.y(), b.x());
    int nVictim = pA > pB ? nNodeB : nNodeA;
    if (a.y() == 2 && b.y() == 2) {
        if (IsRimOfHollowHead(a.x(), b.x()))
            nVictim = nNodeA;
        else if (IsRimOfHollowHead(b.x(), a.x()))
            nVictim = nNodeB;
    }
    auto clamp = [](double p) { return p < 0.0001 ? 0.0001 : p > 0.9999 ? 0.9999 : p; };
    pA = clamp(pA);
    pB = clamp(pB);
    AppendConflict(nVictim, std::fabs(std::log(1.0 / pB - 1.0) - std::log(1.0 / pA - 1.0)),
                   nVictim == nNodeA ? nNodeB : nNodeA);
}

void PruneUnsupportedObjects(int bDeleteElements)
{
    PruneSweep sweep{bDeleteElements};
    do {
        gConflicts.bPruneChanged = 0;
        ForEachDistinctObject(PruneVisit, &sweep);
    } while (gConflicts.bPruneChanged);
}

void ResolveConflicts(int bDeleteElements)
{
    for (;;) {
        PruneUnsupportedObjects(bDeleteElements);
        gConflicts.nConflictNum = 0;
        ForEachDistinctObject(CollectPlainConflicts, nullptr);
        ForEachDistinctObject(CollectBarConflicts, nullptr);
        ForEachDistinctObject(CollectHeadConflicts, nullptr);
        if (gConflicts.nConflictNum == 0)
            return;
        MergeSort(gConflicts.pstConflict, gConflicts.nConflictNum, sizeof(ConflictEntry), CompareConflicts);
        double dThreshold = 0.9 * gConflicts.pstConflict[0].dScore - 0.1;
        ForEachDistinctObject(ClearMarkBVisit, nullptr);
        std::vector<int> deleted; // this round's victims
        for (int k = 0; k < gConflicts.nConflictNum; ++k) {
            const ConflictEntry& entry = gConflicts.pstConflict[k];
            if (entry.dScore < dThreshold)
                break;
            int nVictim = entry.nVictimNode;
            if (IsMarkB(nVictim))
                continue;
            // Giving way to an object already gone this round would lose both: a head of one voice on a
            // stem shared with another voice's heads loses to one of them and must not take the rest along.
            if (std::find(deleted.begin(), deleted.end(), entry.nOtherNode) != deleted.end())
                continue;
            deleted.push_back(nVictim);
            // The victim's neighbours wait for the next round: their support changes with it.
            for (int i = 0; i < GetLinkCount(nVictim); ++i)
                SetMarkB(GetLinkedObject(nVictim, i));
            CMPoint key = GetDistinctKey(nVictim);
            DeleteDistinctObject(key.y(), key.x(), bDeleteElements != 0);
        }
    }
}

void FreeConflicts()
{
    EngineFree(&gConflicts.pstConflict);
    gConflicts.nConflictNum = 0;
    gConflicts.nConflictAlloc = 0;
}

void ResetConflicts()
{
    FreeConflicts();
    gConflicts.bPruneChanged = 0;
    gConflicts.bAfterStemSplit = 0;
}
