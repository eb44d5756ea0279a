#pragma once

// Traced curves: slur and tie candidates (object type 5). Their two ends are registered in the
// object position registry (kinds 10 and 11). The curve tracing fills the table; these are the
// operations the object passes use.

struct ObjectShape;

struct CurveColumn
{
    int nTop;
    int nBottom; // exclusive
    int bInterpolated;
};

struct TracedCurve
{
    int nColumns;           // end column - start column + 1
    CurveColumn* pstPoints; // one per column from the start column; owned
    int nRadius;            // bend radius, pixels
    int nStartRow;
    int nStartColumn;
    int nEndRow;
    int nEndColumn; // inclusive
    int nTop;
    int nBottom;
    int bBulgesUp;
    int bDeleted;
    int nCost; // 0 .. 1023
    int nColumnCount;
    int bEndsAtStaveLines; // traced again to where it meets a staff line, not on along it
};

struct TracedCurveTable
{
    TracedCurve* pstCurve = nullptr;
    int nCurveNum = 0;
    int nCurveAllocated = 0; // records made before pruning; their column points are freed
    int nCurveRoom = 0;      // records allocated
};
extern thread_local TracedCurveTable gCurves;

int GetCurveCount();
// Ends as column and row.
void GetCurveStart(int i, int* pnColumn, int* pnRow);
void GetCurveEnd(int i, int* pnColumn, int* pnRow);
int GetCurveCost(int i);
int GetCurveRadius(int i);
int GetCurveBulgesUp(int i);
// Centre row (top + bottom) / 2 at a column of the curve (checked).
int GetCurveRowAt(int i, int nColumn);
// The traced (not interpolated) columns as (column, top, bottom) triples in a new engine block the
// caller frees; returns how many.
int GetCurvePoints(int i, int** ppnOut);
// Registers both ends of every curve (kinds 10 and 11).
void RegisterCurves();
void UnregisterCurve(int i);
// The curve as one one-column segment per traced (not interpolated) column, for the object shapes; a
// column whose run is far taller than the curve's stroke, where it crosses other ink, is left out.
void BuildCurveShape(int i, ObjectShape* pShape);
void FreeCurves();
