#pragma once

// The table of vertical black runs: every column of the page bitmap cut into maximal runs of black
// pixels, ordered by column and, within a column, from the top. Stage 02 builds it; passes that
// change the page bitmap free it and scan again.

#include "recognition/engine/core/EngineChecks.h"

#include <cstdint>

struct VertRun
{
    int32_t X;
    int32_t YTop;    // first black row
    int32_t YBottom; // first white row below the run
    uint8_t StartsInStaveLineFlag;
    uint8_t EndsInStaveLineFlag;
    uint8_t PartOfStaveLineFlag;
    uint8_t ExtendedFlag;
};

extern thread_local VertRun* gpstVertRun;
extern thread_local int gnVertRunNum;

// Builds the table from the current page bitmap: null on success, "error" for a page without black
// or when the table cannot be allocated (the table then stays empty).
const char* ScanVerticalRuns();
// Counts the runs of the page; with a table, also writes them into it (it must hold the count).
int CollectVerticalRuns(VertRun* pTable);
// The next run of a column at or below nStartRow (a white pixel); top = bottom = height when none.
void NextVerticalRunInColumn(int nStartRow, int nHeight, int nColumn, int* pnTop, int* pnBottom);

int GetVerticalRunCount();
// Inline: the curve and line searches read runs in their innermost loops.
inline VertRun* GetVerticalRun(int nIndex)
{
    OcrAssert(nIndex >= 0 && nIndex < gnVertRunNum && gpstVertRun != nullptr);
    return &gpstVertRun[nIndex];
}
void SetRunStartsInStaveLine(int nIndex);
void SetRunEndsInStaveLine(int nIndex);
void SetRunPartOfStaveLine(int nIndex);
bool IsRunStartsInStaveLine(int nIndex);
bool IsRunPartOfStaveLine(int nIndex);
bool IsRunExtended(int nIndex);
// Index of the run of column x that holds row y, or -1.
int FindVerticalRunAt(int y, int x);
void FreeVerticalRuns();
