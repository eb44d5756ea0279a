/*
 * Decides how the ink pieces of one cluster group into symbols and registers the result. Each
 * subset of members that the partition search returns is drawn into the shared mask of
 * gSymbolGrouping, read by the template and shape readers, and turned into a weight in
 * gaCandidates. The partition with the smallest area-weighted sum wins: its subsets become found
 * symbols, linked to the objects that share their ink, and cut objects behind the losing subsets
 * are deleted. The mask holds one subset at a time, so whatever reads it must follow the
 * DrawSubset call for that subset. The remaining functions serve the grouping itself (search area,
 * centre, gap scan) and test readings against the staff's lines.
 */
#include "recognition/engine/symbols/ClusterInterpretation.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/SymbolTemplates.h"
#include "recognition/engine/linking/ObjectProbability.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/segments/BitStrings.h"
#include "recognition/engine/segments/ObjectShapes.h"
#include "recognition/engine/registry/EngineObjectIds.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/symbols/BracketedSigns.h"
#include "recognition/engine/symbols/CurveTouchedSigns.h"
#include "recognition/engine/symbols/FlatBowls.h"
#include "recognition/engine/symbols/ObjectKindShapes.h"
#include "recognition/engine/symbols/OtherSymbols.h"
#include "recognition/engine/symbols/SymbolGrouping.h"

#include <cfloat>
#include <cstdlib>
#include <cstring>

namespace {

// A reading this far from its template is loose enough for the piece to be read as two signs instead.
constexpr int kLooseReadingCost = 700;

// One limit for all the searches of a MakeSymbols call together, so what the earlier searches find
// can leave less room for the later ones.
constexpr int kMaxNeighbours = 20;
// Negative, so that it can't be mistaken for a stored cost, of which 0 may be one.
constexpr int kNoFallback = -1;

// Entry s belongs to result.pnSubsets[s] of the cluster in hand; 256 is the number of masks eight
// members can form. Entries are reused from cluster to cluster, so each field read later has to be
// set anew for every subset.
thread_local SymbolCandidate gaCandidates[256];

// n is in hundredths of a staff space: S(50) is half a space.
inline int S(int n)
{
    return ScaleByStaffSpace(n);
}

// Bit i of nMask selects pnMembers[i]: mask 5 joins the boxes of members 0 and 2. An empty mask
// gives the zero rectangle, which DrawSubset's assertion rejects.
EngineRect SubsetRect(const int* pnMembers, int nMask)
{
    EngineRect u{0, 0, 0, 0};
    // The first box replaces the zero rectangle instead of being joined to it, or every union
    // would stretch to the page's origin.
    bool bFirst = true;
    for (int i = 0; i < kMaxClusterMembers; ++i) {
        if (!(nMask & (1 << i)))
            continue;
        EngineRect r = GetOtherSymbolRect(pnMembers[i]);
        u = bFirst ? r : RectUnion(u, r);
        bFirst = false;
    }
    return u;
}

// Draws the subset into the drawing buffer, one byte per pixel over its union rectangle.
EngineRect DrawSubset(const int* pnMembers, int nMask)
{
    EngineRect u = SubsetRect(pnMembers, nMask);
    int w = u.right - u.left;
    int h = u.bottom - u.top;
    // Checked before the buffer is cleared, since the clearing and the drawing both trust this
    // size.
    OcrAssert(w <= gSymbolGrouping.nMaskWidth && h <= gSymbolGrouping.nMaskHeight && w > 0 && h > 0);
    // Rows are packed at the union's own width w, not at the buffer's full width, so a reader of
    // the mask needs the very rectangle returned here.
    uint8_t* pMask = gSymbolGrouping.pbOtherSymbolMask;
    std::memset(pMask, 0, static_cast<size_t>(w) * h);
    for (int i = 0; i < kMaxClusterMembers; ++i) {
        if (!(nMask & (1 << i)))
            continue;
        const IMAGEPIECE& p = GetOtherSymbol(pnMembers[i]).piece;
        // A piece without bits adds no ink, though its box has already widened the union.
        if (!p.pdwBits)
            continue;
        // The piece's rows are read 32 bits at a time and only its black pixels written: a cluster's subsets
        // draw the same members again and again, and most of a member's box is paper.
        for (int y = 0; y < p.nHeight; ++y) {
            uint8_t* pRow = pMask + (p.nTop - u.top + y) * w + (p.nLeft - u.left);
            // The bits run on from row to row without padding: in a piece 40 wide, row 2 starts at
            // bit 80 and is read as 32 bits and then 8.
            const int nRowStart = y * p.nWidth;
            for (int x = 0; x < p.nWidth; x += 32) {
                uint32_t dw = GetBits(p.pdwBits, nRowStart + x, MinInt(32, p.nWidth - x));
                while (dw) {
                    // The lowest set bit is the leftmost pixel still to draw, and the next line
                    // clears it: binary 1010 writes columns x + 1 and x + 3, then the loop ends.
                    pRow[x + __builtin_ctz(dw)] = 1;
                    dw &= dw - 1;
                }
            }
        }
    }
    return u;
}

int MemberCount(int nMask)
{
    int n = 0;
    for (int i = 0; i < kMaxClusterMembers; ++i)
        n += (nMask >> i) & 1;
    return n;
}

// Counts set bits from 0 in member order: for mask 10 (bits 1 and 3), k = 1 gives pnMembers[3].
// Returns -1 when the mask has k members or fewer.
int MemberAt(const int* pnMembers, int nMask, int k)
{
    for (int i = 0; i < kMaxClusterMembers; ++i) {
        if (nMask & (1 << i)) {
            if (k == 0)
                return pnMembers[i];
            --k;
        }
    }
    return -1;
}

// Drops readings that don't fit their place on the staff, and all time signature digits. The list
// is compacted in place: n never passes k, so nothing is overwritten before it is read, and the
// order stays, which matters because callers take entry 0 as the subset's cost.
void FilterReadings(SymbolCandidates* pReadings, const EngineRect& u)
{
    int n = 0;
    for (int k = 0; k < pReadings->nCount; ++k) {
        int nKind = pReadings->anKind[k];
        bool bKeep;
        if (nKind == 56 || nKind == 57 || nKind == 109)
            bKeep = PassesStaffLineTest(nKind, u.top, u.bottom, u.left, u.right);
        else if (nKind == 118)
            bKeep = PassesRepeatDotTest(u.top, u.bottom, u.left, u.right);
        else
            bKeep = !IsTimeSigNumerator(nKind) && !IsTimeSigDenominator(nKind);
        if (bKeep) {
            pReadings->anKind[n] = nKind;
            pReadings->anCost[n] = pReadings->anCost[k];
            ++n;
        }
    }
    pReadings->nCount = n;
}

// The stored cost of a subset that stands for a whole cut object or a cut pair, or kNoFallback.
int FallbackCost(const int* pnMembers, int nMask)
{
    int n = MemberCount(nMask);
    if (n == 1) {
        int a = MemberAt(pnMembers, nMask, 0);
        if (IsOtherSymbolFromObject(a))
            return GetOtherSymbol(a).nCost;
    } else if (n == 2) {
        int a = MemberAt(pnMembers, nMask, 0);
        int b = MemberAt(pnMembers, nMask, 1);
        // The pair may be recorded in either order, so both are looked up.
        if (HasSymbolPair(a, b))
            return GetSymbolPairValue(a, b);
        if (HasSymbolPair(b, a))
            return GetSymbolPairValue(b, a);
    }
    return kNoFallback;
}

void DeleteCutObject(int nMember)
{
    const IMAGEPIECE& p = GetOtherSymbol(nMember).piece;
    DeleteDistinctObject(p.nKind, p.nSeq, true);
}

// Appends to pnIds the objects of one type that share ink with the drawn subset. The area only
// narrows the search; the count of common pixels decides. The mask must still hold the subset
// whose box is u.
void AddNeighbours(int nRegKind, int nType, const EngineRect& area, const EngineRect& u, int64_t* pnIds,
                   int* pnCount)
{
    tagRECT rect{area.left, area.top, area.right, area.bottom};
    int* pnList = nullptr;
    // Counting an object on the mask may end the page; the list must not outlive it.
    EngineBlockGuard<int> listGuard(&pnList);
    int n = FindObjectsInRect(nRegKind, &rect, &pnList);
    for (int k = 0; k < n && *pnCount < kMaxNeighbours; ++k) {
        int64_t nCounts = CountObjectOnMask(nType, pnList[k], gSymbolGrouping.pbOtherSymbolMask, u.left,
                                            u.top, u.right, u.bottom);
        // The count comes packed, the object's whole ink in the upper 32 bits and its ink on the
        // mask in the lower.
        int nTotal = static_cast<int>(nCounts >> 32);
        int nOnMask = static_cast<int>(nCounts & 0xffffffff);
        // More than an eighth of the object must lie on the mask: of 80 pixels, at least 11. The
        // division is whole, so for an object under 8 pixels a single one is enough, while an
        // object without ink never passes.
        if (nOnMask > nTotal / 8)
            pnIds[(*pnCount)++] = MakeObjectId(nType, pnList[k]);
    }
}

void MakeSymbols(const int* pnMembers, int nMask, const SymbolCandidate& candidate)
{
    // The mask still holds whichever subset was drawn last, so this one is drawn again before its
    // neighbours are counted on it.
    EngineRect u = DrawSubset(pnMembers, nMask);
    int64_t anIds[kMaxNeighbours];
    int nIds = 0;
    AddNeighbours(4, 2, EngineRect{u.left - S(300), u.top - S(100), u.right, u.bottom + S(100)}, u, anIds,
                  &nIds);
    AddNeighbours(8, 6, EngineRect{u.left - S(50), u.top - S(400), u.right + S(50), u.bottom}, u, anIds,
                  &nIds);
    AddNeighbours(6, 1, EngineRect{u.left - S(100), u.top - S(1000), u.right + S(100), u.bottom}, u, anIds,
                  &nIds);
    AddNeighbours(10, 5, EngineRect{u.left - S(400), u.top - S(1000), u.right + S(400), u.bottom + S(1000)},
                  u, anIds, &nIds);
    auto make = [&](const SymbolCandidates& readings, int nLeft, int nTop, int nRight, int nBottom,
                    int nAnchorRow) {
        int anMade[kMaxSymbolReadings];
        // Starts at zero in each call of make, so the readings of an upper sign are not linked to
        // those of the lower one, while both are linked to the same neighbours.
        int nMade = 0;
        for (int k = 0; k < readings.nCount; ++k) {
            int nKind = readings.anKind[k];
            if (!IsFoundSymbolType(nKind))
                continue;
            int nSymbol = AddFoundSymbol(nLeft, nTop, nRight, nBottom, nKind, readings.anCost[k], nAnchorRow);
            AddDistinctObject(nKind, nSymbol);
            // Readings of one ink blob exclude each other, and the blob's ink is not also a head or stem.
            for (int e = 0; e < nMade; ++e)
                LinkObjects(nKind, nSymbol, -1, GetFoundSymbolKind(anMade[e]), anMade[e], -1, -1);
            for (int e = 0; e < nIds; ++e)
                LinkObjects(nKind, nSymbol, -1, ObjectIdType(anIds[e]), ObjectIdIndex(anIds[e]), -1, -1);
            anMade[nMade++] = nSymbol;
        }
    };
    make(candidate.readings, candidate.nLeft, candidate.nTop, candidate.nRight, candidate.nBottom,
         candidate.nAnchorRow);
    // The lower of two stacked signs stands beside the upper one, not instead of it.
    const StackedSignReadings& stacked = candidate.stacked;
    if (stacked.lower.nCount > 0)
        make(stacked.lower, stacked.lowerBox.nLeft, stacked.lowerBox.nTop, stacked.lowerBox.nRight,
             stacked.lowerBox.nBottom, stacked.nLowerAnchorRow);
}

} // namespace

int OtherSymbolMergeNop(BLLINK*, BLLINK*)
{
    return 0;
}

CMPoint OtherSymbolCentre(BLLINK* pNode)
{
    EngineRect u = GetClusterRect(pNode);
    int nRow = (u.top + u.bottom) / 2;
    int nColumn = (u.left + u.right) / 2;
    OcrAssert(nRow >= 0 && nColumn >= 0);
    return CMPoint(nRow, nColumn);
}

// The farthest a partner may reach before its union with the cluster outgrows the drawing buffer.
// With a mask 100 wide and a cluster on columns 40 to 60, left is -40: a partner starting further
// left would make the union wider than 100. The bounds may lie off the page.
void OtherSymbolSearchRect(tagRECT* pRect, BLLINK* pNode)
{
    EngineRect u = GetClusterRect(pNode);
    pRect->left = u.right - gSymbolGrouping.nMaskWidth;
    pRect->top = u.bottom - gSymbolGrouping.nMaskHeight;
    pRect->right = u.left + gSymbolGrouping.nMaskWidth;
    pRect->bottom = u.top + gSymbolGrouping.nMaskHeight;
}

// Walks a line of contact grid cells and finds the shortest step from a cell of group 1 to a
// following cell of group 2 (*pnGap12), and the reverse (*pnGap21). Cells 1, 1, 0, 2 give a
// *pnGap12 of 2, touching cells give 1, and 7 stands where no such change is met or none is
// shorter.
void ScanGroupSeparation(int nStartRow, int nStartColumn, int nEndRow, int nEndColumn, int nRowStep,
                         int nColumnStep, int* pnGap12, int* pnGap21)
{
    *pnGap12 = 7;
    *pnGap21 = 7;
    int nLast1 = -1, nLast2 = -1;
    int r = nStartRow, c = nStartColumn;
    // The end cell itself is not looked at. Steps that miss it exactly carry on until the walk
    // leaves the grid.
    for (int k = 0; !(r == nEndRow && c == nEndColumn); ++k, r += nRowStep, c += nColumnStep) {
        if (r < 0 || r >= kContactGridRows || c < 0 || c >= kContactGridColumns)
            break;
        uint8_t v = gSymbolGrouping.abContactGrid[r][c];
        if (v == 1) {
            if (nLast2 >= 0)
                *pnGap21 = MinInt(*pnGap21, k - nLast2);
            nLast2 = -1;
            nLast1 = k;
        } else if (v == 2) {
            if (nLast1 >= 0)
                *pnGap12 = MinInt(*pnGap12, k - nLast1);
            nLast1 = -1;
            nLast2 = k;
        }
    }
}

// Compares the box's top and bottom with the lines of the nearest staff, taken at the box's middle
// column so that a sloping staff is followed. False when there is no staff near.
bool PassesStaffLineTest(int nKind, int nTop, int nBottom, int nLeft, int nRight)
{
    int nRow = (nTop + nBottom) / 2;
    int nColumn = (nLeft + nRight) / 2;
    int nStaff = GetNearestStaff(nRow, nColumn);
    if (nStaff < 0)
        return false;
    auto s = [nStaff](int n) { return ScaleByStaffSpaceOf(nStaff, n); };
    bool bTopOnLine = false, bBottomOnLine = false, bLineBelowTop = false, bBottomBelowLine = false;
    for (int k = 0; k < 5; ++k) {
        int y = GetStaffLineY(nStaff, k, nColumn);
        bTopOnLine = bTopOnLine || std::abs(nTop - y) <= s(15);
        bBottomOnLine = bBottomOnLine || std::abs(nBottom - y) <= s(15);
        bLineBelowTop = bLineBelowTop || (y - nTop >= s(30) && y - nTop <= s(85));
        bBottomBelowLine = bBottomBelowLine || (nBottom - y >= s(30) && nBottom - y <= s(85));
    }
    switch (nKind) {
    case 56:
        return bBottomOnLine && bLineBelowTop;
    case 57:
        return bTopOnLine && bBottomBelowLine;
    default:
        return bTopOnLine && bBottomOnLine;
    }
}

// Only the height counts: the box's centre must lie within a fifth of a space of the point half a
// space above or below the middle line. With spaces of 20 and the middle line at 100, that is rows
// 86 to 94 or 106 to 114.
bool PassesRepeatDotTest(int nTop, int nBottom, int nLeft, int nRight)
{
    int c = (nTop + nBottom) / 2;
    int nColumn = (nLeft + nRight) / 2;
    int nStaff = GetNearestStaff(c, nColumn);
    if (nStaff < 0)
        return false;
    int m = GetStaffMiddleLineY(nStaff, nColumn);
    int q = ScaleByNearestStaffSpace(c, nColumn, 50);
    int r = ScaleByNearestStaffSpace(c, nColumn, 20);
    return std::abs(c - (m + q)) <= r || std::abs(c - (m - q)) <= r;
}

void InterpretOtherSymbolCluster(BLLINK* pNode)
{
    int anMembers[kMaxClusterMembers];
    int n = ListClusterMembers(pNode, anMembers);
    uint8_t abMatrix[64];
    // The matrix has a fixed stride of 8 whatever n is. It is symmetric with ones on the diagonal,
    // and a pair is marked as joinable when its compactness measure stays below 600.
    std::memset(abMatrix, 0, sizeof abMatrix);
    for (int i = 0; i < n; ++i) {
        abMatrix[i * 8 + i] = 1;
        for (int j = i + 1; j < n; ++j) {
            EngineRect u = RectUnion(GetOtherSymbolRect(anMembers[i]), GetOtherSymbolRect(anMembers[j]));
            bool bFits = MeasurePairCompactness(&anMembers[i], 1, &anMembers[j], 1, u) < 600;
            abMatrix[i * 8 + j] = bFits ? 1 : 0;
            abMatrix[j * 8 + i] = bFits ? 1 : 0;
        }
    }
    PartitionResult result = EnumerateSymbolPartitions(abMatrix, n, kMaxPartitions);
    for (int s = 0; s < result.nSubsetCount; ++s) {
        int nMask = result.pnSubsets[s];
        SymbolCandidate& c = gaCandidates[s];
        c.dArea = 0;
        for (int i = 0; i < n; ++i) {
            if (nMask & (1 << i)) {
                EngineRect r = GetOtherSymbolRect(anMembers[i]);
                // Summed from the members' own boxes, not the union, so a member weighs the same
                // however it is grouped.
                c.dArea += static_cast<double>(r.right - r.left) * (r.bottom - r.top);
            }
        }
        // Has to come before the readers below, which all work on this mask and this rectangle.
        EngineRect u = DrawSubset(anMembers, nMask);
        c.nLeft = u.left;
        c.nTop = u.top;
        c.nRight = u.right;
        c.nBottom = u.bottom;
        SymbolImageRect rect{u.left, u.top, u.right, u.bottom};
        FindSymbolCandidates(&c.readings, gSymbolGrouping.pbOtherSymbolMask, rect, &c.nAnchorRow);
        PreferBracketedSign(&c.readings, &c.nAnchorRow, gSymbolGrouping.pbOtherSymbolMask, rect);
        PreferClosedBowlFlat(&c.readings, gSymbolGrouping.pbOtherSymbolMask, rect);
        // A flat a blurred copy prints thicker than every flat template's margin is still told by its build.
        if (ReadFlatByShape(&c.readings, gSymbolGrouping.pbOtherSymbolMask, rect, NearestStaffOfRect(rect)))
            c.nAnchorRow = SymbolAnchorRow(c.readings, gSymbolGrouping.pbOtherSymbolMask, rect);
        // A sign whose ink a curve's end joins is one piece with it; where that piece reads as nothing, the
        // sign cut free of the curve stands for it, in its own box.
        SymbolImageRect sign{};
        if (c.readings.nCount == 0 && MemberCount(nMask) == 1 &&
            PreferCurveTouchedSign(&c.readings, &c.nAnchorRow, &sign, gSymbolGrouping.pbOtherSymbolMask, rect)) {
            c.nLeft = sign.nLeft;
            c.nTop = sign.nTop;
            c.nRight = sign.nRight;
            c.nBottom = sign.nBottom;
        }
        // Two signs stacked in a column, their stems overlapping, are one piece (or a group of them, with
        // brackets standing apart) that reads as nothing, or as some other symbol only loosely: two signs
        // overlapping on the slant may match a rest's template. The pair is taken where both its signs read
        // better than the piece as a whole.
        c.stacked.lower.nCount = 0;
        StackedSignReadings stacked{};
        // The 0 for a piece without readings is never compared, as both tests below check the
        // count first. A whole cost of 800 gives way to signs at 500 and 650, but not to 500 and
        // 850; a whole cost of 699 is not tried at all.
        const int nWholeCost = c.readings.nCount > 0 ? c.readings.anCost[0] : 0;
        if ((c.readings.nCount == 0 || nWholeCost >= kLooseReadingCost) &&
            ReadStackedSigns(gSymbolGrouping.pbOtherSymbolMask, rect, &stacked) &&
            (c.readings.nCount == 0 ||
             MaxInt(stacked.upper.anCost[0], stacked.lower.anCost[0]) < nWholeCost)) {
            c.stacked = stacked;
            // The upper sign takes over the candidate's readings, anchor row and box; the lower
            // one stays in c.stacked until MakeSymbols adds it.
            c.readings = c.stacked.upper;
            c.nAnchorRow = c.stacked.nUpperAnchorRow;
            c.nLeft = c.stacked.upperBox.nLeft;
            c.nTop = c.stacked.upperBox.nTop;
            c.nRight = c.stacked.upperBox.nRight;
            c.nBottom = c.stacked.upperBox.nBottom;
        }
        // Runs after all the replacements and may leave no reading. The test uses the whole
        // subset's box u, even where the candidate's box has been narrowed.
        FilterReadings(&c.readings, u);
    }
    for (int s = 0; s < result.nSubsetCount; ++s) {
        SymbolCandidate& c = gaCandidates[s];
        int nFallback = FallbackCost(anMembers, result.pnSubsets[s]);
        // The stored cost must be strictly lower, so on a tie the reading stays. Kind -1 then
        // marks that the old cut object, not a symbol read here, explains this ink.
        if (nFallback != kNoFallback && (c.readings.nCount == 0 || nFallback < c.readings.anCost[0])) {
            c.readings.nCount = 1;
            c.readings.anKind[0] = -1;
            c.readings.anCost[0] = nFallback;
        }
        // A subset that neither reads nor has a stored cost still gets a weight, at the fixed cost
        // of 1400, so partitions holding it can be compared.
        int nCost = c.readings.nCount > 0 ? c.readings.anCost[0] : 1400;
        // Two stacked signs are as likely as the worse of them.
        if (c.stacked.lower.nCount > 0 && c.readings.nCount > 0 && c.readings.anKind[0] >= 0)
            nCost = MaxInt(nCost, c.stacked.lower.anCost[0]);
        c.dWeight = SymbolNegLogProbability(nCost, c.nLeft, c.nTop, c.nRight, c.nBottom);
    }
    int nChosen = 0;
    double dBest = DBL_MAX;
    for (int p = 0; p < result.nPartitionCount; ++p) {
        const PartitionRecord& record = result.pstPartitions[p];
        double dSum = 0;
        for (int k = 0; k < record.nCount; ++k) {
            const SymbolCandidate& c = gaCandidates[record.anSubset[k]];
            // Weighting by area keeps a partition from winning or losing by its number of parts
            // alone: members of area 100 and 300 at weights 2 and 1 sum to 500, and joined at
            // weight 1.2 to 480, so the joined reading wins.
            dSum += c.dArea * c.dWeight;
        }
        // Strict, so the earliest of equal partitions is kept.
        if (dSum < dBest) {
            dBest = dSum;
            nChosen = p;
        }
    }
    // Without a partition nothing is made and no cut object is deleted.
    if (result.nPartitionCount == 0)
        return;
    const PartitionRecord& chosen = result.pstPartitions[nChosen];
    bool abInChosen[kMaxSubsets] = {};
    for (int k = 0; k < chosen.nCount; ++k) {
        abInChosen[chosen.anSubset[k]] = true;
        const SymbolCandidate& c = gaCandidates[chosen.anSubset[k]];
        if (c.readings.nCount > 0 && IsFoundSymbolType(c.readings.anKind[0]))
            MakeSymbols(anMembers, result.pnSubsets[chosen.anSubset[k]], c);
    }
    // Subsets that lost take their cut objects with them, but only where they stand for one: a
    // single member that came from an object, or a recorded pair, whose two members both go.
    for (int s = 0; s < result.nSubsetCount; ++s) {
        if (abInChosen[s])
            continue;
        int nMask = result.pnSubsets[s];
        int nCount = MemberCount(nMask);
        if (nCount == 1 && IsOtherSymbolFromObject(MemberAt(anMembers, nMask, 0))) {
            DeleteCutObject(MemberAt(anMembers, nMask, 0));
        } else if (nCount == 2) {
            int a = MemberAt(anMembers, nMask, 0);
            int b = MemberAt(anMembers, nMask, 1);
            if (HasSymbolPair(a, b) || HasSymbolPair(b, a)) {
                DeleteCutObject(a);
                DeleteCutObject(b);
            }
        }
    }
}
