#pragma once

// The special-symbol passes' side of the bar formatting: the bar areas the formatting writes go into
// the one bar table of the interpretation (InterpretTables.h), the check of a bar's heads, the false-barline
// test (a "barline" whose column is covered by note heads on every staff of the system is a
// chord's stem line), and the tall components that stand for barlines the bar-line search missed.

#include "recognition/engine/core/EngineNumeric.h"

// A tall component crossing staves, taken as a barline candidate of its system.
struct VerticalBarCandidate
{
    int nSystem;
    int nReserved;
    int nLeft;
    int nRight;
    int nTop;
    int nBottom;
    int nEnd; // -1
};
struct VerticalBarCandidateTable
{
    VerticalBarCandidate* pstCandidate = nullptr;
    int nCandidateNum = 0;
};
extern thread_local VerticalBarCandidateTable gVerticalBarCandidates;

// The bar table, empty, with room for 200 records (InitBarRectTable).
void AllocPostProcessBuffer();
// Appends (area, system, staff, bar number) to the bar table; the number restarts at 0 for every new
// staff. A record the table has no room for raises EngineMemoryError.
void RecordBarArea(int nSystem, int nStaff, const EngineRect& area);
// The check of the current bar's head list; nothing is read back by the caller.
void CheckBarHeads();
// True when the barline's kind is 0 or 5 and every staff of the system has a live note head within
// half a staff space of its column (nColumnOffset: the barline's centre from the staff's left end).
bool IsColumnCoveredByNoteHeads(int nSystem, int nKind, int nColumnOffset);
// True when a head of staff k of the system lies in the band around the column.
bool StaffColumnHasNoteHeads(int nSystem, int k, int nColumnOffset, int nMargin);

void FreeBarRects();
