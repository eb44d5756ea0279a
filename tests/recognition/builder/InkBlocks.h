#pragma once

// Unread pieces of page ink as the engine hands them to the builder, and the classifier's answer for one.

#include "recognition/builder/SemPageServices.h"
#include "recognition/classifier/AxANNRecogResults.h"

#include <cstddef>
#include <cstring>

// A block of ink w wide and h tall with its top-left corner at (x, y) in page pixels, solid, or inside a
// white frame nMargin pixels wide.
inline SemBitmapPiece InkPiece(int x, int y, int w, int h, int nMargin = 0)
{
    SemBitmapPiece piece;
    piece.x = x;
    piece.y = y;
    piece.image.Create(w, h, 1);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            piece.image.SetPixelIndex(
                col, row, row >= nMargin && row < h - nMargin && col >= nMargin && col < w - nMargin ? 0 : 1);
    return piece;
}

// A piece drawn row by row, '#' for ink, its top-left corner at (x, y) in page pixels.
template <size_t N> SemBitmapPiece DrawnPiece(const char* const (&rows)[N], int x = 0, int y = 0)
{
    SemBitmapPiece piece;
    piece.x = x;
    piece.y = y;
    const int width = static_cast<int>(std::strlen(rows[0]));
    piece.image.Create(width, static_cast<int>(N), 1);
    for (int row = 0; row < static_cast<int>(N); ++row)
        for (int col = 0; col < width; ++col)
            piece.image.SetPixelIndex(col, row, rows[row][col] == '#' ? 0 : 1);
    return piece;
}

// A sure answer of the classifier: class id, full score, no network to continue at.
inline _AxANNRecogResults Class(int id)
{
    return _AxANNRecogResults{id, 1.0, -1};
}
