#include "recognition/engine/links/SpatialGrid.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"

#include <algorithm>
#include <cstring>

thread_local SEGGRID* gpstSegments = nullptr;
thread_local SEGGRID* gpstSegInfo = nullptr;

namespace {

int CellCount(int nPixels, int nBits)
{
    return static_cast<int>((static_cast<long long>(nPixels) + (1LL << nBits) - 1) >> nBits);
}

int CellOf(const SEGGRID* pGrid, int nRow, int nColumn)
{
    return (nRow >> pGrid->m_nVertSegBits) * pGrid->m_nHoriSegCount + (nColumn >> pGrid->m_nHoriSegBits);
}

// The centre of an item, checked against the grid: an item outside it has no cell.
int CellOfItem(const SEGGRID* pGrid, int nItem)
{
    CMPoint pt = pGrid->m_pfnCenter(nItem);
    int nRow = pt.x();
    int nColumn = pt.y();
    OcrAssert(nColumn >= 0 && nColumn < pGrid->m_nSegWidth);
    OcrAssert(nRow >= 0 && nRow < pGrid->m_nSegHeight);
    return CellOf(pGrid, nRow, nColumn);
}

// Sets or clears a cell's used bit.
void MarkCell(SEGGRID* pGrid, int nRowCell, int nColumnCell, bool bUsed)
{
    uint64_t& nWord = pGrid->m_pnUsedBits[static_cast<size_t>(nColumnCell) * pGrid->m_nUsedWords + (nRowCell >> 6)];
    const uint64_t nBit = uint64_t{1} << (nRowCell & 63);
    nWord = bUsed ? nWord | nBit : nWord & ~nBit;
}

} // namespace

int SegGridBitsFor(int n)
{
    if (n <= 0)
        return 0;
    if (n == 1)
        return 0;
    if (n == 2)
        return 1;
    if (n <= 5)
        return 2;
    long long nTarget = (11LL * n + 8) / 16;
    int nBits = 0;
    while ((1LL << nBits) < nTarget)
        ++nBits;
    return nBits;
}

void CreateSegGrid(SEGGRID** ppGrid, SegCenterFunc pfnCenter, int nCellWidth, int nCellHeight, int nWidth,
                   int nHeight)
{
    OcrAssert(*ppGrid == nullptr);
    OcrAssert(nCellWidth > 0 && nCellHeight > 0 && nWidth > 0 && nHeight > 0);

    int nHoriBits = SegGridBitsFor(nWidth < nCellWidth ? (nWidth + 1) / 2 : nCellWidth);
    int nVertBits = SegGridBitsFor(nHeight < nCellHeight ? (nHeight + 1) / 2 : nCellHeight);
    int nHoriCount = CellCount(nWidth, nHoriBits);
    int nVertCount = CellCount(nHeight, nVertBits);
    long long nCells = static_cast<long long>(nHoriCount) * nVertCount;
    // The cell count must leave room for one growth step of entries within an int.
    if (nCells > INT_MAX - kSegGridGrowth)
        ThrowEngineMemoryError();
    int nEntryBytes = EngineByteCount(static_cast<int>(nCells), sizeof(SEGENTRY));
    if (nEntryBytes < 0)
        ThrowEngineMemoryError();

    SEGGRID* pGrid = nullptr;
    EngineAllocOrThrow(&pGrid, sizeof(SEGGRID));
    // The cell heads are written below, and item entries when they are registered.
    if (!EngineAllocUncleared(&pGrid->m_pstEntries, nEntryBytes)) {
        EngineFree(&pGrid);
        ThrowEngineMemoryError();
    }
    // At most nCells / 64 + nHoriCount words, each of eight bytes.
    const int nUsedWords = (nVertCount + 63) / 64;
    const int nBitBytes = EngineByteCount(nHoriCount * nUsedWords, sizeof(uint64_t));
    if (nBitBytes < 0 || !EngineAlloc(&pGrid->m_pnUsedBits, nBitBytes)) {
        EngineFree(&pGrid->m_pstEntries);
        EngineFree(&pGrid);
        ThrowEngineMemoryError();
    }
    pGrid->m_nUsedWords = nUsedWords;
    pGrid->m_nSegWidth = nWidth;
    pGrid->m_nSegHeight = nHeight;
    pGrid->m_nHoriSegBits = nHoriBits;
    pGrid->m_nVertSegBits = nVertBits;
    pGrid->m_nHoriSegCount = nHoriCount;
    pGrid->m_nVertSegCount = nVertCount;
    pGrid->m_pfnCenter = pfnCenter;
    pGrid->m_nCurrentSegCount = static_cast<int>(nCells);
    pGrid->m_nAllocatedSegCount = static_cast<int>(nCells);
    for (int k = 0; k < pGrid->m_nCurrentSegCount; ++k)
        pGrid->m_pstEntries[k] = {kSegEmptyHead, -1, 0, 0};
    *ppGrid = pGrid;
}

void FreeSegGrid(SEGGRID** ppGrid)
{
    if (*ppGrid) {
        EngineFree(&(*ppGrid)->m_pstEntries);
        EngineFree(&(*ppGrid)->m_pnUsedBits);
    }
    EngineFree(ppGrid);
}

void ReserveSegGrid(SEGGRID* pGrid, int nEntries)
{
    OcrAssert(pGrid != nullptr);
    if (nEntries <= pGrid->m_nAllocatedSegCount)
        return;
    // Only the entries in use are copied; the others are written when they are registered.
    const int nBytes = EngineByteCount(nEntries, sizeof(SEGENTRY));
    if (nBytes < 0)
        ThrowEngineMemoryError();
    SEGENTRY* pEntries = nullptr;
    EngineAllocUnclearedOrThrow(&pEntries, nBytes);
    std::memcpy(pEntries, pGrid->m_pstEntries,
                static_cast<size_t>(pGrid->m_nCurrentSegCount) * sizeof(SEGENTRY));
    EngineFree(&pGrid->m_pstEntries);
    pGrid->m_pstEntries = pEntries;
    pGrid->m_nAllocatedSegCount = nEntries;
}

void AddToSegGrid(SEGGRID* pGrid, int nItem)
{
    OcrAssert(pGrid != nullptr);
    if (pGrid->m_nCurrentSegCount == pGrid->m_nAllocatedSegCount) {
        // Every join of a clustering adds an entry, so a page's black-line links add hundreds of thousands:
        // the item entries double (by at least the fixed step) instead of growing by the step alone, which
        // copied the whole array a hundred times a page.
        const int nCells = pGrid->m_nHoriSegCount * pGrid->m_nVertSegCount;
        const int nGrowth = std::max(kSegGridGrowth, pGrid->m_nAllocatedSegCount - nCells);
        if (pGrid->m_nAllocatedSegCount > INT_MAX - nGrowth)
            ThrowEngineMemoryError();
        int nNewCount = pGrid->m_nAllocatedSegCount + nGrowth;
        EngineResizeOrThrow(&pGrid->m_pstEntries, pGrid->m_nAllocatedSegCount, nNewCount, sizeof(SEGENTRY));
        pGrid->m_nAllocatedSegCount = nNewCount;
    }
    CMPoint pt = pGrid->m_pfnCenter(nItem);
    const int nRow = pt.x();
    const int nColumn = pt.y();
    OcrAssert(nColumn >= 0 && nColumn < pGrid->m_nSegWidth);
    OcrAssert(nRow >= 0 && nRow < pGrid->m_nSegHeight);
    int nCell = CellOf(pGrid, nRow, nColumn);
    int nEntry = pGrid->m_nCurrentSegCount++;
    SEGENTRY* pEntries = pGrid->m_pstEntries;
    pEntries[nEntry] = {nItem, pEntries[nCell].nNext, nRow, nColumn};
    pEntries[nCell].nNext = nEntry;
    MarkCell(pGrid, nRow >> pGrid->m_nVertSegBits, nColumn >> pGrid->m_nHoriSegBits, true);
}

void AddAllToSegGrid(SEGGRID* pGrid, int n)
{
    OcrAssert(pGrid != nullptr);
    for (int nItem = 0; nItem < n; ++nItem)
        AddToSegGrid(pGrid, nItem);
}

void RemoveFromSegGrid(SEGGRID* pGrid, int nItem)
{
    UnlinkFromSegGrid(pGrid, nItem);
}

int UnlinkFromSegGrid(SEGGRID* pGrid, int nItem)
{
    OcrAssert(pGrid != nullptr);
    SEGENTRY* pEntries = pGrid->m_pstEntries;
    const int nCell = CellOfItem(pGrid, nItem);
    int nPrevious = nCell;
    for (int nEntry = pEntries[nPrevious].nNext; nEntry != -1; nEntry = pEntries[nEntry].nNext) {
        if (pEntries[nEntry].nValue == nItem) {
            pEntries[nPrevious].nNext = pEntries[nEntry].nNext;
            if (pEntries[nCell].nNext == -1)
                MarkCell(pGrid, nCell / pGrid->m_nHoriSegCount, nCell % pGrid->m_nHoriSegCount, false);
            return nEntry;
        }
        nPrevious = nEntry;
    }
    return -1;
}

void RelinkInSegGrid(SEGGRID* pGrid, int nItem, int nEntry)
{
    OcrAssert(pGrid != nullptr);
    OcrAssert(nEntry >= -1 && nEntry < pGrid->m_nCurrentSegCount);
    // The clusterings' joins mostly keep the first member's centre; a join that re-registered it took a
    // new entry each time, and the cells' lists wandered over the whole array, a cache miss an entry.
    SEGENTRY* pEntries = pGrid->m_pstEntries;
    if (nEntry < pGrid->m_nHoriSegCount * pGrid->m_nVertSegCount || pEntries[nEntry].nValue != nItem) {
        AddToSegGrid(pGrid, nItem);
        return;
    }
    CMPoint pt = pGrid->m_pfnCenter(nItem);
    if (pt.x() != pEntries[nEntry].nRow || pt.y() != pEntries[nEntry].nColumn) {
        AddToSegGrid(pGrid, nItem);
        return;
    }
    const int nCell = CellOf(pGrid, pt.x(), pt.y());
    pEntries[nEntry].nNext = pEntries[nCell].nNext;
    pEntries[nCell].nNext = nEntry;
    MarkCell(pGrid, pt.x() >> pGrid->m_nVertSegBits, pt.y() >> pGrid->m_nHoriSegBits, true);
}

int QuerySegGrid(SEGGRID* pGrid, tagRECT* pRect, int* pnOut, int nMax)
{
    OcrAssert(pGrid != nullptr);
    OcrAssert(pnOut != nullptr);
    OcrAssert(nMax > 0);

    tagRECT& r = *pRect;
    if (r.left >= r.right || r.top >= r.bottom)
        return 0;
    if (r.left < -kSegQueryMarginBefore || r.top < -kSegQueryMarginBefore)
        return 0;
    // Compared in 64 bits: the grid may be close to the int range.
    if (r.right > static_cast<long long>(pGrid->m_nSegWidth) + kSegQueryMarginRight ||
        r.bottom > static_cast<long long>(pGrid->m_nSegHeight) + kSegQueryMarginBelow)
        return 0;

    if (r.left < 0)
        r.left = 0;
    if (r.top < 0)
        r.top = 0;
    if (r.left > pGrid->m_nSegWidth)
        r.left = pGrid->m_nSegWidth;
    if (r.right > pGrid->m_nSegWidth)
        r.right = pGrid->m_nSegWidth;
    if (r.top > pGrid->m_nSegHeight)
        r.top = pGrid->m_nSegHeight;
    if (r.bottom > pGrid->m_nSegHeight)
        r.bottom = pGrid->m_nSegHeight;
    if (r.right < 0)
        r.right = 0;
    if (r.bottom < 0)
        r.bottom = 0;

    // Arithmetic shifts: an empty clamped range (right = 0) gives a last cell of -1 and no loop.
    int nFirstColumnCell = r.left >> pGrid->m_nHoriSegBits;
    int nLastColumnCell = (r.right - 1) >> pGrid->m_nHoriSegBits;
    int nFirstRowCell = r.top >> pGrid->m_nVertSegBits;
    int nLastRowCell = (r.bottom - 1) >> pGrid->m_nVertSegBits;
    OcrAssert(nLastColumnCell < pGrid->m_nHoriSegCount);
    OcrAssert(nLastRowCell < pGrid->m_nVertSegCount);

    const SEGENTRY* pEntries = pGrid->m_pstEntries;
    int nFound = 0;
    if (nFirstRowCell > nLastRowCell)
        return 0;
    // The used row cells of each column cell in rising order, a word of them at a time: the cells and the
    // order are those of a walk over every cell of the rectangle.
    const int nFirstWord = nFirstRowCell >> 6;
    const int nLastWord = nLastRowCell >> 6;
    const uint64_t nFirstMask = ~uint64_t{0} << (nFirstRowCell & 63);
    const uint64_t nLastMask = ~uint64_t{0} >> (63 - (nLastRowCell & 63));
    for (int nColumnCell = nFirstColumnCell; nColumnCell <= nLastColumnCell; ++nColumnCell) {
        const uint64_t* pnBits = pGrid->m_pnUsedBits + static_cast<size_t>(nColumnCell) * pGrid->m_nUsedWords;
        for (int nWord = nFirstWord; nWord <= nLastWord; ++nWord) {
            uint64_t nUsed = pnBits[nWord];
            if (nWord == nFirstWord)
                nUsed &= nFirstMask;
            if (nWord == nLastWord)
                nUsed &= nLastMask;
            while (nUsed) {
                const int nRowCell = (nWord << 6) + __builtin_ctzll(nUsed);
                nUsed &= nUsed - 1;
                const int nCell = nRowCell * pGrid->m_nHoriSegCount + nColumnCell;
                for (int nEntry = pEntries[nCell].nNext; nEntry != -1; nEntry = pEntries[nEntry].nNext) {
                    if (nFound == nMax)
                        return nMax + 1;
                    const SEGENTRY& entry = pEntries[nEntry];
                    if (entry.nColumn >= r.left && entry.nColumn < r.right && entry.nRow >= r.top &&
                        entry.nRow < r.bottom)
                        pnOut[nFound++] = entry.nValue;
                }
            }
        }
    }
    return nFound;
}
