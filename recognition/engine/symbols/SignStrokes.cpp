#include "recognition/engine/symbols/SignStrokes.h"

#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/staff/StaffTable.h"

namespace {

int ColumnInk(int x, int nTop, int nBottom)
{
    int n = 0;
    for (int y = nTop; y < nBottom; ++y)
        n += GetPagePixel(y, x);
    return n;
}

// The run of ink along row y through column x, as wide as it reaches.
int RowRunWidth(int y, int x)
{
    int x0 = x, x1 = x;
    while (GetPagePixel(y, x0 - 1))
        --x0;
    while (GetPagePixel(y, x1 + 1))
        ++x1;
    return x1 - x0 + 1;
}

// Runs of rows, each black all the way from column a to column b, and no wider than a sign: the bars
// joining two strokes. A slur or what is left of a staff line runs on far past the strokes.
int CountBridges(int a, int b, int nTop, int nBottom, int nMaxWidth)
{
    int nBands = 0;
    int nStart = -1;
    for (int y = nTop; y <= nBottom; ++y) {
        bool bBlack = y < nBottom;
        for (int x = a; x <= b && bBlack; ++x)
            bBlack = GetPagePixel(y, x) != 0;
        if (bBlack && nStart < 0)
            nStart = y;
        if (!bBlack && nStart >= 0) {
            if (RowRunWidth((nStart + y - 1) / 2, a) <= nMaxWidth)
                ++nBands;
            nStart = -1;
        }
    }
    return nBands;
}

} // namespace

bool IsSignStrokeCandidate(int nLeft, int nTop, int nRight, int nBottom)
{
    const int nHeight = nBottom - nTop;
    // One sign is about three spaces tall, two stacked about five; a bar line spans a staff or more.
    if (nHeight < ScaleByStaffSpace(200) || nHeight > ScaleByStaffSpace(600) || nRight <= nLeft ||
        nRight - nLeft > ScaleByStaffSpace(60))
        return false;
    int nStroke = nLeft, nBest = -1;
    for (int x = nLeft; x < nRight; ++x) {
        const int n = ColumnInk(x, nTop, nBottom);
        if (n > nBest) {
            nBest = n;
            nStroke = x;
        }
    }
    const int nNeed = nHeight * 6 / 10;
    if (nBest < nNeed)
        return false;
    const int nNear = ScaleByStaffSpace(25), nFar = ScaleByStaffSpace(90);
    for (int nSide = -1; nSide <= 1; nSide += 2) {
        bool bGap = false; // the partner is a stroke of its own, white columns away
        for (int d = 1; d <= nFar; ++d) {
            const int x = nStroke + nSide * d;
            const int nInk = ColumnInk(x, nTop, nBottom);
            if (nInk < nHeight / 2)
                bGap = true;
            if (!bGap || d < nNear || nInk < nNeed)
                continue;
            const int a = nSide < 0 ? x : nStroke;
            const int b = nSide < 0 ? nStroke : x;
            if (CountBridges(a, b, nTop, nBottom, ScaleByStaffSpace(140)) >= 2)
                return true;
            break; // the nearest partner decides
        }
    }
    return false;
}
