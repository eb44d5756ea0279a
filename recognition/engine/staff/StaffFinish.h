#pragma once

// Closing the staff search (stages 22 and 23): the staves are sorted and pruned, the page ends
// when none is left, one-line staves (a single line crossed by stems and bar lines, as percussion
// parts use) are searched between the five-line staves, the page's staff space is set, the staff
// ends fixed, the systems numbered and the runs on staff lines marked.

// Null, "UserStop" or "error" (no staff left).
const char* FinishStaffs();
void FindOneLineStaves();
// A one-line staff over columns x0..x1 whose line lies at row y in the middle column and changes its row by
// nSlant (22.10) per column; the line is then followed along its ink.
void AddOneLineStaff(int x0, int x1, int y, int T, int nGap, int nSpacing, int nThickness, int nSlant);
