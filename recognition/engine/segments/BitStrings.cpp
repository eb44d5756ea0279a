/*
 * Range primitives read, copy, clear and count bits starting at any position, and the piece
 * functions build on them by turning a pixel into a single bit index. Cropping and splitting
 * allocate fresh bits through AllocPieceBits and fill them row by row with CopyBits. CopyBits only
 * ORs, so both depend on that memory starting out zeroed.
 */
#include "recognition/engine/segments/BitStrings.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/segments/ImageComponents.h"

namespace {

inline uint32_t LowMask(int n) // the n lowest bits, 0 <= n <= 32
{
    // Shifting a 32-bit value by 32 is undefined in C++, so the full mask is a case of its own.
    return n >= 32 ? 0xFFFFFFFFu : ((1u << n) - 1u);
}

long long PieceBitCount(const IMAGEPIECE* pPiece)
{
    // The product is widened first, so that AllocPieceBits can see and refuse a size that would
    // overflow an int.
    return static_cast<long long>(pPiece->nHeight) * pPiece->nWidth;
}

} // namespace

uint32_t GetBits(const uint32_t* pdwWords, int nPosition, int n)
{
    OcrAssert(pdwWords != nullptr && n >= 0 && n <= 32 && nPosition >= 0);
    if (n == 0)
        return 0;
    int nWord = nPosition >> 5;
    int nShift = nPosition & 31;
    uint32_t dw = pdwWords[nWord] >> nShift;
    // The next word is read only when the range crosses into it, so a range ending in the last
    // word never reads past the buffer. With nPosition 30 and n 5, two bits come from the first
    // word and three from the next, shifted up by 2.
    if (nShift + n > 32)
        dw |= pdwWords[nWord + 1] << (32 - nShift);
    return dw & LowMask(n);
}

void CopyBits(const uint32_t* pdwSource, int nSourcePosition, uint32_t* pdwDestination,
              int nDestinationPosition, int nCount)
{
    OcrAssert(pdwSource != nullptr && pdwDestination != nullptr && nCount > 0);
    while (nCount > 0) {
        int n = nCount < 32 ? nCount : 32;
        uint32_t dw = GetBits(pdwSource, nSourcePosition, n);
        int nWord = nDestinationPosition >> 5;
        int nShift = nDestinationPosition & 31;
        // Bits already set in the destination survive, so a true copy needs a cleared target
        // range.
        pdwDestination[nWord] |= dw << nShift;
        // With nShift 20 and 32 bits, the low 12 land in this word and the upper 20 spill into the
        // next.
        if (nShift + n > 32)
            pdwDestination[nWord + 1] |= dw >> (32 - nShift);
        nSourcePosition += n;
        nDestinationPosition += n;
        nCount -= n;
    }
}

void ClearBits(uint32_t* pdwWords, int nPosition, int nCount)
{
    OcrAssert(pdwWords != nullptr && nCount > 0 && nPosition >= 0);
    int nEnd = nPosition + nCount;
    int nFirstWord = nPosition >> 5;
    int nLastWord = (nEnd - 1) >> 5;
    uint32_t dwFirstMask = ~LowMask(nPosition & 31);
    // Working from nEnd - 1 makes the mask 1 to 32 bits long. An end on a word boundary, such as
    // 64, thus gives all of word 1 instead of an empty mask in word 2.
    uint32_t dwLastMask = LowMask(((nEnd - 1) & 31) + 1);
    // Within one word both limits apply together: position 5 and count 10 leave bits 5 to 14.
    // Handling the ends separately would clear too much.
    if (nFirstWord == nLastWord) {
        pdwWords[nFirstWord] &= ~(dwFirstMask & dwLastMask);
        return;
    }
    pdwWords[nFirstWord] &= ~dwFirstMask;
    for (int i = nFirstWord + 1; i < nLastWord; ++i)
        pdwWords[i] = 0;
    pdwWords[nLastWord] &= ~dwLastMask;
}

int CountBits(const uint32_t* pdwWords, int nFirst, int nEnd)
{
    OcrAssert(pdwWords != nullptr && nFirst < nEnd && nFirst >= 0);
    int nFirstWord = nFirst >> 5;
    int nLastWord = (nEnd - 1) >> 5;
    uint32_t dwFirstMask = ~LowMask(nFirst & 31);
    uint32_t dwLastMask = LowMask(((nEnd - 1) & 31) + 1);
    if (nFirstWord == nLastWord)
        return CountBits32(pdwWords[nFirstWord] & dwFirstMask & dwLastMask);
    // The partial end words are masked and the words between them counted whole, with the same
    // masks as in ClearBits.
    int nCount = CountBits32(pdwWords[nFirstWord] & dwFirstMask);
    for (int i = nFirstWord + 1; i < nLastWord; ++i)
        nCount += CountBits32(pdwWords[i]);
    return nCount + CountBits32(pdwWords[nLastWord] & dwLastMask);
}

int GetPieceBit(const IMAGEPIECE* pPiece, int nRow, int nColumn)
{
    OcrAssert(pPiece != nullptr);
    // The column must be checked as well as the row: rows have no padding, so a column past the
    // width would read a pixel of the next row.
    if (nRow < 0 || nRow >= pPiece->nHeight || nColumn < 0 || nColumn >= pPiece->nWidth || !pPiece->pdwBits)
        return 0;
    int i = nRow * pPiece->nWidth + nColumn;
    return static_cast<int>((pPiece->pdwBits[i >> 5] >> (i & 31)) & 1u);
}

int IsPieceRowEmpty(const uint32_t* pdwBits, int nWidth, int nRow)
{
    // CountBits does not accept an empty range, so a row without columns is answered here.
    if (nWidth <= 0)
        return 1;
    return CountBits(pdwBits, nRow * nWidth, (nRow + 1) * nWidth) == 0;
}

int IsPieceColumnEmpty(const uint32_t* pdwBits, int nWidth, int nHeight, int nColumn)
{
    OcrAssert(pdwBits != nullptr || nHeight <= 0);
    // A column's bits lie nWidth apart, so they are tested singly, stopping at the first black
    // one. A column without rows counts as empty.
    for (int r = 0; r < nHeight; ++r) {
        int i = r * nWidth + nColumn;
        if ((pdwBits[i >> 5] >> (i & 31)) & 1u)
            return 0;
    }
    return 1;
}

int AllocPieceBits(IMAGEPIECE* pPiece)
{
    OcrAssert(pPiece != nullptr && pPiece->nHeight >= 0 && pPiece->nWidth >= 0);
    // Rounds up to whole words: 7 x 10 pixels are 70 bits, hence 3 words or 12 bytes.
    long long nWords = (PieceBitCount(pPiece) + 31) / 32;
    if (nWords * 4 > 0x7FFFFFFFLL)
        return 0;
    return EngineAlloc(&pPiece->pdwBits, static_cast<int>(nWords * 4));
}

void CropPieceToInk(IMAGEPIECE* pPiece)
{
    OcrAssert(pPiece != nullptr);
    int nWidth = pPiece->nWidth;
    int nHeight = pPiece->nHeight;
    // The ink count also guards the four scans below, which have no bounds of their own and stop
    // only at a black pixel.
    if (nWidth <= 0 || nHeight <= 0 || !pPiece->pdwBits ||
        CountBits(pPiece->pdwBits, 0, nWidth * nHeight) == 0) {
        pPiece->nTop = -1;
        pPiece->nLeft = -1;
        pPiece->nHeight = 0;
        pPiece->nWidth = 0;
        EngineFree(&pPiece->pdwBits);
        return;
    }
    const uint32_t* pdw = pPiece->pdwBits;
    int nTop = 0;
    while (IsPieceRowEmpty(pdw, nWidth, nTop))
        ++nTop;
    int nBottom = nHeight - 1;
    while (IsPieceRowEmpty(pdw, nWidth, nBottom))
        --nBottom;
    int nLeft = 0;
    while (IsPieceColumnEmpty(pdw, nWidth, nHeight, nLeft))
        ++nLeft;
    int nRight = nWidth - 1;
    while (IsPieceColumnEmpty(pdw, nWidth, nHeight, nRight))
        --nRight;

    IMAGEPIECE cropped = *pPiece;
    cropped.nHeight = nBottom - nTop + 1;
    cropped.nWidth = nRight - nLeft + 1;
    cropped.pdwBits = nullptr;
    // The new bits are obtained before the old ones are freed, so a failed allocation leaves the
    // piece as it was.
    if (!AllocPieceBits(&cropped))
        ThrowEngineMemoryError();
    for (int r = 0; r < cropped.nHeight; ++r)
        CopyBits(pdw, (nTop + r) * nWidth + nLeft, cropped.pdwBits, r * cropped.nWidth, cropped.nWidth);
    EngineFree(&pPiece->pdwBits);
    pPiece->nTop += nTop;
    pPiece->nLeft += nLeft;
    pPiece->nHeight = cropped.nHeight;
    pPiece->nWidth = cropped.nWidth;
    pPiece->pdwBits = cropped.pdwBits;
}

int SplitPieceAtGap(const IMAGEPIECE* pPiece, IMAGEPIECE* pLeft, IMAGEPIECE* pRight)
{
    OcrAssert(pPiece != nullptr && pLeft != nullptr && pRight != nullptr);
    int w = pPiece->nWidth;
    int h = pPiece->nHeight;
    if (w <= 0 || h <= 0 || !pPiece->pdwBits)
        return 0;
    const uint32_t* pdw = pPiece->pdwBits;
    int nGap = -1;
    // Looks outwards from the middle, the right side first at equal distance. For w = 16 it covers
    // columns 3 to 13, and the first white column found ends the search.
    for (int i = 0; i < w * 3 / 8 && nGap < 0; ++i) {
        int c = w / 2 + i;
        if (c < w && IsPieceColumnEmpty(pdw, w, h, c)) {
            nGap = c;
            break;
        }
        c = w / 2 - i;
        if (c >= 0 && IsPieceColumnEmpty(pdw, w, h, c))
            nGap = c;
    }
    if (nGap < 0)
        return 0;
    bool bInkLeft = false;
    for (int c = 0; c < nGap && !bInkLeft; ++c)
        bInkLeft = !IsPieceColumnEmpty(pdw, w, h, c);
    bool bInkRight = false;
    for (int c = nGap + 1; c < w && !bInkRight; ++c)
        bInkRight = !IsPieceColumnEmpty(pdw, w, h, c);
    // Only the gap nearest the middle is judged. The outputs are still untouched when 0 is
    // returned.
    if (!bInkLeft || !bInkRight)
        return 0;
    SplitPieceAt(pPiece, nGap, pLeft, pRight);
    return 1;
}

void SplitPieceAt(const IMAGEPIECE* pPiece, int g, IMAGEPIECE* pLeft, IMAGEPIECE* pRight)
{
    OcrAssert(pPiece != nullptr && pLeft != nullptr && pRight != nullptr);
    OcrAssert(g >= 0 && g < pPiece->nWidth);
    int w = pPiece->nWidth;
    IMAGEPIECE* aHalves[2] = {pLeft, pRight};
    for (IMAGEPIECE* pHalf : aHalves) {
        pHalf->nTop = pPiece->nTop;
        pHalf->nHeight = pPiece->nHeight;
        pHalf->nKind = -1;
        pHalf->nSeq = -1;
        pHalf->pdwBits = nullptr;
    }
    pLeft->nLeft = pPiece->nLeft;
    pLeft->nWidth = g;
    pRight->nLeft = pPiece->nLeft + g + 1;
    pRight->nWidth = w - g - 1;
    // Both pointers were nulled above, so the left one can be freed whichever of the two
    // allocations failed.
    if (!AllocPieceBits(pLeft) || !AllocPieceBits(pRight)) {
        EngineFree(&pLeft->pdwBits);
        ThrowEngineMemoryError();
    }
    for (int r = 0; r < pPiece->nHeight; ++r) {
        // A cut at column 0 or w - 1 leaves one half without columns, and CopyBits requires a
        // positive count.
        if (pLeft->nWidth > 0)
            CopyBits(pPiece->pdwBits, r * w, pLeft->pdwBits, r * pLeft->nWidth, pLeft->nWidth);
        if (pRight->nWidth > 0)
            CopyBits(pPiece->pdwBits, r * w + g + 1, pRight->pdwBits, r * pRight->nWidth, pRight->nWidth);
    }
}
