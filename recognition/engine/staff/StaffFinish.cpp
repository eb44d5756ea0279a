#include "recognition/engine/staff/StaffFinish.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/staff/BlackLineLinks.h"
#include "recognition/engine/staff/StaffConnections.h"
#include "recognition/engine/staff/StaffLineRebuild.h"
#include "recognition/engine/staff/StaffStructures.h"
#include "recognition/engine/staff/StaffSystems.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/staff/StaveLineFlags.h"

#include <cmath>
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
    int nSlant;       // the page's lines' change of row per column, 22.10
    int nOrigin;      // the column at which a line's row is given
};

thread_local OneLineSearch g;
thread_local RowCluster* gpRowClusters = nullptr;
thread_local int gnRowClusterNum = 0;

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

// The course of the line under test, column by column, as its ink was followed: no page is turned by
// exactly the slant measured, and a line drawn with a slant steps a row at a time.
struct LineCourse
{
    bool bActive = false;
    int y = 0; // the row at the origin column the course was traced for
    int x0 = 0;
    int x1 = -1;
    std::vector<int> rows;    // by page column
    std::vector<char> clean;  // whether the column holds only the line's ink there
};

thread_local LineCourse gCourse;

// A line is sought and followed along the page's slant: on a page turned two degrees a line leaves a
// row within fifty columns. Rows of lines are given at the origin column; this is the row at column x,
// on the course of the line under test where one is traced (a row nearby keeps its distance from it).
int LineRow(int y, int x)
{
    if (gCourse.bActive && x >= gCourse.x0 && x <= gCourse.x1)
        return gCourse.rows[static_cast<size_t>(x)] + (y - gCourse.y);
    return y + static_cast<int>((static_cast<int64_t>(g.nSlant) * (x - g.nOrigin) + 512) >> 10);
}

// The black run of column x nearest row y within nTol rows of it: its top and its end (the first white row
// below). False when no ink lies that near.
bool RunNearRow(int y, int x, int nTol, int* pnTop, int* pnEnd)
{
    int nBest = -1;
    for (int d = 0; d <= nTol && nBest < 0; ++d) {
        for (int r : {y - d, y + d}) {
            if (r >= 0 && r < gnPageHeight && GetPagePixel(r, x)) {
                nBest = r;
                break;
            }
        }
    }
    if (nBest < 0)
        return false;
    int nTop = nBest;
    while (nTop > 0 && GetPagePixel(nTop - 1, x))
        --nTop;
    *pnTop = nTop;
    *pnEnd = FindBlackRunBottom(nBest, x, gnPageHeight);
    return true;
}

// A run of the line itself in column x where a line's centre is expected at nCentre (22.10): no longer
// than nMaxRun, and its centre within a row and a half of the expected one, so that the line may step a
// row where it is drawn slanted, but a stroke that only touches it does not lead its course away.
bool LineRunAt(int64_t nCentre, int x, int nTol, int nMaxRun, int* pnTop, int* pnEnd)
{
    int nTop;
    int nEnd;
    if (!RunNearRow(static_cast<int>(nCentre >> 10), x, nTol, &nTop, &nEnd) || nEnd - nTop > nMaxRun)
        return false;
    if (std::abs(static_cast<int64_t>(nTop + nEnd) * 512 - nCentre) > 1536)
        return false;
    *pnTop = nTop;
    *pnEnd = nEnd;
    return true;
}

// A line found: its ends, its row at the middle column and its slant (22.10).
struct FoundLine
{
    int x0;
    int x1;
    int y;
    int nSlant;
};

int FoundLineRow(const FoundLine& line, int x)
{
    return line.y + static_cast<int>((static_cast<int64_t>(line.nSlant) * (x - (line.x0 + line.x1) / 2) + 512) >> 10);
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

bool IsClearOfStaves(const FoundLine& line)
{
    for (int i = 0; i <= 4; ++i) {
        const int x = line.x0 + (line.x1 - line.x0) * i / 4;
        if (IsInStaffZone(x, FoundLineRow(line, x)))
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

// Traces the line through row y (at the origin column) from column xs both ways and makes its course the
// one under test. Each column is looked for where the last column with only the line's ink in it puts it
// along the slant; columns crossed by other ink keep that row. Only a run as thick as a line and near that
// row leads the course on: a rest's or a slur's stroke that touches a thin line does not take it away.
bool TraceHorizontalLine(int y, int xs, int* px0, int* px1)
{
    int nWidth = gnPageWidth;
    gCourse.bActive = false;
    gCourse.rows.assign(static_cast<size_t>(nWidth), 0);
    gCourse.clean.assign(static_cast<size_t>(nWidth), 0);
    // Walking outwards, a stretch of more than gapTol columns without ink ends the line; the end
    // is the last inked column before that stretch, or the page edge when none is met.
    int anEnds[2] = {0, nWidth - 1};
    for (int nDir : {-1, 1}) {
        int64_t nLastY = static_cast<int64_t>(LineRow(y, xs)) * 1024 + 512;
        int nLastX = xs;
        int nLastInk = xs;
        int nGapRun = 0;
        for (int x = xs; x >= 0 && x < nWidth; x += nDir) {
            const int64_t nCentre = nLastY + static_cast<int64_t>(g.nSlant) * (x - nLastX);
            gCourse.rows[static_cast<size_t>(x)] = static_cast<int>(nCentre >> 10);
            int nTop;
            int nEnd;
            if (HasInkNearRow(static_cast<int>(nCentre >> 10), x, g.nInkTol)) {
                nGapRun = 0;
                nLastInk = x;
                if (LineRunAt(nCentre, x, g.nInkTol, g.T + 1, &nTop, &nEnd)) {
                    gCourse.rows[static_cast<size_t>(x)] = (nTop + nEnd - 1) / 2;
                    gCourse.clean[static_cast<size_t>(x)] = 1;
                    nLastY = static_cast<int64_t>(nTop + nEnd) * 512;
                    nLastX = x;
                }
            } else if (++nGapRun > g.nGapTol) {
                anEnds[nDir < 0 ? 0 : 1] = nLastInk;
                break;
            }
        }
    }
    gCourse.y = y;
    gCourse.x0 = anEnds[0];
    gCourse.x1 = anEnds[1];
    gCourse.bActive = true;
    *px0 = anEnds[0];
    *px1 = anEnds[1];
    return anEnds[0] < anEnds[1];
}

// The straight line through the course under test over x0..x1, fitted to its clean columns (to all where
// there are too few).
FoundLine FitCourse(int x0, int x1)
{
    const int xm = (x0 + x1) / 2;
    int nClean = 0;
    for (int x = x0; x <= x1; ++x)
        nClean += gCourse.clean[static_cast<size_t>(x)];
    std::vector<int> xs;
    std::vector<int> ys;
    for (int x = x0; x <= x1; ++x) {
        if (nClean >= 2 && !gCourse.clean[static_cast<size_t>(x)])
            continue;
        xs.push_back(x - xm);
        ys.push_back(gCourse.rows[static_cast<size_t>(x)]);
    }
    LineFitResult fit{};
    LineFit(&fit, xs.data(), ys.data(), static_cast<int>(xs.size()));
    const double dSlope = fit.dSlope;
    const double dAtMiddle = fit.dIntercept;
    return FoundLine{x0, x1, static_cast<int>(std::lround(dAtMiddle)), static_cast<int>(std::lround(dSlope * 1024))};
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
        if (HasInkNearRow(LineRow(y, x), x, nTol)) {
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
        bool bCrossed = IsCrossedAt(LineRow(y, x), x);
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
        if (HasInkNearRow(LineRow(y, x), x, nTol))
            ++nHits;
    }
    return 3 * nHits >= nSamples;
}

// Whether the line at row y is one line of a five-line staff: four more run beside it a staff space apart,
// with it in any place among them. A staff the five-line search lost (a beam group covering some of its
// lines for most of their length) still shows its other lines at the staff's spacing; each of them alone
// is long, crossed by stems and met by the bar lines, as a one-line staff is.
bool HasParallelLines(int x0, int x1, int y)
{
    for (int k = 0; k < 5; ++k) {
        bool bAll = true;
        for (int j = 0; j < 5 && bAll; ++j) {
            if (j == k)
                continue;
            const int nRow = y + static_cast<int>((static_cast<int64_t>(j - k) * g.nMeanSpacing + 512) >> 10);
            bAll = RowIsInked(nRow, x0, x1, g.nInkTol);
        }
        if (bAll)
            return true;
    }
    return false;
}

bool IsOnOneLineStaff(int n, int nTol)
{
    for (int s = 0; s < gnStaffNum; ++s) {
        const STAFF& staff = gpstStaff[s];
        if (!staff.bOneLine)
            continue;
        const int x = MinInt(MaxInt(g.nOrigin, staff.nLeft), staff.nRight - 1);
        if (std::abs(FixToInt(staff.pnLineY[2][x]) - LineRow(0, x) - n) <= nTol)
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
        if (HasInkNearRow(LineRow(n, x), x, nTol))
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
        bool bStroke = IsBarLineStrokeAt(LineRow(y, x), x);
        if (bStroke && !bIn)
            ++nStrokes;
        bIn = bStroke;
        if (nStrokes >= 2)
            return true;
    }
    return false;
}

// A one-line staff runs beside the five-line staves of its page as their lines run beside each other: its
// distance to the nearest of them stays the same from one end to the other, on a turned or a warped page
// too. The two lines of a hairpin, however long and whatever bar lines cross them, part from each other and
// from the staves along their length.
bool KeepsItsDistanceToTheStaves(const FoundLine& line)
{
    const int e = (line.x1 - line.x0) / 10;
    const int xa = line.x0 + e;
    const int xb = line.x1 - e;
    const int xm = (xa + xb) / 2;
    const int s = NearestFiveLineStaff(FoundLineRow(line, xm), xm);
    if (s < 0)
        return true;
    const STAFF& staff = gpstStaff[s];
    const int a = MaxInt(xa, staff.nLeft);
    const int b = MinInt(xb, staff.nRight - 1);
    if (b - a < (xb - xa) / 2)
        return true;
    const int k = FixToInt(staff.pnLineY[0][xm]) > FoundLineRow(line, xm) ? 0 : 4;
    if (staff.pnLineY[k][a] < 0 || staff.pnLineY[k][b] < 0)
        return true;
    const int nDistanceA = FoundLineRow(line, a) - FixToInt(staff.pnLineY[k][a]);
    const int nDistanceB = FoundLineRow(line, b) - FixToInt(staff.pnLineY[k][b]);
    return std::abs(nDistanceA - nDistanceB) <= MaxInt(g.T, g.S / 4);
}

bool TestTracedLine(int y, int xs, FoundLine* pLine)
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
    *pLine = FitCourse(x0, x1);
    return KeepsItsDistanceToTheStaves(*pLine);
}

// The line test of row y (at the origin column) from a start column; the line found on success.
bool TestOneLine(int y, int xs, FoundLine* pLine)
{
    const bool bFound = TestTracedLine(y, xs, pLine);
    gCourse.bActive = false;
    return bFound;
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
    g.nOrigin = (g.L + g.R) / 2;
    // The five-line staves' own slant where there are any, else the page's from its long strokes.
    int64_t nSlantSum = 0;
    int64_t nSlantWidth = 0;
    for (int s = 0; s < gnStaffNum; ++s) {
        const STAFF& staff = gpstStaff[s];
        if (staff.bOneLine || staff.nRight <= staff.nLeft)
            continue;
        nSlantSum += static_cast<int64_t>(staff.nSlant) * (staff.nRight - staff.nLeft);
        nSlantWidth += staff.nRight - staff.nLeft;
    }
    g.nSlant = nSlantWidth > 0 ? static_cast<int>(nSlantSum / nSlantWidth) : GetGlobalSlant();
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

void AddIfClear(const FoundLine& line)
{
    if (!IsInStaffZone((line.x0 + line.x1) / 2, line.y) && IsClearOfStaves(line))
        AddOneLineStaff(line.x0, line.x1, line.y, g.T, g.nGap, g.nMeanSpacing, g.nMeanThick, line.nSlant);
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
                        AddRowCluster(c - LineRow(0, x), x);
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
        if (!HasInkNearRow(LineRow(y, xs), xs, g.nInkTol)) {
            int x = cl.nMinColumn;
            while (x <= cl.nMaxColumn && !HasInkNearRow(LineRow(y, x), x, g.nInkTol))
                x += g.nStep;
            if (x > cl.nMaxColumn)
                continue;
            xs = x;
        }
        FoundLine line;
        if (TestOneLine(y, xs, &line))
            AddIfClear(line);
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
            FoundLine line;
            if (!TestOneLine(row, (g.L + g.R) / 2, &line) || IsInStaffZone((line.x0 + line.x1) / 2, line.y))
                continue;
            AddOneLineStaff(line.x0, line.x1, line.y, g.T, g.nGap, g.nMeanSpacing, g.nMeanThick, line.nSlant);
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
    // Engravers end the stroke a space from the line's middle (two spaces long) or a space past the line's
    // edges (two spaces and the line's thickness); the space is taken halfway between, a quarter of a line
    // off either. Reading every stroke as the longer kind made the space, and the heads sought with it, a
    // tenth too small on a coarse page, where a line is a seventh of a space.
    int nSpacing = (lengths[lengths.size() / 2] * 1024 - g.nMeanThick / 2) / 2;
    if (nSpacing < 4 * 1024)
        return;
    for (int s = 0; s < gnStaffNum; ++s)
        gpstStaff[s].nSpacing = nSpacing;
}

// The search finds a one-line staff as a straight course in whole rows, which heads and noise beside the
// line pull a pixel or two aside, and which a line stepping a row at a time on a turned page leaves by half
// a row. The line is stored column by column at the centre of its own run there, as the lines of a
// five-line staff are. A column where something crosses the line (a head, a stem, a bar line) has a run
// longer than the line is thick and is filled in from its neighbours; so are runs that a speck beside the
// line lengthens, told by their length from the line's usual one.
void FollowOneLineInk(STAFF* pStaff, int x0, int x1, int y, int T, int nSlant)
{
    const int nWidth = x1 - x0 + 1;
    const int nMaxRun = MaxInt(3 * T, 2);
    const int nTol = MaxInt(T, 2);
    std::vector<int> tops(static_cast<size_t>(nWidth), -1);
    std::vector<int> ends(static_cast<size_t>(nWidth), -1);
    const int xm = (x0 + x1) / 2;
    // The line is looked for along the straight line the search fitted to it: a column's run is measured
    // only where it lies on that course, so that a slur or a tie running along a thin line for a stretch
    // does not lead the measure away from it.
    for (int x = x0; x <= x1; ++x) {
        const int64_t nCentre = static_cast<int64_t>(y) * 1024 + 512 + static_cast<int64_t>(nSlant) * (x - xm);
        int nTop;
        int nEnd;
        if (!LineRunAt(nCentre, x, nTol, nMaxRun, &nTop, &nEnd))
            continue;
        tops[static_cast<size_t>(x - x0)] = nTop;
        ends[static_cast<size_t>(x - x0)] = nEnd;
    }
    std::vector<int> lengths;
    for (int i = 0; i < nWidth; ++i) {
        if (tops[static_cast<size_t>(i)] >= 0)
            lengths.push_back(ends[static_cast<size_t>(i)] - tops[static_cast<size_t>(i)]);
    }
    // Too few clean columns to follow: the row the search found stands.
    if (static_cast<int>(lengths.size()) < nWidth / 4)
        return;
    std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2),
                     lengths.end());
    const int nUsual = lengths[lengths.size() / 2];
    int* line = pStaff->pnLineY[2];
    std::vector<int> xs;
    std::vector<int> ys;
    for (int x = x0; x <= x1; ++x) {
        const int t = tops[static_cast<size_t>(x - x0)];
        const int e = ends[static_cast<size_t>(x - x0)];
        if (t < 0 || std::abs(e - t - nUsual) > 1) {
            line[x] = -1;
            pStaff->pnLineRun[2][2 * x] = -1;
            pStaff->pnLineRun[2][2 * x + 1] = -1;
            continue;
        }
        line[x] = (t + e) * 512;
        pStaff->pnLineRun[2][2 * x] = t;
        pStaff->pnLineRun[2][2 * x + 1] = e;
        xs.push_back(x);
        ys.push_back(line[x]);
    }
    // Two clean columns or more give the line its slant; with fewer the slant found before stands.
    if (xs.size() >= 2) {
        LineFitResult fit{};
        LineFit(&fit, xs.data(), ys.data(), static_cast<int>(xs.size()));
        pStaff->nSlant = static_cast<int>(std::lround(fit.dSlope));
    }
}

// Columns of the line left unknown between two known ones take the straight course between them.
void FillMiddleLineGaps(STAFF* pStaff)
{
    int* line = pStaff->pnLineY[2];
    int nLast = -1;
    for (int x = pStaff->nLeft; x < pStaff->nRight; ++x) {
        if (line[x] < 0)
            continue;
        if (nLast >= 0 && x - nLast > 1) {
            const int64_t a = line[nLast];
            const int64_t b = line[x];
            for (int c = nLast + 1; c < x; ++c)
                line[c] = static_cast<int>(a + (b - a) * (c - nLast) / (x - nLast));
        }
        nLast = x;
    }
}

} // namespace

void AddOneLineStaff(int x0, int x1, int y, int T, int nGap, int nSpacing, int nThickness, int nSlant)
{
    STAFF* pStaff = AppendStaffRecord();
    const int xm = (x0 + x1) / 2;
    for (int x = x0; x <= x1; ++x) {
        const int nRow = y + static_cast<int>((static_cast<int64_t>(nSlant) * (x - xm) + 512) >> 10);
        pStaff->pnLineY[2][x] = nRow * 1024;
        pStaff->pnLineRun[2][2 * x] = nRow - T / 2;
        pStaff->pnLineRun[2][2 * x + 1] = nRow + T / 2;
    }
    pStaff->nSlant = nSlant;
    FollowOneLineInk(pStaff, x0, x1, y, T, nSlant);
    // Only the middle line is printed; the other four rows of the table follow it at a fixed gap.
    pStaff->nLeft = x0;
    pStaff->nRight = x1 + 1;
    FillMiddleLineGaps(pStaff);
    ExtendStaffLines(pStaff);
    for (int x = x0; x <= x1; ++x) {
        for (int k = 0; k < 5; ++k) {
            if (k != 2)
                pStaff->pnLineY[k][x] = MaxInt(0, pStaff->pnLineY[2][x] + nGap * (k - 2) * 1024);
        }
    }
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
    // The brace, bracket and bar-line groups of every system and the staves' start strokes, kept for the
    // result tree.
    CreatePageSymbolLists();
    AlignSystemStaffEnds();
    MarkRunsOnStaveLines();
    return nullptr;
}
