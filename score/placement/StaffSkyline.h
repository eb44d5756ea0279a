#pragma once

#include "foundation/core/CMRect.h"

#include <vector>

// The outline of the ink on one side of a staff: for every step of x, how far up (above the staff) or down
// (below it) something already stands. Marks are placed against it one after another, each at the first
// height where it meets nothing placed before it, and then join it.
//
// x and y are model units in the frame of a system staff: x from the staff's left end, y downwards from its
// bottom line. The outline starts at the staff's own lines (the top line above, the bottom line below) and
// only ever grows away from the staff. x outside [left, right) is clamped to the end cells, so that a mark
// hanging over the staff's end still meets what stands at the end.
class StaffSkyline
{
public:
    enum class Side
    {
        kAbove,
        kBelow,
    };

    // One cell per this many model units (a point): narrow against a line space, few enough cells per
    // system to keep a placement pass cheap.
    static constexpr int kCellWidth = 4;

    // edgeY: the staff line the side starts from (the top line's y above, the bottom line's y below).
    StaffSkyline(Side side, int left, int right, int edgeY);

    Side GetSide() const { return m_side; }
    // The farthest y over [left, right): the smallest above, the largest below; the edge where nothing is.
    int ReachOver(int left, int right) const;
    // The farthest y over the whole staff.
    int GetFarthestReach() const;
    // How far below the upper staff's bottom line the lower staff's bottom line must stand for the lower
    // staff's outline above it to keep gap from the upper staff's outline below it at every x; the outlines
    // are compared where they stand over each other, so ink low under one beat and ink high over another
    // keep no distance. lowerOffsetX is the lower staff's left end in the upper staff's frame.
    static int LeastStaffDistance(const StaffSkyline& upperBelow, const StaffSkyline& lowerAbove,
                                  int lowerOffsetX, int gap);
    // The vertical move (negative upwards above, positive downwards below, 0 when it is clear already) that
    // puts the rectangle at least gap away from the outline; never a move towards the staff.
    int ShiftToClear(const CMRect& rect, int gap) const;
    // The rectangle's ink joins the outline.
    void Add(const CMRect& rect);

private:
    int CellOf(int x) const;

    Side m_side;
    int m_nLeft;
    int m_nEdgeY;
    std::vector<int> m_cells;
};
