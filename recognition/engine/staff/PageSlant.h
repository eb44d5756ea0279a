#pragma once

// The page slant (change of y per column in 1/1024 pixel, positive when lines descend to the
// right) and the transforms between the page and its levelled (deskewed) frame. The levelled
// frame shears the page by the slant, with offsets that keep every levelled coordinate of the page
// non-negative. SetGlobalSlant / GetGlobalSlant live with the staff table.

#include <cstdint>

// Stage 24: the mean slant of the finished staves, each weighted by its width.
void CalcGlobalSlant();

int GetSkewRowOffset(); // 22.10
int GetSkewColOffset(); // 22.10

// Packed with the row in the upper and the column in the lower 32 bits.
inline int64_t PackRowColumn(int nRow, int nColumn)
{
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(nRow)) << 32) |
                                static_cast<uint32_t>(nColumn));
}
inline int UnpackRow(int64_t v)
{
    return static_cast<int>(static_cast<uint64_t>(v) >> 32);
}
inline int UnpackColumn(int64_t v)
{
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

int64_t DeskewPagePoint(int nRow, int nColumn);
// Moves the rectangle vertically by the shift of its top-left corner.
void DeskewRect(int* pnLeft, int* pnTop, int* pnRight, int* pnBottom);
int64_t ReskewPoint(int nRow, int nColumn);
int64_t ReskewPointWith(int nRow, int nColumn, int nSlant, int nRowOffset, int nColOffset);
