#pragma once

// The page's result lists: the record is made when the staves are finished (their bar-line groups,
// CreatePageSymbolLists); the segmentation adds the bitmap pieces and later passes the arpeggios.

#include "platform/imaging/CxImage.h"

#include <cstdint>

struct STAFFCONNECTION;

struct SEMBitmapPiece
{
    int32_t x; // left column on the page
    int32_t y; // top row
    // One bit per pixel, palette index 0 black and 1 white; its first stored row is the piece's top
    // row (built from rows in page order without flipping).
    CxImage image;
};

struct SEMStaffStart
{
    int nSystem;
    int nIndexInSystem;
    int nColumn16; // the first stroke's column, PixelsToResult
};

struct SEMArpeggio
{
    int nLeft;
    int nTop;
    int nHeight;
};

// The page's result lists.
struct SEMPageSymbols
{
    int32_t nConnectionCount;
    STAFFCONNECTION* pConnections;
    int32_t nStaffStartCount;
    SEMStaffStart* pStaffStarts; // FindStaffStartStrokes; nothing reads them yet
    int32_t nPieceCount;
    SEMBitmapPiece* pPieces;
    int32_t nArpeggioCount;
    SEMArpeggio* pArpeggios;
    // Constructed elements behind pPieces; appends grow it geometrically instead of one by one.
    int32_t nPieceCapacity;
};

extern thread_local SEMPageSymbols* gpSemPageSymbols;

// Frees the page's result-list record with its four arrays.
void FreePageSymbolLists();
