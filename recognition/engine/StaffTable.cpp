/*
 * Holds one page's staff table in globals and answers position questions from it. The single-staff
 * getters go through CheckedStaff, which asserts on a bad index, while the searches walk the array
 * and count on staves stored top to bottom, each system's staves adjacent. PercentOfFixed turns
 * hundredths of a staff space into pixels.
 */
#include "recognition/engine/StaffTable.h"

#include "recognition/engine/EngineChecks.h"
#include "recognition/engine/EngineMemory.h"
#include "recognition/engine/EngineNumeric.h"

#include <cstdlib>

STAFF* gpstStaff = nullptr;
int gnStaffNum = 0;
int gnPageStaffSpacing = 0;
int gnMaxStaffSpacing = 0;
int gnGlobalSlant = 0;

namespace {

const STAFF& CheckedStaff(int nStaff)
{
    OcrAssert(nStaff >= 0 && nStaff < gnStaffNum && gpstStaff != nullptr);
    return gpstStaff[nStaff];
}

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

int GetStaffLineYFix(int nStaff, int nLine, int x)
{
    const STAFF& staff = CheckedStaff(nStaff);
    OcrAssert(static_cast<unsigned>(nLine) < 5u && staff.pnLineY[nLine] != nullptr);
    // pnLineY is indexed by page column, not by distance from nLeft. With nLeft 100 and nRight
    // 900, x = 950 reads column 899.
    if (x < staff.nLeft)
        x = staff.nLeft;
    if (x > staff.nRight - 1)
        x = staff.nRight - 1;
    return staff.pnLineY[nLine][x];
}

int GetStaffLineY(int nStaff, int nLine, int x)
{
    return FixToInt(GetStaffLineYFix(nStaff, nLine, x));
}

int GetStaffMiddleLineY(int nStaff, int x)
{
    return GetStaffLineY(nStaff, 2, x);
}

int GetStaffAbove(int y, int x)
{
    int nFound = -1;
    // The last match wins, which is the closest staff above the point; a middle line exactly at y
    // does not count.
    for (int i = 0; i < gnStaffNum; ++i) {
        if (GetStaffMiddleLineY(i, x) < y)
            nFound = i;
    }
    return nFound;
}

int GetNearestStaff(int y, int x)
{
    int i = GetStaffAbove(y, x);
    // An empty table also ends here, so 0 does not prove that a staff exists.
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
    // Takes the last staff's number, so systems must be numbered upward from 0; an empty table
    // fails the check in CheckedStaff.
    return GetStaffSystem(gnStaffNum - 1) + 1;
}

int GetSystemStaffCount(int nSystem)
{
    int nFirst = 0;
    while (nFirst < gnStaffNum && gpstStaff[nFirst].nSystem != nSystem)
        ++nFirst;
    OcrAssert(nFirst < gnStaffNum);
    int nCount = 0;
    while (nFirst + nCount < gnStaffNum && gpstStaff[nFirst + nCount].nSystem == nSystem)
        ++nCount;
    return nCount;
}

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

int PercentOfFixed(int n, int v)
{
    int m = n < 0 ? -n : n;
    // Half of 20480 (20 pixels) is 20480 * 50 / 102400 = 10. Above 20479, n is first rounded to
    // whole hundreds, which keeps the product smaller but drops the remainder: 20560 counts as
    // 206.
    int nResult = m <= 20479 ? RoundDiv(v * m, 102400) : RoundDiv(v * RoundDiv(m, 100), 1024);
    return n < 0 ? -nResult : nResult;
}

int ScaleByStaffSpace(int n)
{
    return PercentOfFixed(n, gnPageStaffSpacing);
}

int ScaleByStaffSpaceOf(int nStaff, int n)
{
    return PercentOfFixed(n, GetStaffLineSpacing(nStaff));
}

void FreeStaffTable()
{
    // The column arrays are reachable only through the records, so they are freed before the
    // table.
    for (int i = 0; i < gnStaffNum && gpstStaff; ++i) {
        for (int k = 0; k < 5; ++k) {
            EngineFree(&gpstStaff[i].pnLineY[k]);
            EngineFree(&gpstStaff[i].pnLineRun[k]);
        }
    }
    EngineFree(&gpstStaff);
    gnStaffNum = 0;
    gnPageStaffSpacing = 0;
    gnMaxStaffSpacing = 0;
    gnGlobalSlant = 0;
}
