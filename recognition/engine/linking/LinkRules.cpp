/*
 * Measures the geometry of two found objects and turns it into a pair of roles and a cost. Judges
 * fetch positions from the head, beam, ledger, symbol, bar and staff tables, turn away pairs
 * outside fixed tolerances, and score most of the rest. Contact with a stem is scored through
 * ContactCost, which counts white gaps on the page, while offsets between two boxes go through
 * GaussPairCost. Both scales put a bad fit above 1024, so the judges compare with that limit to
 * decide between a verdict and kNoLink. Nothing is kept between calls, so the judges can run in
 * any order once the tables they read are filled.
 */
#include "recognition/engine/linking/LinkRules.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/registry/EngineObjectIds.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/staff/BarLines.h"
#include "recognition/engine/staff/LedgerLines.h"
#include "recognition/engine/staff/StaffTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Tolerances here are written in hundredths of a staff space, so S(50) is half a space in pixels.
// This one takes no staff; the judges that know the staff use ScaleByStaffSpaceOf instead, which
// follows that staff's own size.
inline int S(int n)
{
    return ScaleByStaffSpace(n);
}

EnginePoint BarTop(int nBar)
{
    EnginePoint p;
    GetColBarTop(nBar, &p.x, &p.y);
    return p;
}

EnginePoint BarBottom(int nBar)
{
    EnginePoint p;
    GetColBarBottom(nBar, &p.x, &p.y);
    return p;
}

int HeadStaff(int nHead)
{
    NoteHeadInfo info;
    GetNoteInfo(&info, nHead);
    return info.nStaff;
}

// The column of a line between two points at a row, by linear interpolation.
int ColumnAtRow(int nRow, const EnginePoint& top, const EnginePoint& bottom)
{
    // Rows outside the two points extrapolate along the same line. The points must lie on
    // different rows, since their row difference is the divisor.
    return top.x + RoundDiv((nRow - top.y) * (bottom.x - top.x), bottom.y - top.y);
}

// Maps the distance measure to a cost: touching gives 100, a measure of 1.0 gives 1024 and the far
// value 2.0 gives 1948. A caller's limit of 1024 therefore means a measure of at most about 1.0. A
// larger k makes column distance count more against row distance.
int ContactCost(int nRow, int nColumn, int nSide, int nBar, double k, bool bMoveColumn)
{
    EnginePoint p = ClosestPointOnBar(nRow, BarTop(nBar), BarBottom(nBar));
    if (bMoveColumn) {
        // The head's edge may reach into the stem: measure from the stem's far side no further.
        if (nSide == 1 && p.x < nColumn)
            nColumn = p.x;
        // The mirror case for a left edge: one lying left of the stem is moved onto it, so an
        // overlap costs nothing in columns while a gap to the right keeps its full distance.
        if (nSide == 0 && nColumn < p.x)
            nColumn = p.x;
    }
    return static_cast<int>(RoundToInt(924.0 * GapDistanceMeasure(nRow, nColumn, p.y, p.x, k))) + 100;
}

// Centres are halved in integers and lose half a pixel when the sum is odd. Some judges compare
// the sums of two boxes' edges and halve once at the end for that reason.
struct SymbolBox
{
    int nLeft, nTop, nRight, nBottom, nKind;
    int CentreRow() const { return (nTop + nBottom) / 2; }
    int CentreColumn() const { return (nLeft + nRight) / 2; }
};

SymbolBox Box(int nSymbol)
{
    FoundSymbolRect r = GetFoundSymbolRect(nSymbol);
    return SymbolBox{r.nLeft, r.nTop, r.nRight, r.nBottom, GetFoundSymbolKind(nSymbol)};
}

LinkVerdict Verdict(int nRoleA, int nRoleB, int nCost)
{
    return LinkVerdict{nRoleA, nRoleB, nCost};
}

} // namespace

// The score depends on the size of the tolerance box as well as on the offsets. With both offsets
// zero, c is the squared staff space over sx * sy: a box of one space each way gives 125, one of
// half a space each way gives c = 4 and about 62. Narrow tolerances thus reward a good fit more
// strongly.
int GaussPairCost(int dx, int sx, int dy, int sy)
{
    OcrAssert(sx > 0 && sy > 0);
    int a = std::abs(dx);
    int b = std::abs(dy);
    // An offset exactly equal to its tolerance passes this test but makes c zero, so it still ends
    // at 1025 below.
    if (a > sx || b > sy)
        return 1025;
    double k = StaffSpaceToPixels(100);
    // The leading doubles keep the whole product in floating point; integer division would drop
    // the fractions.
    double c = k * k * (sx - a) / (static_cast<double>(sx) * sx) * (sy - b) / (static_cast<double>(sy) * sy);
    // This also keeps zero out of the square root's division. For c from 0.01 to about 0.015 the
    // formula gives 1024 to 1250, which the clamp brings down to 1024: callers testing <= 1024
    // accept such a pair, those testing < 1024 do not.
    if (c < 0.01)
        return 1025;
    int nCost = static_cast<int>(RoundToInt(125.0 / std::sqrt(c)));
    ClampTo(10, &nCost, 1024);
    return nCost;
}

// Beyond either end the end point itself is returned, so a row past the stem adds a row distance
// to the cost instead of being measured against an extended line.
EnginePoint ClosestPointOnBar(int nRow, const EnginePoint& top, const EnginePoint& bottom)
{
    if (nRow < top.y)
        return top;
    if (nRow > bottom.y)
        return bottom;
    return EnginePoint{ColumnAtRow(nRow, top, bottom), nRow};
}

// Column distance is stretched by k before the length is taken, then white gaps are added and the
// result is raised to the power 1.5. With a staff space of 20, k = 8 and points two columns apart
// in one row, l is 16: no gaps give m = 0.4 and about 0.25, a gap count of 1 gives m = 0.92 and
// about 0.88.
double GapDistanceMeasure(int nRow0, int nColumn0, int nRow1, int nColumn1, double k)
{
    double g = std::abs(nRow0 - nRow1);
    double h = std::abs(nColumn0 - nColumn1);
    double l = std::sqrt(g * g + k * k * h * h);
    double s = S(100);
    // The cutoff is a weighted length of two staff spaces, which for k = 8 is a quarter space in
    // columns. Returning here also spares the gap count for distant points. 2.0 is not an upper
    // bound, as many gaps at a shorter distance can exceed it.
    if (0.5 * l >= s)
        return 2.0;
    // Coincident points must leave here, because the larger of g and h is a divisor below.
    if (l == 0.0)
        return 0.0;
    double o = CountLineGaps(nRow0, nColumn0, nRow1, nColumn1);
    double m = (0.5 * l + 1.3 * o * l / (g > h ? g : h)) / s;
    return m * std::sqrt(m);
}

// The weight 8 makes a head's sideways distance from the stem count far more than its distance
// past an end.
int StemContactCost(int nRow, int nColumn, int nSide, int nBar)
{
    return ContactCost(nRow, nColumn, nSide, nBar, 8.0, true);
}

// With bFree equal to 1 the column is left as given and nSide has no effect. Otherwise the edge on
// side nSide may overlap the bar without cost.
int BarPointCost(int nRow, int nColumn, int bFree, int nSide, int nBar)
{
    return ContactCost(nRow, nColumn, nSide, nBar, 4.0, bFree != 1);
}

// The flag's left edge is the one measured, with the smallest weight of the three contact costs,
// so a sideways gap is tolerated more than for heads or beams.
int FlagBarCost(int nRow, int nColumn, int nBar)
{
    return ContactCost(nRow, nColumn, 0, nBar, 2.0, true);
}

// Positive when the point is right of the bar. The bar's line is extended past its ends, so a beam
// just above a stem still gets a meaningful offset.
int BarLineOffset(int nRow, int nColumn, int nBar)
{
    return nColumn - ColumnAtRow(nRow, BarTop(nBar), BarBottom(nBar));
}

// The top end is tested first, so on a stem so short that the row is within a space of both ends
// the answer is 1.
int StemEndRelation(int nTopRow, int nBottomRow, int nRow, int nStaff)
{
    int nSpace = ScaleByStaffSpaceOf(nStaff, 100);
    if (std::abs(nRow - nTopRow) <= nSpace)
        return 1;
    if (std::abs(nRow - nBottomRow) > nSpace)
        return 11;
    return 3;
}

int CrossesBarAtRow(int nRow, int nFirstColumn, int nLastColumn, const EnginePoint& top,
                    const EnginePoint& bottom)
{
    if (nRow < top.y || nRow > bottom.y)
        return 0;
    // A bar whose ends share a row has no slope to interpolate; the top column stands for it and
    // the zero divisor is avoided.
    int c = top.y == bottom.y ? top.x : ColumnAtRow(nRow, top, bottom);
    return c >= nFirstColumn && c <= nLastColumn ? 1 : 0;
}

// The row is the symbol's anchor row, not the middle of its box, while the column is the box's
// middle. Without a staff the step is 10, so callers must look at nStaff before they use nStep.
SymbolStaffPos GetSymbolStaffPos(int nSymbol)
{
    FoundSymbolRect r = GetFoundSymbolRect(nSymbol);
    int nRow = GetFoundSymbolAnchorRow(nSymbol);
    int nColumn = (r.nLeft + r.nRight) / 2;
    int nStaff = GetStaffCount() > 0 ? GetNearestStaff(nRow, nColumn) : -1;
    if (nStaff < 0)
        return SymbolStaffPos{-1, 10, 0};
    StaffStepPos pos = GetStaffStepPos(nRow, nColumn, nStaff);
    return SymbolStaffPos{nStaff, pos.nStep, pos.nOffset};
}

// Steps count downwards from the middle line, so the staff's lines are -4 to 4 in twos. The first
// sharp, F, lies three steps above the clef's C: reference 2 gives -1. For -4 and -2 that would
// rise above the top line, so it is taken an octave lower, seven steps down: -2 gives -5 + 7 = 2.
int CClefFirstSharpStep(int nReference)
{
    switch (nReference) {
    case 0:
        return -3;
    case 2:
        return -1;
    case 4:
        return 1;
    case -4:
        return 0;
    case -2:
        return 2;
    default:
        return 99;
    }
}

// The first flat is the B just below the clef's C; where that falls below the staff (the soprano
// clef) it stands an octave higher, as engravers keep key signatures inside the staff.
int CClefFirstFlatStep(int nReference)
{
    if (nReference < -4 || nReference > 4 || nReference % 2 != 0)
        return 99;
    // Reference 2 gives 3. Reference 4 gives 5, which is past the bottom line at 4, and so becomes
    // -2.
    int nStep = nReference + 1;
    return nStep > 4 ? nStep - 7 : nStep;
}

// Tries the head's left edge first, then its right edge, and returns the first that meets the stem
// within tolerance. The first role tells the edge, 4 for left and 6 for right; the second tells
// whether the head is at the matching stem end (9 at the top, 10 at the bottom) or further along
// (11). SplitSharedHead writes the same role pairs when it relinks the heads at the ends.
LinkVerdict JudgeNoteStem(int nHead, int nBar)
{
    int nKind = GetNoteKind(nHead);
    if (nKind != 0 && nKind != 1 && nKind != 4)
        return kNoLink;
    int nStaff = HeadStaff(nHead);
    auto T = [nStaff](int n) { return ScaleByStaffSpaceOf(nStaff, n); };
    EnginePoint top = BarTop(nBar);
    EnginePoint bottom = BarBottom(nBar);
    int r = GetNoteRow(nHead);
    int nLeft = GetNoteLeft(nHead);
    int nRight = GetNoteRight(nHead);
    // The slack is capped at a third of the head's width, so a narrow head cannot be joined to a
    // stem standing well inside it.
    int a = MinInt(T(35), (nRight - nLeft) / 3);
    // The head's edge meets the stem's outer edge, half the stem's width out from its axis, and may lie a
    // little beyond it on a turned or noisy page: a thick stem needs more room than a thin one's margin.
    int nOut = MaxInt(T(18), FixToInt(GetColBarWidth(nBar) / 2) + T(10));
    // A head at the middle of a bar, far from both ends, is not carried by it.
    if (std::abs(r - top.y) < T(150) && std::abs(r - bottom.y) < T(150))
        return kNoLink;

    // The points are (column, row), so the signed distance is the head's edge column less the stem's:
    // the edge may stand off the stem by up to a (a third of the head) on the head's side and reach
    // across it by the stem's outer half (nOut) on the other.
    EnginePoint left{nLeft, r};
    // The segment runs from the bottom up and is extended one space past the top, where a head
    // hanging right of a down-stem may sit slightly above the stem's end. A projection within 0 to
    // 1024 lies on the segment.
    EngineSegment segA{bottom.x, bottom.y, top.x, top.y - T(100)};
    int t = ProjectOnSegment(left, segA);
    int f = SignedLineDistance(left, segA);
    if (t >= 0 && t <= 1024 && f >= -nOut && f <= a) {
        // The cost is still measured to the real stem, not the extended segment, so a head past
        // the end pays for the distance. If it costs too much, the right edge is still tried.
        int g = StemContactCost(r, nLeft, 0, nBar);
        if (g <= 1024)
            return Verdict(4, r - top.y > T(90) ? 11 : 9, g);
    }
    EnginePoint right{nRight, r};
    // For an up-stem the extra space is below the bottom instead, and the allowed signs of the
    // distance are swapped, since the stem now stands on the head's right.
    EngineSegment segB{bottom.x, bottom.y + T(100), top.x, top.y};
    t = ProjectOnSegment(right, segB);
    int h = SignedLineDistance(right, segB);
    if (t >= 0 && t <= 1024 && h >= -a && h <= nOut) {
        int l = StemContactCost(r, nRight, 1, nBar);
        if (l <= 1024)
            return Verdict(6, bottom.y - r > T(90) ? 11 : 10, l);
    }
    return kNoLink;
}

// Tests the beam's start, then its end, then a crossing in between. The first role records which
// held: 4, 6 or 11. The second is the place on the stem from StemEndRelation.
LinkVerdict JudgeBeamStem(int nBeam, int nBar)
{
    EnginePoint top = BarTop(nBar);
    EnginePoint bottom = BarBottom(nBar);
    int nStaff = GetNearestStaff((top.y + bottom.y) / 2, top.x);
    int x1, y1, x2, y2;
    GetBeamLineStart(nBeam, &x1, &y1);
    GetBeamLineEnd(nBeam, &x2, &y2);
    int h = BarLineOffset(y1, x1, nBar);
    // The start may overshoot the stem by half a space to the left but fall short by only 30
    // hundredths to the right; the end below uses the mirrored range.
    if (h >= -S(50) && h <= S(30)) {
        int m = BarPointCost(y1, x1, 0, 0, nBar);
        if (m < 1024)
            return Verdict(4, StemEndRelation(top.y, bottom.y, y1, nStaff), m);
    }
    int o = BarLineOffset(y2, x2, nBar);
    if (o >= -S(30) && o <= S(50)) {
        int r = BarPointCost(y2, x2, 0, 1, nBar);
        if (r < 1024)
            return Verdict(6, StemEndRelation(top.y, bottom.y, y2, nStaff), r);
    }
    // Both ends must clear the stem by three quarters of a space, which keeps a near miss at an
    // end from being taken for a crossing. The last condition protects the division below.
    if (-h >= S(75) && o >= S(75) && x2 != x1) {
        int c = x1 - h;
        // Finds the beam's row where it passes the stem. A beam from column 100, row 50 to column
        // 200, row 70 with h = -40 gives c = 140 and y = 50 + 20 * 40 / 100 = 58. The column is
        // left unmoved in the cost, since no beam edge is involved.
        int y = y1 + RoundDiv((y2 - y1) * (-h), x2 - x1);
        int v = BarPointCost(y, c, 1, 0, nBar);
        if (v < 1024)
            return Verdict(11, StemEndRelation(top.y, bottom.y, y, nStaff), v);
    }
    return kNoLink;
}

LinkVerdict JudgeFlagStem(int nMark, int nBar)
{
    SymbolBox m = Box(nMark);
    EnginePoint top = BarTop(nBar);
    EnginePoint bottom = BarBottom(nBar);
    // These four kinds meet the stem with the top of their box, the other kinds with the bottom.
    // The chosen row decides both the cost and which stem end is reported.
    bool bTop = m.nKind == 41 || m.nKind == 42 || m.nKind == 68 || m.nKind == 69;
    int nRow = bTop ? m.nTop : m.nBottom;
    int b = FlagBarCost(nRow, m.nLeft, nBar);
    if (b >= 1024)
        return kNoLink;
    int nStaff = GetNearestStaff((top.y + bottom.y) / 2, (top.x + bottom.x) / 2);
    return Verdict(11, StemEndRelation(top.y, bottom.y, nRow, nStaff), b);
}

LinkVerdict JudgeLedgerPair(int nLedgerA, int nLedgerB)
{
    LedgerInfo a = GetLedgerInfo(nLedgerA);
    LedgerInfo b = GetLedgerInfo(nLedgerB);
    if (a.nStaff != b.nStaff)
        return kNoLink;
    // Both ledgers must be on one side of the middle line. This also rules out steps -1 and 1, so
    // the comparison of absolute steps at the end cannot tie.
    if (!((a.nStep <= 0 && b.nStep <= 0) || (a.nStep >= 0 && b.nStep >= 0)))
        return kNoLink;
    if (GetLedgerLeft(nLedgerA) > GetLedgerRight(nLedgerB) ||
        GetLedgerLeft(nLedgerB) > GetLedgerRight(nLedgerA))
        return kNoLink;
    if (std::abs(a.nStep - b.nStep) != 2)
        return kNoLink;
    // The ledger further from the middle line gets role 7 and the nearer one 8, whichever order
    // they are passed in: steps -8 and -6 give (7, 8), swapped they give (8, 7).
    return std::abs(b.nStep) < std::abs(a.nStep) ? Verdict(7, 8, 1024) : Verdict(8, 7, 1024);
}

LinkVerdict JudgeLedgerNote(int nLedger, int nHead)
{
    // The ledger has to span the whole head, with three pixels of slack at each side whatever the
    // staff size.
    if (GetNoteLeft(nHead) < GetLedgerLeft(nLedger) - 3 || GetNoteRight(nHead) > GetLedgerRight(nLedger) + 3)
        return kNoLink;
    LedgerInfo info = GetLedgerInfo(nLedger);
    int r = GetNoteRow(nHead);
    int y = GetLedgerY(nLedger);
    int u = ScaleByStaffSpaceOf(info.nStaff, 25);
    int w = ScaleByStaffSpaceOf(info.nStaff, 50);
    // Above the staff the head may sit on the ledger or in the space beyond it, not in the space
    // towards the staff. With a space of 20 and a ledger at row 100, rows 86 to 104 fit; below the
    // staff the range mirrors to 96 to 114.
    if (info.nStep < 0) {
        if (y - w - u >= r || r >= y + u)
            return kNoLink;
    } else {
        if (r >= y + w + u || r <= y - u)
            return kNoLink;
    }
    return Verdict(11, 11, 1024);
}

LinkVerdict JudgeDotNote(int nDot, int nHead)
{
    SymbolBox d = Box(nDot);
    int nHeadRight = GetNoteRight(nHead);
    if (d.CentreColumn() < nHeadRight)
        return kNoLink;
    // A dot is a disc: its box is as wide as it is tall within a third (a scan's ragged edge). A sliver of
    // a stroke, or a speck drawn out along a line, is not.
    const int nWidth = d.nRight - d.nLeft;
    const int nHeight = d.nBottom - d.nTop;
    // A box 6 by 9 passes, as 3 * 3 is not more than 9; one 6 by 10 fails, as 12 is more than 10.
    if (3 * std::abs(nWidth - nHeight) > std::max(nWidth, nHeight))
        return kNoLink;
    // It stands a fixed gap right of its head, its middle some half a space past the head's edge; a head a
    // second put on the stem's other side has the chord's dots a head's width further on. A piece two spaces
    // past the head's edge is neither, such as a repeat sign's dot beside the bar line after the note.
    if (d.CentreColumn() - nHeadRight > S(200))
        return kNoLink;
    // An augmentation dot stands in a space, a head on a line having its dot in the space above. A piece
    // centred on a line beside a head is the end of a ledger line or a speck on a staff line; read as a dot
    // it would make the note half as long again.
    const int nStaff = HeadStaff(nHead);
    // The range check comes first so that a head without a valid staff skips the line test instead
    // of asking for a position on no staff. Even steps are lines.
    if (nStaff >= 0 && nStaff < GetStaffCount() &&
        GetStaffStepPos(d.CentreRow(), d.CentreColumn(), nStaff).nStep % 2 == 0)
        return kNoLink;
    // The best column is 70 hundredths of a space past the head's edge. A dot there but half a
    // space higher, as for a head on a line, costs about 258.
    int c = GaussPairCost(GetNoteRow(nHead) - d.CentreRow(), S(80), S(70) + nHeadRight - d.CentreColumn(),
                          S(200));
    return c <= 1024 ? Verdict(11, 11, c) : kNoLink;
}

LinkVerdict JudgeDotSymbol(int nDot, int nSymbol)
{
    SymbolBox d = Box(nDot);
    SymbolBox s = Box(nSymbol);
    if (d.nRight < s.nRight)
        return kNoLink;
    // The ideal here is a dot directly at the symbol's right edge; each pixel of gap or overlap
    // adds to the cost.
    int c = GaussPairCost(d.CentreRow() - s.CentreRow(), S(75), d.nLeft - s.nRight, S(100));
    return c <= 1024 ? Verdict(11, 11, c) : kNoLink;
}

LinkVerdict JudgeAccidentalNote(int nAccidental, int nHead)
{
    return JudgeAccidentalNoteFrom(nAccidental, Box(nAccidental).nRight, nHead);
}

// The gap may run from a quarter space of overlap to three spaces, with the best score at 70
// hundredths. Rows are compared at the accidental's anchor row. A row offset of exactly S(30)
// passes the first test but scores 1025 and gives no link.
LinkVerdict JudgeAccidentalNoteFrom(int nAccidental, int nRight, int nHead)
{
    int nHeadLeft = GetNoteLeft(nHead);
    int d = nHeadLeft - nRight;
    int v = std::abs(GetNoteRow(nHead) - GetFoundSymbolAnchorRow(nAccidental));
    if (d < -S(25) || d > S(300) || v > S(30))
        return kNoLink;
    int c = GaussPairCost(v, S(30), nHeadLeft - S(70) - nRight, S(300));
    return c <= 1024 ? Verdict(11, 11, c) : kNoLink;
}

LinkVerdict JudgeMarkNote(int nMark, int nHead)
{
    SymbolBox m = Box(nMark);
    int nStaff = HeadStaff(nHead);
    auto T = [nStaff](int n) { return ScaleByStaffSpaceOf(nStaff, n); };
    int e = std::abs((GetNoteLeft(nHead) + GetNoteRight(nHead)) - (m.nLeft + m.nRight)) / 2;
    int r = GetNoteRow(nHead);
    // The mark may sit one space above or below the head's row, whichever is nearer. With a space
    // of 20, a head at row 100 and a mark centred at 78, the distances are 2 and 42, so v is 2.
    int v = MinInt(std::abs(r - T(100) - m.CentreRow()), std::abs(r + T(100) - m.CentreRow()));
    int nAbove = std::abs(GetStaffLineY(nStaff, 0, m.CentreColumn()) - m.nBottom);
    int nBelow = std::abs(GetStaffLineY(nStaff, 4, m.CentreColumn()) - m.nTop);
    int nCost = 1025;
    // The kind decides which places count: beside the head for all five, and outside the staff at
    // either side for 51, above it for 52 and below it for 81. Taking the minimum lets the best
    // place win.
    switch (m.nKind) {
    case 49:
    case 50:
        nCost = GaussPairCost(v, T(100), e, T(40));
        break;
    case 51:
        nCost = MinInt(GaussPairCost(v, T(100), e, T(40)), MinInt(GaussPairCost(nAbove, T(150), e, T(40)),
                                                                  GaussPairCost(nBelow, T(150), e, T(40))));
        break;
    case 52:
        nCost = MinInt(GaussPairCost(v, T(200), e, T(40)), GaussPairCost(nAbove, T(150), e, T(40)));
        break;
    case 81:
        nCost = MinInt(GaussPairCost(v, T(200), e, T(40)), GaussPairCost(nBelow, T(150), e, T(40)));
        break;
    default:
        ThrowProgError("JudgeMarkNote", __LINE__);
    }
    return nCost <= 1024 ? Verdict(11, 11, nCost) : kNoLink;
}

// Looks for a mark just above the stem's top or just below its bottom. Tolerances follow the staff
// space nearest the stem's middle, as no head is at hand to name a staff.
LinkVerdict JudgeMarkStem(int nMark, int nBar)
{
    SymbolBox m = Box(nMark);
    EnginePoint top = BarTop(nBar);
    EnginePoint bottom = BarBottom(nBar);
    int nMidRow = (top.y + bottom.y) / 2;
    int nMidColumn = (top.x + bottom.x) / 2;
    auto N = [nMidRow, nMidColumn](int n) { return ScaleByNearestStaffSpace(nMidRow, nMidColumn, n); };
    int c = m.CentreColumn();
    int p = N(150);
    int t = 1025;
    int b = 1025;
    switch (m.nKind) {
    case 49:
        t = GaussPairCost(std::abs(top.y - m.nBottom), p, top.x - c, N(30));
        b = GaussPairCost(std::abs(bottom.y - m.nTop), p, bottom.x - c, N(30));
        break;
    case 50:
    case 51:
    case 52:
    case 81:
        // These kinds line up with the head rather than the stem: at the top of an up-stem the
        // head is to the left, at the bottom of a down-stem to the right, hence the shift of three
        // quarters of a space.
        t = GaussPairCost(std::abs(top.y - m.nBottom), p, top.x - N(75) - c, N(40));
        b = GaussPairCost(std::abs(bottom.y - m.nTop), p, bottom.x + N(75) - c, N(40));
        break;
    default:
        ThrowProgError("JudgeMarkStem", __LINE__);
    }
    LinkVerdict verdict = kNoLink;
    if (t < 1024)
        verdict = Verdict(3, 1, t);
    // When both ends fit, the bottom's verdict stands whatever the two costs are.
    if (b < 1024)
        verdict = Verdict(3, 1, b);
    return verdict;
}

LinkVerdict JudgeRepeatDotPair(int nDotsA, int nDotsB)
{
    SymbolBox a = Box(nDotsA);
    SymbolBox b = Box(nDotsB);
    int nRow = (a.CentreRow() + b.CentreRow()) / 2;
    int nColumn = (a.CentreColumn() + b.CentreColumn()) / 2;
    auto N = [nRow, nColumn](int n) { return ScaleByNearestStaffSpace(nRow, nColumn, n); };
    // Full sums are subtracted and halved once, which avoids rounding each centre separately. The
    // dots must be about one space apart in rows and nearly in one column.
    int v = std::abs((a.nTop + a.nBottom) - (b.nTop + b.nBottom)) / 2;
    int h = std::abs((a.nLeft + a.nRight) - (b.nLeft + b.nRight)) / 2;
    if (v >= N(75) && v <= N(125) && h <= N(20))
        return Verdict(11, 11, 1024);
    return kNoLink;
}

LinkVerdict JudgeRepeatDotBar(int nDots, int nBarInfo)
{
    EnginePoint top = GetBarlineTop(nBarInfo);
    EnginePoint bottom = GetBarlineBottom(nBarInfo);
    int nWidth = GetBarlineWidth(nBarInfo);
    // The width is in 1/1024 pixels, so the column sum is scaled to match and 2048 halves both.
    // Columns 100 and 102 with a width of 8192 give edges at 97 and 105. A dot near either edge is
    // accepted, on whichever side it lies.
    int nLeftEdge = RoundDiv((top.x + bottom.x) * 1024 - nWidth, 2048);
    int nRightEdge = RoundDiv((top.x + bottom.x) * 1024 + nWidth, 2048);
    int c = Box(nDots).CentreColumn();
    if (std::abs(c - nLeftEdge) <= S(120) || std::abs(c - nRightEdge) <= S(120))
        return Verdict(11, 11, 200);
    return kNoLink;
}

LinkVerdict JudgeKeySigPair(int nKeyA, int nKeyB)
{
    SymbolBox a = Box(nKeyA);
    SymbolBox b = Box(nKeyB);
    if (a.nKind != b.nKind)
        return kNoLink;
    SymbolStaffPos pa = GetSymbolStaffPos(nKeyA);
    SymbolStaffPos pb = GetSymbolStaffPos(nKeyB);
    if (pa.nStaff < 0 || pb.nStaff < 0 || GetStaffSystem(pa.nStaff) != GetStaffSystem(pb.nStaff))
        return kNoLink;
    int dy = b.CentreRow() - a.CentreRow();
    int dx = b.CentreColumn() - a.CentreColumn();
    // Signs on different staves of one system can be far apart in rows, so the page's slant over
    // that row distance is taken out before their columns are compared.
    if (std::abs(dx + FixToInt(GetGlobalSlant() * dy)) <= S(100))
        return Verdict(11, 11, 400);
    return kNoLink;
}

int FirstKeyStep(int nClefKind, int nReference, bool bSharps)
{
    switch (nClefKind) {
    case 58:
        return bSharps ? -4 : 0;
    case 59:
        return bSharps ? CClefFirstSharpStep(nReference) : CClefFirstFlatStep(nReference);
    case 60:
        return bSharps ? -2 : 2;
    default:
        return 99;
    }
}

bool SignOpensKeyAfterClef(int nSign, bool bSharps, int nClef)
{
    SymbolBox sign = Box(nSign);
    SymbolBox clef = Box(nClef);
    SymbolStaffPos pos = GetSymbolStaffPos(nSign);
    ClefReference reference = GetClefReference(nClef);
    if (pos.nStaff < 0 || pos.nStaff != reference.nStaff)
        return false;
    int d = sign.nLeft - clef.nRight;
    if (d < -S(100) || d > S(600))
        return false;
    // The step must match exactly. An unknown clef kind or reference yields 99, which is no step
    // on a staff, so it leads to no match.
    return pos.nStep == FirstKeyStep(clef.nKind, reference.nStep, bSharps);
}

LinkVerdict JudgeKeySigClef(int nKey, int nClef)
{
    int nKind = Box(nKey).nKind;
    if (!IsSharpKeySig(nKind) && !IsFlatKeySig(nKind))
        return kNoLink;
    return SignOpensKeyAfterClef(nKey, IsSharpKeySig(nKind), nClef) ? Verdict(11, 11, 400) : kNoLink;
}

LinkVerdict StemCrossesRow(int nRow, int nFirstColumn, int nLastColumn, int nBar)
{
    if (CrossesBarAtRow(nRow, nFirstColumn, nLastColumn, BarTop(nBar), BarBottom(nBar)))
        return Verdict(-1, -1, -1);
    return kNoLink;
}

LinkVerdict BarCrossesRow(int nRow, int nFirstColumn, int nLastColumn, int nBarInfo)
{
    if (CrossesBarAtRow(nRow, nFirstColumn, nLastColumn, GetBarlineTop(nBarInfo), GetBarlineBottom(nBarInfo)))
        return Verdict(-1, -1, -1);
    return kNoLink;
}
