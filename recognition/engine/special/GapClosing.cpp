/*
 * Finds enclosed gaps 32 pixels at a time on the page's row words, then checks each candidate
 * pixel by pixel. The crack level measured before the head search is kept in gGaps and decides
 * what the beam step closes, so CloseThinWhiteGaps has to run first. Each closing step keeps its
 * own page copy, which its restore function must put back before that step can run again.
 */
#include "recognition/engine/special/GapClosing.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"

#include <cstring>

namespace {

constexpr int kMargin = 30;

struct GapClosingState
{
    EngineBitmap* pHeadCopy = nullptr;
    EngineBitmap* pBeamCopy = nullptr;
    int nCrackLevel = 0;
    bool bCrackFlag = false;
};
GapClosingState gGaps;

void KeepPageCopy(EngineBitmap** ppCopy)
{
    // A copy still held here means the previous one was not put back; overwriting the pointer
    // would lose it.
    OcrAssert(gpPageBitmap != nullptr && *ppCopy == nullptr);
    EngineAllocOrThrow(ppCopy, gpPageBitmap->nByteSize);
    std::memcpy(*ppCopy, gpPageBitmap, static_cast<size_t>(gpPageBitmap->nByteSize));
}

void PutPageCopyBack(EngineBitmap** ppCopy)
{
    OcrAssert(gpPageBitmap != nullptr && *ppCopy != nullptr &&
              (*ppCopy)->nByteSize == gpPageBitmap->nByteSize);
    // The whole bitmap is overwritten, so any other change made to the page since the copy is
    // undone too.
    std::memcpy(gpPageBitmap, *ppCopy, static_cast<size_t>(gpPageBitmap->nByteSize));
    EngineFree(ppCopy);
}

// Word w of a row shifted so that bit c holds the pixel at c - 1 (bLeft) or c + 1.
inline uint32_t NeighbourWord(const uint32_t* pRow, int w, int nWords, bool bLeft)
{
    // Bit 0 is the leftmost pixel of a word, so the left neighbour of column 32 is bit 31 of the
    // word before. Past either end of the row a white pixel is assumed.
    if (bLeft)
        return (pRow[w] << 1) | (w > 0 ? pRow[w - 1] >> 31 : 0u);
    return (pRow[w] >> 1) | (w + 1 < nWords ? pRow[w + 1] << 31 : 0u);
}

inline bool IsBlackRange(int nRow, int nFrom, int nTo)
{
    return CountBlackInRow(nRow, nFrom, nTo) == nTo - nFrom;
}

} // namespace

int CloseEnclosedGaps(int nLimit, bool bAlongRows, bool bFill)
{
    const int nWidth = GetPageWidth();
    const int nHeight = GetPageHeight();
    const int nWords = GetPageRowWords();
    int nCount = 0;
    // The margin also guarantees that the rows above and below exist.
    for (int r = kMargin; r <= nHeight - kMargin - 1; ++r) {
        const uint32_t* pRow = GetPageRow(r);
        const uint32_t* pAbove = GetPageRow(r - 1);
        const uint32_t* pBelow = GetPageRow(r + 1);
        for (int w = 0; w < nWords; ++w) {
            // Gap starts: white pixels whose predecessor along the direction is black and that
            // have black on both sides across it.
            uint32_t dwStarts;
            if (bAlongRows)
                dwStarts = ~pRow[w] & pAbove[w] & pBelow[w] & NeighbourWord(pRow, w, nWords, true);
            else
                dwStarts = ~pRow[w] & pAbove[w] & NeighbourWord(pRow, w, nWords, true) &
                           NeighbourWord(pRow, w, nWords, false);
            while (dwStarts) {
                // The lowest set bit gives the column: bit 3 of word 1 is column 35. The next line
                // clears that bit.
                int c = (w << 5) + __builtin_ctz(dwStarts);
                dwStarts &= dwStarts - 1;
                if (c < kMargin || c > nWidth - kMargin - 1)
                    continue;
                if (bAlongRows) {
                    int e = c;
                    while (e < nWidth && !GetPagePixel(r, e) && e - c < nLimit)
                        ++e;
                    // With a limit of 4, a run of 3 white pixels passes and a run of 4 is dropped
                    // whole, not partly filled. The black pixel that ends the run must lie inside
                    // the margin as well.
                    if (e - c >= nLimit || e >= nWidth - kMargin || !GetPagePixel(r, e))
                        continue;
                    // The word test looked only at the first pixel. For a gap in columns 40 and
                    // 41, e is 42 and both rows must be black from 39 to 42.
                    if (!IsBlackRange(r - 1, c - 1, e + 1) || !IsBlackRange(r + 1, c - 1, e + 1))
                        continue;
                    ++nCount;
                    if (bFill)
                        for (int x = c; x < e; ++x)
                            SetPagePixel(r, x, 1);
                } else {
                    int e = r;
                    while (e < nHeight && !GetPagePixel(e, c) && e - r < nLimit)
                        ++e;
                    if (e - r >= nLimit || e >= nHeight - kMargin || !GetPagePixel(e, c))
                        continue;
                    bool bEnclosed = true;
                    // Runs from the black pixel above the gap to the one below it, both included.
                    for (int y = r - 1; y <= e && bEnclosed; ++y)
                        bEnclosed = GetPagePixel(y, c - 1) && GetPagePixel(y, c + 1);
                    if (!bEnclosed)
                        continue;
                    ++nCount;
                    if (bFill)
                        for (int y = r; y < e; ++y)
                            SetPagePixel(y, c, 1);
                }
            }
        }
    }
    return nCount;
}

void CloseThinWhiteGaps()
{
    KeepPageCopy(&gGaps.pHeadCopy);
    int nCracks = CloseEnclosedGaps(4, true, false);
    // 500 cracks give level 1, 501 to 1000 level 2, and more give level 3.
    gGaps.nCrackLevel = nCracks > 1000 ? 3 : nCracks <= 500 ? 1 : 2;
    gGaps.bCrackFlag = nCracks < 10;
    // The copy is already kept at this point, so RestoreBitmapAfterHeads works at level 1 too.
    if (gGaps.nCrackLevel < 2)
        return;
    // The limit is exclusive, hence the + 1. The column pass then sees the page with the row gaps
    // already filled.
    CloseEnclosedGaps(gGaps.nCrackLevel + 1, true, true);
    CloseEnclosedGaps(gGaps.nCrackLevel + 1, false, true);
}

void RestoreBitmapAfterHeads()
{
    PutPageCopyBack(&gGaps.pHeadCopy);
}

void CloseGapsBeforeBeams()
{
    KeepPageCopy(&gGaps.pBeamCopy);
    if (gGaps.nCrackLevel <= 1)
        return;
    // The raised level stays in place until the next measure, so GetCrackLevel returns it from
    // here on: a page measured at 2 reports 3 and has gaps of up to 3 pixels closed.
    ++gGaps.nCrackLevel;
    CloseEnclosedGaps(gGaps.nCrackLevel + 1, false, true);
    CloseEnclosedGaps(gGaps.nCrackLevel + 1, true, true);
}

void RestoreBitmapAfterStems()
{
    PutPageCopyBack(&gGaps.pBeamCopy);
}

int GetCrackLevel()
{
    return gGaps.nCrackLevel;
}

bool GetCrackFlag()
{
    return gGaps.bCrackFlag;
}

void SetCrackFlag(bool bSet)
{
    gGaps.bCrackFlag = bSet;
}

void FreeGapClosingCopies()
{
    EngineFree(&gGaps.pHeadCopy);
    EngineFree(&gGaps.pBeamCopy);
    // Comes after the frees, because the reset drops both pointers; level and flag return to their
    // starting values.
    gGaps = GapClosingState{};
}
