#pragma once

// Bitmap pieces: the image pieces that matter, as small one-bit images with their page position,
// for the symbol classifier and the special-symbol passes. Pieces inside a staff are kept only when
// they may be tuplet numbers.

#include "platform/imaging/CxImage.h"

#include <cstdint>

struct IMAGEPIECE;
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
    int nColumn16; // sixteenths of the page's staff spacing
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
    SEMStaffStart* pStaffStarts; // nothing reads them; left empty
    int32_t nPieceCount;
    SEMBitmapPiece* pPieces;
    int32_t nArpeggioCount;
    SEMArpeggio* pArpeggios;
    // Constructed elements behind pPieces; appends grow it geometrically instead of one by one.
    int32_t nPieceCapacity;
};

extern thread_local SEMPageSymbols* gpSemPageSymbols;

// Fills pPieces from the image pieces.
void MakeAllBitmapPieces();
// True for pieces outside the staff zone, else the verdict of TupletCheck.
bool KeepImagePiece(int nIndex);
bool IsPointInStaffZone(int y, int x);
// Whether any corner of the piece lies in the zone of its nearest staff.
bool IsImagePieceInside(const IMAGEPIECE* pPiece);
bool TupletCheck(const IMAGEPIECE* pPiece);
double PieceFillRatio(const IMAGEPIECE* pPiece);
// Rows of (width + 15) / 16 * 2 bytes, most significant bit leftmost, a set bit for a white pixel.
void PackPieceBits(uint8_t* pOutput, const uint32_t* pdwBits, int nWidth, int nHeight);
int PackedPieceRowBytes(int nWidth);
// Adds one bitmap piece at the end of pPieces.
void AppendBitmapPieceFromImagePiece(const IMAGEPIECE* pPiece);
// Frees the page's result-list record with its four arrays.
void FreePageSymbolLists();
// Makes sure pPieces can hold nCount constructed elements (the first nPieceCount keep their images).
void ReserveBitmapPieces(int nCount);
