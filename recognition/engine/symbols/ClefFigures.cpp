#include "recognition/engine/symbols/ClefFigures.h"

#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/staff/StaffTable.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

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

// The runs of ink of row y in [x0, x1), as half-open column ranges.
std::vector<std::pair<int, int>> RunsOfRow(int y, int x0, int x1)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = x0; x < x1; ++x) {
        if (!GetPagePixel(y, x))
            continue;
        const int nStart = x;
        while (x < x1 && GetPagePixel(y, x))
            ++x;
        runs.emplace_back(nStart, x);
    }
    return runs;
}

// The columns of [x0, x1) that a vertical line crosses through rows [y0, y1): ink in all of them but a
// speck's worth. The bar line that opens a system and joins a staff to the one below runs within half a space
// of the staff's clef, past its body and a figure under or over it; it is no word or note beside the figure.
std::vector<bool> LineColumns(int x0, int x1, int y0, int y1)
{
    std::vector<bool> line(static_cast<size_t>(MaxInt(0, x1 - x0)), false);
    const int nRows = y1 - y0;
    if (nRows <= 0)
        return line;
    for (int x = x0; x < x1; ++x) {
        int nInk = 0;
        for (int y = y0; y < y1; ++y)
            nInk += GetPagePixel(y, x);
        line[static_cast<size_t>(x - x0)] = nInk * 10 >= nRows * 9;
    }
    // On a page turned a little the line leans across a column at each of its edges, inked in only part
    // of the rows: the column beside a line's is that line's too.
    std::vector<bool> grown = line;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i]) {
            if (i > 0)
                grown[i - 1] = true;
            if (i + 1 < line.size())
                grown[i + 1] = true;
        }
    return grown;
}

// Ink of row y in [x0, x1) off the line columns found from x0.
int InkOffLines(int y, int x0, int x1, const std::vector<bool>& lines)
{
    int n = 0;
    for (int x = x0; x < x1; ++x)
        if (!lines[static_cast<size_t>(x - x0)])
            n += GetPagePixel(y, x);
    return n;
}

// The ink within nBeside of the clef's columns in row y, a line running beside the clef and the figure
// left out: the lines are looked for from the clef's middle to half a space beyond the figure's outer row.
struct BesideClef
{
    int nLeft, nRight, nBeside;
    std::vector<bool> leftLines, rightLines;

    BesideClef(int left, int right, int beside, int nMiddle, int nOuter, int nStep, int nHalfSpace)
        : nLeft(left), nRight(right), nBeside(beside)
    {
        const int nBeyond = nOuter + nStep * nHalfSpace;
        const int y0 = MinInt(nMiddle, nBeyond), y1 = MaxInt(nMiddle, nBeyond) + 1;
        leftLines = LineColumns(nLeft - nBeside, nLeft, y0, y1);
        rightLines = LineColumns(nRight, nRight + nBeside, y0, y1);
    }
    bool HasInk(int y, int nSpeck) const
    {
        return InkOffLines(y, nLeft - nBeside, nLeft, leftLines) > nSpeck ||
               InkOffLines(y, nRight, nRight + nBeside, rightLines) > nSpeck;
    }
};

// Whether ink goes on unbroken from row yFrom to row yTo (walked by nStep) in [x0, x1), each row's ink
// touching the row before's. A clef changing inside the staff is printed smaller and its tail thins to two
// pixels above the ball, under the speck limit of a gap's rows: the ball and the tail's hook then look like
// a figure set apart from the body, but the tail runs through the "gap" into it. Specks of noise in a real
// gap lie apart, not one under another through every row of it.
bool InkRunsThrough(int yFrom, int yTo, int nStep, int x0, int x1)
{
    auto touches = [&](int y, int yNext) {
        for (int x = x0; x < x1; ++x)
            if (GetPagePixel(y, x) && (GetPagePixel(yNext, x) || (x > x0 && GetPagePixel(yNext, x - 1)) ||
                                       (x + 1 < x1 && GetPagePixel(yNext, x + 1))))
                return true;
        return false;
    };
    for (int y = yFrom; y != yTo; y -= nStep)
        if (!touches(y, y - nStep))
            return false;
    return true;
}

bool Overlaps(const std::vector<std::pair<int, int>>& runs, std::pair<int, int> run)
{
    for (const auto& other : runs)
        if (other.first < run.second && run.first < other.second)
            return true;
    return false;
}

using RowRuns = std::vector<std::pair<int, int>>;

// Whether the white at column x of row r of the figure's rows is closed in by their ink all round: it
// reaches neither the first or last row walked nor the columns beside the figure's ink.
bool IsEnclosedWhite(const std::vector<RowRuns>& rows, size_t r, int x)
{
    int nLeft = INT_MAX, nRight = INT_MIN;
    for (const RowRuns& runs : rows)
        for (const auto& run : runs) {
            nLeft = MinInt(nLeft, run.first);
            nRight = MaxInt(nRight, run.second);
        }
    if (nLeft >= nRight)
        return false;
    const int nRows = static_cast<int>(rows.size());
    const int w = nRight - nLeft;
    std::vector<uint8_t> ink(static_cast<size_t>(nRows) * w, 0);
    for (int y = 0; y < nRows; ++y)
        for (const auto& run : rows[static_cast<size_t>(y)])
            for (int c = run.first; c < run.second; ++c)
                ink[static_cast<size_t>(y) * w + (c - nLeft)] = 1;
    std::vector<uint8_t> seen(ink.size(), 0);
    std::vector<std::pair<int, int>> todo{{static_cast<int>(r), x - nLeft}};
    while (!todo.empty()) {
        const auto [y, c] = todo.back();
        todo.pop_back();
        if (c < 0 || c >= w || y < 0 || y >= nRows)
            return false;
        const size_t i = static_cast<size_t>(y) * w + c;
        if (ink[i] || seen[i])
            continue;
        if (y == 0 || y == nRows - 1)
            return false;
        seen[i] = 1;
        todo.push_back({y - 1, c});
        todo.push_back({y + 1, c});
        todo.push_back({y, c - 1});
        todo.push_back({y, c + 1});
    }
    return true;
}

// Whether the rows of a figure (the runs of ink of each, in the order walked) hold a loop: a row crossing ink
// twice whose white between the two runs is closed by ink in a row before it and in one after it, as each of
// an 8's loops is. The ball a G clef's thin tail ends in crosses twice with the tail's end beside it too, but
// the white between ball and tail stays open toward the body; where the tail's end lies against the ball,
// the seam between them is closed in places, a pixel at a time, each pixel's white with ink above and below
// it: a loop's white is more than one pixel, two wide or going on in the row next to it. Where the tail's
// end curls against the ball, the white between them, narrower than nNarrow, is closed above and below in
// its columns but leans over row by row and opens toward the body: so narrow a white must be shut all round.
// A loop's white is wider, and a worn print's 8 may leave a loop open where its thin stroke broke.
bool HoldsALoop(const std::vector<RowRuns>& rows, int nNarrow)
{
    auto spans = [](const RowRuns& runs, int a, int b) {
        for (const auto& run : runs)
            if (run.first <= a && run.second >= b)
                return true;
        return false;
    };
    auto whiteMeets = [](const RowRuns& runs, int a, int b) {
        for (size_t k = 0; k + 1 < runs.size(); ++k)
            if (MaxInt(a, runs[k].second) < MinInt(b, runs[k + 1].first))
                return true;
        return false;
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t k = 0; k + 1 < rows[r].size(); ++k) {
            const int a = rows[r][k].second, b = rows[r][k + 1].first;
            if (b - a < 2 && !(r > 0 && whiteMeets(rows[r - 1], a, b)) &&
                !(r + 1 < rows.size() && whiteMeets(rows[r + 1], a, b)))
                continue;
            bool bBefore = false, bAfter = false;
            for (size_t q = 0; q < r && !bBefore; ++q)
                bBefore = spans(rows[q], a, b);
            for (size_t q = r + 1; q < rows.size() && !bAfter; ++q)
                bAfter = spans(rows[q], a, b);
            if (bBefore && bAfter && (b - a >= nNarrow || IsEnclosedWhite(rows, r, a)))
                return true;
        }
    }
    return false;
}

// A heavy print fills the small loops of its octave figure: the 8 is then one solid shape, taller than
// wide by a sixth at least and narrowing between its two rounds, every row but its round ends half as wide
// as its widest at least and filled from its first ink to its last. The ball a G clef's tail ends in is as
// wide as it is tall, and a tail's end narrows to its tip: neither has two rounds.
bool ShapedAsFilledEight(const std::vector<RowRuns>& rows)
{
    const int n = static_cast<int>(rows.size());
    int nLeft = INT_MAX, nRight = INT_MIN;
    std::vector<int> widths, spans;
    for (const RowRuns& runs : rows) {
        int nInk = 0;
        for (const auto& run : runs) {
            nLeft = MinInt(nLeft, run.first);
            nRight = MaxInt(nRight, run.second);
            nInk += run.second - run.first;
        }
        widths.push_back(nInk);
        spans.push_back(runs.empty() ? 0 : runs.back().second - runs.front().first);
    }
    if (n < 8 || nLeft >= nRight || n * 100 < (nRight - nLeft) * 115)
        return false;
    const int nWidest = *std::max_element(widths.begin(), widths.end());
    // Solid: a row's ink fills its span but for a speck of white.
    for (int i = n / 6; i < n - n / 6; ++i)
        if (widths[static_cast<size_t>(i)] * 2 < nWidest ||
            widths[static_cast<size_t>(i)] * 100 < spans[static_cast<size_t>(i)] * 85)
            return false;
    // The waist with a round a sixth of the height or more either side of it, both rounds nearly as wide as
    // the widest row: a tail's end, narrowing all the way, shows a row of noise narrower than the next now
    // and then but never a second round.
    const int nApart = MaxInt(1, n / 6);
    for (int i = n / 4; i < n - n / 4; ++i) {
        if (i - nApart < 1 || i + nApart >= n)
            continue;
        const int nOne = *std::max_element(widths.begin(), widths.begin() + (i - nApart) + 1);
        const int nOther = *std::max_element(widths.begin() + i + nApart, widths.end());
        const int nRound = MinInt(nOne, nOther);
        if (nRound * 100 >= nWidest * 85 && widths[static_cast<size_t>(i)] * 100 <= nRound * 92)
            return true;
    }
    return false;
}

// A figure inside the clef's box: blurred into the ball of a G clef's tail or printed touching it, or set
// apart from the clef but taken into its box. Walked from its outer row y toward the body while every run
// of ink in a row continues a run of the row before; it ends where ink of another shape starts beside it
// (the ball), or at white with the body's ink close after it. An 8 crosses its loops twice in some row and
// keeps at least half its width in every row but its round ends; a clef's own ball and hook, which thin out
// into the tail, are no figure.
bool HasJoinedFigure(int y, int nLeft, int nRight, int nMiddle, int nStaff, int nStep)
{
    const int nSpeck = 2;
    const int nBeside = ScaleByStaffSpaceOf(nStaff, 50);
    const int nOuter = y;
    const BesideClef beside(nLeft, nRight, nBeside, nMiddle, nOuter, nStep, ScaleByStaffSpaceOf(nStaff, 50));
    // Runs of a speck's width are noise: they neither start a shape nor widen the figure.
    auto strokes = [&](int row) {
        std::vector<std::pair<int, int>> runs = RunsOfRow(row, nLeft, nRight);
        runs.erase(
            std::remove_if(runs.begin(), runs.end(),
                           [&](const std::pair<int, int>& run) { return run.second - run.first <= nSpeck; }),
            runs.end());
        return runs;
    };
    std::vector<std::pair<int, int>> previous = RunsOfRow(y, nLeft, nRight);
    int nFigureLeft = nRight, nFigureRight = nLeft;
    std::vector<RowRuns> figureRows;
    const int nJoin = ScaleByStaffSpaceOf(nStaff, 40);
    bool bWhite = false;
    std::vector<int> widths;
    for (; y != nMiddle; y -= nStep) {
        if (IsLineRow(y, nLeft, nRight))
            return false;
        if (InkInRow(y, nLeft, nRight) <= nSpeck) {
            bWhite = true;
            break;
        }
        const std::vector<std::pair<int, int>> runs = strokes(y);
        // A run from the box's side is a staff line coming in on a turned page, not a shape of the clef.
        bool bNewShape = false;
        for (const auto& run : runs)
            bNewShape = bNewShape || (run.first > nLeft && run.second < nRight && !Overlaps(previous, run));
        // Thickened by a noisy scan, the 8 set close under the tail's ball runs into it without a row of
        // white: the ball then comes in as a row reaching far out on one side of the figure's row before it,
        // which an 8's own rounding, a few pixels a row, never does.
        if (!bNewShape && !runs.empty() && !figureRows.empty() && !figureRows.back().empty()) {
            const RowRuns& before = figureRows.back();
            const int nBeforeLeft = before.front().first, nBeforeRight = before.back().second;
            const int nRowLeft = runs.front().first, nRowRight = runs.back().second;
            bNewShape = (nRowLeft < nBeforeLeft - nJoin && nRowRight <= nBeforeRight) ||
                        (nRowRight > nBeforeRight + nJoin && nRowLeft >= nBeforeLeft);
        }
        if (bNewShape)
            break;
        if (beside.HasInk(y, nSpeck))
            return false;
        int nInk = 0;
        for (const auto& run : runs) {
            nFigureLeft = MinInt(nFigureLeft, run.first);
            nFigureRight = MaxInt(nFigureRight, run.second);
            nInk += run.second - run.first;
        }
        figureRows.push_back(runs);
        widths.push_back(nInk);
        previous = RunsOfRow(y, nLeft, nRight);
    }
    if (y == nMiddle ||
        (!HoldsALoop(figureRows, ScaleByStaffSpaceOf(nStaff, 25)) && !ShapedAsFilledEight(figureRows)))
        return false;
    const int nRoundEnd = MaxInt(2, ScaleByStaffSpaceOf(nStaff, 15));
    const int nWidest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    for (int i = nRoundEnd; i + nRoundEnd < static_cast<int>(widths.size()); ++i)
        if (widths[static_cast<size_t>(i)] * 2 < nWidest)
            return false;
    const int nHeight = nStep > 0 ? nOuter - y : y - nOuter;
    const int nWidth = nFigureRight - nFigureLeft;
    if (nHeight < ScaleByStaffSpaceOf(nStaff, 50) || nHeight > ScaleByStaffSpaceOf(nStaff, 160) ||
        nWidth < ScaleByStaffSpaceOf(nStaff, 35) || nWidth > ScaleByStaffSpaceOf(nStaff, 110))
        return false;
    if (!bWhite)
        return true;
    const int nFigureEnd = y + nStep;
    int nGap = 0;
    while (y != nMiddle && InkInRow(y, nLeft, nRight) <= nSpeck) {
        y -= nStep;
        ++nGap;
    }
    return y != nMiddle && nGap <= ScaleByStaffSpaceOf(nStaff, 60) &&
           !InkRunsThrough(nFigureEnd, y, nStep, nLeft, nRight);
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
    // tail, which the staff-line removal cuts off where the tail crosses the line) or a figure joined to
    // it, and a figure met beyond it that runs on into it (an 8 set close under the tail's end) ends at
    // the box's edge.
    const int nEdge = nStep > 0 ? nBottom : nTop;
    if (nStep > 0 ? y <= nEdge : y >= nEdge)
        return HasJoinedFigure(y, nLeft, nRight, nMiddle, nStaff, nStep);
    const int nBeside = ScaleByStaffSpaceOf(nStaff, 50);
    const int nOuter = y;
    const BesideClef beside(nLeft, nRight, nBeside, nMiddle, nOuter, nStep, ScaleByStaffSpaceOf(nStaff, 50));
    int nFigureLeft = nRight, nFigureRight = nLeft - 1;
    // An 8 has its loops; the ball a thin tail ends in, cut off where the tail crosses a staff line and left
    // under the clef's box, is solid.
    std::vector<RowRuns> figureRows;
    while (y != nMiddle && !white(y) && y != nEdge) {
        if (!IsLineRow(y, nLeft, nRight)) {
            // A speck of noise beside the figure's strokes does not widen it.
            RowRuns strokes;
            for (const auto& run : RunsOfRow(y, nLeft, nRight))
                if (run.second - run.first > nSpeck) {
                    nFigureLeft = MinInt(nFigureLeft, run.first);
                    nFigureRight = MaxInt(nFigureRight, run.second - 1);
                    strokes.push_back(run);
                }
            figureRows.push_back(strokes);
            if (beside.HasInk(y, nSpeck))
                return false;
        }
        y -= nStep;
    }
    const int nHeight = nStep > 0 ? nOuter - y : y - nOuter;
    const int nWidth = nFigureRight - nFigureLeft + 1;
    if (!HoldsALoop(figureRows, ScaleByStaffSpaceOf(nStaff, 25)) && !ShapedAsFilledEight(figureRows))
        return false;
    if (nHeight < ScaleByStaffSpaceOf(nStaff, 50) || nHeight > ScaleByStaffSpaceOf(nStaff, 160) ||
        nWidth < ScaleByStaffSpaceOf(nStaff, 35) || nWidth > ScaleByStaffSpaceOf(nStaff, 110))
        return false;
    if (y == nEdge)
        return true;
    // Then a gap, and the body's ink close after it.
    const int nFigureEnd = y + nStep;
    int nGap = 0;
    while (y != nMiddle && white(y)) {
        y -= nStep;
        ++nGap;
    }
    return y != nMiddle && nGap >= 1 && nGap <= ScaleByStaffSpaceOf(nStaff, 60) &&
           !InkRunsThrough(nFigureEnd, y, nStep, nLeft, nRight);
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
