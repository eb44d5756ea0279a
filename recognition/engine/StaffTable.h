#pragma once

// The staff table: every staff the staff search found on the page, its five lines column by column,
// and the page's ruler (thresholds in hundredths of a staff space turned into pixels).
// Positions are page pixels (row y downward, column x rightward); values marked 22.10 are fixed
// point with 10 fraction bits.
//
// This module holds the records and the read accessors the analysis stages need. The staff search
// itself fills the table; until it exists, tests fill the records directly.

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

extern STAFF* gpstStaff;
extern int gnStaffNum;
extern int gnPageStaffSpacing; // 22.10, 0 until the staves are finished
extern int gnMaxStaffSpacing;  // 22.10
extern int gnGlobalSlant;      // change of y per column of the page, 1/1024 pixel

int GetStaffCount();
int GetStaffLineSpacing(int nStaff);
int GetStaffLineThickness(int nStaff);
int GetStaffThicknessDeviation(int nStaff);
int GetStaffLeft(int nStaff);
int GetStaffRight(int nStaff);
int GetStaffSystem(int nStaff);
int GetPageStaffSpacing();
void SetPageStaffSpacing(int nSpacing);
void SetMaxStaffSpacing(int nSpacing);
int GetGlobalSlant();
void SetGlobalSlant(int nSlant);

// y in pixels of line 0..4 at column x, x clamped to the staff's extent.
int GetStaffLineY(int nStaff, int nLine, int x);
// The 22.10 value behind GetStaffLineY.
int GetStaffLineYFix(int nStaff, int nLine, int x);
int GetStaffMiddleLineY(int nStaff, int x);

// Highest staff whose middle line lies strictly above y at column x, -1 when none.
int GetStaffAbove(int y, int x);
// The staff whose middle line is nearest; a point exactly halfway belongs to the lower staff.
int GetNearestStaff(int y, int x);

int GetSystemCount();
int GetSystemStaffCount(int nSystem);
int GetSystemStaff(int nSystem, int k);
int GetStaffIndexInSystem(int nStaff);

// n / 100 of the 22.10 value v in whole pixels, rounded, with the sign of n.
int PercentOfFixed(int n, int v);
int ScaleByStaffSpace(int n);
int ScaleByStaffSpaceOf(int nStaff, int n);

// Frees every record's column arrays and the table.
void FreeStaffTable();
