#pragma once

// Packed bit strings: bit i lies in 32-bit word i / 32 at bit i % 32, lowest bit first, 1 = black.
// The page rows and the bits of every image piece use this layout. A piece's pixel (r, c) is bit
// r * nWidth + c: its rows follow each other without padding.

#include <cstdint>

struct IMAGEPIECE;

// The n bits (n <= 32) from nPosition, lowest bit = the bit at nPosition; 0 when n is 0.
uint32_t GetBits(const uint32_t* pdwWords, int nPosition, int n);
// ORs nCount bits (> 0) from the source range into the destination range.
void CopyBits(const uint32_t* pdwSource, int nSourcePosition, uint32_t* pdwDestination,
              int nDestinationPosition, int nCount);
// Clears nCount bits (> 0) from nPosition.
void ClearBits(uint32_t* pdwWords, int nPosition, int nCount);
// Set bits with nFirst <= index < nEnd (nFirst < nEnd).
int CountBits(const uint32_t* pdwWords, int nFirst, int nEnd);

// Piece bitmaps --------------------------------------------------------------------------------

// The pixel; 0 outside the piece's box.
int GetPieceBit(const IMAGEPIECE* pPiece, int nRow, int nColumn);
int IsPieceRowEmpty(const uint32_t* pdwBits, int nWidth, int nRow);
int IsPieceColumnEmpty(const uint32_t* pdwBits, int nWidth, int nHeight, int nColumn);
// Zero-filled bits for nHeight x nWidth pixels into pdwBits; 0 when the memory cannot be had.
int AllocPieceBits(IMAGEPIECE* pPiece);
// Shrinks the piece to the box of its black pixels; an all-white piece becomes (-1, -1, 0, 0)
// without bits.
void CropPieceToInk(IMAGEPIECE* pPiece);
// Splits at a white column near the middle that has ink on both sides; 1 when split, else 0.
int SplitPieceAtGap(const IMAGEPIECE* pPiece, IMAGEPIECE* pLeft, IMAGEPIECE* pRight);
// The two pieces left and right of column g; column g belongs to neither.
void SplitPieceAt(const IMAGEPIECE* pPiece, int g, IMAGEPIECE* pLeft, IMAGEPIECE* pRight);
