/*
 * Holds one staff table per thread and answers geometry questions about it: where a line or
 * half-space step runs at a column, which staff a point belongs to, and how staff spaces convert
 * to pixels. Line positions are kept in 22.10 fixed point and become whole pixels only at the
 * accessors that return rows. The lookups by point and by system scan the records in index order,
 * so they depend on staves stored top to bottom with the staves of a system adjacent.
 * SortInLastStaff restores that order after an append, and FreeStaffTable ends the table's life.
 */
#include "recognition/engine/staff/StaffTable.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/staff/BlackLineLinks.h"
#include "recognition/engine/staff/StaffCandidates.h"

#include <cstdint>
#include <cstdlib>

thread_local STAFF* gpstStaff = nullptr;
thread_local int gnStaffNum = 0;
thread_local int gnStaffCapacity = 0;
thread_local int gnPageStaffSpacing = 0;
thread_local int gnMaxStaffSpacing = 0;
thread_local int gnGlobalSlant = 0;

namespace {

// The reference points into the table itself, so it must not be held across SortInLastStaff or
// FreeStaffRecords.
const STAFF& CheckedStaff(int nStaff)
{
    OcrAssert(nStaff >= 0 && nStaff < gnStaffNum && gpstStaff != nullptr);
    return gpstStaff[nStaff];
}

using stafftable_detail::ClampToInt;

} // namespace

int GetStaffCount()
{
    return gnStaffNum;
}

int GetStaffLineSpacing(int nStaff)
{
    return CheckedStaff(nStaff).nSpacing;
}

int GetStaffLineThickness(int nStaff)
{
    return CheckedStaff(nStaff).nLineThick;
}

int GetStaffThicknessDeviation(int nStaff)
{
    return CheckedStaff(nStaff).nThickDev;
}

int GetStaffLeft(int nStaff)
{
    return CheckedStaff(nStaff).nLeft;
}

int GetStaffRight(int nStaff)
{
    return CheckedStaff(nStaff).nRight;
}

int GetStaffSystem(int nStaff)
{
    return CheckedStaff(nStaff).nSystem;
}

int GetStaffSlant(int nStaff)
{
    return CheckedStaff(nStaff).nSlant;
}

int GetAverageLinkHeight()
{
    return gnAvgLinkHeight;
}

int GetPageStaffSpacing()
{
    return gnPageStaffSpacing;
}

void SetPageStaffSpacing(int nSpacing)
{
    gnPageStaffSpacing = nSpacing;
}

void SetMaxStaffSpacing(int nSpacing)
{
    gnMaxStaffSpacing = nSpacing;
}

int GetGlobalSlant()
{
    return gnGlobalSlant;
}

void SetGlobalSlant(int nSlant)
{
    gnGlobalSlant = nSlant;
}

int GetStaffMiddleLineY(int nStaff, int x)
{
    return GetStaffLineY(nStaff, 2, x);
}

int GetStaffStepLineY(int nStaff, int nLine, int x)
{
    return FixToInt(GetStaffStepY(nStaff, 2 * nLine - 4, x));
}

int GetStaffStepY(int nStaff, int nStep, int x)
{
    const STAFF& staff = CheckedStaff(nStaff);
    if (x < staff.nLeft)
        x = staff.nLeft;
    // nRight is one past the last column, so the last readable entry is nRight - 1.
    if (x > staff.nRight - 1)
        x = staff.nRight - 1;
    // A one-line staff prints only its middle line; the rows its table keeps for the other four lie a
    // couple of line thicknesses off it, no staff space apart, and would squeeze its steps together.
    if (staff.bOneLine)
        return staff.pnLineY[2][x] + nStep * staff.nSpacing / 2;
    if (nStep < -4)
        return staff.pnLineY[0][x] - staff.nSpacing * (-nStep - 4) / 2;
    if (nStep > 4)
        return staff.pnLineY[4][x] + (nStep - 4) * staff.nSpacing / 2;
    int j = nStep + 4;
    if (j % 2 == 0)
        return staff.pnLineY[j / 2][x];
    return (staff.pnLineY[j / 2][x] + staff.pnLineY[j / 2 + 1][x]) / 2;
}

StaffStepPos GetStaffStepPos(int y, int x, int nStaff)
{
    int L[5];
    for (int k = 0; k < 5; ++k)
        L[k] = GetStaffStepLineY(nStaff, k, x);
    // Half a staff space in whole pixels; it is the divisor below, so the staff's spacing must be
    // large enough for it not to round to zero.
    int h = ScaleByStaffSpaceOf(nStaff, 50);
    StaffStepPos pos{nStaff, 0, 0};
    // With L[0] = 100 and h = 5, row 92 gives d = -2, hence step -6 and offset 2.
    if (y < L[0]) {
        int d = RoundDiv(y - L[0], h);
        pos.nStep = d - 4;
        pos.nOffset = y - L[0] - d * h;
        return pos;
    }
    if (y >= L[4]) {
        int d = RoundDiv(y - L[4], h);
        pos.nStep = d + 4;
        pos.nOffset = y - L[4] - d * h;
        return pos;
    }
    // Steps are counted from the line above the row: with L[1] = 110 and h = 5, row 117 gives d =
    // 1, step -1 and offset 2. The offset refers to L[k] + d * h, which can differ from the next
    // line's real row when d reaches 2.
    for (int k = 0; k < 4; ++k) {
        if (L[k] <= y && y < L[k + 1]) {
            int d = RoundDiv(y - L[k], h);
            pos.nStep = d + 2 * k - 4;
            pos.nOffset = y - L[k] - d * h;
            return pos;
        }
    }
    OcrAssert(false); // the line positions are out of order
    return pos;
}

int GetStaffStep(int y, int x, int nStaff)
{
    return GetStaffStepPos(y, x, nStaff).nStep;
}

// The scan keeps the last match instead of stopping at the first, so "highest" means the highest
// index.
int GetStaffAbove(int y, int x)
{
    int nFound = -1;
    for (int i = 0; i < gnStaffNum; ++i) {
        if (GetStaffMiddleLineY(i, x) < y)
            nFound = i;
    }
    return nFound;
}

int GetNearestStaff(int y, int x)
{
    int i = GetStaffAbove(y, x);
    // No staff lies above the point, so the first is nearest; an empty table also ends here and
    // yields 0.
    if (i < 0)
        return 0;
    if (i == gnStaffNum - 1)
        return i;
    int d1 = std::abs(y - GetStaffMiddleLineY(i, x));
    int d2 = std::abs(y - GetStaffMiddleLineY(i + 1, x));
    return d1 < d2 ? i : i + 1;
}

int GetSystemCount()
{
    // Relies on system numbers rising down the table, and needs at least one staff.
    return GetStaffSystem(gnStaffNum - 1) + 1;
}

int GetSystemStaffCount(int nSystem)
{
    int nFirst = 0;
    while (nFirst < gnStaffNum && gpstStaff[nFirst].nSystem != nSystem)
        ++nFirst;
    OcrAssert(nFirst < gnStaffNum);
    int nCount = 0;
    // Only the unbroken run of records is counted, so a system's staves must be adjacent.
    while (nFirst + nCount < gnStaffNum && gpstStaff[nFirst + nCount].nSystem == nSystem)
        ++nCount;
    return nCount;
}

// k is not checked against the system's size; callers keep it below GetSystemStaffCount.
int GetSystemStaff(int nSystem, int k)
{
    int nFirst = 0;
    while (nFirst < gnStaffNum && gpstStaff[nFirst].nSystem != nSystem)
        ++nFirst;
    return nFirst + k;
}

int GetStaffIndexInSystem(int nStaff)
{
    int nSystem = GetStaffSystem(nStaff);
    int nFirst = GetSystemStaff(nSystem, 0);
    OcrAssert(nFirst <= nStaff);
    return nStaff - nFirst;
}

void GetStaffCorners(int nSystem, int k, int64_t pnCorners[4])
{
    int s = GetSystemStaff(nSystem, k);
    const STAFF& staff = CheckedStaff(s);
    // A one-line staff uses its middle line for both edges, so its top and bottom corners
    // coincide.
    int t = staff.bOneLine ? 2 : 0;
    int b = staff.bOneLine ? 2 : 4;
    pnCorners[0] = PackCornerPoint(staff.nLeft, GetStaffLineY(s, t, staff.nLeft));
    pnCorners[1] = PackCornerPoint(staff.nLeft, GetStaffLineY(s, b, staff.nLeft));
    // The corner's x is nRight, but its y is read at nRight - 1 because GetStaffLineY clamps the
    // column.
    pnCorners[2] = PackCornerPoint(staff.nRight, GetStaffLineY(s, t, staff.nRight));
    pnCorners[3] = PackCornerPoint(staff.nRight, GetStaffLineY(s, b, staff.nRight));
}

void GetSystemCorners(int nSystem, int64_t pnCorners[4])
{
    int64_t first[4];
    int64_t last[4];
    GetStaffCorners(nSystem, 0, first);
    GetStaffCorners(nSystem, GetSystemStaffCount(nSystem) - 1, last);
    pnCorners[0] = first[0];
    pnCorners[1] = last[1];
    pnCorners[2] = first[2];
    pnCorners[3] = last[3];
}

int ScaleByNearestStaffSpace(int y, int x, int n)
{
    return PercentOfFixed(n, GetStaffLineSpacing(GetNearestStaff(y, x)));
}

int ScaleByMaxStaffSpace(int n)
{
    return PercentOfFixed(n, gnMaxStaffSpacing);
}

int ScaleFixedByStaffSpace(int n)
{
    OcrAssert(n >= 0);
    // Adding 50 rounds to nearest only for non-negative n. Half of a 20-pixel space: (50 * 20480 +
    // 50) / 100 = 10240, which is 10 pixels.
    return ClampToInt((static_cast<int64_t>(n) * gnPageStaffSpacing + 50) / 100);
}

double StaffSpaceToPixels(int n)
{
    // 102400 is 100 hundredths times the 1024 of the fixed point.
    return n * static_cast<double>(gnPageStaffSpacing) / 102400.0;
}

// The index comes from pointer arithmetic, so the argument must be a record inside the table, not
// a copy.
int GetStaffCentreMiddleY(const STAFF* pStaff)
{
    OcrAssert(pStaff >= gpstStaff && pStaff < gpstStaff + gnStaffNum);
    return GetStaffLineY(static_cast<int>(pStaff - gpstStaff), 2, (pStaff->nLeft + pStaff->nRight) / 2);
}

// One insertion-sort step, which expects the earlier records to be in order already: middles 100,
// 300, 200 become 100, 200, 300. Records are copied whole, so the column array pointers move along
// with them, and equal rows keep the appended staff last.
void SortInLastStaff()
{
    if (gnStaffNum < 2)
        return;
    STAFF last = gpstStaff[gnStaffNum - 1];
    // Taken before the shifting starts, since the last slot is then overwritten and the local copy
    // cannot be measured.
    int nY = GetStaffCentreMiddleY(&gpstStaff[gnStaffNum - 1]);
    int i = gnStaffNum - 1;
    while (i > 0 && GetStaffCentreMiddleY(&gpstStaff[i - 1]) > nY) {
        gpstStaff[i] = gpstStaff[i - 1];
        --i;
    }
    gpstStaff[i] = last;
}

void FreeStaffRecords()
{
    // The column arrays are reachable only through the records, so they go first.
    for (int i = 0; i < gnStaffNum && gpstStaff; ++i) {
        for (int k = 0; k < 5; ++k) {
            EngineFree(&gpstStaff[i].pnLineY[k]);
            EngineFree(&gpstStaff[i].pnLineRun[k]);
        }
    }
    EngineFree(&gpstStaff);
    // Zero counts make the checked accessors reject every index once the records are gone.
    gnStaffNum = 0;
    gnStaffCapacity = 0;
}

void FreeStaffTable()
{
    FreeStaffSearchBuffers();
    FreeStaffRecords();
    gnPageStaffSpacing = 0;
    gnMaxStaffSpacing = 0;
    gnGlobalSlant = 0;
}
