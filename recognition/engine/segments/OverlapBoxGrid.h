#pragma once

// The boxes of a table of image pieces by cells of the page, for the question which of them a box overlaps.

#include "recognition/engine/segments/ImageComponents.h"

#include <unordered_map>
#include <vector>

class OverlapBoxGrid
{
public:
    // The table must stay in place, unchanged, while the grid is asked.
    OverlapBoxGrid(const IMAGEPIECE* pPieces, int nCount);

    // The lowest index of the pieces whose box overlaps the piece's (each box [left, left + width) by
    // [top, top + height)), as a scan of the table in order finds it; -1 for none.
    int FirstOverlap(const IMAGEPIECE& piece) const;

private:
    template <typename Visit> static void ForCells(const IMAGEPIECE& piece, Visit visit);
    void Test(const IMAGEPIECE& piece, int k, int* pnFirst) const;

    const IMAGEPIECE* m_pPieces;
    std::unordered_map<int64_t, std::vector<int>> m_cells;
    std::vector<int> m_odd; // boxes without width or height: no cell span, so asked every time
};
