#pragma once

// A column index of the page's bitmap pieces for the removal of the pieces a placed chord accounts
// for. Without it every stem of the bar filling walks the whole piece list, and a noisy page holds
// thousands of specks far from any stem.
//
// Each piece is entered in the coarse column cells of the columns at which a stem can reach it: its
// own columns and the columns within a reach of its centre. The index names pieces by a number that
// stays with the piece while removals move the last piece into the removed one's place, so it stays
// valid as long as every removal goes through RemoveBitmapPiece. Any other change of the list makes
// it stale; then the owner falls back to the plain walk.

#include <vector>

struct SEMPageSymbols;

class StemReachIndex
{
public:
    // Enters the pieces of the page as they stand; nReach is the column distance of a piece's
    // centre at which a stem still reaches it (negative: the index stays empty and unusable).
    void Build(const SEMPageSymbols& page, int nReach);
    void Clear();
    // Whether the index still describes this page's list with this reach.
    bool Matches(const SEMPageSymbols& page, int nReach) const;
    // The piece at nIndex of the page's list is about to be removed, the last piece moving into its
    // place. An index that no longer describes the list empties itself.
    void OnRemove(const SEMPageSymbols& page, int nIndex);
    // The list positions, ascending, of the pieces a stem at column x can reach: every piece whose
    // columns hold x or whose centre lies within the reach of x.
    void PositionsNear(int x, std::vector<int>* pPositions) const;

private:
    struct Entry
    {
        int nLeft, nRight, nCentre;
    };
    int Cell(int x) const;

    const SEMPageSymbols* m_pPage = nullptr;
    const void* m_pPieces = nullptr;
    int m_nReach = -1;
    int m_nFirstColumn = 0;
    std::vector<Entry> m_entries;  // by piece number
    std::vector<int> m_positionOf; // by piece number; -1 once removed
    std::vector<int> m_numberAt;   // by list position
    std::vector<int> m_cellStart;  // cell c's numbers are m_cellNumbers[m_cellStart[c] .. m_cellStart[c + 1])
    std::vector<int> m_cellNumbers;
};
