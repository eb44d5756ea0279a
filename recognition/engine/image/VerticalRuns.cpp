#include "recognition/engine/image/VerticalRuns.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"

thread_local VertRun* gpstVertRun = nullptr;
thread_local int gnVertRunNum = 0;

namespace {

// Bits of the last word of a row that lie inside the page.
uint32_t LastWordMask(int nWidth)
{
    int nBits = nWidth & 31;
    return nBits == 0 ? 0xFFFFFFFFu : ((1u << nBits) - 1u);
}

inline const uint32_t* PageRowWords(int nRow)
{
    return gpdwPageRows + static_cast<long long>(nRow) * gnPageRowWords;
}

// The words of a column walk are read row by row over all columns at once: a run starts where a
// pixel is black and the one above is white, and ends at the first white pixel below. A start on
// the last row is never reported (the walk down a column stops there), and row 0 must be white.
template <typename Visit> void ForEachRunEdge(Visit&& visit)
{
    int nHeight = gnPageHeight;
    int nWords = gnPageRowWords;
    uint32_t dwLastMask = LastWordMask(gnPageWidth);
    const uint32_t* pdwTop = PageRowWords(0);
    for (int w = 0; w < nWords; ++w)
        OcrAssert((pdwTop[w] & (w == nWords - 1 ? dwLastMask : 0xFFFFFFFFu)) == 0);
    for (int r = 1; r < nHeight; ++r) {
        const uint32_t* pdwAbove = PageRowWords(r - 1);
        const uint32_t* pdwRow = PageRowWords(r);
        bool bStartsAllowed = r < nHeight - 1;
        for (int w = 0; w < nWords; ++w) {
            uint32_t dwMask = w == nWords - 1 ? dwLastMask : 0xFFFFFFFFu;
            uint32_t dwAbove = pdwAbove[w] & dwMask;
            uint32_t dwHere = pdwRow[w] & dwMask;
            uint32_t dwEnds = dwAbove & ~dwHere;
            uint32_t dwStarts = bStartsAllowed ? (dwHere & ~dwAbove) : 0u;
            if ((dwEnds | dwStarts) == 0)
                continue;
            visit(r, w * 32, dwStarts, dwEnds);
        }
    }
}

} // namespace

namespace {

// The runs of every column, counted in one sweep; returns their sum.
int CountColumnRuns(int* pnPerColumn)
{
    ForEachRunEdge([&](int, int nColumn0, uint32_t dwStarts, uint32_t) {
        while (dwStarts) {
            int b = __builtin_ctz(dwStarts);
            dwStarts &= dwStarts - 1;
            ++pnPerColumn[nColumn0 + b];
        }
    });
    int nCount = 0;
    for (int x = 0; x < gnPageWidth; ++x)
        nCount += pnPerColumn[x];
    return nCount;
}

// The table is ordered by column, the sweep goes by row: with the runs of every column counted, each run
// is written straight into its place. pnNext holds the counts and is used up.
void FillColumnRuns(VertRun* pTable, int* pnNext)
{
    int nCount = 0;
    for (int x = 0; x < gnPageWidth; ++x) {
        int n = pnNext[x];
        pnNext[x] = nCount;
        nCount += n;
    }
    int nHeight = gnPageHeight;
    ForEachRunEdge([&](int r, int nColumn0, uint32_t dwStarts, uint32_t dwEnds) {
        // The open run of a column is always the last one started there.
        while (dwEnds) {
            int b = __builtin_ctz(dwEnds);
            dwEnds &= dwEnds - 1;
            int nOpen = pnNext[nColumn0 + b] - 1;
            if (nOpen >= 0 && pTable[nOpen].X == nColumn0 + b && pTable[nOpen].YBottom == 0)
                pTable[nOpen].YBottom = r;
        }
        while (dwStarts) {
            int b = __builtin_ctz(dwStarts);
            dwStarts &= dwStarts - 1;
            VertRun& run = pTable[pnNext[nColumn0 + b]++];
            run.X = nColumn0 + b;
            run.YTop = r;
            run.YBottom = 0;
            run.PartOfStaveLineFlag = 0;
            run.ExtendedFlag = 0;
        }
    });
    // A run that reaches the last row ends at the page height.
    for (int i = 0; i < nCount; ++i) {
        if (pTable[i].YBottom == 0)
            pTable[i].YBottom = nHeight;
    }
}

} // namespace

int CollectVerticalRuns(VertRun* pTable)
{
    OcrAssert(gpdwPageRows != nullptr);
    int nCount = 0;
    if (!pTable) {
        ForEachRunEdge(
            [&](int, int, uint32_t dwStarts, uint32_t) { nCount += __builtin_popcount(dwStarts); });
        return nCount;
    }
    int* pnNext = nullptr;
    EngineAllocOrThrow(&pnNext, EngineByteCount(gnPageWidth, static_cast<int>(sizeof(int))));
    nCount = CountColumnRuns(pnNext);
    FillColumnRuns(pTable, pnNext);
    EngineFree(&pnNext);
    return nCount;
}

const char* ScanVerticalRuns()
{
    OcrAssert(gpdwPageRows != nullptr);
    // One sweep counts the runs of every column, which sizes the table and places each run in it; a second
    // fills it. (Counting them once in all and again per column swept the page three times.)
    // A failed allocation, of the counts or of the table, leaves an empty table.
    int* pnNext = nullptr;
    if (!EngineAlloc(&pnNext, EngineByteCount(gnPageWidth, static_cast<int>(sizeof(int))))) {
        gnVertRunNum = 0;
        return kEngineError;
    }
    int nCount = CountColumnRuns(pnNext);
    gnVertRunNum = nCount;
    if (nCount == 0) {
        EngineFree(&pnNext);
        return kEngineError;
    }
    int nBytes = EngineByteCount(nCount, static_cast<int>(sizeof(VertRun)));
    if (nBytes < 0 || !EngineAlloc(&gpstVertRun, nBytes)) {
        EngineFree(&pnNext);
        gnVertRunNum = 0;
        return kEngineError;
    }
    FillColumnRuns(gpstVertRun, pnNext);
    EngineFree(&pnNext);
    return nullptr;
}

void NextVerticalRunInColumn(int nStartRow, int nHeight, int nColumn, int* pnTop, int* pnBottom)
{
    int nTop = FindNextBlackBelow(nStartRow, nColumn, nHeight);
    if (nTop < nHeight) {
        *pnTop = nTop;
        *pnBottom = FindBlackRunBottom(nTop, nColumn, nHeight);
    } else {
        *pnTop = nHeight;
        *pnBottom = nHeight;
    }
}

int GetVerticalRunCount()
{
    return gnVertRunNum;
}

void SetRunStartsInStaveLine(int nIndex)
{
    GetVerticalRun(nIndex)->StartsInStaveLineFlag = 1;
}

void SetRunEndsInStaveLine(int nIndex)
{
    GetVerticalRun(nIndex)->EndsInStaveLineFlag = 1;
}

void SetRunPartOfStaveLine(int nIndex)
{
    GetVerticalRun(nIndex)->PartOfStaveLineFlag = 1;
}

bool IsRunStartsInStaveLine(int nIndex)
{
    return GetVerticalRun(nIndex)->StartsInStaveLineFlag != 0;
}

bool IsRunPartOfStaveLine(int nIndex)
{
    return GetVerticalRun(nIndex)->PartOfStaveLineFlag != 0;
}

bool IsRunExtended(int nIndex)
{
    return GetVerticalRun(nIndex)->ExtendedFlag != 0;
}

int FindVerticalRunAt(int y, int x)
{
    int lo = 0;
    int hi = gnVertRunNum - 1;
    while (lo <= hi) {
        int m = lo + (hi - lo) / 2;
        const VertRun& run = gpstVertRun[m];
        if (run.X == x) {
            if (run.YTop <= y && y < run.YBottom)
                return m;
            if (run.YBottom < y)
                lo = m + 1;
            else
                hi = m - 1;
        } else if (run.X < x) {
            lo = m + 1;
        } else {
            hi = m - 1;
        }
    }
    return -1;
}

void FreeVerticalRuns()
{
    EngineFree(&gpstVertRun);
    gnVertRunNum = 0;
}
