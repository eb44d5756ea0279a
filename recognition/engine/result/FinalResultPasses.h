#pragma once

// Stages 98 and 99: objects the engine found outside the note and bar model are attached to the
// staff they belong to and written to the result tree: slurs, free texts, dynamics with hairpins,
// lyric lines and endings. An object for which no staff is found is left out. The lyric and
// ending passes read lists that no stage fills yet, so they write nothing.

#include <cstdint>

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

// A dynamic mark: its rectangle and its code (2 ppp, 3 pp, 4 p, 5 mp, 6 mf, 7 f, 8 ff, 9 fff, 11 fp).
struct DynamicMarkRecord
{
    int32_t nLeft;
    int32_t nTop;
    int32_t nRight;
    int32_t nBottom;
    int32_t nCode;
};
constexpr int32_t kDynamicMerged = -2147483647 - 1;

// Joins neighbouring letters of one dynamic ("p" + "p" -> "pp", "f" + "p" -> "fp"); a joined record gets
// the code kDynamicMerged. Run twice so that three letters can join.
void MergeAdjacentDynamics(DynamicMarkRecord* pMarks, int nCount);
