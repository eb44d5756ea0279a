#include "recognition/engine/aiengine/BitmapPreparation.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/links/LinkPool.h"
#include "recognition/engine/staff/BlackLineLinks.h"
#include "recognition/engine/staff/LedgerLines.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/staff/StaveLineFlags.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <vector>

#include <cstring>

namespace {

constexpr int kMargin = 30;

struct GapClosingState
{
    EngineBitmap* pCopyA = nullptr;
    EngineBitmap* pCopyB = nullptr;
    int nCrackLevel = 0;
    bool bCrackFlag = false;
};
thread_local GapClosingState gGaps;

void KeepPageCopy(EngineBitmap** ppCopy)
{
    OcrAssert(gpPageBitmap != nullptr && *ppCopy == nullptr);
    EngineAllocOrThrow(ppCopy, gpPageBitmap->nByteSize);
    std::memcpy(*ppCopy, gpPageBitmap, static_cast<size_t>(gpPageBitmap->nByteSize));
}

void PutPageCopyBack(EngineBitmap** ppCopy)
{
    OcrAssert(gpPageBitmap != nullptr && *ppCopy != nullptr &&
              (*ppCopy)->nByteSize == gpPageBitmap->nByteSize);
    std::memcpy(gpPageBitmap, *ppCopy, static_cast<size_t>(gpPageBitmap->nByteSize));
    EngineFree(ppCopy);
}

// Word w of a row shifted so that bit c holds the pixel at c - 1 (bLeft) or c + 1.
inline uint32_t NeighbourWord(const uint32_t* pRow, int w, int nWords, bool bLeft)
{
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
                int c = (w << 5) + __builtin_ctz(dwStarts);
                dwStarts &= dwStarts - 1;
                if (c < kMargin || c > nWidth - kMargin - 1)
                    continue;
                if (bAlongRows) {
                    int e = c;
                    while (e < nWidth && !GetPagePixel(r, e) && e - c < nLimit)
                        ++e;
                    if (e - c >= nLimit || e >= nWidth - kMargin || !GetPagePixel(r, e))
                        continue;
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

namespace {

inline int BitmapPixel(const EngineBitmap* p, int nRow, int nColumn)
{
    return static_cast<int>((GetBitmapRow(p, nRow)[nColumn >> 5] >> (nColumn & 31)) & 1u);
}

inline void SetBitmapPixelBlack(EngineBitmap* p, int nRow, int nColumn)
{
    GetBitmapRow(p, nRow)[nColumn >> 5] |= 1u << (nColumn & 31);
}

inline void ClearBitmapPixel(EngineBitmap* p, int nRow, int nColumn)
{
    GetBitmapRow(p, nRow)[nColumn >> 5] &= ~(1u << (nColumn & 31));
}

// First column at or after nFrom (below nLimit) whose pixel is bBlack; nLimit when none.
int NextInRow(const EngineBitmap* p, int nRow, int nFrom, int nLimit, bool bBlack)
{
    const uint32_t* pRow = GetBitmapRow(p, nRow);
    const int nWords = GetBitmapRowWords(p);
    int w = nFrom >> 5;
    if (nFrom >= nLimit || w >= nWords)
        return nLimit;
    uint32_t dw = (bBlack ? pRow[w] : ~pRow[w]) & (~0u << (nFrom & 31));
    while (!dw) {
        if (++w >= nWords || (w << 5) >= nLimit)
            return nLimit;
        dw = bBlack ? pRow[w] : ~pRow[w];
    }
    return MinInt((w << 5) + __builtin_ctz(dw), nLimit);
}

int NextInColumn(const EngineBitmap* p, int nColumn, int nFrom, int nLimit, bool bBlack)
{
    // Column scans walk the rows with one pointer step each: they cover whole pages.
    const int nWords = GetBitmapRowWords(p);
    const uint32_t* pWord = GetBitmapRow(p, 0) + (nColumn >> 5) + static_cast<long>(nFrom) * nWords;
    const uint32_t dwBit = 1u << (nColumn & 31);
    const uint32_t dwWant = bBlack ? dwBit : 0u;
    int r = nFrom;
    while (r < nLimit && (*pWord & dwBit) != dwWant) {
        ++r;
        pWord += nWords;
    }
    return r;
}

// The column half of FillShortWhiteRuns, 32 columns at a time. Going down a column from the margin, every
// white run that ends on a black pixel above the far margin is at most nLevel long exactly when its column's
// last nLevel + 1 pixels above that black one were not all white (counted from the margin on); the run and
// the black pixel that ends it are filled. A walk down each column one pixel at a time read every pixel of
// the page once per column, a cache line a step. Reads come before the writes of their row, and the writes
// lie at or above the row read, as in the walk. False, with nothing done, where the reference and the page
// differ in shape or the level is outside what the row masks hold.
bool FillShortColumnRunsByWords(const EngineBitmap* pReference, int nLevel)
{
    constexpr int kMostLevel = 8;
    const int W = GetPageWidth(), H = GetPageHeight();
    if (nLevel < 0 || nLevel > kMostLevel || !gpPageBitmap || W != gnPageWidth || H != gnPageHeight ||
        GetBitmapRowWords(pReference) != gnPageRowWords || GetBitmapHeight(pReference) < H ||
        W - kMargin - 1 < kMargin)
        return false;
    const int nWords = gnPageRowWords;
    for (int w = 0; w < nWords; ++w) {
        // The columns kMargin .. W - kMargin - 1 of this word.
        uint32_t dwColumns = 0;
        for (int b = 0; b < 32; ++b) {
            const int x = w * 32 + b;
            if (x >= kMargin && x <= W - kMargin - 1)
                dwColumns |= 1u << b;
        }
        if (!dwColumns)
            continue;
        // adwWhite[k]: the columns whose last k pixels (from the margin on) were all white.
        uint32_t adwWhite[kMostLevel + 2] = {};
        for (int y = kMargin; y <= H - kMargin - 1; ++y) {
            const uint32_t dwInk = GetBitmapRow(pReference, y)[w];
            const uint32_t dwShort = dwInk & adwWhite[1] & ~adwWhite[nLevel + 1] & dwColumns;
            if (dwShort) {
                gpdwPageRows[static_cast<long>(y) * nWords + w] |= dwShort;
                for (int k = 1; k <= nLevel; ++k)
                    gpdwPageRows[static_cast<long>(y - k) * nWords + w] |= dwShort & adwWhite[k];
            }
            const uint32_t dwWhite = ~dwInk & dwColumns;
            for (int k = nLevel + 1; k >= 2; --k)
                adwWhite[k] = dwWhite & adwWhite[k - 1];
            adwWhite[1] = dwWhite;
        }
    }
    return true;
}

// Every white run of the reference found from the margin that ends before the far margin and is at
// most nLevel long is filled black in the page: along rows, then along columns.
void FillShortWhiteRuns(const EngineBitmap* pReference, int nLevel)
{
    const int W = GetPageWidth(), H = GetPageHeight();
    for (int r = kMargin; r <= H - kMargin - 1; ++r) {
        int x = kMargin;
        while (x < W) {
            const int a = NextInRow(pReference, r, x, W, false);
            const int e = NextInRow(pReference, r, a, W, true);
            if (a >= W || e >= W - kMargin)
                break;
            if (e - a <= nLevel)
                for (int c = a; c < e; ++c)
                    SetPagePixel(r, c, 1);
            x = e;
        }
    }
    if (FillShortColumnRunsByWords(pReference, nLevel))
        return;
    for (int x = kMargin; x <= W - kMargin - 1; ++x) {
        int r = kMargin;
        while (r < H) {
            const int a = NextInColumn(pReference, x, r, H, false);
            const int e = NextInColumn(pReference, x, a, H, true);
            if (a >= H || e >= H - kMargin)
                break;
            if (e - a <= nLevel)
                for (int y = a; y <= e; ++y)
                    SetPagePixel(y, x, 1);
            r = e;
        }
    }
}

// Clears the five lines of every staff from a copy, d rows to each side of each line's centre.
void EraseStaffLines(EngineBitmap* pCopy)
{
    const int H = GetPageHeight();
    for (int s = 0; s < GetStaffCount(); ++s) {
        const int d = ((GetStaffLineThickness(s) + GetStaffThicknessDeviation(s)) >> 11) + 1;
        for (int j = MaxInt(GetStaffLeft(s), 0); j < MinInt(GetStaffRight(s), GetPageWidth()); ++j)
            for (int k = 0; k < 5; ++k) {
                const int y = GetStaffLineYFix(s, k, j) / 1024;
                for (int r = MaxInt(y - d, 0); r <= MinInt(y + d, H - 1); ++r)
                    ClearBitmapPixel(pCopy, r, j);
            }
    }
}

void EraseLedgerLines(EngineBitmap* pCopy)
{
    const int H = GetPageHeight();
    for (int i = 0; i < GetLedgerCount(); ++i) {
        const LedgerInfo info = GetLedgerInfo(i);
        const int d = (GetStaffLineThickness(info.nStaff) + GetStaffThicknessDeviation(info.nStaff)) >> 11;
        for (int r = MaxInt(info.nRow - d, 0); r <= MinInt(info.nRow + d, H - 1); ++r)
            for (int x = MaxInt(GetLedgerLeft(i), 0); x < MinInt(GetLedgerRight(i), GetPageWidth()); ++x)
                ClearBitmapPixel(pCopy, r, x);
    }
}

void EraseColumnBars(EngineBitmap* pCopy)
{
    const int W = GetPageWidth(), H = GetPageHeight();
    for (int i = 0; i < gColBars.nColBarNumTmp_2; ++i) {
        const ColBar& bar = gColBars.pstColBar[i];
        const int x = (bar.nTopX + bar.nBottomX) / 2;
        const int b = (bar.nWidth >> 11) + 1;
        for (int c = MaxInt(x - b, 0); c <= MinInt(x + b - 1, W - 1); ++c)
            for (int r = MaxInt(bar.nTopY, 0); r <= MinInt(bar.nBottomY, H - 1); ++r)
                ClearBitmapPixel(pCopy, r, c);
    }
}

void ClearTwoRows(int nRow, int x)
{
    ClearPagePixel(nRow, x);
    if (nRow + 1 < GetPageHeight())
        ClearPagePixel(nRow + 1, x);
}

// Whether the rows of a run at column x, a quarter of its height inside either end, are inked nReach columns
// to either side of it: a run of a band as wide as beams run and no note head (nor chord of heads) is.
bool RunOfWideBand(int x, int c, int e, int nReach)
{
    const int a = c + (e - c) / 4;
    const int b = e - 1 - (e - c) / 4;
    for (int d : {-nReach, nReach})
        if (!GetPagePixel(a, x + d) || !GetPagePixel(b, x + d))
            return false;
    return true;
}

// Runs as tall as two or three beams on top of each other are cut into beam-sized pieces. A blurred print
// fills the quarter space between two beams, and the pair is then a run of a space and a quarter, as tall as
// some heads: such a run is cut only where it belongs to a band as wide as beams are.
void CutStackedBeams()
{
    const int W = GetPageWidth(), H = GetPageHeight();
    const int s = GetPageStaffSpacing();
    const int n4 = (4 * s) >> 10, n3 = (3 * s) >> 10, n2 = (2 * s) >> 10, n1 = (s + s / 3) >> 10;
    const int nMerged = (s + s / 6) >> 10;
    const int nReach = (3 * s / 2) >> 10;
    for (int x = kMargin; x <= W - kMargin - 1; ++x) {
        int r = kMargin;
        while (r < H - kMargin) {
            const int c = NextInColumn(gpPageBitmap, x, r, H - kMargin, true);
            const int e = NextInColumn(gpPageBitmap, x, c, H - kMargin, false);
            if (c >= H - kMargin)
                break;
            const int n = e - c;
            if (n > n4) {
            } else if (n > n3) {
                for (int k = 1; k <= 3; ++k)
                    ClearTwoRows(c + k * (n / 4), x);
            } else if (n > n2) {
                for (int k = 1; k <= 2; ++k)
                    ClearTwoRows(c + k * (n / 3), x);
            } else if (n > n1 ||
                       (n > nMerged && x - nReach >= 0 && x + nReach < W && RunOfWideBand(x, c, e, nReach))) {
                ClearTwoRows((c + e) / 2, x);
            }
            r = e + 1;
        }
    }
}

} // namespace

namespace {

// Short runs of neighbouring columns whose ends differ by little are pieces of one thin line.
int LineRunDistance(BLLINK* pA, BLLINK* pB)
{
    const VertRun* p = static_cast<const VertRun*>(pA->pTail->pRecord);
    const VertRun* q = static_cast<const VertRun*>(pB->pRecord);
    if (q->X != p->X + 1)
        return INT_MAX;
    return std::abs(p->YTop - q->YTop) + std::abs(p->YBottom - q->YBottom);
}

int LineRunJoin(BLLINK*, BLLINK*)
{
    return 0;
}

CMPoint LineRunPosition(BLLINK* pLink)
{
    const VertRun* p = static_cast<const VertRun*>(pLink->pRecord);
    return CMPoint(p->YTop, p->X);
}

void LineRunSearchRect(tagRECT* pRect, BLLINK* pLink)
{
    const VertRun* p = static_cast<const VertRun*>(pLink->pTail->pRecord);
    pRect->left = p->X + 1;
    pRect->right = p->X + 2;
    pRect->top = p->YTop - 8;
    pRect->bottom = p->YTop + 9;
}

// Length of the black run of column x through row y of the page; 0 on white or outside the page.
int BlackRunThrough(int x, int y, int nMax)
{
    if (x < 0 || x >= GetPageWidth() || y < 0 || y >= GetPageHeight() || !GetPagePixel(y, x))
        return 0;
    int a = y, b = y + 1;
    while (a > 0 && GetPagePixel(a - 1, x) && b - a <= nMax)
        --a;
    while (b < GetPageHeight() && GetPagePixel(b, x) && b - a <= nMax)
        ++b;
    return b - a;
}

struct BridgeState
{
    int t = 0;       // page line thickness, pixels
    int d = 0;       // longest run that still counts as one thin line
    int h = 0;       // reach of a bridge
    std::vector<std::array<int, 4>> fills; // row from, row to (excluded), column from, to (excluded)
};
thread_local BridgeState gBridge;

// The first column within the reach beyond a free end (dir -1 left, +1 right) at which the line's rows
// meet a piece of thin line again; -1 when none.
int FindLineContinuation(const VertRun& run, int nDir)
{
    const int y = (run.YTop + run.YBottom) / 2;
    for (int i = 2; i <= gBridge.h; ++i) {
        const int x = run.X + nDir * i;
        const int n = BlackRunThrough(x, y, gBridge.d);
        if (n > 0)
            return n <= gBridge.d ? x : -1;
    }
    return -1;
}

void BridgeLineChain(BLLINK* pLink)
{
    const VertRun* pFirst = static_cast<const VertRun*>(pLink->pRecord);
    const VertRun* pLast = static_cast<const VertRun*>(pLink->pTail->pRecord);
    int nSum = 0, n = 0;
    for (const BLLINK* p = pLink; p; p = p->pNext) {
        const VertRun* r = static_cast<const VertRun*>(p->pRecord);
        nSum += r->YBottom - r->YTop;
        ++n;
    }
    if (n == 0 || nSum / n > gBridge.t + 1)
        return;
    const bool bLeftWhite = !GetPagePixel((pFirst->YTop + pFirst->YBottom) / 2, pFirst->X - 1);
    const bool bRightWhite = !GetPagePixel((pLast->YTop + pLast->YBottom) / 2, pLast->X + 1);
    // A free end is bridged only towards another piece of thin line within reach: a broken line closes,
    // while a line's real end (a staff's left or right end, a ledger line's end) does not grow into
    // whatever stands beside it.
    if (bLeftWhite) {
        const int c = FindLineContinuation(*pFirst, -1);
        if (c >= 0)
            gBridge.fills.push_back({pFirst->YTop, pFirst->YBottom, c + 1, pFirst->X});
    }
    if (bRightWhite) {
        const int c = FindLineContinuation(*pLast, +1);
        if (c >= 0)
            gBridge.fills.push_back({pLast->YTop, pLast->YBottom, pLast->X + 1, c});
    }
}

} // namespace

void LinkShortVerticalRuns()
{
    if (gpSavedPageBitmap == nullptr)
        SavePageBitmap();
    const int W = GetPageWidth(), H = GetPageHeight();
    // Tiny gaps: white runs of at most 2 pixels, along rows, then along columns.
    FillShortWhiteRuns(gpPageBitmap, 2);
    FreeVerticalRuns();
    ScanVerticalRuns();

    // Broken thin lines: chains of line-thin runs are bridged to the next piece of line within reach.
    gBridge = BridgeState{};
    gBridge.t = FixToInt(gnAvgLinkHeight);
    gBridge.d = FixToInt(gnAvgLinkHeight + 3 * gnLinkHeightDev + 512);
    gBridge.h = gBridge.t < 3 ? 16 : 4;
    InitBLLinks();
    for (int i = 0; i < gnVertRunNum; ++i) {
        const VertRun& run = gpstVertRun[i];
        if (run.X > kMargin && run.X < W - kMargin && run.YTop > kMargin && run.YBottom < H - kMargin &&
            run.YBottom - run.YTop < gBridge.d)
            AddBLLink(&gpstVertRun[i]);
    }
    // A run only ever links to a run of the next column (any other distance is never), so the search looks
    // in that column alone, and the grid's cells are one column wide: a query and a removal walk the runs of
    // one column instead of four. Rows keep their cells, so the candidates of the next column come in the
    // same order as before and ties go the same way.
    MergeBLLinkChains(LineRunDistance, LineRunJoin, LineRunPosition, LineRunSearchRect, 1, 32, 4);
    ForEachBLLink(BridgeLineChain);
    FreeBLLinks();
    for (const std::array<int, 4>& f : gBridge.fills)
        for (int y = f[0]; y < f[1]; ++y)
            for (int x = MaxInt(f[2], 0); x < MinInt(f[3], W); ++x)
                SetPagePixel(y, x, 1);
    gBridge = BridgeState{};
    // Runs about twice a line thick are left whole: cutting them where two lines might touch moved the
    // lines the staff search found on real pages (where slurs, beams and text cross a staff line), and
    // the search follows a line through such places by itself.
    FreeVerticalRuns();
    ScanVerticalRuns();
}

void RescanRunsOnStaves()
{
    if (gpSavedPageBitmap != nullptr)
        RestorePageBitmap();
    RescanVerticalRuns();
}

void RescanVerticalRuns()
{
    FreeVerticalRuns();
    if (ScanVerticalRuns() != nullptr)
        return; // a page without runs keeps an empty table
    if (gnStaffNum > 0)
        MarkRunsOnStaveLines();
}

void FillCracksForNoteHeads()
{
    KeepPageCopy(&gGaps.pCopyA);
    const int nCracks = CloseEnclosedGaps(4, true, false);
    gGaps.nCrackLevel = nCracks > 1000 ? 3 : nCracks <= 500 ? 1 : 2;
    gGaps.bCrackFlag = nCracks < 10;
    if (gGaps.nCrackLevel < 2)
        return;
    KeepPageCopy(&gGaps.pCopyB);
    if (gGaps.nCrackLevel == 2) {
        EraseStaffLines(gGaps.pCopyB);
        EraseLedgerLines(gGaps.pCopyB);
    }
    FillShortWhiteRuns(gGaps.pCopyB, gGaps.nCrackLevel);
    EngineFree(&gGaps.pCopyB);
    CloseEnclosedGaps(gGaps.nCrackLevel, true, true);
    CloseEnclosedGaps(gGaps.nCrackLevel, false, true);
}

void RestoreAfterNoteHeads()
{
    PutPageCopyBack(&gGaps.pCopyA);
}

void PrepareBeamSearch()
{
    KeepPageCopy(&gGaps.pCopyB);
    KeepPageCopy(&gGaps.pCopyA);
    EraseStaffLines(gGaps.pCopyA);
    EraseColumnBars(gGaps.pCopyA);
    if (gGaps.nCrackLevel > 1) {
        ++gGaps.nCrackLevel;
        FillShortWhiteRuns(gGaps.pCopyA, gGaps.nCrackLevel);
        CloseEnclosedGaps(gGaps.nCrackLevel, false, true);
        CloseEnclosedGaps(gGaps.nCrackLevel, true, true);
    }
    CutStackedBeams();
}

void RestoreAfterBeamSearch()
{
    PutPageCopyBack(&gGaps.pCopyB);
    EngineFree(&gGaps.pCopyA);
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
    EngineFree(&gGaps.pCopyA);
    EngineFree(&gGaps.pCopyB);
    gGaps = GapClosingState{};
}
