#pragma once

// The special-symbol passes' side of the bar formatting: the list of bar areas the formatting
// writes (one record per bar, numbered per staff), the check of a bar's heads, the false-barline
// test (a "barline" whose column is covered by note heads on every staff of the system is a
// chord's stem line), and the tall components that stand for barlines the bar-line search missed.

#include "recognition/engine/core/EngineNumeric.h"

struct BarRect
{
    EngineRect rect;
    int nSystem;
    int nStaff;
    int nBar;
};

struct BarRectTable
{
    BarRect* pstBarRect = nullptr;
    int nBarRectNum = 0;
    int nBarRectMax = 0;
    int nLastSystem = -1;
    int nLastStaff = -1;
    int nRunningBar = 0;
    int bHeadCheckOff = 0; // set by the special-symbol passes to skip CheckBarHeads
};
extern BarRectTable gBarRects;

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
extern VerticalBarCandidateTable gVerticalBarCandidates;

// Room for 200 bar records; the table grows by 200 when full. A failed allocation raises
// EngineMemoryError.
void AllocPostProcessBuffer();
// Appends (area, system, staff, bar number); the number restarts at 0 for every new staff.
void RecordBarArea(int nSystem, int nStaff, const EngineRect& area);
// The check of the current bar's head list; nothing is read back by the caller.
void CheckBarHeads();
// 1 when the barline's kind is 0 or 5 and every staff of the system has a live note head within
// half a staff space of its column (nColumnOffset: the barline's centre from the staff's left end).
int IsFalseBarline(int nSystem, int nKind, int nColumnOffset);
// True when a head of staff k of the system lies in the band around the column.
bool StaffColumnHasNoteHeads(int nSystem, int k, int nColumnOffset, int nMargin);

void FreeBarRects();
