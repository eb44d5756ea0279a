#pragma once

// The staff table: every staff the staff search found on the page, its five lines column by column,
// and the page's ruler (thresholds in hundredths of a staff space turned into pixels).
// Positions are page pixels (row y downward, column x rightward); values marked 22.10 are fixed
// point with 10 fraction bits.
//
// The staff search (BlackLineLinks, StaffCandidates, StaffStructures, StaffLineRebuild,
// StaffSystems, StaffFinish) fills the table; every later stage only reads it through the
// accessors below.

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineNumeric.h"

#include <cstdint>

struct STAFF
{
    int* pnLineY[5];   // per page column, y of line k's centre, 22.10 (0 = top line)
    int* pnLineRun[5]; // per page column, top and bottom row of the run crossing line k, or -1, -1
    int nSlant;        // change of line y per column, 1/1024 pixel
    int nLineThick;    // 22.10
    int nThickDev;     // 22.10, measured deviation + 512
    int nSpacing;      // 22.10
    int nLeft;         // first column
    int nRight;        // column after the last one
    int nSystem;       // 0 for the first system
    int bSparse;
    int bOneLine;
};

extern thread_local STAFF* gpstStaff;
extern thread_local int gnStaffNum;
// Records allocated for gpstStaff (0 when the table was built by hand).
extern thread_local int gnStaffCapacity;
extern thread_local int gnPageStaffSpacing; // 22.10, 0 until the staves are finished
extern thread_local int gnMaxStaffSpacing;  // 22.10
extern thread_local int gnGlobalSlant;      // change of y per column of the page, 1/1024 pixel

int GetStaffCount();
int GetStaffLineSpacing(int nStaff);
int GetStaffLineThickness(int nStaff);
int GetStaffThicknessDeviation(int nStaff);
int GetStaffLeft(int nStaff);
int GetStaffRight(int nStaff);
int GetStaffSystem(int nStaff);
int GetStaffSlant(int nStaff);
int GetPageStaffSpacing();
// Mean height of the black-line links (22.10): the page's typical staff-line thickness.
int GetAverageLinkHeight();
void SetPageStaffSpacing(int nSpacing);
void SetMaxStaffSpacing(int nSpacing);
int GetGlobalSlant();
void SetGlobalSlant(int nSlant);

// The 22.10 value behind GetStaffLineY. Inline, as GetStaffLineY: the staff, run and link searches ask a
// line's row for every run and column they weigh, millions of times a page.
inline int GetStaffLineYFix(int nStaff, int nLine, int x)
{
    OcrAssert(nStaff >= 0 && nStaff < gnStaffNum && gpstStaff != nullptr);
    const STAFF& staff = gpstStaff[nStaff];
    OcrAssert(static_cast<unsigned>(nLine) < 5u && staff.pnLineY[nLine] != nullptr);
    if (x < staff.nLeft)
        x = staff.nLeft;
    if (x > staff.nRight - 1)
        x = staff.nRight - 1;
    return staff.pnLineY[nLine][x];
}
// y in pixels of line 0..4 at column x, x clamped to the staff's extent.
inline int GetStaffLineY(int nStaff, int nLine, int x)
{
    return FixToInt(GetStaffLineYFix(nStaff, nLine, x));
}
int GetStaffMiddleLineY(int nStaff, int x);
// Row of line k's step at column x: the line itself on a five-line staff; on a one-line staff the row a
// line would have there, whole staff spaces from the printed one.
int GetStaffStepLineY(int nStaff, int nLine, int x);

// Staff steps count half staff spaces from the middle line, downwards positive (-4 top line,
// 0 middle line, 4 bottom line).
struct StaffStepPos
{
    int nStaff;
    int nStep;
    int nOffset; // pixels from the step to the row
};
// y of a step at column x, 22.10; x clamped to the staff's extent.
int GetStaffStepY(int nStaff, int nStep, int x);
// The step nearest to row y at column x and how far y lies from it.
StaffStepPos GetStaffStepPos(int y, int x, int nStaff);
int GetStaffStep(int y, int x, int nStaff);

// Highest staff whose middle line lies strictly above y at column x, -1 when none.
int GetStaffAbove(int y, int x);
// The staff whose middle line is nearest; a point exactly halfway belongs to the lower staff.
int GetNearestStaff(int y, int x);

int GetSystemCount();
int GetSystemStaffCount(int nSystem);
int GetSystemStaff(int nSystem, int k);
int GetStaffIndexInSystem(int nStaff);
// Corner points of staff k of a system, each packed with x in the upper and y in the lower 32
// bits: top-left, bottom-left, top-right, bottom-right (x = nRight for the right ones).
void GetStaffCorners(int nSystem, int k, int64_t pnCorners[4]);
// The same for a whole system: the first staff's top points and the last staff's bottom points.
void GetSystemCorners(int nSystem, int64_t pnCorners[4]);
inline int64_t PackCornerPoint(int x, int y)
{
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) |
                                static_cast<uint32_t>(y));
}

namespace stafftable_detail {

// RoundDiv's rounding (halves away from zero) on 64-bit operands.
inline int64_t RoundDivWide(int64_t a, int64_t b)
{
    if (b < 0) {
        a = -a;
        b = -b;
    }
    a += a >= 0 ? b / 2 : -(b / 2);
    return a / b;
}

inline int ClampToInt(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int>(v));
}

} // namespace stafftable_detail

// n / 100 of the 22.10 value v in whole pixels, rounded, with the sign of n. The product is taken
// in 64 bits, so large staff spaces and large percentages cannot overflow the ruler. Inline, as the two
// rulers after it: nearly every test of every stage measures in staff spaces, a few million times a page,
// and with n a constant at the call the division by a constant folds into a multiplication.
inline int PercentOfFixed(int n, int v)
{
    using stafftable_detail::RoundDivWide;
    const int64_t m = n < 0 ? -static_cast<int64_t>(n) : n;
    const int64_t nResult = m <= 20479 ? RoundDivWide(static_cast<int64_t>(v) * m, 102400)
                                       : RoundDivWide(static_cast<int64_t>(v) * RoundDivWide(m, 100), 1024);
    const int nMagnitude = stafftable_detail::ClampToInt(nResult);
    return n < 0 ? -nMagnitude : nMagnitude;
}
inline int ScaleByStaffSpace(int n)
{
    return PercentOfFixed(n, gnPageStaffSpacing);
}
inline int ScaleByStaffSpaceOf(int nStaff, int n)
{
    OcrAssert(nStaff >= 0 && nStaff < gnStaffNum && gpstStaff != nullptr);
    return PercentOfFixed(n, gpstStaff[nStaff].nSpacing);
}
int ScaleByNearestStaffSpace(int y, int x, int n);
int ScaleByMaxStaffSpace(int n);
// n hundredths of the page's staff space as a 22.10 value; n >= 0.
int ScaleFixedByStaffSpace(int n);
double StaffSpaceToPixels(int n);

// y in pixels of line 2 of the record at its centre column.
int GetStaffCentreMiddleY(const STAFF* pStaff);
// Moves the last record up into top-to-bottom order (after a one-line staff was appended).
void SortInLastStaff();

// Frees every record's column arrays and the records.
void FreeStaffRecords();
// Frees the staff search's work buffers, every record's column arrays and the table.
void FreeStaffTable();
