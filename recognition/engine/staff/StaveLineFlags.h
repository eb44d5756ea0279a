#pragma once

// Flags of the vertical black runs against the staff lines: whether a run lies within a staff
// line, or begins or ends inside one. A line's band at a column reaches from its centre minus half
// the line thickness, twice the edge spread and an allowance, to its centre plus the same.

struct STAFF;
struct VertRun;

bool RunStartsInLine(const VertRun* pRun, int y, const STAFF* pStaff, int nTolerance);
bool RunEndsInLine(const VertRun* pRun, int y, const STAFF* pStaff, int nTolerance);
bool RunIsOnLine(const VertRun* pRun, int y, const STAFF* pStaff, int nTolerance);
// The staff whose lines enclose the run's middle (staff 0 when none) and the first of its lines
// that lies no more than half a space above the middle (line 4 when none).
void FindRunStaffLine(const VertRun* pRun, int* pnStaff, int* pnLine);
// Sets the three stave-line flags of every run against the staff table (which must not be empty).
void MarkRunsOnStaveLines();
