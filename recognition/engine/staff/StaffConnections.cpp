#include "recognition/engine/staff/StaffConnections.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/staff/PageSymbolLists.h"
#include "recognition/engine/staff/StaffTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The connection list while CreatePageSymbolLists builds it.
thread_local STAFFCONNECTION* gpBuildConnections = nullptr;
thread_local int gnBuildConnectionCount = 0;
thread_local int gnBuildConnectionCapacity = 0;

int Sp(int n) // n hundredths of the page's staff space, in pixels
{
    return ScaleByStaffSpace(n);
}

int ClampInt(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Leftwards from the column: the first column at or left of it whose pixel is black (bBlack) or
// white (!bBlack), never below the limit; whole words of the other colour are skipped at once.
int FindColourLeft(int nRow, int nColumn, int nLimit, bool bBlack)
{
    if (nLimit < 0)
        nLimit = 0;
    if (nColumn >= gnPageWidth) {
        if (!bBlack)
            return nColumn; // outside the page counts as white
        nColumn = gnPageWidth - 1;
    }
    if (nColumn <= nLimit)
        return nColumn < nLimit ? nLimit : nColumn;
    const uint32_t* pdwRow = GetPageRow(nRow);
    int w = nColumn >> 5;
    int b = nColumn & 31;
    uint32_t dw = bBlack ? pdwRow[w] : ~pdwRow[w];
    dw &= b == 31 ? 0xFFFFFFFFu : ((2u << b) - 1u);
    for (;;) {
        if (dw) {
            int c = w * 32 + 31 - __builtin_clz(dw);
            return c < nLimit ? nLimit : c;
        }
        if (w * 32 <= nLimit || w == 0)
            return nLimit;
        --w;
        dw = bBlack ? pdwRow[w] : ~pdwRow[w];
    }
}

void AppendConnection(int nSystem, int nKind, int bBarline, int nFirst, int nLast)
{
    // The list keeps room for the terminator. The bound holds because a system of n staves has at most n / 2
    // bar-line groups (each of two staves or more, none sharing a staff) and n - 1 bracket runs.
    OcrAssert(gnBuildConnectionCount < gnBuildConnectionCapacity - 1);
    gpBuildConnections[gnBuildConnectionCount++] = {nSystem, nKind, bBarline, nFirst, nLast};
}

int SpacingPixels(int nStaff, int nTimes)
{
    return FixToInt(nTimes * GetStaffLineSpacing(nStaff));
}

// Whether every line IsBlackLineBetween would weigh from (nTopRow, j), jFrom <= j < jTo, to (nBottomRow,
// nBottomColumn) meets more than nTolerance rows in a row without ink, so that none of them joins the
// staves. Each line's column in a row lies within half a pixel of a straight line's, so the lines from the
// two ends of the range bound all the others to a pixel; a row with no ink in that band, and the column left
// of it, is a miss for every line. Between two staves most columns have such a stretch, even on a noisy page.
bool EveryLineBreaks(int nTopRow, int jFrom, int jTo, int nBottomRow, int nBottomColumn, int nTolerance)
{
    const int nDepth = nBottomRow - nTopRow;
    if (nDepth <= 0 || jFrom >= jTo)
        return false;
    const int jLast = jTo - 1;
    int nConsecutive = 0;
    for (int y = nTopRow; y <= nBottomRow; ++y) {
        const int a = jFrom + RoundDiv((y - nTopRow) * (nBottomColumn - jFrom), nDepth);
        const int z = jLast + RoundDiv((y - nTopRow) * (nBottomColumn - jLast), nDepth);
        if (HasBlackInRow(y, MinInt(a, z) - 2, MaxInt(a, z) + 2))
            nConsecutive = 0;
        else if (++nConsecutive > nTolerance)
            return true;
    }
    return false;
}

// Whether the stroke whose centres (one per row listed) were found between the rows first..last stands
// farther left in its middle third than in its outer thirds by at least the bend. A brace points left at its
// middle; a tall one (staves far apart) runs nearly straight through the rows examined, so its centres
// scatter little about their mean, but its middle still lies clearly left of its arms. A bracket is straight,
// and slanted on a turned page its middle lies between its ends; the medians leave specks aside.
bool BendsLeftInTheMiddle(const int* pnCentres, const std::vector<int>& rows, int nFirstRow, int nLastRow,
                          int nBend)
{
    const int nThird = (nLastRow - nFirstRow + 1) / 3;
    std::vector<int> middle;
    std::vector<int> outer;
    for (size_t k = 0; k < rows.size(); ++k) {
        const bool bMiddle = rows[k] >= nFirstRow + nThird && rows[k] <= nLastRow - nThird;
        (bMiddle ? middle : outer).push_back(pnCentres[k]);
    }
    if (middle.size() < 3 || outer.size() < 3)
        return false;
    auto median = [](std::vector<int>& values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    return median(outer) - median(middle) >= nBend;
}

} // namespace

int CreatePageSymbolLists()
{
    FreePageSymbolLists();
    EngineFree(&gpBuildConnections);
    int n = GetStaffCount();
    gnBuildConnectionCapacity = n + n / 2 + 1;
    gnBuildConnectionCount = 0;
    EngineAllocOrThrow(&gpBuildConnections,
                       EngineByteCount(gnBuildConnectionCapacity, static_cast<int>(sizeof(STAFFCONNECTION))));
    // A memory error in the edge tests below ends the page; the list goes with it instead of waiting for the
    // next page. Handed on, it is null and the guard frees nothing.
    EngineBlockGuard<STAFFCONNECTION> connectionsGuard(&gpBuildConnections);
    int nSystems = n > 0 ? GetSystemCount() : 0;
    for (int s = 0; s < nSystems; ++s) {
        FindBarlineGroups(s);
        FindBracketGroups(s);
    }
    gpBuildConnections[gnBuildConnectionCount] = {-1, 0, 0, 0, 0};

    SEMPageSymbols* pRecord = nullptr;
    if (!EngineAlloc(&pRecord, static_cast<int>(sizeof(SEMPageSymbols))))
        ThrowEngineMemoryError();
    pRecord->nConnectionCount = gnBuildConnectionCount;
    pRecord->pConnections = gpBuildConnections;
    gpSemPageSymbols = pRecord;
    gpBuildConnections = nullptr;
    FindStaffStartStrokes();
    return gnBuildConnectionCount;
}

bool IsStrokeAcrossInnerLines(int nStaff, int x)
{
    if (x < 0 || x >= gnPageWidth)
        return false;
    int nTop = ClampInt(GetStaffLineY(nStaff, 1, x), 0, gnPageHeight - 1);
    int nBottom = ClampInt(GetStaffLineY(nStaff, 3, x), 0, gnPageHeight - 1);
    return nTop <= nBottom && CountBlackInColumn(x, nTop, nBottom + 1) == nBottom + 1 - nTop;
}

int FindStaffStartStrokes()
{
    OcrAssert(gpSemPageSymbols != nullptr);
    SEMPageSymbols* pPage = gpSemPageSymbols;
    EngineFree(&pPage->pStaffStarts);
    pPage->nStaffStartCount = 0;
    int n = GetStaffCount();
    if (n <= 0)
        return 0;
    EngineAllocOrThrow(&pPage->pStaffStarts, EngineByteCount(n, static_cast<int>(sizeof(SEMStaffStart))));
    const int d = Sp(250);
    const int nApart = Sp(50);
    for (int s = 0; s < n; ++s) {
        const int c = GetStaffLeft(s) + Sp(50);
        int nFirst = -1;
        for (int x = c; x < c + d && nFirst < 0; ++x) {
            if (IsStrokeAcrossInnerLines(s, x))
                nFirst = x;
        }
        if (nFirst < 0)
            continue;
        int nLast = nFirst;
        for (int x = c + d - 1; x > nFirst; --x) {
            if (IsStrokeAcrossInnerLines(s, x)) {
                nLast = x;
                break;
            }
        }
        if (nLast - nFirst <= nApart)
            continue;
        pPage->pStaffStarts[pPage->nStaffStartCount++] = {GetStaffSystem(s), GetStaffIndexInSystem(s),
                                                          PixelsToResult(nFirst)};
    }
    return pPage->nStaffStartCount;
}

void FindBarlineGroups(int nSystem)
{
    int n = GetSystemStaffCount(nSystem);
    int i = 0;
    while (i < n - 1) {
        int j = n - 1;
        for (; j > i; --j) {
            if (AreStavesJoinedByBarline(GetSystemStaff(nSystem, i), GetSystemStaff(nSystem, j)))
                break;
        }
        if (j > i) {
            AppendConnection(nSystem, 0, 1, i, j);
            i = j + 1;
        } else {
            ++i;
        }
    }
}

void FindBracketGroups(int nSystem)
{
    // Each pair of neighbours is tested on its own: a test over a wider range would read a piano's brace,
    // which fills most of the rows between a voice staff and the piano's lower staff, as the voice's too.
    const int n = GetSystemStaffCount(nSystem);
    int i = 0;
    while (i < n - 1) {
        const int nKind = ClassifyStaffConnection(GetSystemStaff(nSystem, i), GetSystemStaff(nSystem, i + 1));
        if (nKind == 0) {
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < n - 1 &&
               ClassifyStaffConnection(GetSystemStaff(nSystem, j), GetSystemStaff(nSystem, j + 1)) == nKind)
            ++j;
        AppendConnection(nSystem, nKind, 0, i, j);
        i = j;
    }
}

int StaffGap(int i, int j)
{
    int x = (GetStaffLeft(i) + GetStaffRight(i) + GetStaffLeft(j) + GetStaffRight(j)) / 4;
    return GetStaffLineY(j, 4, x) - GetStaffLineY(i, 0, x);
}

bool AreStavesJoinedByBarline(int nFirst, int nLast)
{
    int nStaves = GetStaffCount();
    if (nFirst < 0 || nFirst >= nStaves - 1 || nLast <= 0 || nLast >= nStaves || nFirst >= nLast)
        return false;
    int nWidth = GetPageWidth();
    int nShift = FixToInt(StaffGap(nFirst, nLast) * GetGlobalSlant());
    int w = Sp(60) * (nLast - nFirst);
    int h = Sp(50);
    int s = Sp(100);
    int nMin = MaxInt(MinInt(GetStaffLeft(nFirst), GetStaffLeft(nLast)) + Sp(400), 0);
    int nMax = MinInt(MaxInt(GetStaffRight(nFirst), GetStaffRight(nLast)) + s, nWidth);
    for (int i = nMax - 1; i >= nMin; --i) {
        int b = GetStaffLineY(nLast, 4, i);
        int m = i + nShift;
        int t = GetStaffLineY(nFirst, 0, ClampInt(m, 0, nWidth - 1));
        int nMid = (b + t) / 2;
        int c0 = (m + i - w) / 2;
        if (!HasBlackInRect(nMid, c0, nMid + h, c0 + w) || !HasBlackInRect(nMid - h, c0, nMid, c0 + w))
            continue;
        int nGap = i < GetStaffRight(nLast) - s ? h : s;
        int jFrom = ClampInt(m - w, 0, nWidth - 1);
        int jTo = ClampInt(m + w, 0, nWidth);
        if (EveryLineBreaks(t, jFrom, jTo, b, i, nGap))
            continue;
        for (int j = jFrom; j < jTo; ++j) {
            if (IsBlackLineBetween(t, j, b, i, nGap))
                return true;
        }
    }
    return false;
}

bool IsBlackLineBetween(int nTopRow, int nTopColumn, int nBottomRow, int nBottomColumn, int nTolerance)
{
    int nRows = nBottomRow - nTopRow + 1;
    if (nRows <= 0)
        return false;
    int nMisses = 0;
    int nConsecutive = 0;
    for (int y = nTopRow; y <= nBottomRow; ++y) {
        int x = nTopColumn + RoundDiv((y - nTopRow) * (nBottomColumn - nTopColumn), nBottomRow - nTopRow);
        // The two pixels left of and at the line's column, read directly: this runs for every row of
        // every pair of columns the staff joins weigh.
        if (!GetPagePixel(y, x - 1) && !GetPagePixel(y, x)) {
            ++nMisses;
            if (++nConsecutive > nTolerance)
                return false;
        } else {
            nConsecutive = 0;
        }
    }
    return nMisses * 4 < nRows;
}

int ClassifyStaffConnection(int i, int j)
{
    int nMid = (GetStaffLeft(i) + GetStaffLeft(j)) / 2;
    int nLimit = MaxInt(nMid - Sp(200), 0);
    int nTol = Sp(10);
    int nTop = GetStaffLineY(i, 0, nMid);
    int nBottom = GetStaffLineY(j, 4, nMid);
    int nMargin = MinInt((nBottom - nTop) / 4, Sp(800));
    int nFirstRow = nTop + nMargin;
    int nLastRow = nBottom - nMargin;
    int n = nLastRow - nFirstRow + 1;
    // Rows the page does not have (a staff table without its page, a staff at the page's edge) hold no edge.
    if (!gpPageBitmap || n <= 0 || nFirstRow < 0 || nLastRow >= GetPageHeight() || nMid <= 0 ||
        nMid >= GetPageWidth())
        return 0;

    // Centres of lines 1 and 2 per row; the scan covers at most a few staff heights of rows.
    double dSum1 = 0, dSum2 = 0;
    int nCount1 = 0, nCount2 = 0;
    int* pnCentres1 = nullptr;
    int* pnCentres2 = nullptr;
    EngineAllocOrThrow(&pnCentres1, EngineByteCount(n, static_cast<int>(sizeof(int))));
    if (!EngineAlloc(&pnCentres2, EngineByteCount(n, static_cast<int>(sizeof(int))))) {
        EngineFree(&pnCentres1);
        ThrowEngineMemoryError();
    }
    // The row of each line-1 centre, for the bend test below.
    std::vector<int> rows1;
    rows1.reserve(static_cast<size_t>(n));
    // Rows with a third stroke left of the staff's start: a name's letters or more lines than a double
    // bracket has. On a noisy page a speck beside a brace makes a row look so now and then; only where many
    // rows do does the edge hold something else.
    int nCrowdedRows = 0;
    bool bStopped = false;
    int nEmptyRun = 0;
    for (int y = nFirstRow; y <= nLastRow && !bStopped; ++y) {
        int c = FindRunStartLeft(y, nMid, nLimit); // past the black run under mid
        if (c <= nLimit && GetPagePixel(y, c)) {
            nEmptyRun = 0;
            continue;
        }
        int g = FindGapStartLeft(y, c, nLimit);
        if (!GetPagePixel(y, g)) {
            // No black left of mid at all.
            if (++nEmptyRun >= Sp(400))
                bStopped = true;
            continue;
        }
        nEmptyRun = 0;
        int s1 = FindRunStartLeft(y, g, nLimit);
        int nStart1 = GetPagePixel(y, s1) ? s1 : s1 + 1;
        pnCentres1[nCount1++] = (nStart1 + g) / 2;
        rows1.push_back(y);
        dSum1 += (nStart1 + g) / 2;
        if (s1 <= nLimit)
            continue;
        int g2 = FindGapStartLeft(y, s1, nLimit);
        if (!GetPagePixel(y, g2))
            continue;
        int s2 = FindRunStartLeft(y, g2, nLimit);
        int nStart2 = GetPagePixel(y, s2) ? s2 : s2 + 1;
        pnCentres2[nCount2++] = (nStart2 + g2) / 2;
        dSum2 += (nStart2 + g2) / 2;
        if (s2 <= nLimit)
            continue;
        int g3 = FindGapStartLeft(y, s2, nLimit);
        if (GetPagePixel(y, g3))
            ++nCrowdedRows;
    }

    const bool bCrowded = nCrowdedRows * 10 > n;
    int nResult;
    if (nCount1 < n / 2 || bStopped || bCrowded) {
        nResult = 0;
    } else {
        double dMean1 = dSum1 / nCount1;
        double dDev1 = 0;
        for (int k = 0; k < nCount1; ++k)
            dDev1 += std::fabs(pnCentres1[k] - dMean1);
        if (dDev1 >= static_cast<double>(nTol) * nCount1 ||
            BendsLeftInTheMiddle(pnCentres1, rows1, nFirstRow, nLastRow, MaxInt(Sp(15), 2))) {
            nResult = 1;
        } else if (nCount2 < n / 2) {
            nResult = 2;
        } else {
            double dMean2 = dSum2 / nCount2;
            double dDev2 = 0;
            for (int k = 0; k < nCount2; ++k)
                dDev2 += std::fabs(pnCentres2[k] - dMean2);
            nResult = dDev2 < static_cast<double>(nTol) * nCount2 ? 3 : 2;
        }
    }
    EngineFree(&pnCentres1);
    EngineFree(&pnCentres2);
    return nResult;
}

EngineRect GetAllStavesRect()
{
    int n = GetStaffCount();
    if (n == 0)
        return {0, 0, 0, 0};
    int nLeft = 0x7FFFFFFF;
    int nRight = 0;
    for (int s = 0; s < n; ++s) {
        nLeft = MinInt(nLeft, GetStaffLeft(s) - SpacingPixels(s, 4));
        nRight = MaxInt(nRight, GetStaffRight(s) + SpacingPixels(s, 4));
    }
    int nFirstMid = (GetStaffLeft(0) + GetStaffRight(0)) / 2;
    int nLastMid = (GetStaffLeft(n - 1) + GetStaffRight(n - 1)) / 2;
    EngineRect rect;
    rect.left = MaxInt(nLeft, 0);
    rect.right = MinInt(nRight, GetPageWidth());
    rect.top = MaxInt(GetStaffLineY(0, 0, nFirstMid) - SpacingPixels(0, 10), 0);
    rect.bottom = MinInt(GetStaffLineY(n - 1, 4, nLastMid) + SpacingPixels(n - 1, 8), GetPageHeight());
    return rect;
}

EngineRect GetResegmentRect()
{
    EngineRect rect = GetAllStavesRect();
    if (GetStaffCount() == 0)
        return rect;
    int nFirstMid = (GetStaffLeft(0) + GetStaffRight(0)) / 2;
    rect.top = MaxInt(GetStaffLineY(0, 0, nFirstMid) - SpacingPixels(0, 16), 0);
    return rect;
}

bool IsPointNearStaff(int y, int x, int nMarginPercent)
{
    int s = GetNearestStaff(y, x);
    int e = ScaleByStaffSpace(nMarginPercent);
    if (y < GetStaffLineY(s, 0, x) - e || y > GetStaffLineY(s, 4, x) + e)
        return false;
    return GetStaffLeft(s) <= x && x <= GetStaffRight(s);
}

int FindRunStartLeft(int nRow, int nColumn, int nLimit)
{
    return FindColourLeft(nRow, nColumn, nLimit, false);
}

int FindGapStartLeft(int nRow, int nColumn, int nLimit)
{
    return FindColourLeft(nRow, nColumn, nLimit, true);
}
