#pragma once

// Tracing of slurs and ties (stages 71 to 73): vertical runs of curve thickness are chained column by
// column, every long chain is followed beyond its ends along its own bend, and the traced column
// range is rated as a curve and stored in the traced-curve table (TracedCurves.h).

struct TracedCurve;

// Per page column while a chain is traced: the curve's top and bottom row there (bottom exclusive)
// and whether the column was bridged rather than seen.
struct CurveTraceColumn
{
    int nTop;
    int nBottom;
    int bInterpolated;
};

struct CurveTraceState
{
    CurveTraceColumn* pstColumns = nullptr; // one per page column
    int nCurveRunSum = 0;                   // summed run heights of the curve being traced
    int nCurveRunCount = 0;                 // and their number
    int* pnFitX = nullptr;                  // page-width work arrays of the line fit
    int* pnFitY = nullptr;
};
extern thread_local CurveTraceState gCurveTrace;

// Stage 71: the curve runs, chained in a link pool.
void CollectCurveRuns();
// Allocates the page-width work arrays.
void AllocCurveTraceBuffers();
// Traces every chain of the pool with more than S(100) runs and stores the curves it accepts.
void TraceCurveChains();
// The straight continuation at column nEnd of the curve whose other end is nOther: rows per column.
void FitCurveEnd(int nOther, int nEnd, double* pdSlope, double* pdIntercept);
// Columns strictly between a and b get top and bottom interpolated and are marked interpolated.
void BridgeCurveGap(int a, int b);
// Cost (0 .. 1023 kept, 3000 for a range too straight to be a curve) of the traced range [a, b).
int RateCurve(int a, int b);
// Rates and, when the cost is below 1024, stores the traced range [a, b); true when stored.
bool MakeCurveRecord(int a, int b);
// Of two curves the one with fewer columns is deleted; on equal lengths j.
void MarkShorterCurve(int i, int j);
// Cuts off the columns at either end of a trace whose runs lie along a staff line (or were bridged) for a
// staff space or more, where what is left spans under three spaces: the trace ran on along a remnant of
// the line the removal left from a short stroke, often a sign's (an F clef's tail), which is then judged
// on its own columns. The ends, rows, extent and bend follow the columns kept. A trace all on the lines,
// or a longer curve, is left whole.
void TrimStaffLineEnds(TracedCurve* pCurve);
// Cuts off the stroke at one end of a trace whose middle lies along a staff line for a staff space or more,
// where the parts either side of that stretch stand on opposite sides of the line and the shorter spans
// under three spaces: the trace ran from one stroke along the line's remnant into another, and the shorter
// stroke (often a sign's, an F clef's tail) is not the curve's. A slur bends away to one side at both ends.
void CutStrokeAcrossLineStretch(TracedCurve* pCurve);
// Splits a trace at its stretches along staff lines of a staff space or more and, where one of the pieces
// between them is half a space or more of runs thicker than a slur's stroke alone (a beam or a flag the
// line's remnant led the trace into), keeps the longest row of the other pieces; a trace left with no
// stroke of its own is deleted.
void CutThickPiecesAlongLines(TracedCurve* pCurve);
// Whether the curve is what the staff line removal left of a line: at least a staff space of its columns
// show its own thin stroke, four in five of those lie on one staff line, and no staff space of them in a
// row lies off the lines.
bool IsStaffLineRemnant(const TracedCurve& curve);
// Deletes the shorter of every two curves that cross at a shared column and every curve of at most
// S(150) columns, compacts the table and registers the ends.
void PruneCurves();
void FreeCurveTraceBuffers();
