#pragma once

// The last clean-up of the result's bars: every bar gets a bar-line record (found on the bar, copied
// from another staff of the system or invented at the bar's right edge), and a chordless bar much
// narrower than the next one (a false bar line cut it off) is merged into that next bar on every
// staff of the system; so is a system's first bar closed by a double line right after its clef and key.
// Works on the current page of the result tree and on the bar table.

struct SEMStaff;
struct SEMBar;
struct SEMBarline;

void MergeFalseBars();
// Body of a bar-line record of bar k of staff j of system i, appended when the bar has none; null
// when none can be found or made (no bar line in the system and no bar-table entry).
SEMBarline* FindOrMakeBarline(int nSystem, int nStaff, int nBar);
// Moves bar b's records into bar a (bar lines taking a's kind, or b's when a has none or when b's own kind is
// to be kept) and removes bar b from the staff.
void MergeBars(SEMStaff* pStaff, int a, int b, bool bKeepNextKind = false);
// Removes the bar (found by identity) from the staff's bar array; a staff keeps its only bar, and a
// failed allocation changes nothing. True when the bar was removed.
bool RemoveBarFromStaff(SEMStaff* pStaff, const SEMBar* pBar);
// Orders a bar's records: bar lines last, the others by their column.
void SortBarRecords(SEMBar* pBar);
