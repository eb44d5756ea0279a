#pragma once

// Which staves of a system are joined by bar lines, the brace/bracket test at a system's left edge,
// and the rectangles around all staves that the component scans cover. Distances written "n sp" in
// the comments are n staff spaces of the page in pixels.

#include "recognition/engine/core/EngineNumeric.h"

struct STAFFCONNECTION
{
    int nSystem;  // -1 in the record after the last one
    int nKind;    // 1 brace, 2 bracket, 3 double bracket, 0 a group found by its bar lines
    int bBarline; // 1 when the staves are joined by a bar line
    int nFirst;   // position within the system of the group's first staff
    int nLast;    // position within the system of its last staff
};

// Makes the page's result-list record with the bar-line groups and the bracket runs of every system and
// the staves' start strokes; returns the number of connection records.
int CreatePageSymbolLists();
// Records, in the page's result lists, the staves that a second vertical stroke across lines 1 to 3
// follows within 0.5 to 3 sp of their left end, more than 0.5 sp after the first (the first's column,
// in result units); returns their number.
int FindStaffStartStrokes();
// Whether column x is black from line 1 to line 3 of the staff.
bool IsStrokeAcrossInnerLines(int nStaff, int x);
// Appends the bar-line groups of one system to the connection list being built.
void FindBarlineGroups(int nSystem);
// Appends the runs of neighbouring staves of one system that one brace, bracket or double bracket joins
// (kind as ClassifyStaffConnection gives it, bBarline 0): a run ends where the pair test changes its answer.
void FindBracketGroups(int nSystem);
bool AreStavesJoinedByBarline(int nFirstStaff, int nLastStaff);
// 0 nothing, 1 brace, 2 bracket, 3 double bracket at the left edge between staves i and j.
int ClassifyStaffConnection(int i, int j);
int StaffGap(int i, int j);
// Around all staves: 4 spacings left and right, 10 above the first staff and 8 below the last.
EngineRect GetAllStavesRect();
// The same with 16 spacings above: the area every component scan covers.
EngineRect GetResegmentRect();
bool IsPointNearStaff(int y, int x, int nMarginPercent);
// In one row, leftwards from the column: the first white column when it is black (resp. the first
// black column when it is white); the column itself when it has the other colour; never below the
// limit (a negative limit counts as 0).
int FindRunStartLeft(int nRow, int nColumn, int nLimit);
int FindGapStartLeft(int nRow, int nColumn, int nLimit);
// Whether a black line runs from (top row, top column) down to (bottom row, bottom column),
// tolerating breaks of at most nTolerance consecutive rows and a quarter of the rows in all.
bool IsBlackLineBetween(int nTopRow, int nTopColumn, int nBottomRow, int nBottomColumn, int nTolerance);
