/*
 * Cuts connected black components out of the page bitmap and keeps them in a growing per-thread
 * table that owns their bits. ExtractImagePieces looks for black pixels; each one starts
 * CutComponent, which erases the component run by run through the queue in gCut, and SaveComponent
 * turns the queued runs into a record through AddImagePiece. ResetImagePieces has to come first,
 * since appending needs a table. The other functions filter, read, merge or release its records.
 */
#include "recognition/engine/segments/ImageComponents.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/segments/BitStrings.h"
#include "recognition/engine/staff/StaffConnections.h"

#include <climits>
#include <cstring>

thread_local IMAGEPIECE* gpImagePieces = nullptr;
thread_local int gpImagePiecesCount = 0;
thread_local int gnRectMinX = INT_MAX;
thread_local int gnRectMinY = INT_MAX;
thread_local int gnRectMaxX = 0;
thread_local int gnRectMaxY = 0;

namespace {

constexpr int kTableStep = 1000;
// When the queue is full and nothing of it has been processed yet, this many runs make room.
constexpr int kQueueDropWhenNoneProcessed = 100;

// Records allocated in gpImagePieces, used or not; it has to change together with every allocation
// or release of the table.
thread_local int gnImagePiecesCapacity = 0;

struct QueuedRun
{
    int nRow;
    int nFirst;
    int nEnd; // exclusive
};

// Work area of one cut. The queue is bounded: a component with more runs than the cut's limit is
// erased but never saved, so dropping processed runs from the front loses nothing that is kept.
struct CutState
{
    QueuedRun* pQueue = nullptr;
    int nLength = 0;
    // Index of the first run not yet finished; the runs before it have had both neighbouring rows
    // searched.
    int nRead = 0;
    int nLargestWidth = 0;
    int nLargestHeight = 0;
    int nRunLimit = 0;
    // Stays set until the next component starts, even after dropping runs has shortened the queue.
    bool bOverflow = false;
    // Kept here and not in a local because EnqueueRun shifts it when it drops runs; it can become
    // negative.
    int nCurrent = 0; // queue index of the run being processed
};
thread_local CutState gCut;

void EnqueueRun(int nRow, int nFirst, int nEnd)
{
    // With a limit of 500, the 501st run sets the flag. As the limit never exceeds the queue size,
    // a component is already flagged before any of its runs are dropped.
    if (gCut.nLength >= gCut.nRunLimit)
        gCut.bOverflow = true;
    if (gCut.nLength >= kImagePieceRunQueueSize) {
        // With 700 runs finished in a full queue, those 700 go, 1300 stay and the current run
        // moves to index 0.
        int nDrop = gCut.nRead > 0 ? gCut.nRead : kQueueDropWhenNoneProcessed;
        std::memmove(gCut.pQueue, gCut.pQueue + nDrop, sizeof(QueuedRun) * (gCut.nLength - nDrop));
        gCut.nLength -= nDrop;
        gCut.nRead -= nDrop;
        gCut.nCurrent -= nDrop;
        if (gCut.nRead < 0)
            gCut.nRead = 0;
    }
    gCut.pQueue[gCut.nLength++] = {nRow, nFirst, nEnd};
}

// First column of the black run that holds (row, column).
int BlackRunStart(int nRow, int nColumn)
{
    int nWhite = FindRunStartLeft(nRow, nColumn, 0);
    // A white result is the column just before the run, so the run starts one further right.
    return GetPagePixel(nRow, nWhite) ? nWhite : nWhite + 1;
}

// Takes the runs of one neighbouring row that touch columns nFirst .. nLast (inclusive).
void TakeRunsOfRow(int nRow, int nFirst, int nLast)
{
    int nWidth = gnPageWidth;
    if (nRow < 0 || nRow >= gnPageHeight)
        return; // the cut stops at the page border
    // The caller widens the range by a column on each side, which can step off the page.
    if (nFirst < 0)
        nFirst = 0;
    if (nLast > nWidth - 1)
        nLast = nWidth - 1;
    if (nFirst > nLast)
        return;
    int c = nFirst;
    // Only the run covering nFirst can begin left of the range, so it alone needs a search to the
    // left. For range 9 to 14, a run starting at column 5 is still taken whole.
    if (GetPagePixel(nRow, c)) {
        int nStart = BlackRunStart(nRow, c);
        int nEnd = FindBlackRunRight(nRow, c, nWidth);
        // Erasing a run as it is queued doubles as the visited mark: no pixel is queued twice, and
        // the fill ends.
        ClearPageRowRange(nRow, nStart, nEnd);
        EnqueueRun(nRow, nStart, nEnd);
        c = nEnd;
    }
    while (c <= nLast) {
        c = FindNextBlackRight(nRow, c, nLast + 1);
        if (c > nLast)
            break;
        // The end is searched up to the page width, not nLast, because a run that merely touches
        // the range belongs to the component in full.
        int nEnd = FindBlackRunRight(nRow, c, nWidth);
        ClearPageRowRange(nRow, c, nEnd);
        EnqueueRun(nRow, c, nEnd);
        c = nEnd;
    }
}

// Erases the 8-connected component of the black pixel (row, column) from the page bitmap and
// leaves its runs in the queue.
void CutComponent(int nRow, int nColumn)
{
    OcrAssert(GetPagePixel(nRow, nColumn) == 1);
    gCut.bOverflow = false;
    gCut.nLength = 0;
    gCut.nRead = 0;
    // Only the right end is searched. The scan empties the words of a row from left to right and
    // picks the lowest set bit, so nothing black is left before this pixel in the scanned words.
    int nEnd = FindBlackRunRight(nRow, nColumn, gnPageWidth);
    ClearPageRowRange(nRow, nColumn, nEnd);
    EnqueueRun(nRow, nColumn, nEnd);
    while (gCut.nRead < gCut.nLength) {
        gCut.nCurrent = gCut.nRead;
        // Taken by value, since queueing neighbours may move the array's contents.
        QueuedRun run = gCut.pQueue[gCut.nRead];
        // Columns first - 1 .. end take the diagonal neighbours in.
        TakeRunsOfRow(run.nRow + 1, run.nFirst - 1, run.nEnd);
        TakeRunsOfRow(run.nRow - 1, run.nFirst - 1, run.nEnd);
        // Recomputed from nCurrent, which has followed any drop. If the current run itself was
        // dropped, reading resumes at the front.
        gCut.nRead = gCut.nCurrent + 1 > 0 ? gCut.nCurrent + 1 : 0;
    }
}

void SetBitRange(uint32_t* pdwBits, int nFrom, int nEnd)
{
    // Fills up to the next word boundary each time: 30 to 70 is set as 2, 32 and 6 bits.
    for (int i = nFrom; i < nEnd;) {
        int nShift = i & 31;
        int n = nEnd - i < 32 - nShift ? nEnd - i : 32 - nShift;
        uint32_t dwMask = (n == 32 ? 0xFFFFFFFFu : ((1u << n) - 1u)) << nShift;
        pdwBits[i >> 5] |= dwMask;
        i += n;
    }
}

void SaveComponent(int nSeq)
{
    int nTop = INT_MAX, nBottom = INT_MIN, nLeft = INT_MAX, nRight = INT_MIN;
    for (int i = 0; i < gCut.nLength; ++i) {
        const QueuedRun& run = gCut.pQueue[i];
        nTop = MinInt(nTop, run.nRow);
        nBottom = MaxInt(nBottom, run.nRow);
        nLeft = MinInt(nLeft, run.nFirst);
        nRight = MaxInt(nRight, run.nEnd);
    }
    int nHeight = nBottom - nTop + 1;
    // No + 1 here, unlike the height, because the runs' ends are exclusive.
    int nWidth = nRight - nLeft;
    // A component too large for the limits gets no record, though its pixels are already gone from
    // the page.
    if (nHeight > gCut.nLargestHeight || nWidth > gCut.nLargestWidth)
        return;
    uint32_t* pdwBits = AddImagePiece(nTop, nLeft, nHeight, nWidth, -1, nSeq);
    for (int i = 0; i < gCut.nLength; ++i) {
        const QueuedRun& run = gCut.pQueue[i];
        int nRowStart = (run.nRow - nTop) * nWidth;
        SetBitRange(pdwBits, nRowStart + run.nFirst - nLeft, nRowStart + run.nEnd - nLeft);
    }
}

int IsMarkedForRemoval(const void* pRecord)
{
    return static_cast<const IMAGEPIECE*>(pRecord)->nKind == -2;
}

} // namespace

void ResetImagePieces()
{
    // A table still held is released first instead of leaking it.
    if (gpImagePieces)
        FreeImagePieces();
    EngineAllocOrThrow(&gpImagePieces, kTableStep * static_cast<int>(sizeof(IMAGEPIECE)));
    gnImagePiecesCapacity = kTableStep;
    gpImagePiecesCount = 0;
    // Inverted starting values let the first piece set the minimum; the maxima grow from 0.
    gnRectMinX = INT_MAX;
    gnRectMinY = INT_MAX;
    gnRectMaxX = 0;
    gnRectMaxY = 0;
}

void ExtractImagePieces(int nLargestWidth, int nLargestHeight, int nRunLimit)
{
    OcrAssert(nRunLimit <= kImagePieceRunQueueSize && gpdwPageRows != nullptr);
    // If an allocation throws during the cut, the queue stays in gCut until FreeImagePieces
    // releases it.
    EngineAllocOrThrow(&gCut.pQueue, kImagePieceRunQueueSize * static_cast<int>(sizeof(QueuedRun)));
    gCut.nLargestWidth = nLargestWidth;
    gCut.nLargestHeight = nLargestHeight;
    gCut.nRunLimit = nRunLimit;

    EngineRect rect = GetResegmentRect();
    int nSeq = 0;
    int nFirstWord = rect.left >> 5;
    // Goes from bottom to top, leaving out the first and last row: top 0 and bottom 100 give rows
    // 98 to 1. The rectangle limits only where a component may start; the cut follows it up to the
    // page border.
    for (int r = rect.bottom - 2; r >= rect.top + 1; --r) {
        uint32_t* pdwRow = GetPageRow(r);
        for (int w = nFirstWord; w * 32 < rect.right; ++w) {
            int nBitsInRange = rect.right - w * 32;
            // Hides columns from rect.right on: with right = 70, the word starting at column 64
            // keeps 6 bits.
            uint32_t dwMask = nBitsInRange >= 32 ? 0xFFFFFFFFu : ((1u << nBitsInRange) - 1u);
            uint32_t dw;
            // The cut erases pixels of this word too, so it is read again after every component.
            while ((dw = pdwRow[w] & dwMask) != 0) {
                int c = w * 32 + __builtin_ctz(dw);
                CutComponent(r, c);
                // A component over the run limit uses up no sequence number, but one rejected for
                // its size does.
                if (!gCut.bOverflow)
                    SaveComponent(nSeq++);
            }
        }
    }
    EngineFree(&gCut.pQueue);
    gCut.nLength = 0;
    gCut.nRead = 0;
}

uint32_t* AddImagePiece(int nTop, int nLeft, int nHeight, int nWidth, int nKind, int nSeq)
{
    OcrAssert(gpImagePieces != nullptr && nHeight >= 0 && nWidth >= 0);
    if (gpImagePiecesCount >= gnImagePiecesCapacity) {
        // Growing may move the table, so references to records must not be held across this call;
        // the bits are allocated separately and stay put.
        EngineResizeOrThrow(&gpImagePieces, gnImagePiecesCapacity, gnImagePiecesCapacity + kTableStep,
                            static_cast<int>(sizeof(IMAGEPIECE)));
        gnImagePiecesCapacity += kTableStep;
    }
    IMAGEPIECE piece = {nTop, nLeft, nHeight, nWidth, nullptr, nKind, nSeq};
    // Done before the count rises, so a failure leaves no half-made record in the table.
    if (!AllocPieceBits(&piece))
        ThrowEngineMemoryError();
    gpImagePieces[gpImagePiecesCount++] = piece;
    // The extent only widens here; filtering pieces out later does not shrink it.
    gnRectMinX = MinInt(gnRectMinX, nLeft);
    gnRectMinY = MinInt(gnRectMinY, nTop);
    gnRectMaxX = MaxInt(gnRectMaxX, nLeft + nWidth);
    gnRectMaxY = MaxInt(gnRectMaxY, nTop + nHeight);
    return piece.pdwBits;
}

void FilterImagePieces(ImagePiecePredicateFn pfnPredicate)
{
    if (gpImagePiecesCount == 0)
        return;
    for (int i = 0; i < gpImagePiecesCount; ++i) {
        if (pfnPredicate(&gpImagePieces[i]))
            gpImagePieces[i].nKind = -2;
    }
    // The stable compaction keeps the pieces that stay in their scan order; the engine's quick sort
    // would move them about, and what later passes attach to which piece with them.
    int nKept = CompactArray(gpImagePieces, gpImagePiecesCount, static_cast<int>(sizeof(IMAGEPIECE)),
                             IsMarkedForRemoval);
    // This needs CompactArray to leave the dropped records, with their pointers, behind the kept
    // ones; a leftover copy of a kept record would have its bits freed here.
    for (int i = nKept; i < gpImagePiecesCount; ++i)
        EngineFree(&gpImagePieces[i].pdwBits);
    gpImagePiecesCount = nKept;
}

int GetImagePieceCount()
{
    return gpImagePiecesCount;
}

void GetImagePiece(int nIndex, IMAGEPIECE* pPiece)
{
    // The copy shares its bits with the table, so they must not be freed through both.
    OcrAssert(nIndex >= 0 && nIndex < gpImagePiecesCount && pPiece != nullptr);
    *pPiece = gpImagePieces[nIndex];
}

void GetImagePieceRect(int nIndex, EngineRect* pRect)
{
    OcrAssert(nIndex >= 0 && nIndex < gpImagePiecesCount && pRect != nullptr);
    const IMAGEPIECE& piece = gpImagePieces[nIndex];
    *pRect = {piece.nLeft, piece.nTop, piece.nLeft + piece.nWidth, piece.nTop + piece.nHeight};
}

void FreeImagePieceBits(int nIndex)
{
    OcrAssert(nIndex >= 0 && nIndex < gpImagePiecesCount);
    // The record and its box stay, so the indices of the other pieces do not change.
    EngineFree(&gpImagePieces[nIndex].pdwBits);
}

void FreeImagePieceTable()
{
    // Releases the records only; bits still held by them must be freed or taken over beforehand.
    EngineFree(&gpImagePieces);
    gpImagePiecesCount = 0;
    gnImagePiecesCapacity = 0;
}

void FreeImagePieces()
{
    // The bits go first, as their pointers are lost with the table.
    for (int i = 0; i < gpImagePiecesCount && gpImagePieces; ++i)
        EngineFree(&gpImagePieces[i].pdwBits);
    EngineFree(&gCut.pQueue);
    gCut.nLength = 0;
    gCut.nRead = 0;
    FreeImagePieceTable();
    gnRectMinX = INT_MAX;
    gnRectMinY = INT_MAX;
    gnRectMaxX = 0;
    gnRectMaxY = 0;
}

int PasteImagePiece(int i, int j)
{
    OcrAssert(i >= 0 && i < gpImagePiecesCount && j >= 0 && j < gpImagePiecesCount);
    const IMAGEPIECE& a = gpImagePieces[i];
    IMAGEPIECE& b = gpImagePieces[j];
    if (a.nLeft < b.nLeft || a.nTop < b.nTop || a.nLeft + a.nWidth > b.nLeft + b.nWidth ||
        a.nTop + a.nHeight > b.nTop + b.nHeight)
        return 0;
    // A piece without ink data counts as pasted, provided its box fits.
    if (a.nWidth <= 0 || !a.pdwBits)
        return 1;
    OcrAssert(b.pdwBits != nullptr);
    // A piece at left 12, top 5 inside one at left 10, top 3 with width 20 gets offsets 2 and 2,
    // so its first bit lands at 2 * 20 + 2 = 42.
    int dx = a.nLeft - b.nLeft;
    int dy = a.nTop - b.nTop;
    for (int r = 0; r < a.nHeight; ++r)
        CopyBits(a.pdwBits, r * a.nWidth, b.pdwBits, (r + dy) * b.nWidth + dx, a.nWidth);
    return 1;
}
