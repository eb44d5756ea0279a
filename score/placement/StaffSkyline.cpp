/*
 * Divides one side of a staff into cells, each holding the farthest y that ink reaches there.
 * Cells start at the staff's edge line, Add pushes them outwards, and ShiftToClear and
 * LeastStaffDistance read them through ReachOver. Above the staff farther means a smaller y, so
 * comparisons flip with the side. ShiftToClear changes nothing, so a mark has to be moved by its
 * result before it is added.
 */
#include "score/placement/StaffSkyline.h"

#include <algorithm>

StaffSkyline::StaffSkyline(Side side, int left, int right, int edgeY)
    : m_side(side), m_nLeft(left), m_nEdgeY(edgeY),
      m_cells(static_cast<size_t>(std::max(1, (right - left + kCellWidth - 1) / kCellWidth)), edgeY)
{
}

int StaffSkyline::CellOf(int x) const
{
    const int cell = (x - m_nLeft) / kCellWidth - (x < m_nLeft && (x - m_nLeft) % kCellWidth != 0 ? 1 : 0);
    return std::clamp(cell, 0, static_cast<int>(m_cells.size()) - 1);
}

int StaffSkyline::ReachOver(int left, int right) const
{
    if (right <= left)
        return m_nEdgeY;
    const int first = CellOf(left);
    // The range is half open: with the left end at 0, [0, 4) reads cell 0 only.
    const int last = CellOf(right - 1);
    int reach = m_cells[static_cast<size_t>(first)];
    for (int i = first + 1; i <= last; ++i) {
        const int y = m_cells[static_cast<size_t>(i)];
        reach = m_side == Side::kAbove ? std::min(reach, y) : std::max(reach, y);
    }
    return reach;
}

int StaffSkyline::GetFarthestReach() const
{
    return m_side == Side::kAbove ? *std::min_element(m_cells.begin(), m_cells.end())
                                  : *std::max_element(m_cells.begin(), m_cells.end());
}

int StaffSkyline::LeastStaffDistance(const StaffSkyline& upperBelow, const StaffSkyline& lowerAbove,
                                     int lowerOffsetX, int gap)
{
    const int upperLeft = upperBelow.m_nLeft;
    const int upperRight = upperLeft + static_cast<int>(upperBelow.m_cells.size()) * kCellWidth;
    const int lowerLeft = lowerAbove.m_nLeft + lowerOffsetX;
    const int lowerRight = lowerLeft + static_cast<int>(lowerAbove.m_cells.size()) * kCellWidth;
    // Over both staves' extent: past a staff's end its outline is its end cell, as for a mark placed there.
    const int left = std::min(upperLeft, lowerLeft);
    const int right = std::max(upperRight, lowerRight);
    // A staff's own lines stand on its outline from end to end, so the staves never come closer than that.
    int distance = upperBelow.m_nEdgeY - lowerAbove.m_nEdgeY + gap;
    for (int x = left; x < right; x += kCellWidth) {
        // Where the two grids don't line up, a step straddles two cells and takes the farther one,
        // which errs towards more room. Ink down to 10 over ink up to -40 with gap 2 needs 52.
        const int below = upperBelow.ReachOver(x, x + kCellWidth);
        const int above = lowerAbove.ReachOver(x - lowerOffsetX, x - lowerOffsetX + kCellWidth);
        distance = std::max(distance, below - above + gap);
    }
    return distance;
}

int StaffSkyline::ShiftToClear(const CMRect& rect, int gap) const
{
    const int reach = ReachOver(rect.left(), rect.right());
    // With the outline at -40, gap 2 and a bottom at -38, the move is -4.
    if (m_side == Side::kAbove)
        return std::min(0, reach - gap - rect.bottom());
    return std::max(0, reach + gap - rect.top());
}

void StaffSkyline::Add(const CMRect& rect)
{
    if (rect.right() <= rect.left() || rect.bottom() <= rect.top())
        return;
    const int first = CellOf(rect.left());
    const int last = CellOf(rect.right() - 1);
    // A cell touched only in part counts whole, and nearer ink never pulls a cell back.
    for (int i = first; i <= last; ++i) {
        int& y = m_cells[static_cast<size_t>(i)];
        y = m_side == Side::kAbove ? std::min(y, rect.top()) : std::max(y, rect.bottom());
    }
}
