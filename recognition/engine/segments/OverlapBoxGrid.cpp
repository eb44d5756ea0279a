#include "recognition/engine/segments/OverlapBoxGrid.h"

namespace {

constexpr int kCell = 64;

// Rounds down, also for boxes reaching past the page's top or left edge.
int CellOf(int v)
{
    return (v < 0 ? v - (kCell - 1) : v) / kCell;
}

bool HasArea(const IMAGEPIECE& p)
{
    return p.nWidth > 0 && p.nHeight > 0;
}

} // namespace

template <typename Visit> void OverlapBoxGrid::ForCells(const IMAGEPIECE& piece, Visit visit)
{
    for (int r = CellOf(piece.nTop); r <= CellOf(piece.nTop + piece.nHeight - 1); ++r)
        for (int c = CellOf(piece.nLeft); c <= CellOf(piece.nLeft + piece.nWidth - 1); ++c)
            visit((static_cast<int64_t>(r) << 32) + static_cast<uint32_t>(c));
}

OverlapBoxGrid::OverlapBoxGrid(const IMAGEPIECE* pPieces, int nCount) : m_pPieces(pPieces)
{
    for (int k = 0; k < nCount; ++k) {
        if (!HasArea(pPieces[k])) {
            m_odd.push_back(k);
            continue;
        }
        ForCells(pPieces[k], [&](int64_t nCell) { m_cells[nCell].push_back(k); });
    }
}

void OverlapBoxGrid::Test(const IMAGEPIECE& piece, int k, int* pnFirst) const
{
    const IMAGEPIECE& other = m_pPieces[k];
    if ((*pnFirst < 0 || k < *pnFirst) && piece.nLeft < other.nLeft + other.nWidth &&
        other.nLeft < piece.nLeft + piece.nWidth && piece.nTop < other.nTop + other.nHeight &&
        other.nTop < piece.nTop + piece.nHeight)
        *pnFirst = k;
}

int OverlapBoxGrid::FirstOverlap(const IMAGEPIECE& piece) const
{
    int nFirst = -1;
    for (int k : m_odd)
        Test(piece, k, &nFirst);
    if (!HasArea(piece)) {
        // Without a span of cells of its own the box is tested against every piece.
        for (const auto& cell : m_cells)
            for (int k : cell.second)
                Test(piece, k, &nFirst);
        return nFirst;
    }
    // Two boxes with area that overlap share a pixel, and so a cell.
    ForCells(piece, [&](int64_t nCell) {
        auto it = m_cells.find(nCell);
        if (it != m_cells.end())
            for (int k : it->second)
                Test(piece, k, &nFirst);
    });
    return nFirst;
}
