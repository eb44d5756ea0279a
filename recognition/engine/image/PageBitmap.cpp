/*
 * Keeps the scanned page as packed one-bit rows and answers the pixel questions of the passes:
 * counts, run ends, gaps along a line, unpacked rectangles. ReadPageBitmap must come first: it
 * packs the work image into an EngineBitmap and publishes it through thread-local globals, which
 * the page queries read. Save and Restore keep a single snapshot of that block, and Release frees
 * both. Ranges are half-open throughout, and the row and column counts clamp them to the page
 * before touching words. CountRowBits and ClearRowBits do the word-wise work and leave clamping to
 * their callers.
 */
#include "recognition/engine/image/PageBitmap.h"

#include "platform/imaging/CxImage.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/EngineTables.h"

#include <climits>
#include <cstring>

// Byte i of a row holds pixels 8i to 8i + 7. Only on a little-endian machine do these land in bits
// 8(i mod 4) and up of word i / 4, where the pixel calls look for them.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the page bitmap packs image bytes straight into little-endian words");

namespace {

// With both limits a page takes at most 1876 * 30000 = 56,280,000 bytes, so the int products in
// ReadPageBitmap cannot overflow.
constexpr int kMaxPageWidth = 15000;
constexpr int kMaxPageHeight = 30000;
constexpr int kHeaderBytes = static_cast<int>(sizeof(EngineBitmap));

// Byte with its bit order reversed: the image keeps the leftmost pixel in bit 7, the engine in bit 0.
struct ReversedBytes
{
    uint8_t a[256];
    constexpr ReversedBytes() : a()
    {
        // Bit b moves to bit 7 - b: 0x06 (bits 1 and 2) becomes 0x60 (bits 6 and 5).
        for (int i = 0; i < 256; ++i) {
            int r = 0;
            for (int b = 0; b < 8; ++b)
                if (i & (1 << b))
                    r |= 0x80 >> b;
            a[i] = static_cast<uint8_t>(r);
        }
    }
};
constexpr ReversedBytes kReversed;

inline uint32_t* RowsOf(EngineBitmap* pBitmap)
{
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pBitmap) + kHeaderBytes);
}

inline const uint32_t* RowsOf(const EngineBitmap* pBitmap)
{
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pBitmap) + kHeaderBytes);
}

// Mask of bits [from, 32) and [0, to) of one word.
inline uint32_t MaskFrom(int nFrom)
{
    return 0xFFFFFFFFu << nFrom;
}

inline uint32_t MaskBelow(int nTo)
{
    // Shifting a 32-bit value by 32 is undefined, so a full word gets its mask separately.
    // MaskFrom has no such case, because its callers pass nFrom & 31.
    return nTo >= 32 ? 0xFFFFFFFFu : ((1u << nTo) - 1u);
}

inline int PixelOf(const uint32_t* pRow, int nColumn)
{
    return static_cast<int>((pRow[nColumn >> 5] >> (nColumn & 31)) & 1u);
}

inline int PagePixelUnchecked(int nRow, int nColumn)
{
    return PixelOf(gpdwPageRows + static_cast<long>(nRow) * gnPageRowWords, nColumn);
}

// The bottom-up image rows become engine rows top-down, each byte mirrored into the word order.
void PackPageRows(const uint8_t* pImageRows, int nRowBytes)
{
    // Needs the page globals set beforehand, and nRowBytes equal to the byte length of an engine
    // row. Both round the width up to 32 bits, so each image row fills its engine row exactly.
    OcrAssert(gnPageWidth > 0 && gnPageHeight > 0);
    for (int r = 0; r < gnPageHeight; ++r) {
        const uint8_t* pSource = pImageRows + static_cast<long>(gnPageHeight - 1 - r) * nRowBytes;
        uint8_t* pTarget = reinterpret_cast<uint8_t*>(GetPageRow(r));
        for (int i = 0; i < nRowBytes; ++i)
            pTarget[i] = kReversed.a[pSource[i]];
    }
}

// A white frame one pixel wide, and white padding, so that run searches and flood fills never
// reach the edge of the array.
void ClearPageBorder()
{
    // The number of top bits to clear in the last word: the padding plus the page's last column.
    // Width 100 has 4 words, so the shift is 128 + 1 - 100 = 29 and the mask 7 keeps columns 96 to
    // 98. Width 33 gives 32, where the last word holds nothing but the border column; the shift
    // would be undefined, hence the explicit zero mask.
    int nShift = gnPageRowWords * 32 + 1 - gnPageWidth;
    OcrAssert(nShift >= 1 && nShift <= 32);
    uint32_t dwLastMask = nShift == 32 ? 0u : (0xFFFFFFFFu >> nShift);
    for (int r = 0; r < gnPageHeight; ++r) {
        uint32_t* pRow = GetPageRow(r);
        pRow[0] &= ~1u;
        pRow[gnPageRowWords - 1] &= dwLastMask;
    }
    ClearPageRowRange(0, 0, gnPageWidth);
    ClearPageRowRange(gnPageHeight - 1, 0, gnPageWidth);
}

// Black pixels of one column in rows [from, to), both inside the page.
int CountColumnUnchecked(int nColumn, int nFrom, int nTo)
{
    // Walks down one word column, adding a whole row of words per step; the bit position stays the
    // same.
    const uint32_t* p = gpdwPageRows + (nColumn >> 5) + static_cast<long>(nFrom) * gnPageRowWords;
    int nBit = nColumn & 31;
    int nCount = 0;
    for (int r = nFrom; r < nTo; ++r, p += gnPageRowWords)
        nCount += static_cast<int>((*p >> nBit) & 1u);
    return nCount;
}

int CountLineGapsByColumns(int a, int nFirst, int b, int nEnd)
{
    // Indexed by the number of white pixels among the three sampled: a step counts as a gap only
    // when all three are white.
    static const int kWeight[4] = {0, 0, 0, 1};
    const int c = 3;
    OcrAssert(nEnd >= nFirst);
    int nGaps = 0;
    for (int i = nFirst; i < nEnd; ++i) {
        // Offset of the first of the c pixels from row a, placing the three around the line at the
        // middle of step i. With a = 10, b = 14 and four steps, step 0 gives (4 - 12) / 8 = -1,
        // rows 9 to 11, and step 3 gives (28 - 12) / 8 = 2, rows 12 to 14. An empty range never
        // reaches this division.
        int d = RoundDiv((2 * (i - nFirst) + 1) * (b - a) - c * (nEnd - nFirst), 2 * (nEnd - nFirst));
        int nWhite = 0;
        for (int k = 0; k < c; ++k)
            nWhite += GetPagePixel(a + d + k, i) ? 0 : 1;
        nGaps += kWeight[nWhite];
    }
    return nGaps;
}

// The same walk with the axes exchanged: i runs over rows, and a and b are columns.
int CountLineGapsByRows(int a, int nFirst, int b, int nEnd)
{
    static const int kWeight[4] = {0, 0, 0, 1};
    const int c = 3;
    OcrAssert(nEnd >= nFirst);
    int nGaps = 0;
    for (int i = nFirst; i < nEnd; ++i) {
        int d = RoundDiv((2 * (i - nFirst) + 1) * (b - a) - c * (nEnd - nFirst), 2 * (nEnd - nFirst));
        int nWhite = 0;
        for (int k = 0; k < c; ++k)
            nWhite += GetPagePixel(i, a + d + k) ? 0 : 1;
        nGaps += kWeight[nWhite];
    }
    return nGaps;
}

} // namespace

// Bit rows --------------------------------------------------------------------------------------

namespace {

// The set bits of a word, in a few register steps: the build targets no particular processor, so the
// compiler's popcount is a library call, and the staff joins count the ink of row stretches by the million.
inline int CountWordBits(uint32_t v)
{
    // Sums bits in pairs, then nibbles, then bytes; the multiplication adds the four byte counts
    // into the top byte. 0xFF goes through 0xAA and 0x44 to 0x08, and the top byte of the product
    // is 8.
    v = v - ((v >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    v = (v + (v >> 4)) & 0x0F0F0F0Fu;
    return static_cast<int>((v * 0x01010101u) >> 24);
}

} // namespace

// The last word is found from nTo - 1, so a range ending on a word boundary does not read the word
// after it. For 30 to 70, word 0 gives bits 30 and 31, word 1 counts whole, and word 2 gives bits
// 0 to 5. Positions must lie inside the row.
int CountRowBits(const uint32_t* pRow, int nFrom, int nTo)
{
    if (nFrom >= nTo)
        return 0;
    int w0 = nFrom >> 5;
    int w1 = (nTo - 1) >> 5;
    if (w0 == w1)
        return CountWordBits(pRow[w0] & MaskFrom(nFrom & 31) & MaskBelow(((nTo - 1) & 31) + 1));
    int nCount = CountWordBits(pRow[w0] & MaskFrom(nFrom & 31));
    for (int w = w0 + 1; w < w1; ++w)
        nCount += CountWordBits(pRow[w]);
    nCount += CountWordBits(pRow[w1] & MaskBelow(((nTo - 1) & 31) + 1));
    return nCount;
}

void ClearRowBits(uint32_t* pRow, int nFrom, int nTo)
{
    if (nFrom >= nTo)
        return;
    int w0 = nFrom >> 5;
    int w1 = (nTo - 1) >> 5;
    uint32_t dwFirst = MaskFrom(nFrom & 31);
    uint32_t dwLast = MaskBelow(((nTo - 1) & 31) + 1);
    // Both ends in one word: the masks must be combined, or pixels outside the range would be
    // cleared as well.
    if (w0 == w1) {
        pRow[w0] &= ~(dwFirst & dwLast);
        return;
    }
    pRow[w0] &= ~dwFirst;
    for (int w = w0 + 1; w < w1; ++w)
        pRow[w] = 0;
    pRow[w1] &= ~dwLast;
}

// Bitmap blocks ---------------------------------------------------------------------------------

int GetImageRowBytes(int nWidth)
{
    return (nWidth + 31) / 32 * 4;
}

int GetBitmapByteSize(int nWidth, int nHeight)
{
    // Computed in 64 bits so that an oversized bitmap shows as -1 instead of wrapping. The 76
    // covers the 16-byte header and 60 further bytes. A 100 by 10 bitmap takes 4 * 4 * 10 + 76 =
    // 236 bytes.
    long long nBytes = static_cast<long long>((nWidth + 31) / 32) * 4 * nHeight + 76;
    return nBytes > INT_MAX ? -1 : static_cast<int>(nBytes);
}

void InitBitmapHeader(EngineBitmap* pBitmap, int nWidth, int nHeight)
{
    // The block must already have GetBitmapByteSize bytes, since all of it is zeroed here. The
    // assertion also stops the -1 of an oversized bitmap before it becomes a memset length.
    int nBytes = GetBitmapByteSize(nWidth, nHeight);
    OcrAssert(nBytes >= kHeaderBytes);
    std::memset(pBitmap, 0, static_cast<size_t>(nBytes));
    pBitmap->nByteSize = nBytes;
    pBitmap->nLastWord = (nWidth + 31) / 32 - 1;
    pBitmap->nLastRow = nHeight - 1;
    // Width 100 stores last word 3 and last bit 131 mod 32 = 3, from which GetBitmapWidth recovers
    // 3 * 32 + 3 + 1 = 100.
    pBitmap->nLastBit = (nWidth + 31) % 32;
}

int GetBitmapWidth(const EngineBitmap* pBitmap)
{
    return pBitmap->nLastWord * 32 + pBitmap->nLastBit + 1;
}

int GetBitmapHeight(const EngineBitmap* pBitmap)
{
    return pBitmap->nLastRow + 1;
}

int GetBitmapRowWords(const EngineBitmap* pBitmap)
{
    return pBitmap->nLastWord + 1;
}

uint32_t* GetBitmapRow(EngineBitmap* pBitmap, int nRow)
{
    OcrAssert(nRow >= 0 && nRow <= pBitmap->nLastRow);
    return RowsOf(pBitmap) + static_cast<long>(nRow) * (pBitmap->nLastWord + 1);
}

const uint32_t* GetBitmapRow(const EngineBitmap* pBitmap, int nRow)
{
    OcrAssert(nRow >= 0 && nRow <= pBitmap->nLastRow);
    return RowsOf(pBitmap) + static_cast<long>(nRow) * (pBitmap->nLastWord + 1);
}

void SetBitmapPixel(EngineBitmap* pBitmap, int nRow, int nColumn, int bBlack)
{
    OcrAssert(nRow >= 0 && nRow <= pBitmap->nLastRow && nColumn >= 0 &&
              nColumn <= GetBitmapWidth(pBitmap) - 1);
    uint32_t* pWord = GetBitmapRow(pBitmap, nRow) + (nColumn >> 5);
    uint32_t dwBit = 1u << (nColumn & 31);
    if (bBlack)
        *pWord |= dwBit;
    else
        *pWord &= ~dwBit;
}

int CountBlackInBitmapRow(const EngineBitmap* pBitmap, int nRow, int nFrom, int nTo)
{
    const uint32_t* pRow = GetBitmapRow(pBitmap, nRow);
    // Bounded to the row so that a bad range can never read past it.
    OcrAssert(nFrom >= 0 && nFrom < nTo && nTo <= GetBitmapRowWords(pBitmap) * 32);
    return CountRowBits(pRow, nFrom, nTo);
}

// The page ----------------------------------------------------------------------------------

const char* ReadPageBitmap()
{
    const CxImage* pImage = gPageWorkImage;
    if (!pImage || !pImage->IsValid() || pImage->GetBpp() != 1)
        return "error";
    // As unsigned values, negative dimensions become huge and fail the limit check too.
    unsigned nWidth = static_cast<unsigned>(pImage->GetWidth());
    unsigned nHeight = static_cast<unsigned>(pImage->GetHeight());
    if (nWidth > static_cast<unsigned>(kMaxPageWidth) || nHeight > static_cast<unsigned>(kMaxPageHeight))
        return "error";
    int nRowBytes = GetImageRowBytes(static_cast<int>(nWidth));
    int nImageBytes = nRowBytes * static_cast<int>(nHeight);
    // The rows are copied as one flat block and stepped by nRowBytes, so the image's own row
    // stride has to match exactly.
    if (pImage->GetEffWidth() != nRowBytes || static_cast<int>(pImage->GetSize()) < nImageBytes)
        return "error";

    uint8_t* pRows = nullptr;
    if (!EngineAlloc(&pRows, nImageBytes))
        return "error";
    // Works on a copy because the inversion below must not alter the work image.
    std::memcpy(pRows, pImage->GetBits(), static_cast<size_t>(nImageBytes));
    // A set bit must mean the darker palette entry, whichever order the palette has.
    RGBQUAD c0 = pImage->GetPaletteColor(0);
    RGBQUAD c1 = pImage->GetPaletteColor(1);
    // Only the green components are compared. If entry 0 is the darker one, every byte is
    // inverted, padding included; ClearPageBorder whitens the padding afterwards.
    if (c0.rgbGreen < c1.rgbGreen)
        for (int i = 0; i < nImageBytes; ++i)
            pRows[i] = static_cast<uint8_t>(~pRows[i]);

    EngineBitmap* pBitmap = nullptr;
    int nBitmapBytes = GetBitmapByteSize(static_cast<int>(nWidth), static_cast<int>(nHeight));
    if (nBitmapBytes < 0 || !EngineAlloc(&pBitmap, nBitmapBytes)) {
        EngineFree(&pRows);
        return "error";
    }
    InitBitmapHeader(pBitmap, static_cast<int>(nWidth), static_cast<int>(nHeight));
    // The globals are set before packing because GetPageRow and ClearPageRowRange work through
    // them.
    gpPageBitmap = pBitmap;
    gnPageWidth = GetBitmapWidth(pBitmap);
    gnPageHeight = GetBitmapHeight(pBitmap);
    gnPageRowWords = GetBitmapRowWords(pBitmap);
    gpdwPageRows = RowsOf(pBitmap);

    // The packing steps can throw through their assertions. The temporary copy is freed on the way
    // out, while the bitmap stays in gpPageBitmap for ReleasePageBitmap.
    try {
        PackPageRows(pRows, nRowBytes);
        ClearPageBorder();
    } catch (...) {
        EngineFree(&pRows);
        throw;
    }
    EngineFree(&pRows);
    return nullptr;
}

void ReleasePageBitmap()
{
    // Also drops a pending snapshot. gpdwPageRows points into the page block and owns nothing, so
    // it is cleared with it; the width and height keep their last values.
    EngineFree(&gpPageBitmap);
    EngineFree(&gpSavedPageBitmap);
    gpdwPageRows = nullptr;
}

void SavePageBitmap()
{
    // One snapshot at a time: a second save needs a restore or a release in between.
    OcrAssert(gpPageBitmap != nullptr && gpSavedPageBitmap == nullptr);
    EngineAllocOrThrow(&gpSavedPageBitmap, gpPageBitmap->nByteSize);
    std::memcpy(gpSavedPageBitmap, gpPageBitmap, static_cast<size_t>(gpPageBitmap->nByteSize));
}

void RestorePageBitmap()
{
    OcrAssert(gpPageBitmap != nullptr && gpSavedPageBitmap != nullptr);
    OcrAssert(gpSavedPageBitmap->nByteSize == gpPageBitmap->nByteSize);
    // Copies back into the existing block instead of swapping pointers, so gpdwPageRows stays
    // valid. The snapshot is used up by this.
    std::memcpy(gpPageBitmap, gpSavedPageBitmap, static_cast<size_t>(gpPageBitmap->nByteSize));
    EngineFree(&gpSavedPageBitmap);
}

int GetPageWidth()
{
    return gnPageWidth;
}

int GetPageHeight()
{
    return gnPageHeight;
}

int GetPageRowWords()
{
    return gnPageRowWords;
}

void ClearPagePixel(int nRow, int nColumn)
{
    ClearPageRowRange(nRow, nColumn, nColumn + 1);
}

void ClearPageRowRange(int nRow, int nFrom, int nTo)
{
    if (!gpPageBitmap || nRow < 0 || nRow >= gnPageHeight)
        return;
    // Columns off the page are cut away and rows off the page ignored, so callers may pass ranges
    // that overhang.
    RaiseTo(0, &nFrom);
    LowerTo(&nTo, gnPageWidth);
    if (nFrom < nTo)
        ClearRowBits(GetPageRow(nRow), nFrom, nTo);
}

int CountBlackInRow(int nRow, int nFrom, int nTo)
{
    if (!gpPageBitmap || nRow < 0 || nRow >= gnPageHeight)
        return 0;
    RaiseTo(0, &nFrom);
    LowerTo(&nTo, gnPageWidth);
    if (nFrom >= nTo)
        return 0;
    return CountRowBits(GetPageRow(nRow), nFrom, nTo);
}

int CountBlackInColumn(int nColumn, int nFrom, int nTo)
{
    if (!gpPageBitmap || nColumn < 0 || nColumn >= gnPageWidth)
        return 0;
    RaiseTo(0, &nFrom);
    LowerTo(&nTo, gnPageHeight);
    if (nFrom >= nTo)
        return 0;
    return CountColumnUnchecked(nColumn, nFrom, nTo);
}

int CountBlackInRect(int nFromRow, int nFromColumn, int nToRow, int nToColumn)
{
    int nCount = 0;
    // Rows outside the page count nothing; clamping first keeps a huge range cheap.
    int nFirst = MaxInt(nFromRow, 0);
    int nEnd = MinInt(nToRow, gnPageHeight);
    for (int r = nFirst; r < nEnd; ++r)
        nCount += CountBlackInRow(r, nFromColumn, nToColumn);
    return nCount;
}

int FindBlackRunTop(int nRow, int nColumn, int nLimitRow)
{
    // The start pixel must be black. The result is the run's first row, or nLimitRow if the run
    // reaches further up.
    OcrAssert(GetPagePixel(nRow, nColumn) == 1);
    int r = nRow;
    while (r > nLimitRow && GetPagePixel(r - 1, nColumn))
        --r;
    return r;
}

int FindBlackRunBottom(int nRow, int nColumn, int nLimitRow)
{
    // Returns the row after the run: black rows 5 to 8 give 9 here and 5 from FindBlackRunTop. A
    // white start pixel gives nRow itself.
    int r = nRow;
    while (r < nLimitRow && GetPagePixel(r, nColumn))
        ++r;
    return r;
}

int FindWhiteRunTop(int nRow, int nColumn, int nLimitRow)
{
    OcrAssert(gpPageBitmap != nullptr && GetPagePixel(nRow, nColumn) == 0);
    // Rows above the page read as white, so with a negative limit the search would run off the
    // top.
    RaiseTo(0, &nLimitRow);
    int r = nRow;
    while (r > nLimitRow && !GetPagePixel(r - 1, nColumn))
        --r;
    return r;
}

int FindNextBlackBelow(int nRow, int nColumn, int nLimitRow)
{
    OcrAssert(gpPageBitmap != nullptr && GetPagePixel(nRow, nColumn) == 0);
    LowerTo(&nLimitRow, gnPageHeight - 1);
    int r = nRow;
    while (r < nLimitRow && !GetPagePixel(r, nColumn))
        ++r;
    // The limit row is itself examined. With no black found, the result is the page height if the
    // search ended on the last row, otherwise nLimitRow: on 100 rows, limit 99 gives 100 and limit
    // 60 gives 60. As 60 may also be a black row, the caller has to test the pixel to tell.
    if (GetPagePixel(r, nColumn))
        return r;
    return r == gnPageHeight - 1 ? gnPageHeight : nLimitRow;
}

int FindBlackRunRight(int nRow, int nColumn, int nLimit)
{
    const uint32_t* pRow = GetPageRow(nRow);
    OcrAssert(nColumn >= 0);
    if (nColumn >= gnPageWidth || nColumn >= nLimit)
        return MinInt(nLimit, nColumn);
    int w = nColumn >> 5;
    // Inverting turns the end of the black run into the lowest set bit. A run from column 10
    // through 39 leaves nothing in word 0; word 1 inverted has its lowest bit at 8, giving 32 + 8
    // = 40. The count of trailing zeros is undefined for 0, so words without white are passed over
    // first.
    uint32_t dwWhite = ~pRow[w] & MaskFrom(nColumn & 31);
    if (dwWhite)
        return MinInt(nLimit, (w << 5) + __builtin_ctz(dwWhite));
    ++w;
    while (w < gnPageRowWords && (w << 5) < nLimit && pRow[w] == 0xFFFFFFFFu)
        ++w;
    if (w >= gnPageRowWords || (w << 5) >= nLimit)
        return MinInt(nLimit, w << 5);
    return MinInt(nLimit, (w << 5) + __builtin_ctz(~pRow[w]));
}

int FindNextBlackRight(int nRow, int nColumn, int nLimit)
{
    const uint32_t* pRow = GetPageRow(nRow);
    OcrAssert(nColumn >= 0);
    // Clamped to the page, so a row with no more black returns the smaller of the limit and the
    // page width.
    LowerTo(&nLimit, gnPageWidth);
    if (nColumn >= nLimit)
        return nLimit;
    int w = nColumn >> 5;
    uint32_t dwBlack = pRow[w] & MaskFrom(nColumn & 31);
    if (dwBlack)
        return MinInt(nLimit, (w << 5) + __builtin_ctz(dwBlack));
    ++w;
    while (w < gnPageRowWords && (w << 5) < nLimit && pRow[w] == 0)
        ++w;
    if (w >= gnPageRowWords || (w << 5) >= nLimit)
        return nLimit;
    return MinInt(nLimit, (w << 5) + __builtin_ctz(pRow[w]));
}

int CountLineGaps(int nRow0, int nColumn0, int nRow1, int nColumn1)
{
    int nDx = nColumn1 - nColumn0;
    int nDy = nRow1 - nRow0;
    // Steps along the longer axis so that no row or column of the line is skipped; equal lengths
    // go by columns. The ends are exchanged where needed to make the walk ascend. From (0, 0) to
    // (10, 4) it takes ten row steps, and two equal points give 0.
    if ((nDx < 0 ? -nDx : nDx) < (nDy < 0 ? -nDy : nDy)) {
        if (nRow1 < nRow0)
            return CountLineGapsByRows(nColumn1, nRow1, nColumn0, nRow0);
        return CountLineGapsByRows(nColumn0, nRow0, nColumn1, nRow1);
    }
    if (nColumn1 < nColumn0)
        return CountLineGapsByColumns(nRow1, nColumn1, nRow0, nColumn0);
    return CountLineGapsByColumns(nRow0, nColumn0, nRow1, nColumn1);
}

void MakeByteGrid(ByteGrid* pGrid)
{
    // The caller fills in the rectangle and leaves both pointers null; a grid in use must be freed
    // before it is made again.
    OcrAssert(pGrid->ppRows == nullptr && pGrid->pBytes == nullptr);
    OcrAssert(pGrid->nRows > 0 && pGrid->nColumns > 0);
    int nBytes = EngineByteCount(pGrid->nRows, pGrid->nColumns);
    int nPointerBytes = EngineByteCount(pGrid->nRows, static_cast<int>(sizeof(uint8_t*)));
    if (nBytes < 0 || nPointerBytes < 0)
        ThrowEngineMemoryError();
    EngineAllocOrThrow(&pGrid->ppRows, nPointerBytes);
    if (!EngineAlloc(&pGrid->pBytes, nBytes)) {
        // The row pointers are released before throwing, so a failed call does not leave them
        // allocated.
        EngineFree(&pGrid->ppRows);
        ThrowEngineMemoryError();
    }
    for (int i = 0; i < pGrid->nRows; ++i)
        pGrid->ppRows[i] = pGrid->pBytes + static_cast<long>(i) * pGrid->nColumns;
    UnpackPageRect(pGrid->pBytes, pGrid->nTop, pGrid->nLeft, pGrid->nRows, pGrid->nColumns);
}

void UnpackPageRect(uint8_t* pBytes, int nTop, int nLeft, int nRows, int nColumns)
{
    OcrAssert(gpPageBitmap != nullptr);
    std::memset(pBytes, 0, static_cast<size_t>(nRows) * static_cast<size_t>(nColumns));
    // The rectangle may overhang the page. With nLeft = -5 writing starts five bytes into each
    // output row, and whatever lies off the page keeps the zero from the memset.
    int nFrom = MaxInt(nLeft, 0);
    int nTo = MinInt(nLeft + nColumns, gnPageWidth);
    // Eight pixels a step from a table of their bytes, and a word of paper passed over at once: the staff
    // line removal unpacks the whole page, a pixel at a time this was millions of steps.
    static const struct ByteRows
    {
        uint8_t a[256][8];
        ByteRows()
        {
            for (int v = 0; v < 256; ++v)
                for (int k = 0; k < 8; ++k)
                    a[v][k] = static_cast<uint8_t>((v >> k) & 1);
        }
    } kBytesOf;
    for (int i = 0; i < nRows; ++i) {
        int r = nTop + i;
        if (r < 0 || r >= gnPageHeight)
            continue;
        const uint32_t* pRow = GetPageRow(r);
        uint8_t* pOut = pBytes + static_cast<long>(i) * nColumns + (nFrom - nLeft);
        int c = nFrom;
        // Single pixels up to a multiple of 8, so that each group of eight below lies within one
        // word. Columns 5 to 45 take three single pixels, four groups, then five single pixels.
        for (; c < nTo && (c & 7) != 0; ++c)
            *pOut++ = static_cast<uint8_t>(PixelOf(pRow, c));
        while (c + 8 <= nTo) {
            const uint32_t dwWord = pRow[c >> 5];
            // The jump needs a word boundary and 32 columns still inside the range, or it would
            // pass nTo.
            if ((c & 31) == 0 && c + 32 <= nTo && dwWord == 0) {
                c += 32; // the bytes are cleared already
                pOut += 32;
                continue;
            }
            std::memcpy(pOut, kBytesOf.a[(dwWord >> (c & 31)) & 0xFFu], 8);
            c += 8;
            pOut += 8;
        }
        for (; c < nTo; ++c)
            *pOut++ = static_cast<uint8_t>(PixelOf(pRow, c));
    }
}

void FreeByteGrid(ByteGrid* pGrid)
{
    // The row pointers point into pBytes, so these two blocks are all the grid owns.
    EngineFree(&pGrid->ppRows);
    EngineFree(&pGrid->pBytes);
}
