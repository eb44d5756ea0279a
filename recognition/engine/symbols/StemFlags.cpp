#include "recognition/engine/symbols/StemFlags.h"

#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/symbols/TemplateReading.h"

#include <cstdlib>
#include <vector>

namespace {

// A pixel of one of the staff's five lines, followed column by column (a page turned a degree drifts a
// line across the strip).
bool OnStaffLine(int nStaff, int nRow, int nColumn)
{
    if (nColumn < GetStaffLeft(nStaff) || nColumn >= GetStaffRight(nStaff))
        return false;
    const int nHalf = GetStaffLineThickness(nStaff) / 2 + 512;
    for (int k = 0; k < 5; ++k)
        if (std::abs(nRow * 1024 - GetStaffLineYFix(nStaff, k, nColumn)) <= nHalf)
            return true;
    return false;
}

// The right end of the ink run through a stem at a row, the stem within two pixels of the column; -1 where
// no ink stands there. A run reaching a third of a space right of the column stops there.
int StemRightEdge(int nRow, int nColumn, int S)
{
    int nRight = -1;
    for (int x = nColumn - 2; x <= nColumn + 2 && nRight < 0; ++x)
        if (GetPagePixel(nRow, x))
            nRight = x;
    if (nRight < 0)
        return -1;
    while (nRight < nColumn + S / 3 && GetPagePixel(nRow, nRight + 1))
        ++nRight;
    return nRight;
}

// Rows in 1/1024 pixel to whole rows, rounding down also above the page's top.
int RowOfFix(int nFix)
{
    return nFix >= 0 ? nFix / 1024 : -((-nFix + 1023) / 1024);
}

// Ink of a staff line that a flag crosses: the flag's ink stands right above and right below the line there.
// Taking such a pixel out would cut one broad flag into pieces the hook count reads as two flags; a line
// run alone, or past a flag's edge, still goes.
bool FlagInkAcrossStaffLine(int nStaff, int nRow, int nColumn)
{
    const int nHalf = GetStaffLineThickness(nStaff) / 2 + 512;
    for (int k = 0; k < 5; ++k) {
        const int nLine = GetStaffLineYFix(nStaff, k, nColumn);
        if (std::abs(nRow * 1024 - nLine) > nHalf)
            continue;
        const int nAbove = RowOfFix(nLine - nHalf - 1);
        const int nBelow = RowOfFix(nLine + nHalf) + 1;
        return GetPagePixel(nAbove, nColumn) && GetPagePixel(nBelow, nColumn);
    }
    return false;
}

} // namespace

int ReadStemFlags(int nStaff, int nColumn, int nEndRow, int nHeadRow, bool bUp)
{
    if (nStaff < 0 || nStaff >= GetStaffCount())
        return 0;
    const int S = ScaleByStaffSpaceOf(nStaff, 100);
    if (S < 6)
        return 0;
    const int nDir = bUp ? 1 : -1; // from the free end toward the heads
    // The stem's right edge, measured a little inside the stem from its end: the column handed in may be
    // a pixel or two off the stem's middle.
    const int nProbeRow = nEndRow + nDir * (S / 3);
    int nStemRight = StemRightEdge(nProbeRow, nColumn, S);
    if (nStemRight < 0)
        return 0;
    // A face whose flag leaves the stem broad at once (a hand-drawn one) fills the row at the end to the
    // right as well: the stem's own edge is its narrowest run further toward the heads.
    for (int k = 2; nStemRight >= nColumn + S / 3 && k <= 4; ++k) {
        const int nRow = nEndRow + nDir * (k * S / 2);
        if (nDir * (nHeadRow - nRow) < S)
            break;
        const int nEdge = StemRightEdge(nRow, nColumn, S);
        if (nEdge >= 0)
            nStemRight = MinInt(nStemRight, nEdge);
    }
    if (nStemRight >= nColumn + S / 3)
        return 0; // something broad, not a stem's thin line, runs on to the right
    // The strip: from the stem's right edge a space and a third to the right, from a quarter space beyond
    // the end to five spaces toward the heads (four flags), but no nearer to the head than three quarters
    // of a space (its own ink and a second beside it).
    const int nLeft = nStemRight + 1;
    const int nWidth = S + S / 3;
    const int nNear = nEndRow - nDir * (S / 4);
    int nFar = nEndRow + nDir * 5 * S;
    const int nHeadLimit = nHeadRow - nDir * (3 * S / 4);
    if (nDir * (nFar - nHeadLimit) > 0)
        nFar = nHeadLimit;
    const int nTop = bUp ? nNear : nFar;
    const int nBottom = bUp ? nFar : nNear;
    const int nHeight = nBottom - nTop + 1;
    if (nHeight < 2 * S)
        return 0; // too short a stem for a flag to hang from
    std::vector<uint8_t> strip(static_cast<size_t>(nWidth) * nHeight, 0);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            strip[static_cast<size_t>(y) * nWidth + x] =
                GetPagePixel(nTop + y, nLeft + x) && (!OnStaffLine(nStaff, nTop + y, nLeft + x) ||
                                                      FlagInkAcrossStaffLine(nStaff, nTop + y, nLeft + x))
                    ? 1
                    : 0;
    auto inkAt = [&](int nRowFromEnd, int x) {
        const int y = bUp ? nRowFromEnd + S / 4 : nHeight - 1 - S / 4 - nRowFromEnd;
        return y >= 0 && y < nHeight && strip[static_cast<size_t>(y) * nWidth + x] != 0;
    };
    // A flag leaves the stem at its end: within a space and a half of the end a row of ink runs from the
    // stem's edge a quarter of a space to the right (a face may start it thin at the end and widen it
    // further down).
    bool bJoined = false;
    for (int r = 0; r < 3 * S / 2 && !bJoined; ++r) {
        int x = 0;
        while (x < nWidth && inkAt(r, x))
            ++x;
        bJoined = x >= S / 4;
    }
    if (!bJoined)
        return 0;
    // A tremolo's stroke crosses the stem near its end, standing out on both sides; a flag leaves it to
    // the right alone. Ink a quarter of a space out on either side of the stem in one row near the end (a
    // staff line's pixels are no such ink), a thick stroke on both sides where a ledger line is a thin one,
    // is such a stroke, and the dots of a dotted chord further down would otherwise make it reach like a
    // flag.
    const int nStrokeThickness = MaxInt(S / 4, 2 * GetStaffLineThickness(nStaff) / 1024 + 1);
    // The height of the ink run through a pixel, at most two spaces.
    auto runHeight = [&](int nRow, int x) {
        int nUp = 0, nDown = 0;
        while (nUp < S && GetPagePixel(nRow - nUp - 1, x))
            ++nUp;
        while (nDown < S && GetPagePixel(nRow + nDown + 1, x))
            ++nDown;
        return nUp + nDown + 1;
    };
    // The stroke is short: a space and a half out on either side, within a space of its row, it leaves no
    // ink (staff lines aside). A beam the reading lost runs on through a stem inside its group to the stems
    // beside it, and that stem carries its beams as flags.
    auto clearBeside = [&](int nRow) {
        for (int x : {nColumn - 3 * S / 2, nStemRight + 3 * S / 2}) {
            for (int y = nRow - S; y <= nRow + S; ++y) {
                if (GetPagePixel(y, x) && !OnStaffLine(nStaff, y, x))
                    return false;
            }
        }
        return true;
    };
    for (int r = 0; r < 3 * S / 2; ++r) {
        const int nRow = nEndRow + nDir * r;
        bool bAcross = true;
        const int xLeft = nColumn - 2 - S / 4, xRight = nStemRight + S / 4;
        for (int x = xLeft; x <= xRight && bAcross; ++x)
            bAcross = GetPagePixel(nRow, x) != 0 && !OnStaffLine(nStaff, nRow, x);
        if (bAcross && runHeight(nRow, xLeft) >= nStrokeThickness &&
            runHeight(nRow, xRight) >= nStrokeThickness && clearBeside(nRow))
            return 0;
    }
    // And it reaches out: ink half a space right of the stem, from near the end to at least a space and a
    // half back toward the heads (the tail of the last flag reaches further).
    int nReach = -1;
    for (int r = 0; r < nHeight - S / 4; ++r)
        for (int x = S / 2; x < nWidth; ++x)
            if (inkAt(r, x))
                nReach = r;
    if (nReach < 3 * S / 2)
        return 0;
    const int nHooks = CountFlagHooks(strip.data(), nWidth, nHeight, nStaff, bUp);
    return MinInt(MaxInt(nHooks, 1), 4);
}
