#pragma once

#include "recognition/engine/core/EngineChecks.h"

#include <cstdint>

// The packed one-bit bitmap of the engine: a 16-byte header followed at once by the rows.
// Bit (c mod 32) of word (c div 32) of row r is the pixel at (r, c); a set bit is black, the lowest
// bit of a row's first word is its leftmost pixel. The block is GetBitmapByteSize bytes long and
// everything past the width and the last row is zero.
struct EngineBitmap
{
    int32_t nByteSize; // byte size of the whole block
    int32_t nLastWord; // words per row - 1
    int32_t nLastRow;  // height - 1
    int32_t nLastBit;  // bit of the last column inside the last word: (width - 1) mod 32
};

// An unpacked view of a page rectangle, one byte per pixel (1 black, 0 white).
struct ByteGrid
{
    int nTop;
    int nLeft;
    int nRows;
    int nColumns;
    uint8_t** ppRows;
    uint8_t* pBytes;
};

// Bitmap blocks -------------------------------------------------------------------------------

int GetImageRowBytes(int nWidth);               // (width + 31) / 32 * 4
int GetBitmapByteSize(int nWidth, int nHeight); // -1 when it does not fit an int
void InitBitmapHeader(EngineBitmap* pBitmap, int nWidth, int nHeight);
int GetBitmapWidth(const EngineBitmap* pBitmap);
int GetBitmapHeight(const EngineBitmap* pBitmap);
int GetBitmapRowWords(const EngineBitmap* pBitmap);
uint32_t* GetBitmapRow(EngineBitmap* pBitmap, int nRow);
const uint32_t* GetBitmapRow(const EngineBitmap* pBitmap, int nRow);
void SetBitmapPixel(EngineBitmap* pBitmap, int nRow, int nColumn, int bBlack);
int CountBlackInBitmapRow(const EngineBitmap* pBitmap, int nRow, int nFrom, int nTo);

// The page ----------------------------------------------------------------------------------

// Stage 01: packs the one-bit page image (gPageWorkImage) into gpPageBitmap.
// Null on success, "error" for an image of the wrong depth or size or when memory runs out.
const char* ReadPageBitmap();
void ReleasePageBitmap();
void SavePageBitmap();
void RestorePageBitmap();

int GetPageWidth();
int GetPageHeight();
int GetPageRowWords();
// The words of a page row; the row must lie in the page. Inline below, as the pixel calls.
inline uint32_t* GetPageRow(int nRow);

// The page bitmap's globals, as EngineTables.h declares them (it includes this header).
extern thread_local EngineBitmap* gpPageBitmap;
extern thread_local int gnPageWidth;
extern thread_local int gnPageHeight;
extern thread_local int gnPageRowWords;
extern thread_local uint32_t* gpdwPageRows;

// 1 for black, 0 for white and outside the page. Inline: the line and beam searches read single pixels in
// their innermost loops.
inline int GetPagePixel(int nRow, int nColumn)
{
    if (!gpPageBitmap || nRow < 0 || nRow >= gnPageHeight || nColumn < 0 || nColumn >= gnPageWidth)
        return 0;
    const uint32_t* pRow = gpdwPageRows + static_cast<long>(nRow) * gnPageRowWords;
    return static_cast<int>((pRow[nColumn >> 5] >> (nColumn & 31)) & 1u);
}
// CountBlackInRow(nRow, nFrom, nTo) > 0, without the count. Inline: the staff joins test a short band of
// every row between two staves, hundreds of thousands of rows a page.
inline bool HasBlackInRow(int nRow, int nFrom, int nTo)
{
    if (!gpPageBitmap || nRow < 0 || nRow >= gnPageHeight)
        return false;
    if (nFrom < 0)
        nFrom = 0;
    if (nTo > gnPageWidth)
        nTo = gnPageWidth;
    if (nFrom >= nTo)
        return false;
    const uint32_t* pRow = gpdwPageRows + static_cast<long>(nRow) * gnPageRowWords;
    const int nFirst = nFrom >> 5;
    const int nLast = (nTo - 1) >> 5;
    const uint32_t dwFirst = ~0u << (nFrom & 31);
    const uint32_t dwLast = ~0u >> (31 - ((nTo - 1) & 31));
    if (nFirst == nLast)
        return (pRow[nFirst] & dwFirst & dwLast) != 0;
    if (pRow[nFirst] & dwFirst)
        return true;
    for (int w = nFirst + 1; w < nLast; ++w)
        if (pRow[w])
            return true;
    return (pRow[nLast] & dwLast) != 0;
}
// CountBlackInRect(...) > 0, stopping at the first row with ink: the staff joins ask it of two bands beside
// every column of a system, and on a noisy page a speck in the first rows nearly always answers.
inline bool HasBlackInRect(int nFromRow, int nFromColumn, int nToRow, int nToColumn)
{
    const int nEnd = nToRow < gnPageHeight ? nToRow : gnPageHeight;
    for (int r = nFromRow > 0 ? nFromRow : 0; r < nEnd; ++r)
        if (HasBlackInRow(r, nFromColumn, nToColumn))
            return true;
    return false;
}
inline uint32_t* GetPageRow(int nRow)
{
    OcrAssert(gpdwPageRows != nullptr && nRow >= 0 && nRow < gnPageHeight);
    return gpdwPageRows + static_cast<long>(nRow) * gnPageRowWords;
}
// A pixel off the page is left alone.
inline void SetPagePixel(int nRow, int nColumn, int bBlack)
{
    if (!gpPageBitmap || nRow < 0 || nRow >= gnPageHeight || nColumn < 0 || nColumn >= gnPageWidth)
        return;
    uint32_t* pWord = gpdwPageRows + static_cast<long>(nRow) * gnPageRowWords + (nColumn >> 5);
    const uint32_t dwBit = 1u << (nColumn & 31);
    if (bBlack)
        *pWord |= dwBit;
    else
        *pWord &= ~dwBit;
}
void ClearPagePixel(int nRow, int nColumn);
void ClearPageRowRange(int nRow, int nFrom, int nTo);

int CountBlackInRow(int nRow, int nFrom, int nTo);
int CountBlackInColumn(int nColumn, int nFrom, int nTo);
int CountBlackInRect(int nFromRow, int nFromColumn, int nToRow, int nToColumn);

int FindBlackRunTop(int nRow, int nColumn, int nLimitRow);
int FindBlackRunBottom(int nRow, int nColumn, int nLimitRow);
int FindWhiteRunTop(int nRow, int nColumn, int nLimitRow);
int FindNextBlackBelow(int nRow, int nColumn, int nLimitRow);
int FindBlackRunRight(int nRow, int nColumn, int nLimit);
int FindNextBlackRight(int nRow, int nColumn, int nLimit);

// Number of steps along the thin line from (row0, column0) to (row1, column1) at which all three
// pixels across the line are white.
int CountLineGaps(int nRow0, int nColumn0, int nRow1, int nColumn1);

void MakeByteGrid(ByteGrid* pGrid);
void UnpackPageRect(uint8_t* pBytes, int nTop, int nLeft, int nRows, int nColumns);
void FreeByteGrid(ByteGrid* pGrid);

// Word-wise bit helpers over one packed row (positions are bit indices from the row's start).
int CountRowBits(const uint32_t* pRow, int nFrom, int nTo);
void ClearRowBits(uint32_t* pRow, int nFrom, int nTo);
