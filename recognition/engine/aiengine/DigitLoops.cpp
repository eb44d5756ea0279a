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

// The middle of the widest white run between ink in the row over columns nLeft .. nRight - 1, doubled (so
// that a run of even width keeps its half column); -1 when the ink is one run or none.
int InnerGapMiddle2(int nRow, int nLeft, int nRight, int* pnWidth)
{
    int nFirst = nLeft;
    while (nFirst < nRight && !GetPagePixel(nRow, nFirst))
        ++nFirst;
    int nLast = nRight - 1;
    while (nLast > nFirst && !GetPagePixel(nRow, nLast))
        --nLast;
    int nWidest = 0, nRun = 0, nMiddle2 = -1;
    for (int c = nFirst; c <= nLast; ++c) {
        nRun = GetPagePixel(nRow, c) ? 0 : nRun + 1;
        if (nRun > nWidest) {
            nWidest = nRun;
            nMiddle2 = 2 * c - nRun + 1;
        }
    }
    *pnWidth = nWidest;
    return nMiddle2;
}

// The widest white run between ink in the row over columns nLeft .. nRight - 1; 0 when the ink is one
// run or none.
int InnerGap(int nRow, int nLeft, int nRight)
{
    int nWidth = 0;
    InnerGapMiddle2(nRow, nLeft, nRight, &nWidth);
    return nWidth;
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

// Two rings of one staff straight over each other, a space apart (within a quarter of a space).
bool AreStackedLoops(const NoteHead& loop, const NoteHead& other)
{
    if (other.nStaff != loop.nStaff)
        return false;
    const int S = ScaleByStaffSpaceOf(loop.nStaff, 100);
    const int nWidth = loop.nRight - loop.nLeft;
    const int nShift = std::abs((other.nLeft + other.nRight) - (loop.nLeft + loop.nRight)) / 2;
    const int nApart = std::abs(other.nRow - loop.nRow);
    return nShift <= nWidth / 4 && 4 * nApart >= 3 * S && 4 * nApart <= 5 * S;
}

// Below this staff space (in pixels) a hole spans too few pixels for its lean to be told from the steps of
// its outline on a coarse scan.
constexpr int kLeanMinSpace = 12;

// A whole note's hole leans, as the pen's stress across the ring leaves it: the hole's top stands beside
// its bottom by a sixteenth of a space or more (to the right in some faces, to the left in others). A
// digit's loop (the loops of an 8, the bowl of a 6 or 9, a 0) stands upright, its hole's top straight over
// its bottom.
// A digit loop that fills a space from line to line has no opening towards the next loop for the test
// above, but its hole tells it. A hole of fewer rows than half a space, one a staff line crosses, or one on
// a coarse scan is too short to show a lean and is left alone.
bool HasUprightHole(const NoteHead& head)
{
    const int S = ScaleByStaffSpaceOf(head.nStaff, 100);
    const int nFrameLeft = head.nLeft - S / 2;
    const int nFrameRight = head.nRight + S / 2;
    // The hole's rows, from the ring's middle row up and down while the hole goes on: a row of a staff
    // line ends it, and so does a white run that jumps aside (the gap between pieces of a tilted line).
    auto holeMiddle = [&](int r, int* pnMiddle2) {
        if (IsLineRow(r, nFrameLeft, nFrameRight))
            return false;
        int nWidth = 0;
        *pnMiddle2 = InnerGapMiddle2(r, head.nLeft, head.nRight, &nWidth);
        return nWidth >= 2;
    };
    int nCentre2 = 0;
    if (!holeMiddle(head.nRow, &nCentre2))
        return false;
    std::vector<int> above;
    std::vector<int> below;
    for (int nStep : {-1, 1}) {
        std::vector<int>& side = nStep < 0 ? above : below;
        int nPrevious2 = nCentre2;
        int nMiddle2 = 0;
        for (int r = head.nRow + nStep; std::abs(r - head.nRow) <= S / 2 && holeMiddle(r, &nMiddle2) &&
                                        std::abs(nMiddle2 - nPrevious2) <= 4;
             r += nStep) {
            side.push_back(nMiddle2);
            nPrevious2 = nMiddle2;
        }
    }
    // Top to bottom.
    std::vector<int> middles(above.rbegin(), above.rend());
    middles.push_back(nCentre2);
    middles.insert(middles.end(), below.begin(), below.end());
    const int n = static_cast<int>(middles.size());
    if (S < kLeanMinSpace || 2 * n < S)
        return false;
    // The mean middle of the hole's upper third against that of its lower third.
    const int nThird = MaxInt(1, n / 3);
    int nUpper = 0, nLower = 0;
    for (int k = 0; k < nThird; ++k) {
        nUpper += middles[static_cast<size_t>(k)];
        nLower += middles[static_cast<size_t>(n - 1 - k)];
    }
    // Doubled middles summed over a third: the lean in columns is the difference over 2 * nThird.
    return std::abs(nUpper - nLower) * 100 < 2 * nThird * 5 * S;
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
    // Two upright loops straight over each other a space apart are the two loops of one digit (an 8);
    // one alone may be a whole note of a face that draws its hole upright.
    std::vector<char> upright(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        upright[i] = gNoteHeads.pstNote[i].nKind == 2 && HasUprightHole(gNoteHeads.pstNote[i]);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n && upright[i] && !digit[i]; ++j)
            digit[i] = j != i && upright[j] && AreStackedLoops(gNoteHeads.pstNote[i], gNoteHeads.pstNote[j]);
    // The loop that shares that line from the other side is the digit's other loop (the upper loop of an
    // 8 is closed on its own), straight above or below it, a space away.
    std::vector<char> partner(digit);
    for (int i = 0; i < n; ++i) {
        if (!digit[i])
            continue;
        const NoteHead& loop = gNoteHeads.pstNote[i];
        for (int j = 0; j < n; ++j) {
            const NoteHead& other = gNoteHeads.pstNote[j];
            if (j != i && other.nKind == 2 && AreStackedLoops(loop, other))
                partner[j] = 1;
        }
    }
    for (int i = n - 1; i >= 0; --i)
        if (partner[i])
            RemoveNoteHeadAt(i);
}
