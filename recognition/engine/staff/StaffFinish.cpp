#include "recognition/engine/staff/StaffFinish.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/EnginePipeline.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/staff/BlackLineLinks.h"
#include "recognition/engine/staff/StaffConnections.h"
#include "recognition/engine/staff/StaffLineRebuild.h"
#include "recognition/engine/staff/StaffStructures.h"
#include "recognition/engine/staff/StaffSystems.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/staff/StaveLineFlags.h"

#include <cstdlib>
#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

struct RowCluster
{
    int nSum;
    int nHits;
    int nMinColumn;
    int nMaxColumn;
    int nLastColumn;
};

constexpr int kMaxRowClusters = 256;

// The limits of one one-line search (pixels).
struct OneLineSearch
{
    int S;
    int T;
    int L;
    int R;
    int W;
    int nStep;
    int nCols;
    int nRunMax;
    int nRowTol;
    int nMinLen;
    int nGapTol;
    int nInkTol;
    int nGap;
    int nMeanSpacing; // 22.10
    int nMeanThick;   // 22.10
};

OneLineSearch g;
RowCluster* gpRowClusters = nullptr;
int gnRowClusterNum = 0;

inline bool IsFiveLine(int s)
{
    return !gpstStaff[s].bOneLine;
}

int TopLineAtCentre(int s)
{
    const STAFF& staff = gpstStaff[s];
    return FixToInt(staff.pnLineY[0][(staff.nLeft + staff.nRight) / 2]);
}

int BottomLineAtCentre(int s)
{
    const STAFF& staff = gpstStaff[s];
    return FixToInt(staff.pnLineY[4][(staff.nLeft + staff.nRight) / 2]);
}

bool HasInkNearRow(int y, int x, int nTol)
{
    return CountBlackInColumn(x, MaxInt(y - nTol, 0), MinInt(y + nTol + 1, gnPageHeight)) > 0;
}

// The gaps between consecutive five-line staves (and above the first, below the last) in which
// one-line staves are sought; nFrom and nTo inclusive.
int ListGaps(int* pnFrom, int* pnTo, int nMax)
{
    int n = 0;
    int nFrom = 2 * g.S;
    for (int s = 0; s < gnStaffNum && n < nMax; ++s) {
        if (!IsFiveLine(s))
            continue;
        pnFrom[n] = nFrom;
        pnTo[n] = TopLineAtCentre(s) - 2 * g.S;
        ++n;
        nFrom = BottomLineAtCentre(s) + 2 * g.S;
    }
    if (n < nMax) {
        pnFrom[n] = nFrom;
        pnTo[n] = gnPageHeight - 2 * g.S;
        ++n;
    }
    return n;
}

bool HasFiveLineStaves()
{
    for (int s = 0; s < gnStaffNum; ++s) {
        if (IsFiveLine(s))
            return true;
    }
    return false;
}

bool IsBetweenStaves(int c)
{
    if (!HasFiveLineStaves())
        return true;
    int from[2048];
    int to[2048];
    int n = ListGaps(from, to, 2048);
    for (int i = 0; i < n; ++i) {
        if (to[i] - from[i] >= 3 * g.S && c >= from[i] && c <= to[i])
            return true;
    }
    return false;
}

bool IsInStaffZone(int x, int y)
{
    int nMargin = g.S == 0 ? 2 : 3 * g.S;
    for (int s = 0; s < gnStaffNum; ++s) {
        const STAFF& staff = gpstStaff[s];
        if (staff.bOneLine || x < staff.nLeft || x >= staff.nRight)
            continue;
        int y0 = staff.pnLineY[0][x];
        int y4 = staff.pnLineY[4][x];
        if (y0 < 0 || y4 < 0)
            continue;
        if (FixToInt(y0) - nMargin <= y && y <= FixToInt(y4) + nMargin)
            return true;
    }
    return false;
}

bool IsClearOfStaves(int x0, int x1, int y)
{
    for (int i = 0; i <= 4; ++i) {
        if (IsInStaffZone(x0 + (x1 - x0) * i / 4, y))
            return false;
    }
    return true;
}

void AddRowCluster(int c, int x)
{
    for (int i = 0; i < gnRowClusterNum; ++i) {
        RowCluster& cl = gpRowClusters[i];
        if (cl.nHits > 0 && std::abs(cl.nSum / cl.nHits - c) <= g.nRowTol) {
            cl.nSum += c;
            ++cl.nHits;
            cl.nMinColumn = MinInt(cl.nMinColumn, x);
            cl.nMaxColumn = MaxInt(cl.nMaxColumn, x);
            cl.nLastColumn = x;
            return;
        }
    }
    if (gnRowClusterNum < kMaxRowClusters)
        gpRowClusters[gnRowClusterNum++] = {c, 1, x, x, x};
}

bool TraceHorizontalLine(int y, int xs, int* px0, int* px1)
{
    int nWidth = gnPageWidth;
    // Walking outwards, a stretch of more than gapTol columns without ink ends the line; the end
    // is the last inked column before that stretch, or the page edge when none is met.
    int x0 = 0;
    int nLastInk = xs;
    int nGapRun = 0;
    for (int x = xs; x >= 0; --x) {
        if (HasInkNearRow(y, x, g.nInkTol)) {
            nGapRun = 0;
            nLastInk = x;
        } else if (++nGapRun > g.nGapTol) {
            x0 = nLastInk;
            break;
        }
    }
    int x1 = nWidth - 1;
    nLastInk = xs;
    nGapRun = 0;
    for (int x = xs; x < nWidth; ++x) {
        if (HasInkNearRow(y, x, g.nInkTol)) {
            nGapRun = 0;
            nLastInk = x;
        } else if (++nGapRun > g.nGapTol) {
            x1 = nLastInk;
            break;
        }
    }
    *px0 = x0;
    *px1 = x1;
    return x0 < x1;
}

bool SpansLikeStaves(int x0, int x1)
{
    int64_t nW = 0;
    int64_t nL = 0;
    int64_t nR = 0;
    int n = 0;
    for (int s = 0; s < gnStaffNum; ++s) {
        const STAFF& staff = gpstStaff[s];
        if (staff.bOneLine || staff.nRight <= staff.nLeft)
            continue;
        nW += staff.nRight - staff.nLeft;
        nL += staff.nLeft;
        nR += staff.nRight - 1;
        ++n;
    }
    if (n == 0)
        return true;
    int w = static_cast<int>(nW / n);
    int l = static_cast<int>(nL / n);
    int r = static_cast<int>(nR / n);
    int nWide = MaxInt(w / 6, 6 * g.S);
    int nEdge = MaxInt(w / 8, 6 * g.S);
    return std::abs(x1 - x0 + 1 - w) <= nWide && std::abs(x0 - l) <= nEdge && std::abs(x1 - r) <= nEdge;
}

bool IsMostlyInked(int y, int x0, int x1)
{
    int nTol = MaxInt(g.T / 2, 1);
    int nHits = 0;
    int nColumns = 0;
    int nGapRun = 0;
    int nLongest = 0;
    for (int x = x0; x <= x1; ++x) {
        ++nColumns;
        if (HasInkNearRow(y, x, nTol)) {
            ++nHits;
            nGapRun = 0;
        } else {
            nLongest = MaxInt(nLongest, ++nGapRun);
        }
    }
    return 20 * nHits >= 17 * nColumns && nLongest <= MaxInt(g.S, 4);
}

bool IsCrossedAt(int y, int x)
{
    int nTop = MaxInt(y - g.S, 0);
    int nBottom = MinInt(y + g.S, gnPageHeight - 1);
    // What crosses a one-line staff (bar lines, note heads on the line) reaches a third of a space beyond
    // it on both sides. The edges of a line drawn thicker than the staff lines (a pedal or bracket line on
    // a darkened page, whose notches and hooks rise from it) do not.
    int nReach = MaxInt(g.T, g.S / 3);
    if (CountBlackInColumn(x, nTop, y - nReach) <= 0)
        return false;
    if (CountBlackInColumn(x, y + MaxInt(g.T + 1, g.S / 3), nBottom + 1) <= 0)
        return false;
    return CountBlackInColumn(x, nTop, nBottom + 1) + 2 >= MaxInt(g.S / 2, 4);
}

bool IsCrossedByStrokes(int y, int x0, int x1)
{
    int e = MaxInt((x1 - x0 + 1) / 12, 3 * g.S);
    int nStretches = 0;
    bool bInner = false;
    bool bIn = false;
    for (int x = x0; x <= x1; ++x) {
        bool bCrossed = IsCrossedAt(y, x);
        if (bCrossed && !bIn) {
            ++nStretches;
            if (x >= x0 + e && x <= x1 - e)
                bInner = true;
        }
        bIn = bCrossed;
    }
    return nStretches >= 3 && bInner;
}

bool IsAboveFirstStaff(int y)
{
    for (int s = 0; s < gnStaffNum; ++s) {
        if (IsFiveLine(s))
            return y < TopLineAtCentre(s) - 2 * g.S;
    }
    return false;
}

bool SpansStaffRange(int x0, int x1)
{
    int f = MaxInt(g.W / 12, 4 * g.S);
    return 4 * (x1 - x0 + 1) >= 3 * g.W && std::abs(x0 - g.L) <= f && std::abs(x1 - (g.R - 1)) <= f;
}

bool RowIsInked(int y, int x0, int x1, int nTol)
{
    if (y < 0 || y >= gnPageHeight || x1 < x0)
        return false;
    int f = MaxInt((x1 - x0 + 1) / 64, 1);
    int nSamples = 0;
    int nHits = 0;
    for (int x = x0; x <= x1; x += f) {
        ++nSamples;
        if (HasInkNearRow(y, x, nTol))
            ++nHits;
    }
    return 3 * nHits >= nSamples;
}

bool HasParallelLines(int x0, int x1, int y)
{
    return RowIsInked(y - g.S, x0, x1, g.nInkTol) && RowIsInked(y - 2 * g.S, x0, x1, g.nInkTol) &&
           RowIsInked(y + g.S, x0, x1, g.nInkTol) && RowIsInked(y + 2 * g.S, x0, x1, g.nInkTol);
}

bool IsOnOneLineStaff(int n, int nTol)
{
    for (int s = 0; s < gnStaffNum; ++s) {
        const STAFF& staff = gpstStaff[s];
        if (!staff.bOneLine)
            continue;
        if (std::abs(FixToInt(staff.pnLineY[2][(staff.nLeft + staff.nRight) / 2]) - n) <= nTol)
            return true;
    }
    return false;
}

bool RowHasInk(int n, int L, int R, int nTol, int nStep)
{
    int nSamples = 0;
    int nHits = 0;
    for (int x = L; x < R; x += nStep) {
        ++nSamples;
        if (HasInkNearRow(n, x, nTol))
            ++nHits;
    }
    return nSamples > 0 && 3 * nHits >= nSamples;
}

// The row where a vertical stroke through (y, x) ends going in direction dy (-1 up, +1 down): the ink is
// followed a column aside where a slanted page moves it; gaps of a row or two (a staff line's edge, noise)
// are bridged.
int FollowStroke(int y, int x, int dy, int nLimit)
{
    int nLast = y;
    int nMissed = 0;
    for (int r = y + dy; r >= 0 && r < gnPageHeight && std::abs(r - y) <= nLimit; r += dy) {
        bool bInk = false;
        for (int c : {x, x - 1, x + 1}) {
            if (c >= 0 && c < gnPageWidth && GetPagePixel(r, c)) {
                x = c;
                bInk = true;
                break;
            }
        }
        if (bInk) {
            nLast = r;
            nMissed = 0;
        } else if (++nMissed > 2) {
            break;
        }
    }
    return nLast;
}

// The five-line staff nearest row y at column x, -1 when there is none.
int NearestFiveLineStaff(int y, int x)
{
    int nBest = -1;
    int nBestDistance = 0;
    for (int s = 0; s < gnStaffNum; ++s) {
        const STAFF& staff = gpstStaff[s];
        if (staff.bOneLine || x < staff.nLeft || x >= staff.nRight)
            continue;
        int nDistance =
            MinInt(std::abs(FixToInt(staff.pnLineY[0][x]) - y), std::abs(FixToInt(staff.pnLineY[4][x]) - y));
        if (nBest < 0 || nDistance < nBestDistance) {
            nBest = s;
            nBestDistance = nDistance;
        }
    }
    return nBest;
}

// Whether a bar line meets the line at column x: a stroke crossing it by most of a space on both sides (as a
// one-line staff's own bar lines do), or one that runs on from it through the whole neighbouring staff (a
// bar line of the system). A stem ends at its beam, and its head lies short of the staff's far line.
bool IsBarLineStrokeAt(int y, int x)
{
    if (!HasInkNearRow(y, x, g.T))
        return false;
    int nReach = g.S / 2;
    int nSystemReach = 24 * g.S;
    int nTop = FollowStroke(y, x, -1, nSystemReach);
    int nBottom = FollowStroke(y, x, 1, nSystemReach);
    // The band of the line itself, a little aside: a stroke must reach beyond it (a stem ends at its beam).
    int nBandTop = y;
    int nBandBottom = y;
    for (int c : {x - g.S / 2, x + g.S / 2}) {
        if (c >= 0 && c < gnPageWidth && HasInkNearRow(y, c, g.T)) {
            nBandTop = MinInt(nBandTop, FollowStroke(y, c, -1, g.S));
            nBandBottom = MaxInt(nBandBottom, FollowStroke(y, c, 1, g.S));
        }
    }
    if (nTop <= nBandTop - nReach && nBottom >= nBandBottom + nReach)
        return true;
    int s = NearestFiveLineStaff(y, x);
    if (s < 0)
        return false;
    int nFirst = FixToInt(gpstStaff[s].pnLineY[0][x]);
    int nLast = FixToInt(gpstStaff[s].pnLineY[4][x]);
    if (nFirst > y)
        return nBottom >= nLast - g.T;
    return nTop <= nFirst + g.T;
}

// A one-line staff is more than a long stroke: bar lines meet it, at least two.
bool IsMetByBarLines(int y, int x0, int x1)
{
    int nStrokes = 0;
    bool bIn = false;
    for (int x = x0; x <= x1; ++x) {
        bool bStroke = IsBarLineStrokeAt(y, x);
        if (bStroke && !bIn)
            ++nStrokes;
        bIn = bStroke;
        if (nStrokes >= 2)
            return true;
    }
    return false;
}

// The line test of row y from a start column; the line's ends on success.
bool TestOneLine(int y, int xs, int* px0, int* px1)
{
    int x0;
    int x1;
    if (!TraceHorizontalLine(y, xs, &x0, &x1))
        return false;
    RaiseTo(g.L, &x0);
    LowerTo(&x1, g.R - 1);
    if (x1 - x0 + 1 < g.nMinLen || !SpansLikeStaves(x0, x1) || !IsMostlyInked(y, x0, x1) ||
        !IsCrossedByStrokes(y, x0, x1))
        return false;
    if (IsAboveFirstStaff(y) && !SpansStaffRange(x0, x1))
        return false;
    if (HasParallelLines(x0, x1, y) || !IsMetByBarLines(y, x0, x1))
        return false;
    *px0 = x0;
    *px1 = x1;
    return true;
}

bool SetUpOneLineSearch()
{
    int64_t nSpacingSum = 0;
    int64_t nThickSum = 0;
    int n = 0;
    g.L = gnStaffNum > 0 ? gpstStaff[0].nLeft : 0;
    g.R = gnStaffNum > 0 ? gpstStaff[0].nRight : gnPageWidth;
    for (int s = 0; s < gnStaffNum; ++s) {
        const STAFF& staff = gpstStaff[s];
        g.L = MinInt(g.L, staff.nLeft);
        g.R = MaxInt(g.R, staff.nRight);
        if (staff.bOneLine)
            continue;
        nSpacingSum += staff.nSpacing;
        nThickSum += staff.nLineThick;
        ++n;
    }
    if (n > 0) {
        g.nMeanSpacing = static_cast<int>(nSpacingSum / n);
        g.nMeanThick = static_cast<int>(nThickSum / n);
        g.S = FixToInt(g.nMeanSpacing);
        g.T = MaxInt(FixToInt(g.nMeanThick), 1);
    } else {
        int nThick = gnAvgLinkHeight > 0 ? gnAvgLinkHeight : 1024;
        g.T = MaxInt(FixToInt(nThick), 1);
        g.S = MaxInt(5 * g.T, 8);
        g.nMeanSpacing = g.S * 1024;
        g.nMeanThick = nThick;
    }
    g.W = g.R - g.L;
    g.nStep = MaxInt(g.S / 2, 8);
    g.nCols = MaxInt(g.W / g.nStep, 1);
    g.nRunMax = MaxInt(3 * g.T, 2);
    g.nRowTol = MaxInt(3 * g.T, 2);
    g.nMinLen = MaxInt(8 * g.S, g.W / 5);
    g.nGapTol = MaxInt(4 * g.T, 8);
    g.nInkTol = MaxInt(g.T, 1);
    g.nGap = MaxInt(2 * g.T, 2);
    return g.S > 0 && g.T > 0 && g.L < g.R;
}

void AddIfClear(int y, int x0, int x1)
{
    if (!IsInStaffZone((x0 + x1) / 2, y) && IsClearOfStaves(x0, x1, y))
        AddOneLineStaff(x0, x1, y, g.T, g.nGap, g.nMeanSpacing, g.nMeanThick);
}

void ColumnPass()
{
    gnRowClusterNum = 0;
    int nHeight = gnPageHeight;
    for (int x = g.L; x < g.R; x += g.nStep) {
        int r = 0;
        while (r < nHeight) {
            if (GetPagePixel(r, x)) {
                int nTop = r;
                int nEnd = FindBlackRunBottom(r, x, nHeight);
                int nLength = nEnd - nTop;
                if (nLength > 0 && nLength <= g.nRunMax) {
                    int c = (nTop + nEnd - 1) / 2;
                    if (IsBetweenStaves(c) && !IsInStaffZone(x, c))
                        AddRowCluster(c, x);
                }
                r = nEnd;
            } else {
                r = FindNextBlackBelow(r, x, nHeight - 1);
            }
        }
    }
    int nMinHits = MaxInt(g.nCols / 20, 4);
    int nFound = gnRowClusterNum;
    for (int i = 0; i < nFound; ++i) {
        RowCluster cl = gpRowClusters[i];
        if (cl.nHits < nMinHits)
            continue;
        int y = cl.nSum / cl.nHits;
        int xs = cl.nLastColumn;
        if (xs < g.L || xs >= g.R)
            xs = (cl.nMinColumn + cl.nMaxColumn) / 2;
        if (!HasInkNearRow(y, xs, g.nInkTol)) {
            int x = cl.nMinColumn;
            while (x <= cl.nMaxColumn && !HasInkNearRow(y, x, g.nInkTol))
                x += g.nStep;
            if (x > cl.nMaxColumn)
                continue;
            xs = x;
        }
        int x0;
        int x1;
        if (TestOneLine(y, xs, &x0, &x1))
            AddIfClear(y, x0, x1);
    }
}

void GapPass()
{
    int from[2048];
    int to[2048];
    int n = ListGaps(from, to, 2048);
    for (int i = 0; i < n; ++i) {
        if (to[i] - from[i] < 3 * g.S)
            continue;
        int nLast = -1000000;
        for (int row = MaxInt(from[i], 0); row <= to[i] && row < gnPageHeight; ++row) {
            if (IsOnOneLineStaff(row, g.nRowTol) || row - nLast <= g.nRowTol ||
                !RowHasInk(row, g.L, g.R, g.nInkTol, g.nStep))
                continue;
            int x0;
            int x1;
            if (!TestOneLine(row, (g.L + g.R) / 2, &x0, &x1) || IsInStaffZone((x0 + x1) / 2, row))
                continue;
            AddOneLineStaff(x0, x1, row, g.T, g.nGap, g.nMeanSpacing, g.nMeanThick);
            nLast = row;
        }
    }
}

// Width of the ink run through (y, x), at most nMax + 1.
int InkRunWidth(int y, int x, int nMax)
{
    if (!GetPagePixel(y, x))
        return 0;
    int nWidth = 1;
    for (int c = x - 1; c >= 0 && GetPagePixel(y, c) && nWidth <= nMax; --c)
        ++nWidth;
    for (int c = x + 1; c < gnPageWidth && GetPagePixel(y, c) && nWidth <= nMax; ++c)
        ++nWidth;
    return nWidth;
}

// Without a five-line staff the page has no staff space to lend its one-line staves, and the guess from
// the line thickness is far off. A one-line staff's bar lines reach a space above and below its line:
// the median length of the thin strokes crossing the line evenly on both sides gives the space. Heads on
// the line are as wide as a space at half their height, stems go one way only.
void SpaceOneLineStavesByTheirBarLines()
{
    std::vector<int> lengths;
    int nThin = MaxInt(3 * g.T, 4);
    for (int s = 0; s < gnStaffNum; ++s) {
        const STAFF& staff = gpstStaff[s];
        for (int x = staff.nLeft; x < staff.nRight; ++x) {
            int y = FixToInt(staff.pnLineY[2][x]);
            if (!HasInkNearRow(y, x, g.T))
                continue;
            int nUp = y - FollowStroke(y, x, -1, 16 * g.S);
            int nDown = FollowStroke(y, x, 1, 16 * g.S) - y;
            int nReach = (nUp + nDown) / 2;
            if (nUp <= 2 * g.T || nDown <= 2 * g.T || std::abs(nUp - nDown) > MaxInt(2 * g.T, nReach / 5))
                continue;
            if (InkRunWidth(y - nUp / 2, x, nThin) > nThin || InkRunWidth(y + nDown / 2, x, nThin) > nThin)
                continue;
            lengths.push_back(nUp + nDown + 1);
        }
    }
    if (lengths.empty())
        return;
    std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2),
                     lengths.end());
    // The stroke is two spaces and the line's thickness long.
    int nSpacing = (lengths[lengths.size() / 2] * 1024 - g.nMeanThick) / 2;
    if (nSpacing < 4 * 1024)
        return;
    for (int s = 0; s < gnStaffNum; ++s)
        gpstStaff[s].nSpacing = nSpacing;
}

} // namespace

void AddOneLineStaff(int x0, int x1, int y, int T, int nGap, int nSpacing, int nThickness)
{
    STAFF* pStaff = AppendStaffRecord();
    for (int x = x0; x <= x1; ++x) {
        for (int k = 0; k < 5; ++k)
            pStaff->pnLineY[k][x] = MaxInt(0, y + nGap * (k - 2)) * 1024;
        pStaff->pnLineRun[2][2 * x] = y - T / 2;
        pStaff->pnLineRun[2][2 * x + 1] = y + T / 2;
    }
    pStaff->nLeft = x0;
    pStaff->nRight = x1 + 1;
    pStaff->nLineThick = nThickness;
    pStaff->nThickDev = gnLinkHeightDev + 512;
    pStaff->nSpacing = nSpacing;
    pStaff->bOneLine = 1;
    ExtendStaffLines(pStaff);
    SortInLastStaff();
    NumberSystems();
}

void FindOneLineStaves()
{
    for (int s = 0; s < gnStaffNum; ++s)
        ExtendStaffLines(&gpstStaff[s]);
    if (!SetUpOneLineSearch())
        return;
    if (!EngineAlloc(&gpRowClusters, kMaxRowClusters * static_cast<int>(sizeof(RowCluster))))
        return;
    try {
        ColumnPass();
    } catch (...) {
        EngineFree(&gpRowClusters);
        throw;
    }
    EngineFree(&gpRowClusters);
    GapPass();
}

const char* FinishStaffs()
{
    SortAndPruneStaves();
    if (CheckProgressStop(23))
        return kEngineUserStop;
    // A percussion part has no five-line staff at all: its one-line staves are sought all the same,
    // and only a page with neither kind is unreadable.
    FindOneLineStaves();
    if (gnStaffNum <= 0)
        return kEngineError;
    if (!HasFiveLineStaves())
        SpaceOneLineStavesByTheirBarLines();
    SetPageStaffSpacing(MeasurePageStaffSpacing());
    SetMaxStaffSpacing(MeasureMaxStaffSpacing());
    FindStaffExtents();
    NumberSystems();
    // The brace, bracket and bar-line groups of every system, kept for the result tree.
    CreatePageSymbolLists();
    AlignSystemStaffEnds();
    MarkRunsOnStaveLines();
    return nullptr;
}
