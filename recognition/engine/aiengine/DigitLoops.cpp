#include "recognition/engine/aiengine/DigitLoops.h"

#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/staff/StaffTable.h"

#include <cstdlib>
#include <vector>

namespace {

// A staff line's row across a frame wider than the ring: ink over three quarters of it.
bool IsLineRow(int nRow, int nLeft, int nRight)
{
    return 4 * CountBlackInRow(nRow, nLeft, nRight) >= 3 * (nRight - nLeft);
}

// The widest white run between ink in the row over columns nLeft .. nRight - 1; 0 when the ink is one
// run or none.
int InnerGap(int nRow, int nLeft, int nRight)
{
    int nFirst = nLeft;
    while (nFirst < nRight && !GetPagePixel(nRow, nFirst))
        ++nFirst;
    int nLast = nRight - 1;
    while (nLast > nFirst && !GetPagePixel(nRow, nLast))
        --nLast;
    int nWidest = 0, nRun = 0;
    for (int c = nFirst; c <= nLast; ++c) {
        nRun = GetPagePixel(nRow, c) ? 0 : nRun + 1;
        nWidest = MaxInt(nWidest, nRun);
    }
    return nWidest;
}

struct LineRows
{
    int nTop = 0;
    int nBottom = -1; // none when below nTop
};

// The rows of the staff line of the head's staff that lies at the ring's top (nSide -1) or bottom
// (nSide 1) edge, a quarter of a space either way.
LineRows EdgeLine(const NoteHead& head, int nSide, int nFrameLeft, int nFrameRight)
{
    const int S = ScaleByStaffSpaceOf(head.nStaff, 100);
    const int nCentre = (head.nLeft + head.nRight) / 2;
    const int nEdge = head.nRow + nSide * S / 2;
    LineRows rows;
    for (int k = 0; k < 5; ++k) {
        const int y = GetStaffLineY(head.nStaff, k, nCentre);
        if (std::abs(y - nEdge) > S / 4)
            continue;
        int r = y - 2;
        while (r <= y + 2 && !IsLineRow(r, nFrameLeft, nFrameRight))
            ++r;
        if (r > y + 2)
            return rows;
        rows.nTop = rows.nBottom = r;
        while (rows.nTop > y - S / 4 && IsLineRow(rows.nTop - 1, nFrameLeft, nFrameRight))
            --rows.nTop;
        while (rows.nBottom < y + S / 4 && IsLineRow(rows.nBottom + 1, nFrameLeft, nFrameRight))
            ++rows.nBottom;
        return rows;
    }
    return rows;
}

// A digit's loop lies in a space and reaches a staff line with straight sides: the row next to the line
// still shows most of its hole, so the line closes the loop; and past the line the digit goes on, in the
// middle of the loop's columns (the other loop of an 8, the stem of a 6, 4 or 9). A whole note's ring
// narrows to its tips, closed on its own, so a chord of whole notes a third apart, touching one line
// from either side, does not read so.
bool IsOpenToInkAcrossLine(const NoteHead& head, int nSide)
{
    const int S = ScaleByStaffSpaceOf(head.nStaff, 100);
    const int nFrameLeft = head.nLeft - S / 2;
    const int nFrameRight = head.nRight + S / 2;
    if (IsLineRow(head.nRow, nFrameLeft, nFrameRight))
        return false;
    const int nHole = InnerGap(head.nRow, head.nLeft, head.nRight);
    if (nHole < 2)
        return false;
    const LineRows line = EdgeLine(head, nSide, nFrameLeft, nFrameRight);
    if (line.nBottom < line.nTop)
        return false;
    const int nInside = nSide < 0 ? line.nBottom + 1 : line.nTop - 1;
    const int nOutside = nSide < 0 ? line.nTop - 1 : line.nBottom + 1;
    if (5 * InnerGap(nInside, head.nLeft, head.nRight) < 3 * nHole)
        return false;
    const int nQuarter = (head.nRight - head.nLeft) / 4;
    return CountBlackInRow(nOutside, head.nLeft + nQuarter, head.nRight - nQuarter) > 0;
}

} // namespace

void RemoveDigitLoopsReadAsWholeNotes()
{
    const int n = GetNoteCount();
    std::vector<char> digit(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const NoteHead& head = gNoteHeads.pstNote[i];
        digit[i] = head.nKind == 2 && (IsOpenToInkAcrossLine(head, -1) || IsOpenToInkAcrossLine(head, 1));
    }
    // The loop that shares that line from the other side is the digit's other loop (the upper loop of an
    // 8 is closed on its own), straight above or below it, a space away.
    std::vector<char> partner(digit);
    for (int i = 0; i < n; ++i) {
        if (!digit[i])
            continue;
        const NoteHead& loop = gNoteHeads.pstNote[i];
        const int S = ScaleByStaffSpaceOf(loop.nStaff, 100);
        for (int j = 0; j < n; ++j) {
            const NoteHead& other = gNoteHeads.pstNote[j];
            if (j == i || other.nKind != 2 || other.nStaff != loop.nStaff)
                continue;
            const int nWidth = loop.nRight - loop.nLeft;
            const int nShift = std::abs((other.nLeft + other.nRight) - (loop.nLeft + loop.nRight)) / 2;
            const int nApart = std::abs(other.nRow - loop.nRow);
            if (nShift <= nWidth / 4 && 4 * nApart >= 3 * S && 4 * nApart <= 5 * S)
                partner[j] = 1;
        }
    }
    for (int i = n - 1; i >= 0; --i)
        if (partner[i])
            RemoveNoteHeadAt(i);
}
