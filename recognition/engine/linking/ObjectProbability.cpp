/*
 * Rates how likely each found object is to be real, as a value from 0 to 1. The match cost is
 * first weighed against a prior that depends on the object's type and often its size; then linked
 * neighbours, or the place on the staff for a clef, may change the result. Neighbours count with
 * their base probability and not their supported one, so nothing recurses and the order of the
 * calls does not matter. The links must be in the graph beforehand, since support is read from it.
 */
#include "recognition/engine/linking/ObjectProbability.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/lines/TracedCurves.h"
#include "recognition/engine/registry/EngineObjectIds.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/staff/BarLines.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/text/TextLines.h"

#include <cmath>
#include <cstdlib>

namespace {

// Picks by type which neighbours may support an object, so one loop serves many kinds of symbol.
typedef bool (*TargetTest)(int nType);

bool IsHeadType(int nType)
{
    return nType == 2;
}
bool IsBarType(int nType)
{
    return nType == 1;
}
bool IsBarInfoType(int nType)
{
    return nType == 6;
}
bool IsBeamLikeType(int nType)
{
    return nType == 3 || IsFlagKind(nType);
}
bool IsClefType(int nType)
{
    return IsClef(nType);
}
bool IsKeySigType(int nType)
{
    return IsKeySig(nType);
}
bool IsRepeatDotsType(int nType)
{
    return nType == 118;
}

// A node's key holds the index in x and the type in y; LinkType and LinkIndex read them for the
// object at the far end of a link.
int LinkType(int nNode, int i)
{
    return GetDistinctKey(GetLinkedObject(nNode, i)).y();
}
int LinkIndex(int nNode, int i)
{
    return GetDistinctKey(GetLinkedObject(nNode, i)).x();
}

// Takes the single strongest supporter and does not add up several. Without a fitting link p comes
// back unchanged, and the result is never below p.
double BestSupportOfType(int nNode, TargetTest pfnTest, double p)
{
    double dBest = p;
    for (int i = 0; i < GetLinkCount(nNode); ++i) {
        int w = GetLinkValue(nNode, i);
        int nType = LinkType(nNode, i);
        // Links with a value of 0 or less give no support.
        if (w <= 0 || !pfnTest(nType))
            continue;
        double r = ApplySupport(p, GetBaseProbability(nType, LinkIndex(nNode, i)), w);
        if (r > dBest)
            dBest = r;
    }
    return dBest;
}

double TwoWaySupport(int nNode, TargetTest pfnA, TargetTest pfnB, double p)
{
    double rA = p, rB = p;
    // A weight of 1024 stands for 1.0 and is neutral in ApplyTwoSupports, so a side without a
    // supporter drops out.
    int wA = 1024, wB = 1024;
    for (int i = 0; i < GetLinkCount(nNode); ++i) {
        int w = GetLinkValue(nNode, i);
        int nType = LinkType(nNode, i);
        bool bA = pfnA(nType);
        bool bB = pfnB(nType);
        if (w <= 0 || (!bA && !bB))
            continue;
        double r = ApplySupport(p, GetBaseProbability(nType, LinkIndex(nNode, i)), w);
        if (bA && r > rA) {
            rA = r;
            wA = w;
        }
        if (bB && r > rB) {
            rB = r;
            wB = w;
        }
    }
    return ApplyTwoSupports(p, rA, wA, rB, wB);
}

// Like BestSupportOfType for stems, but a line that fails IsStemLikeBar gives the head no support.
double HeadSupport(int nNode, double p)
{
    double dBest = p;
    for (int i = 0; i < GetLinkCount(nNode); ++i) {
        int w = GetLinkValue(nNode, i);
        if (w <= 0 || LinkType(nNode, i) != 1 || !IsStemLikeBar(LinkIndex(nNode, i)))
            continue;
        double r = ApplySupport(p, GetBaseProbability(1, LinkIndex(nNode, i)), w);
        if (r > dBest)
            dBest = r;
    }
    return dBest;
}

// A full beam needs a stem at both ends to gain anything; a partial one gains from a stem at one
// end, provided no stem is linked at the other.
double BeamSupport(int nBeam, int nNode, double p)
{
    int x1, y1, x2, y2;
    GetBeamLineStart(nBeam, &x1, &y1);
    GetBeamLineEnd(nBeam, &x2, &y2);
    bool bFull = GetBeamLinePartialFlag(nBeam) == 0;
    bool bLong = x2 - x1 > ScaleByStaffSpace(240);
    bool bHas6 = false, bHas4 = false;
    double q6 = 0, q4 = 0;
    int w6 = 0, w4 = 0, nBack6 = 0, nBack4 = 0;
    for (int i = 0; i < GetLinkCount(nNode); ++i) {
        if (LinkType(nNode, i) != 1)
            continue;
        int nRole = GetLinkRole(nNode, i);
        int w = GetLinkValue(nNode, i);
        // Noted before the weight and stem tests, so even a link that gives no support marks this
        // end as taken for a partial beam.
        if (nRole == 6)
            bHas6 = true;
        if (nRole == 4)
            bHas4 = true;
        int nBar = LinkIndex(nNode, i);
        if (w <= 0 || !IsStemLikeBar(nBar))
            continue;
        if (nRole == 6) {
            q6 = GetBaseProbability(1, nBar);
            w6 = w;
            nBack6 = GetBackLinkRole(nNode, i);
        } else if (nRole == 4) {
            q4 = GetBaseProbability(1, nBar);
            w4 = w;
            nBack4 = GetBackLinkRole(nNode, i);
        }
    }
    if (bFull && w6 > 0 && w4 > 0 && nBack6 != 0) {
        // Both ends on stems: the beam is supported when its stems point the same way, or when it
        // is long enough that stems pointing apart are plausible.
        if (nBack6 == nBack4 || bLong)
            p = ApplyTwoSupports(p, q6, w6, q4, w4);
        return p;
    }
    if (bFull)
        return p;
    if (w6 > 0 && !bHas4)
        return ApplySupport(p, q6, w6);
    if (w4 > 0 && !bHas6)
        return ApplySupport(p, q4, w4);
    return p;
}

double ClefPositionSupport(int nSymbol, double p)
{
    FoundSymbolRect r = GetFoundSymbolRect(nSymbol);
    int nStaff = GetNearestStaff((r.nTop + r.nBottom) / 2, (r.nLeft + r.nRight) / 2);
    if (nStaff < 0)
        return p;
    int nSpace = ScaleByStaffSpaceOf(nStaff, 100);
    double d = std::abs(static_cast<int>(r.nLeft) - (GetStaffLeft(nStaff) + nSpace));
    // The factor is 0.2 at the expected place, one space in from the staff's left end, and reaches
    // 1 at four spaces from it, where support ends. At the exact place p = 0.5 becomes 0.5 / (0.5
    // * 0.04 + 0.5), about 0.96.
    double o = 0.2 + d / ScaleByStaffSpaceOf(nStaff, 500);
    if (o * o < 1.0)
        return p / ((1.0 - p) * o * o + p);
    return p;
}

double SymbolSupport(int nKind, int nNode, double p)
{
    if (nKind == 48)
        return BestSupportOfType(nNode, IsHeadType, p);
    if (IsNoteMark(nKind)) {
        double a = BestSupportOfType(nNode, IsHeadType, p);
        double b = BestSupportOfType(nNode, IsBarType, p);
        // Head and stem are alternatives here: the better one counts and they are not combined.
        return a > b ? a : b;
    }
    if (IsClef(nKind))
        return ClefPositionSupport(GetDistinctKey(nNode).x(), p);
    // Supported from two sides, by a bar line and by another symbol of the same type.
    if (nKind == 118)
        return TwoWaySupport(nNode, IsBarInfoType, IsRepeatDotsType, p);
    if (IsAccidental(nKind))
        return BestSupportOfType(nNode, IsHeadType, p);
    if (IsKeySig(nKind))
        return TwoWaySupport(nNode, IsClefType, IsKeySigType, p);
    return p;
}

// The words of a page text's line (type 29), or the items of a second-table line (type 30).
int TextWordCount(int nType, int nId)
{
    int nLine = GetTextWordLine(nId);
    if (nType == 29)
        return GetTextLineWordCount(nLine);
    OcrAssert(nLine >= 0 && nLine < gSecondTextLines.nLineNum);
    return gSecondTextLines.pstLines[nLine].nWordNum;
}

} // namespace

// A cost of 1024 gives 0.5 for any B. With B above 1 a lower cost gives more and a higher one
// less: for B = 12, cost 0 gives 12 / 13 and cost 2048 gives 1 / 13.
double CostToProbability(int nCost, double B)
{
    return B / (B + std::pow(B, nCost / 1024.0));
}

// Grows with the fourth root of the area in square staff spaces: 4 for one space by one, 8 for
// four by four, 0 for an empty box.
double SizePrior(unsigned nWidth, unsigned nHeight)
{
    double s = ScaleByStaffSpace(100);
    return 4.0 * std::pow((nWidth / s) * (nHeight / s), 0.25);
}

// Smaller is better; a cost of 1024 gives log 2, about 0.69. The right and bottom edges must not
// come before the left and top ones, as the differences are made unsigned.
double SymbolNegLogProbability(int nCost, int nLeft, int nTop, int nRight, int nBottom)
{
    return -std::log(CostToProbability(
        nCost, SizePrior(static_cast<unsigned>(nRight - nLeft), static_cast<unsigned>(nBottom - nTop))));
}

// Each case sets an exponent, and the prior is e to that power. A larger prior sharpens the effect
// of the match cost on either side of 1024.
double GetObjectPrior(int nType, int nIndex)
{
    double s = ScaleByStaffSpace(100);
    double v = 0;
    switch (nType) {
    case 1:
    case 7:
        v = 2.5;
        break;
    case 2:
        v = 4.5;
        break;
    case 3: {
        int x1, y1, x2, y2;
        GetBeamLineStart(nIndex, &x1, &y1);
        GetBeamLineEnd(nIndex, &x2, &y2);
        // A beam 16 spaces long gets 3 * 2 = 6. The start must not lie right of the end, because
        // the root of a negative number is undefined; the curve case takes the absolute length.
        v = 3.0 * std::pow((x2 - x1) / s, 0.25);
        break;
    }
    case 5: {
        int x1, y1, x2, y2;
        GetCurveStart(nIndex, &x1, &y1);
        GetCurveEnd(nIndex, &x2, &y2);
        v = 3.0 * std::pow(std::abs(x2 - x1) / s, 0.25);
        break;
    }
    case 6:
        v = IsBarlineLinked(nIndex) ? 6.0 : 2.5;
        break;
    case 29:
    case 30: {
        TextWord* pWord = GetTableWord(nType == 29 ? &gTextLines : &gSecondTextLines, nIndex);
        v = SizePrior(static_cast<unsigned>(pWord->nRight - pWord->nLeft),
                      static_cast<unsigned>(pWord->nBottom - pWord->nTop));
        break;
    }
    default:
        if (!IsFoundSymbolType(nType))
            ThrowProgError("GetObjectPrior", __LINE__);
        FoundSymbolRect r = GetFoundSymbolRect(nIndex);
        v = SizePrior(r.nRight - r.nLeft, r.nBottom - r.nTop);
        break;
    }
    return std::exp(v);
}

double GetBaseProbability(int nType, int nIndex)
{
    return CostToProbability(GetObjectMatchCost(nType, nIndex), GetObjectPrior(nType, nIndex));
}

// Mixes two cases: the neighbour is false and p stays, or it is true and p rises to p / (p + (1 -
// p) * w1). With p = 0.5, q = 0.8 and w = 512 the result is 0.5 * (0.2 + 0.8 / 0.75), about 0.63.
// A weight of 1024 changes nothing, and a higher one lowers p.
double ApplySupport(double p, double q, int w)
{
    double w1 = w / 1024.0;
    return p * ((1.0 - q) + q / (p + w1 - w1 * p));
}

// Sums the four cases of neither, one, the other or both neighbours being real; when both are,
// their weights multiply. With one weight at 1024 this equals ApplySupport with the other.
double ApplyTwoSupports(double p, double q1, int w1, double q2, int w2)
{
    double a = w1 / 1024.0;
    double b = w2 / 1024.0;
    return p * ((1 - q1) * (1 - q2) + (1 - q1) * q2 / ((1 - p) * b + p) + (1 - q2) * q1 / ((1 - p) * a + p) +
                q1 * q2 / (a * b * (1 - p) + p));
}

// A stem must stick out past its heads. With a space of 20 and heads at rows 200 and 240, a line
// from 195 to 245 only spans the heads and fails, while one from 130 to 245 passes. A line without
// linked heads fails too.
bool IsStemLikeBar(int nBar)
{
    int nNode = FindDistinctObject(1, nBar);
    int nMin = 0, nMax = 0, nStaff = -1;
    for (int i = 0; i < GetLinkCount(nNode); ++i) {
        if (LinkType(nNode, i) != 2)
            continue;
        int nHead = LinkIndex(nNode, i);
        int nRow = GetNoteRow(nHead);
        // A negative staff also marks that no head has been seen yet, so the first one starts the
        // range.
        if (nStaff < 0) {
            nMin = nRow;
            nMax = nRow;
        }
        nMin = MinInt(nMin, nRow);
        nMax = MaxInt(nMax, nRow);
        NoteHeadInfo info;
        GetNoteInfo(&info, nHead);
        nStaff = info.nStaff;
    }
    if (nStaff < 0)
        return false;
    int r = ScaleByStaffSpaceOf(nStaff, 100);
    int nTopColumn, nTopRow, nBottomColumn, nBottomRow;
    GetColBarTop(nBar, &nTopColumn, &nTopRow);
    GetColBarBottom(nBar, &nBottomColumn, &nBottomRow);
    return !(std::abs(nTopRow - nMin) < r && std::abs(nBottomRow - nMax) < r);
}

// Entry point for the supported value: base probability first, then the rule for the type. Curves,
// bar lines and ledger lines keep their base value.
double GetObjectProbability(int nType, int nIndex)
{
    double p = GetBaseProbability(nType, nIndex);
    switch (nType) {
    case 1: {
        if (!IsStemLikeBar(nIndex))
            return p;
        return TwoWaySupport(FindDistinctObject(1, nIndex), IsHeadType, IsBeamLikeType, p);
    }
    case 2:
        return HeadSupport(FindDistinctObject(2, nIndex), p);
    case 3:
        return BeamSupport(nIndex, FindDistinctObject(3, nIndex), p);
    case 5:
    case 6:
    case 7:
        return p;
    case 29:
    case 30:
        // The root by the number of words on the line raises a word's value on longer lines:
        // 0.0625 becomes 0.5 on a line of four words and stays as it is on a line of one.
        return std::pow(p, 1.0 / TextWordCount(nType, nIndex));
    default:
        if (!IsFoundSymbolType(nType))
            ThrowProgError("GetObjectProbability", __LINE__);
        return SymbolSupport(nType, FindDistinctObject(nType, nIndex), p);
    }
}
