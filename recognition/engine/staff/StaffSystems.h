#pragma once

// Where each staff begins and ends, which staves form a system (joined by a line drawn through
// them), and the common ends of a system's staves along the page slant.

// Sets nLeft and nRight of every five-line staff from the inked columns of its lines and spaces.
void FindStaffExtents();
bool ColumnHasInk(int nRow0, int nRow1, int nColumn);
// Sets nSystem of every staff: a new system begins below a staff not joined to the next.
void NumberSystems();
// Whether staff nStaff (>= 1) and the staff above it are joined by a line.
bool StavesJoinedByLine(int nStaff);
int GetTwoStaffHeight(int nStaff);
// Whether the straight line from (x0, y0) down to (x1, y1) is black enough: no white stretch
// longer than nMaxGap rows and fewer than a quarter of its rows white.
bool IsLineConnected(int y0, int x0, int y1, int x1, int nMaxGap);
void AlignSystemStaffEnds();
