/*
 * Build gives each piece a number and files it under coarse column cells, laid out as one flat
 * array. Removals never touch the cells: OnRemove only updates the two maps between numbers and
 * list positions, and PositionsNear skips the numbers that are gone. OnRemove must run while the
 * page still counts the piece, since it compares its own size with the page's count and empties
 * the index on a difference.
 */
#include "recognition/engine/segments/StemReachIndex.h"

#include "recognition/engine/segments/Segmentation.h"

#include <algorithm>

namespace {

// Columns per cell: a stem's query reads one cell, so narrow cells keep the pieces it checks close
// to those it can reach, while a speck is entered in only a few cells more.
constexpr int kCellColumns = 16;

} // namespace

void StemReachIndex::Build(const SEMPageSymbols& page, int nReach)
{
    Clear();
    // Clear has left the reach at -1, which Matches refuses.
    if (nReach < 0)
        return;
    int n = page.nPieceCount;
    m_entries.resize(static_cast<size_t>(n));
    m_positionOf.resize(static_cast<size_t>(n));
    m_numberAt.resize(static_cast<size_t>(n));
    int nFirst = 0, nLast = -1;
    for (int i = 0; i < n; ++i) {
        const SEMBitmapPiece& piece = page.pPieces[i];
        int w = piece.image.GetWidth();
        Entry& e = m_entries[static_cast<size_t>(i)];
        e.nLeft = piece.x;
        e.nRight = piece.x + w - 1;
        e.nCentre = piece.x + w / 2;
        m_positionOf[static_cast<size_t>(i)] = i;
        m_numberAt[static_cast<size_t>(i)] = i;
        // With a reach of 10, a piece at x = 100 that is 5 wide has its centre at 102 and is
        // entered for columns 92 to 112. A wide piece may extend past its reach, hence the min and
        // max.
        int nLo = std::min(e.nLeft, e.nCentre - nReach);
        int nHi = std::max(e.nRight, e.nCentre + nReach);
        nFirst = i == 0 ? nLo : std::min(nFirst, nLo);
        nLast = i == 0 ? nHi : std::max(nLast, nHi);
    }
    m_pPage = &page;
    m_pPieces = page.pPieces;
    m_nReach = nReach;
    m_nFirstColumn = nFirst;
    // Both end columns count: 0 to 15 make one cell, 0 to 16 two. A page without pieces gets no
    // cell.
    int nCells = n > 0 ? (nLast - nFirst) / kCellColumns + 1 : 0;
    // Two passes over the pieces fill the cells as one flat array: counts, then places.
    m_cellStart.assign(static_cast<size_t>(nCells) + 1, 0);
    auto forEachCell = [&](const Entry& e, auto&& visit) {
        int c1 = Cell(std::min(e.nLeft, e.nCentre - nReach));
        int c2 = Cell(std::max(e.nRight, e.nCentre + nReach));
        for (int c = c1; c <= c2; ++c)
            visit(c);
    };
    for (int i = 0; i < n; ++i)
        forEachCell(m_entries[static_cast<size_t>(i)],
                    [&](int c) { m_cellStart[static_cast<size_t>(c) + 1] += 1; });
    // Each count was stored one slot up, so the running sum turns counts 2, 0, 3 into starts 0, 2,
    // 2, 5.
    for (int c = 0; c < nCells; ++c)
        m_cellStart[static_cast<size_t>(c) + 1] += m_cellStart[static_cast<size_t>(c)];
    m_cellNumbers.resize(static_cast<size_t>(m_cellStart.back()));
    // A separate write cursor per cell, because m_cellStart must keep the starts for the queries.
    std::vector<int> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    for (int i = 0; i < n; ++i)
        forEachCell(m_entries[static_cast<size_t>(i)],
                    [&](int c) { m_cellNumbers[static_cast<size_t>(fill[static_cast<size_t>(c)]++)] = i; });
}

void StemReachIndex::Clear()
{
    m_pPage = nullptr;
    m_pPieces = nullptr;
    m_nReach = -1;
    m_entries.clear();
    m_positionOf.clear();
    m_numberAt.clear();
    m_cellStart.clear();
    m_cellNumbers.clear();
}

bool StemReachIndex::Matches(const SEMPageSymbols& page, int nReach) const
{
    return m_pPage == &page && m_pPieces == page.pPieces && m_nReach >= 0 && m_nReach == nReach &&
           static_cast<int>(m_numberAt.size()) == page.nPieceCount;
}

void StemReachIndex::OnRemove(const SEMPageSymbols& page, int nIndex)
{
    int nLast = static_cast<int>(m_numberAt.size()) - 1;
    if (m_pPage != &page || m_pPieces != page.pPieces || nLast + 1 != page.nPieceCount || nIndex < 0 ||
        nIndex > nLast) {
        Clear();
        return;
    }
    int nGone = m_numberAt[static_cast<size_t>(nIndex)];
    int nMoved = m_numberAt[static_cast<size_t>(nLast)];
    m_positionOf[static_cast<size_t>(nGone)] = -1;
    // When the last piece itself goes, nMoved equals nGone, and writing its position would bring
    // the removed piece back.
    if (nIndex != nLast) {
        m_numberAt[static_cast<size_t>(nIndex)] = nMoved;
        m_positionOf[static_cast<size_t>(nMoved)] = nIndex;
    }
    m_numberAt.pop_back();
}

int StemReachIndex::Cell(int x) const
{
    // Division truncates toward zero, so a column just left of the first would fall into cell 0;
    // PositionsNear turns such columns away beforehand.
    return (x - m_nFirstColumn) / kCellColumns;
}

void StemReachIndex::PositionsNear(int x, std::vector<int>* pPositions) const
{
    pPositions->clear();
    if (m_cellStart.size() < 2 || x < m_nFirstColumn)
        return;
    int c = Cell(x);
    if (c >= static_cast<int>(m_cellStart.size()) - 1)
        return;
    for (int k = m_cellStart[static_cast<size_t>(c)]; k < m_cellStart[static_cast<size_t>(c) + 1]; ++k) {
        int nNumber = m_cellNumbers[static_cast<size_t>(k)];
        int nPos = m_positionOf[static_cast<size_t>(nNumber)];
        if (nPos < 0)
            continue;
        const Entry& e = m_entries[static_cast<size_t>(nNumber)];
        // A cell spans 16 columns, so its pieces still need the exact test.
        bool bHasColumn = e.nLeft <= x && x <= e.nRight;
        bool bCentreNear = x - m_nReach <= e.nCentre && e.nCentre <= x + m_nReach;
        if (bHasColumn || bCentreNear)
            pPositions->push_back(nPos);
    }
    // Cells list ascending numbers, but a removal can give a high number a low position.
    std::sort(pPositions->begin(), pPositions->end());
}
