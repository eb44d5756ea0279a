#pragma once

// Operations on the page's bitmap pieces (gpSemPageSymbols->pPieces): removal, merging of close
// pieces, and the frame test that protects boxed texts. A piece covers the columns x .. x + width - 1
// and the rows y .. y + height - 1 of its image.
// Removing a piece moves the last piece into its place; loops that remove while they walk step
// back by one and re-read the count.

#include "recognition/engine/BitmapShapes.h"
#include "recognition/engine/core/EngineNumeric.h"

#include <cstdint>

class CxImage;

// The flags of a recognised stem's chord that decide which pieces around it belong to it.
struct StemAttachmentFlags
{
    bool bSmallMark; // small marks beside the stem (dots, staccato) belong to it
    bool bEndMark;   // marks beyond the stem's end outside the staff (flags)
    bool bWide;      // anything within a space of the stem over its whole height
    bool bLeftSide;  // the marks lie left of the stem
};

// While one lives, RemovePiecesAroundStem finds the pieces near a stem through a column index of
// the piece list (kept up to date by RemoveBitmapPiece) instead of walking the whole list, with the
// same pieces removed in the same order. A staff's bar filling places many chords in a row.
class StemPieceIndexScope
{
public:
    StemPieceIndexScope();
    ~StemPieceIndexScope();
    StemPieceIndexScope(const StemPieceIndexScope&) = delete;
    StemPieceIndexScope& operator=(const StemPieceIndexScope&) = delete;

private:
    bool m_bOwner = false;
};

void RemoveBitmapPiece(int nIndex);
// As RemoveBitmapPiece; an entry of the caller's list that named the moved last piece is changed
// to the removed index.
void RemoveBitmapPieceKeepIndex(int16_t* pnList, int nListCount, int nIndex);
bool BitmapPieceContains(int nIndex, int x, int y);
bool IsSmallBitmapPiece(int nIndex);
bool IsInsideBoxedPiece(int nIndex);
// Removes every piece that contains both points, except frames and pieces inside frames.
void RemoveEnclosingPieces(int x1, int y1, int x2, int y2);
// RemoveEnclosingPieces for every text area (left, top, right, bottom) shrunk by 2 pixels.
void RemovePiecesEnclosingTextAreas(const EngineRect* pAreas, int nAreaCount);
void RemovePiecesCrossingRow(int x1, int x2, int y);
// Whether two pieces shaped like letters follow each other beside the mark (columns and rows inclusive),
// each level with the middle row of the one before and within nGap columns of it: the mark is then a
// letter of a word, not a sign standing alone. Pieces whose centre lies in one of the skipped rectangles
// (the other marks) are no letters of a word.
bool HasWordBeside(const EngineRect& mark, const EngineRect* pSkip, int nSkip, int nGap);
void RemovePiecesAroundStem(const StemAttachmentFlags& flags, int x, int y1, int y2, int nStaff);
bool ArePiecesClose(int i, int j);
// Piece i becomes the union of i and j; j is removed.
void MergeBitmapPieces(int i, int j);
void MergeClosePieces();
// Copies the stored rows, each cut or padded to nRowLength bytes; the size, or 0 when the buffer
// is too small.
int CopyImageRows(const CxImage& image, int nBufferSize, uint8_t* pBuffer, int nRowLength);
// Records the image pieces shaped like arpeggio lines in the page's arpeggio list.
void FindArpeggioCandidates();
