/*
 * Converts result-tree positions to page pixels and finds which bar a page rectangle belongs to.
 * The conversions combine the result tree with the staff table and the page slant. The searches
 * use the bar table and staff-line segments instead: they pick the staff line nearest to the
 * rectangle's middle row, then the first bar that encloses that line and fits the rectangle. Both
 * tables must therefore be filled first; while they are empty the searches find nothing.
 */
#include "recognition/engine/aiengine/ResultGeometry.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/staff/PageSlant.h"
#include "recognition/engine/staff/StaffTable.h"

#include <climits>
#include <cstdlib>

namespace {

const SEMPage* CurrentPage()
{
    return gOcrMusicData.pPages && gOcrMusicData.m_nPageCount > 0 ? &gOcrMusicData.pPages[0] : nullptr;
}

const SEMStaff* ResultStaff(int nSystem, int k)
{
    const SEMPage* pPage = CurrentPage();
    if (!pPage || nSystem < 0 || nSystem >= pPage->nSystemCount)
        return nullptr;
    const SEMSystem& system = pPage->pSystems[nSystem];
    return k >= 0 && k < system.nStaffCount ? &system.pStaves[k] : nullptr;
}

// Sixteenths of the page staff spacing to pixels; odd values lose their lowest bit.
int SixteenthsToPixels(int v)
{
    const long long S = GetPageStaffSpacing();
    // The spacing is in 1/1024 pixel: at 20 pixels a space S is 20480, and v = 16 gives 2 * 20480
    // * 8 >> 14 = 20. v = 17 gives 20 as well.
    const int n = static_cast<int>(((2 * S) * (v >> 1)) >> 14);
    return n > 0 ? n : 0;
}

} // namespace

int PageStaffIndex(int nSystem, int k)
{
    const SEMPage* pPage = CurrentPage();
    // Adds up the staves of the systems before this one: with two staves per system, staff 1 of
    // system 1 is 3. k itself is not checked, so callers test the range of the sum.
    int n = k;
    for (int s = 0; pPage && s < nSystem && s < pPage->nSystemCount; ++s)
        n += pPage->pSystems[s].nStaffCount;
    return n;
}

void ResultOriginToPage(int nLeft, int nTop, int* pnX, int* pnY)
{
    const long long X = SixteenthsToPixels(nLeft);
    const long long Y = SixteenthsToPixels(nTop);
    const long long k = GetGlobalSlant();
    const long long R = GetSkewRowOffset();
    const long long C = GetSkewColOffset();
    // Solves X = x + (C + k * y) / 1024 and Y = y + (R - k * x) / 1024 for the page point, with h
    // as y; slant and offsets are in 1/1024. The products need 64 bits, since Y * 1048576 alone
    // passes 32 bits from Y = 2048 on. With no slant this reduces to subtracting the two offsets.
    const long long h = (Y * 1048576 - R * 1024 + k * 1024 * X - k * C) / (k * k + 1048576);
    *pnX = static_cast<int>(X - ((C + k * h) >> 10));
    *pnY = static_cast<int>(h);
}

int StaffColumnToPageX(int nSystem, int k, int nColumn)
{
    const SEMStaff* pStaff = ResultStaff(nSystem, k);
    if (!pStaff)
        return 0;
    int x = 0, y = 0;
    ResultOriginToPage(pStaff->nLeft, pStaff->nTop, &x, &y);
    return x + SixteenthsToPixels(nColumn);
}

int StaffRowToPageY(int nSystem, int k, int nRow, int nColumn)
{
    const int p = PageStaffIndex(nSystem, k);
    if (p < 0 || p >= GetStaffCount())
        return 0;
    const int L = ScaleByStaffSpaceOf(p, 100);
    // L is one space of this staff in pixels. With L = 20, row 40 lies 8 * 20 >> 4 = 10 pixels
    // below the middle line and row 0 lies 40 above it. The middle line is taken at the column's
    // own x because it may slope.
    return (((nRow - 32) * L) >> 4) + GetStaffMiddleLineY(p, StaffColumnToPageX(nSystem, k, nColumn));
}

bool RectContains(const EngineRect& outer, const EngineRect& inner)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

int RectGapX(const EngineRect& a, const EngineRect& b)
{
    // At most one of the two differences is positive for well-formed rectangles: 10..20 and 25..30
    // give 5, while overlapping or touching ones give 0.
    const int n = MaxInt(b.left - a.right, a.left - b.right);
    return n > 0 ? n : 0;
}

int RectGapY(const EngineRect& a, const EngineRect& b)
{
    const int n = MaxInt(b.top - a.bottom, a.top - b.bottom);
    return n > 0 ? n : 0;
}

bool RectsNear(const EngineRect& a, const EngineRect& b, int nGapX, int nGapY)
{
    // The limits are exclusive, so a limit of 0 rejects even overlapping rectangles.
    return RectGapX(a, b) < nGapX && RectGapY(a, b) < nGapY;
}

int FindBarEntry(int nSystem, int nStaff, int nBar)
{
    for (int i = 0; i < gnBarRectNum; ++i) {
        const BarRect& r = gpstBarRect[i];
        if (r.nSystem == nSystem && r.nStaff == nStaff && r.nBar == nBar)
            return i;
    }
    // 65535 means no record; callers must test for it before indexing the table.
    return 65535;
}

bool LocateSymbol(const EngineRect& rect, int* pnSystem, int* pnStaff, int* pnBar)
{
    const int nMid = (rect.top + rect.bottom) / 2;
    int nBest = -1;
    int nBestDistance = GetPageHeight();
    for (int i = 0; i < gnStaffLineSegNum; ++i) {
        const StaffLineSeg& seg = gpstStaffLineSeg[i];
        // A sloping line is represented by the mean of its end heights. The strict comparison
        // below lets the earlier line win a tie.
        const int d = std::abs((seg.nLeftY + seg.nRightY) / 2 - nMid);
        if (d < nBestDistance) {
            nBestDistance = d;
            nBest = i;
        }
    }
    if (nBest < 0 || nBestDistance > ScaleByStaffSpace(500))
        return false;
    const StaffLineSeg& seg = gpstStaffLineSeg[nBest];
    const int nHigh = MinInt(seg.nLeftY, seg.nRightY);
    const int nLow = MaxInt(seg.nLeftY, seg.nRightY);
    for (int i = 0; i < gnBarRectNum; ++i) {
        const BarRect& r = gpstBarRect[i];
        if (!RectContains(EngineRect{r.nX1, r.nY1, r.nX2, r.nY2}, rect))
            continue;
        // The bar must reach strictly beyond both ends of the line, which excludes bars of other
        // staves whose box also holds the symbol.
        if (r.nY1 < nHigh && r.nY2 > nLow) {
            *pnSystem = r.nSystem;
            *pnStaff = r.nStaff;
            *pnBar = r.nBar;
            return true;
        }
    }
    return false;
}

namespace {

int NearestStaffLineSeg(int nMid)
{
    int nBest = -1;
    int nBestDistance = GetPageHeight();
    for (int i = 0; i < gnStaffLineSegNum; ++i) {
        const StaffLineSeg& seg = gpstStaffLineSeg[i];
        const int d = std::abs((seg.nLeftY + seg.nRightY) / 2 - nMid);
        if (d < nBestDistance) {
            nBestDistance = d;
            nBest = i;
        }
    }
    return nBest >= 0 && nBestDistance <= ScaleByStaffSpace(500) ? nBest : -1;
}

} // namespace

bool FindBarOfRect(const EngineRect& rect, int* pnSystem, int* pnStaff, int* pnBar)
{
    const int nSeg = NearestStaffLineSeg((rect.top + rect.bottom) / 2);
    if (nSeg < 0)
        return false;
    const StaffLineSeg& seg = gpstStaffLineSeg[nSeg];
    const int nMidX = (rect.left + rect.right) / 2;
    for (int i = 0; i < gnBarRectNum; ++i) {
        const BarRect& r = gpstBarRect[i];
        // Only the middle column has to lie in the bar, so a rectangle that sticks out over a bar
        // line is still placed, where LocateSymbol would refuse it.
        if (r.nY1 < MinInt(seg.nLeftY, seg.nRightY) && r.nY2 > MaxInt(seg.nLeftY, seg.nRightY) &&
            r.nX1 <= nMidX && nMidX <= r.nX2) {
            *pnSystem = r.nSystem;
            *pnStaff = r.nStaff;
            *pnBar = r.nBar;
            return true;
        }
    }
    return false;
}

int StaffStepOfRect(const EngineRect& rect, int* pnStaff, int* pnSystem)
{
    int nSystem = 0, nStaff = 0, nBar = 0;
    if (!FindBarOfRect(rect, &nSystem, &nStaff, &nBar))
        return 255;
    *pnStaff = nStaff;
    *pnSystem = nSystem;
    const int p = GetSystemStaff(nSystem, nStaff);
    if (p < 0 || p >= GetStaffCount())
        return 255;
    const int x = (rect.left + rect.right) / 2;
    int anLines[5];
    for (int k = 0; k < 5; ++k)
        anLines[k] = GetStaffStepLineY(p, k, x);
    const int nStep = StaffStepOfY((rect.top + rect.bottom) / 2, anLines);
    // The outputs are already set at this point, so 255 can come back together with a valid system
    // and staff.
    return std::abs(nStep) >= 31 ? 255 : nStep;
}

bool IsLastSystem(int nSystem)
{
    // Judged by the bar table alone: a system without bars does not count, and with an empty table
    // this and IsFirstSystem both return true.
    for (int i = 0; i < gnBarRectNum; ++i)
        if (gpstBarRect[i].nSystem > nSystem)
            return false;
    return true;
}

bool IsFirstSystem(int nSystem)
{
    for (int i = 0; i < gnBarRectNum; ++i)
        if (gpstBarRect[i].nSystem < nSystem)
            return false;
    return true;
}

int StaffStepOfY(int y, const int anLines[5])
{
    // A quarter space is the tolerance for being on a line. The examples below use lines at 100,
    // 120, 140, 160 and 180, where it is 5 pixels.
    const int t = ScaleByStaffSpace(25);
    if (y >= anLines[0] && y <= anLines[4]) {
        int nBest = 0;
        int d = ScaleByStaffSpace(450);
        for (int i = 0; i < 5; ++i)
            if (std::abs(anLines[i] - y) < d) {
                d = std::abs(anLines[i] - y);
                nBest = i;
            }
        if (d < t)
            return 2 * (nBest - 2);
        // The quotient is the side of the nearest line, 1 below it and -1 above. y = 150 is
        // nearest to 140 and gives 0 + 1; y = 153 is nearest to 160 and gives 2 - 1, the same
        // space.
        return 2 * (nBest - 2) + (y - anLines[nBest]) / d;
    }
    // The mean line distance, kept at 1 or more because it is a divisor.
    const int a = MaxInt((anLines[4] - anLines[0]) / 4, 1);
    if (y < anLines[0]) {
        const int v = anLines[0] - y;
        const int n = v / a, r = v % a;
        // Continues from the top line's step of -4: y = 77 is 23 above, so n = 1, r = 3 and the
        // step is -6; y = 87 has n = 0, r = 13 and gives -5.
        return r < t ? -2 * (n + 2) : -2 * (n + 2) - 1;
    }
    const int v = y - anLines[4];
    const int n = v / a, r = v % a;
    return r < t ? 2 * (n + 2) : 2 * (n + 2) + 1;
}

int GetBeamIdBound(const SEMMsg* pMsgs, int nCount)
{
    int m = 0;
    for (int i = 0; pMsgs && i < nCount; ++i)
        if (pMsgs[i].nType == kMsgChord && pMsgs[i].payload.chord.beam.nID > m)
            m = pMsgs[i].payload.chord.beam.nID;
    // Never below twice the record count: five records with a highest id of 3 give 10, not 4.
    return MaxInt(m + 1, 2 * nCount);
}
