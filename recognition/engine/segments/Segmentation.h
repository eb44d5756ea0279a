#pragma once

// Bitmap pieces: the image pieces that matter, as small one-bit images with their page position,
// for the symbol classifier and the special-symbol passes. Pieces inside a staff are kept only when
// they may be tuplet numbers.

#include "recognition/engine/staff/PageSymbolLists.h"

#include <cstdint>

struct IMAGEPIECE;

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
// Makes sure pPieces can hold nCount constructed elements (the first nPieceCount keep their images).
void ReserveBitmapPieces(int nCount);
