#pragma once

#include "recognition/engine/aiengine/ComponentTables.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Vertical black runs found by visiting a picture row after row in memory order, instead of walking
// each column down through every row (a staves' area is thousands of rows of a few hundred bytes: a
// column walk misses the cache at every pixel). The runs come out as a column walk would give them:
// column by column, top to bottom, a run still black at the last row ending at that row.

// A one-bit picture: row nRow (0 at the top) starts at pTopRow + nRow * nStride bytes (a negative stride
// for pictures stored bottom row first); the leftmost pixel of a byte is its highest bit.
struct InkBitRows
{
    const uint8_t* pTopRow = nullptr;
    std::ptrdiff_t nStride = 0;
    bool bInkIsSetBit = true;
};

// Runs of the columns [nLeft, nRight) between rows nTop and nBottom (excluded) of a one-bit picture.
void ScanInkRunsOfBits(const InkBitRows& bits, int nLeft, int nTop, int nRight, int nBottom,
                       std::vector<VerticalRun>* pRuns);

// The same for a picture of one byte a pixel, 0 ink, nWidth bytes a row, whose first pixel is the
// column nLeft of row nTop; all of it is scanned.
void ScanInkRunsOfBytes(const uint8_t* pPixels, int nLeft, int nTop, int nWidth, int nHeight,
                        std::vector<VerticalRun>* pRuns);
