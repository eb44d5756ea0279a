#pragma once

// Refinements of the staff table while the staff search builds it: the spread of the line edges,
// lines put back onto the centres of the runs that cross them, lines carried out to the staff's
// ends along its slope, the top-to-bottom order with overlapping staves removed, and the two
// page-wide spacings.

struct STAFF;

void MeasureLineEdgeSpread();
void RebuildLinesFromRuns();
void ExtendStaffLines(STAFF* pStaff);
void SortAndPruneStaves();
int GetStaffRunScore(const STAFF* pStaff);
void FreeStaffLineArrays(STAFF* pStaff);
// Removes record i from the table, freeing its arrays and moving the later records down.
void RemoveStaffRecord(int nStaff);
int MeasurePageStaffSpacing(); // 22.10
int MeasureMaxStaffSpacing();  // 22.10

// Rows (pixels) of the top and bottom line at the staff's centre column (line 2 for both on a
// one-line staff).
int GetStaffTopY(const STAFF* pStaff);
int GetStaffBottomY(const STAFF* pStaff);

// Every entry of the five line arrays (whole page width) set to -1.
void ClearStaffLines(STAFF* pStaff);
// Fills each stretch of -1 between two known columns of every line by linear interpolation.
void FillLineGaps(STAFF* pStaff);
