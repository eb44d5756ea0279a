#pragma once

// Flags read from the ink at a stem's free end, for stems that no flag symbol was linked to. A flag is
// printed in the music face of the page, which the flag templates (made from our own face) often match
// too poorly to be found; its place is fixed all the same: it leaves the stem at the free end, on the
// stem's right, and runs a space or so to the right and two or three spaces back toward the head. So the
// reader looks there only, and counts the hooks across that strip with the same sheared profiles that
// count the hooks of a matched flag symbol.
//
// Rows and columns are page pixels of the engine's deskewed page; the staff's own lines are left out of
// the strip (a flag crosses them, and a line would count as a hook), except where a flag's ink stands on
// both sides of a line: there the line is the flag's, and a gap would cut one broad flag into two.

// The number of flags (1 .. 4) at the free end of a stem whose centre column at that end is nColumn,
// ending at row nEndRow, with its nearest head centred at nHeadRow; 0 where no flag hangs there. bUp: the
// stem rises from its heads (the free end is the top).
int ReadStemFlags(int nStaff, int nColumn, int nEndRow, int nHeadRow, bool bUp);
