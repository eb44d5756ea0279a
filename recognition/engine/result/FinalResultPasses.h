#pragma once

// Stages 98 and 99: objects the engine found outside the note and bar model are attached to the
// staff they belong to and written to the result tree: slurs, free texts, dynamics with hairpins,
// lyric lines and endings. An object for which no staff is found is left out. The lyric and
// ending passes read lists that no stage fills yet, so they write nothing.

void WriteSlurs();
void WriteLyricLines();
void WriteStaffTexts();
void WriteDynamics();
void WriteEndings();

// Note head nearest to a slur end (-1 none); bLeftEnd chooses the search side.
int FindSlurNote(int nRow, int nColumn, bool bLeftEnd, bool bBulgesUp);
// Staff a text (page rectangle, height value v') belongs to, -1 when none.
int ChooseTextStaff(int nTop, int nLeft, int nBottom, int nRight, int nHeightValue);
int ChooseDynamicStaff(int nRow, int nColumn);
int ChooseEndingStaff(int nRow, int nColumn);
