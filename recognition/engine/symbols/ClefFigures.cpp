#include "recognition/engine/symbols/ClefFigures.h"

#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/staff/StaffTable.h"

namespace {

int InkInRow(int y, int x0, int x1)
{
    int n = 0;
    for (int x = x0; x < x1; ++x)
        n += GetPagePixel(y, x);
    return n;
}

// A staff line crosses the whole clef: such a row is neither a gap nor a figure's ink.
bool IsLineRow(int y, int x0, int x1)
{
    return InkInRow(y, x0, x1) * 10 >= (x1 - x0) * 9;
}

// The figure on one side of the clef: nStep +1 below the body, -1 above. Walked from the far side toward
// the body, so that a thin stroke of the body (a G clef's tail) is never taken for the gap before a figure.
bool HasFigure(int nLeft, int nTop, int nRight, int nBottom, int nStaff, int nStep)
{
    // A pixel or two of speckle in a row (a noisy scan) is no ink.
    const int nSpeck = 2;
    const int nMiddle = (nTop + nBottom) / 2;
    const int nReach = ScaleByStaffSpaceOf(nStaff, 280);
    const int nFar = nStep > 0 ? nBottom + nReach : nTop - nReach;
    auto white = [&](int y) { return InkInRow(y, nLeft, nRight) <= nSpeck; };
    // A staff line beyond the clef (the next staff's) crosses its columns and is passed over.
    int y = nFar;
    while (y != nMiddle && (white(y) || IsLineRow(y, nLeft, nRight)))
        y -= nStep;
    if (y == nMiddle)
        return false;
    // The figure: the rows of ink met first, each with half a space of white beside the clef's columns.
    // The clef's box holds the clef's own ink: what is met first inside it is the clef (the ball of a thin
    // tail, which the staff-line removal cuts off where the tail crosses the line), and a figure met beyond
    // it that runs on into it (an 8 set close under the tail's end) ends at the box's edge.
    const int nEdge = nStep > 0 ? nBottom : nTop;
    if (nStep > 0 ? y <= nEdge : y >= nEdge)
        return false;
    const int nBeside = ScaleByStaffSpaceOf(nStaff, 50);
    const int nOuter = y;
    int nFigureLeft = nRight, nFigureRight = nLeft - 1;
    while (y != nMiddle && !white(y) && y != nEdge) {
        if (!IsLineRow(y, nLeft, nRight)) {
            for (int x = nLeft; x < nRight; ++x)
                if (GetPagePixel(y, x)) {
                    nFigureLeft = MinInt(nFigureLeft, x);
                    nFigureRight = MaxInt(nFigureRight, x);
                }
            if (InkInRow(y, nLeft - nBeside, nLeft) > nSpeck ||
                InkInRow(y, nRight, nRight + nBeside) > nSpeck)
                return false;
        }
        y -= nStep;
    }
    const int nHeight = nStep > 0 ? nOuter - y : y - nOuter;
    const int nWidth = nFigureRight - nFigureLeft + 1;
    if (nHeight < ScaleByStaffSpaceOf(nStaff, 50) || nHeight > ScaleByStaffSpaceOf(nStaff, 160) ||
        nWidth < ScaleByStaffSpaceOf(nStaff, 35) || nWidth > ScaleByStaffSpaceOf(nStaff, 110))
        return false;
    if (y == nEdge)
        return true;
    // Then a gap, and the body's ink close after it.
    int nGap = 0;
    while (y != nMiddle && white(y)) {
        y -= nStep;
        ++nGap;
    }
    return y != nMiddle && nGap >= 1 && nGap <= ScaleByStaffSpaceOf(nStaff, 60);
}

} // namespace

int ClefOctaveFigure(int nLeft, int nTop, int nRight, int nBottom, int nStaff)
{
    if (nStaff < 0 || nRight <= nLeft || nBottom <= nTop)
        return 0;
    const bool bBelow = HasFigure(nLeft, nTop, nRight, nBottom, nStaff, 1);
    const bool bAbove = HasFigure(nLeft, nTop, nRight, nBottom, nStaff, -1);
    if (bBelow == bAbove)
        return 0;
    return bAbove ? 1 : -1;
}
