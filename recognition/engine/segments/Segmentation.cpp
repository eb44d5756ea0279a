/*
 * Turns image pieces into one-bit images with a page position and keeps them in the growing array
 * gpSemPageSymbols->pPieces. MakeAllBitmapPieces starts the list anew: a piece with no corner in a
 * staff zone is taken as it is, one with a corner there has to pass the size, aspect and density
 * limits of TupletCheck. AppendBitmapPieceFromImagePiece adds single pieces later and applies no
 * such test. Both count an element only once its image exists. ReserveBitmapPieces may move the
 * array, so a pointer into pPieces must not be kept across an append.
 */
#include "recognition/engine/segments/Segmentation.h"
#include "recognition/engine/core/EngineLog.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/segments/BitStrings.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/segments/StaffLineRemoval.h"
#include "recognition/engine/staff/StaffConnections.h"
#include "recognition/engine/staff/StaffTable.h"

#include <QDebug>

#include <cstring>
#include <new>

namespace {

// Builds the element's image from the piece's pixels.
void MakePieceImage(SEMBitmapPiece* pElement, const IMAGEPIECE* pPiece)
{
    int nRowBytes = PackedPieceRowBytes(pPiece->nWidth);
    uint8_t* pBuffer = nullptr;
    EngineAllocOrThrow(&pBuffer, EngineByteCount(nRowBytes, pPiece->nHeight));
    PackPieceBits(pBuffer, pPiece->pdwBits, pPiece->nWidth, pPiece->nHeight);
    bool bMade =
        pElement->image.CreateFromArray(pBuffer, pPiece->nWidth, pPiece->nHeight, 1, nRowBytes, false);
    // Freed before the result is looked at, because the throw below would otherwise leave the
    // buffer allocated.
    EngineFree(&pBuffer);
    if (!bMade)
        ThrowEngineMemoryError();
    pElement->x = pPiece->nLeft;
    pElement->y = pPiece->nTop;
}

// Pads with zeros to at least four digits, so that file names sort in piece order: 7 gives 0007,
// while 12345 keeps its five digits.
QString FourDigits(int n)
{
    return QString("%1").arg(n, 4, 10, QChar('0'));
}

} // namespace

int PackedPieceRowBytes(int nWidth)
{
    // Rounds up to whole 16-bit words: width 16 gives 31 / 16 * 2 = 2 bytes, width 17 gives 32 /
    // 16 * 2 = 4.
    return (nWidth + 15) / 16 * 2;
}

void PackPieceBits(uint8_t* pOutput, const uint32_t* pdwBits, int nWidth, int nHeight)
{
    OcrAssert(pOutput != nullptr && (pdwBits != nullptr || nWidth * nHeight == 0));
    int nRowBytes = PackedPieceRowBytes(nWidth);
    // The loop only ever sets bits, so the buffer has to start at zero; the padding bits past
    // nWidth stay 0.
    std::memset(pOutput, 0, static_cast<size_t>(nRowBytes) * nHeight);
    for (int r = 0; r < nHeight; ++r) {
        uint8_t* pRow = pOutput + static_cast<size_t>(r) * nRowBytes;
        for (int c = 0; c < nWidth; ++c) {
            // The source has no row padding: its bits run on from row to row, lowest bit first in
            // each 32-bit word. With a width of 10, row 3, column 5 is bit 35, that is word 1, bit
            // 3; in the output it is mask 0x04 in byte 0 of row 3. The sense flips too: a clear
            // source bit becomes a set one.
            int i = r * nWidth + c;
            if (!((pdwBits[i >> 5] >> (i & 31)) & 1u))
                pRow[c >> 3] |= static_cast<uint8_t>(0x80u >> (c & 7));
        }
    }
}

bool IsPointInStaffZone(int y, int x)
{
    int s = GetNearestStaff(y, x);
    if (GetStaffLineY(s, 0, x) <= y && y <= GetStaffLineY(s, 4, x))
        return true;
    int nRight = GetStaffRight(s);
    int h = FixToInt(GetStaffLineYFix(s, 4, nRight) - GetStaffLineYFix(s, 0, nRight));
    return x <= GetStaffLeft(s) || x >= nRight + h;
}

bool IsImagePieceInside(const IMAGEPIECE* pPiece)
{
    int nTop = pPiece->nTop, nLeft = pPiece->nLeft;
    // Bottom and right are one past the last pixel. A piece with top 90 and height 10 ends in row
    // 99 but tests row 100, so it counts as inside when the top line lies there.
    int nBottom = nTop + pPiece->nHeight, nRight = nLeft + pPiece->nWidth;
    return IsPointInStaffZone(nTop, nLeft) || IsPointInStaffZone(nBottom, nLeft) ||
           IsPointInStaffZone(nTop, nRight) || IsPointInStaffZone(nBottom, nRight);
}

double PieceFillRatio(const IMAGEPIECE* pPiece)
{
    // The 0.0 for an empty piece avoids a division by zero; it also passes the density limit in
    // TupletCheck, which rejects only larger values.
    if (!pPiece || !pPiece->pdwBits || pPiece->nWidth <= 0 || pPiece->nHeight <= 0)
        return 0.0;
    int nArea = pPiece->nWidth * pPiece->nHeight;
    // One count over the whole area is enough because the rows follow each other without padding;
    // 110 set bits in a 10 x 20 piece give 0.55.
    return static_cast<double>(CountBits(pPiece->pdwBits, 0, nArea)) / nArea;
}

bool TupletCheck(const IMAGEPIECE* pPiece)
{
    OcrAssert(pPiece != nullptr);
    // The staff nearest to the top left corner sets the scale of the size limits.
    int s = GetNearestStaff(pPiece->nTop, pPiece->nLeft);
    int nMin = ScaleByStaffSpaceOf(s, gnOcrTupletMinSizePercent);
    int nMax = ScaleByStaffSpaceOf(s, gnOcrTupletMaxSizePercent);
    int w = pPiece->nWidth, h = pPiece->nHeight;
    if (w < nMin || w > nMax || h < nMin || h > nMax)
        return false;
    // A height of 0 gets this far only when the minimum size comes out as 0 or less. With aspect
    // limits of 0.5 and 2.0, a piece of 14 x 24 passes with 0.58 and one of 12 x 28 fails with
    // 0.43.
    if (h > 0) {
        double dAspect = static_cast<double>(w) / h;
        if (dAspect < gdOcrTupletAspectMin || dAspect > gdOcrTupletAspectMax)
            return false;
    }
    // Comes last because it has to count the bits of the piece; a ratio equal to the limit still
    // passes.
    double dFill = PieceFillRatio(pPiece);
    if (dFill > gdOcrTupletMaxFillRatio) {
        qCDebug(lcEngine).nospace() << "[TupletCheck] REJECT density: piece at (" << pPiece->nLeft << ","
                           << pPiece->nTop << ") size=" << w << "x" << h << " fill=" << dFill << " (max"
                           << gdOcrTupletMaxFillRatio << ")";
        return false;
    }
    qCDebug(lcEngine).nospace() << "[TupletCheck] ACCEPT: piece at (" << pPiece->nLeft << "," << pPiece->nTop
                       << ") size=" << w << "x" << h << " fill=" << dFill;
    return true;
}

// The loop in MakeAllBitmapPieces applies the same rule itself, because it needs the inside result
// for its counters and file names; a change of the rule has to go into both.
bool KeepImagePiece(int nIndex)
{
    OcrAssert(nIndex >= 0 && nIndex < gpImagePiecesCount);
    const IMAGEPIECE* pPiece = &gpImagePieces[nIndex];
    return !IsImagePieceInside(pPiece) || TupletCheck(pPiece);
}

void MakeAllBitmapPieces()
{
    OcrAssert(gpSemPageSymbols != nullptr);
    qCDebug(lcEngine).nospace() << "[MakeAllBitmapPieces] Starting with gImagePieceCount=" << gpImagePiecesCount;
    qCDebug(lcEngine).nospace() << "[MakeAllBitmapPieces] Tuplet thresholds: size=" << gnOcrTupletMinSizePercent << "-"
                       << gnOcrTupletMaxSizePercent << "%, aspect=" << gdOcrTupletAspectMin << "-"
                       << gdOcrTupletAspectMax;
    SEMPageSymbols* pPage = gpSemPageSymbols;
    // Pieces left from an earlier call are released rather than leaked.
    delete[] pPage->pPieces;
    // Pointer, count and capacity are reset together before the reservation, which would otherwise
    // copy elements out of the released array. Should it throw, the page is left with a valid
    // empty list.
    pPage->pPieces = nullptr;
    pPage->nPieceCount = 0;
    pPage->nPieceCapacity = 0;
    // Room for every image piece, so the array does not move inside the loop.
    ReserveBitmapPieces(gpImagePiecesCount);

    int nInside = 0, nCandidates = 0, nKept = 0;
    for (int i = 0; i < gpImagePiecesCount; ++i) {
        const IMAGEPIECE* pPiece = &gpImagePieces[i];
        bool bInside = IsImagePieceInside(pPiece);
        if (bInside)
            ++nInside;
        if (!(bInside ? TupletCheck(pPiece) : true))
            continue;
        int k = nKept;
        SEMBitmapPiece* pElement = &pPage->pPieces[k];
        MakePieceImage(pElement, pPiece);
        ++nKept;
        // Raised only after the image is made: if a later piece throws, the count covers just the
        // finished elements.
        pPage->nPieceCount = nKept;
        if (gbOcrDumpImages) {
            QString name = QString("%1_%2_x%3_y%4_%5x%6")
                               .arg(bInside ? "INSIDE" : "OUTSIDE")
                               .arg(FourDigits(k))
                               .arg(pPiece->nLeft)
                               .arg(pPiece->nTop)
                               .arg(pPiece->nWidth)
                               .arg(pPiece->nHeight);
            SaveAllPiecesDebugImage(&pElement->image, name);
            if (bInside) {
                SaveTupletDebugImage(&pElement->image, QString("TUPLET_%1_x%2_y%3_%4x%5")
                                                           .arg(FourDigits(k))
                                                           .arg(pPiece->nLeft)
                                                           .arg(pPiece->nTop)
                                                           .arg(pPiece->nWidth)
                                                           .arg(pPiece->nHeight));
            }
        }
        if (bInside) {
            ++nCandidates;
            qCDebug(lcEngine).nospace() << "[MakeAllBitmapPieces] ADDED inside-stave piece as tuplet candidate: ("
                               << pPiece->nLeft << "," << pPiece->nTop << ") size=" << pPiece->nWidth << "x"
                               << pPiece->nHeight;
        }
    }
    pPage->nPieceCount = nKept;
    qCDebug(lcEngine).nospace() << "[MakeAllBitmapPieces] SUMMARY: total=" << gpImagePiecesCount
                       << " insideStave=" << nInside << " tupletCandidates=" << nCandidates
                       << " finalBitmapPieces=" << nKept;
}

void ReserveBitmapPieces(int nCount)
{
    OcrAssert(gpSemPageSymbols != nullptr && nCount >= 0);
    SEMPageSymbols* pPage = gpSemPageSymbols;
    if (pPage->pPieces && nCount <= pPage->nPieceCapacity)
        return;
    // Doubling keeps a run of single appends from copying the list each time: a full list of 16
    // asked for 17 goes to 32. A first request for 3 gets 16, one for 40 gets 40.
    int nCapacity = MaxInt(nCount, MaxInt(pPage->nPieceCapacity * 2, 16));
    SEMBitmapPiece* pNew = new (std::nothrow) SEMBitmapPiece[nCapacity];
    if (!pNew)
        ThrowEngineMemoryError();
    for (int i = 0; i < pPage->nPieceCount; ++i)
        pNew[i] = pPage->pPieces[i];
    // The old array goes only after the new one is filled, so a failed allocation above leaves the
    // list as it was.
    delete[] pPage->pPieces;
    pPage->pPieces = pNew;
    pPage->nPieceCapacity = nCapacity;
}

void AppendBitmapPieceFromImagePiece(const IMAGEPIECE* pPiece)
{
    OcrAssert(gpSemPageSymbols != nullptr && pPiece != nullptr);
    SEMPageSymbols* pPage = gpSemPageSymbols;
    // Must come before the element's address is taken, because it may replace the array.
    ReserveBitmapPieces(pPage->nPieceCount + 1);
    MakePieceImage(&pPage->pPieces[pPage->nPieceCount], pPiece);
    ++pPage->nPieceCount;
}
