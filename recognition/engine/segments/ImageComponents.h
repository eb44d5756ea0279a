#pragma once

// Image pieces: the 8-connected black components of the page bitmap inside the staff area, each
// kept as its bounding box with its own packed bits (see BitStrings.h for the bit layout).
// The cut erases every component it visits from the page bitmap, so callers save the page bitmap
// before and restore it after.

#include "recognition/engine/core/EngineNumeric.h"

#include <cstdint>

struct IMAGEPIECE
{
    int32_t nTop;
    int32_t nLeft;
    int32_t nHeight;
    int32_t nWidth;
    uint32_t* pdwBits; // nHeight * nWidth bits, owned by the record
    int32_t nKind;     // -1 cut from the page, -2 marked for removal by a filter pass
    int32_t nSeq;      // number of the component within its cut, or the caller's value
};

extern thread_local IMAGEPIECE* gpImagePieces;
extern thread_local int gpImagePiecesCount;
// Extent of every piece appended since the last reset (min: left/top, max: exclusive right/bottom).
extern thread_local int gnRectMinX;
extern thread_local int gnRectMinY;
extern thread_local int gnRectMaxX;
extern thread_local int gnRectMaxY;

// The run queue of one cut holds at most this many runs.
constexpr int kImagePieceRunQueueSize = 2000;

// Allocates an empty table (the previous one must have been freed) and resets the extent.
void ResetImagePieces();
// Cuts the components of the staff area (GetResegmentRect) and appends those whose box fits
// nLargestWidth x nLargestHeight and that have at most nRunLimit runs (<= 2000).
void ExtractImagePieces(int nLargestWidth, int nLargestHeight, int nRunLimit);
// Appends a record with zero-filled bits; returns the bits.
uint32_t* AddImagePiece(int nTop, int nLeft, int nHeight, int nWidth, int nKind, int nSeq);
using ImagePiecePredicateFn = int (*)(const IMAGEPIECE*);
// Removes every piece for which the predicate is nonzero; the kept pieces keep their order.
void FilterImagePieces(ImagePiecePredicateFn pfnPredicate);
int GetImagePieceCount();
void GetImagePiece(int nIndex, IMAGEPIECE* pPiece);
void GetImagePieceRect(int nIndex, EngineRect* pRect);
void FreeImagePieceBits(int nIndex);
void FreeImagePieceTable();
void FreeImagePieces();
// ORs piece i into piece j when i's box lies inside j's box; 1 when it did.
int PasteImagePiece(int i, int j);
