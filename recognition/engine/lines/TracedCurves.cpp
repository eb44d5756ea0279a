/*
 * Gives indexed access to the traced-curve table, registers the curve ends as object points, turns
 * a curve into shape segments and releases the table. The table is thread-local, and most readers
 * go through one index-checked accessor. A curve's points are stored per column from its start
 * column on, bridged columns included.
 */
#include "recognition/engine/lines/TracedCurves.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/lines/CurveTracing.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/segments/ObjectShapes.h"

#include <algorithm>
#include <vector>

thread_local TracedCurveTable gCurves;

namespace {

TracedCurve& Curve(int i)
{
    OcrAssert(i >= 0 && i < gCurves.nCurveNum && gCurves.pstCurve != nullptr);
    return gCurves.pstCurve[i];
}

} // namespace

int GetCurveCount()
{
    return gCurves.nCurveNum;
}

void GetCurveStart(int i, int* pnColumn, int* pnRow)
{
    const TracedCurve& curve = Curve(i);
    *pnColumn = curve.nStartColumn;
    *pnRow = curve.nStartRow;
}

void GetCurveEnd(int i, int* pnColumn, int* pnRow)
{
    const TracedCurve& curve = Curve(i);
    *pnColumn = curve.nEndColumn;
    *pnRow = curve.nEndRow;
}

int GetCurveCost(int i)
{
    return Curve(i).nCost;
}

int GetCurveRadius(int i)
{
    return Curve(i).nRadius;
}

int GetCurveBulgesUp(int i)
{
    return Curve(i).bBulgesUp;
}

// Accepts both end columns and also answers for bridged columns, which GetCurvePoints leaves out.
int GetCurveRowAt(int i, int nColumn)
{
    const TracedCurve& curve = Curve(i);
    OcrAssert(nColumn >= curve.nStartColumn && nColumn <= curve.nEndColumn);
    const CurveColumn& c = curve.pstPoints[nColumn - curve.nStartColumn];
    return (c.nTop + c.nBottom) / 2;
}

// Returns the number of seen columns and hands the caller a new block of (column, top, bottom)
// triples to free. The column is stored because skipped columns break the link between triple
// index and position.
int GetCurvePoints(int i, int** ppnOut)
{
    const TracedCurve& curve = Curve(i);
    int n = 0;
    for (int k = 0; k < curve.nColumns; ++k)
        n += !curve.pstPoints[k].bInterpolated;
    *ppnOut = nullptr;
    // Room for one triple is allocated even when no column was seen, avoiding a request for zero
    // bytes.
    EngineAllocOrThrow(ppnOut, (n > 0 ? n : 1) * 3 * static_cast<int>(sizeof(int)));
    int m = 0;
    for (int k = 0; k < curve.nColumns; ++k) {
        const CurveColumn& c = curve.pstPoints[k];
        if (c.bInterpolated)
            continue;
        (*ppnOut)[3 * m] = curve.nStartColumn + k;
        (*ppnOut)[3 * m + 1] = c.nTop;
        (*ppnOut)[3 * m + 2] = c.nBottom;
        ++m;
    }
    return n;
}

// Start and end are registered under kinds 10 and 11 with the table index as id, so the order of
// the table must be settled before this runs.
void RegisterCurves()
{
    for (int i = 0; i < gCurves.nCurveNum; ++i) {
        const TracedCurve& curve = gCurves.pstCurve[i];
        RegisterObjectPoint(10, i, curve.nStartRow, curve.nStartColumn);
        RegisterObjectPoint(11, i, curve.nEndRow, curve.nEndColumn);
    }
}

void UnregisterCurve(int i)
{
    // Called only for its index check; the curve itself stays in the table.
    Curve(i);
    UnregisterObjectPoints(10, i);
    UnregisterObjectPoints(11, i);
}

// Replaces the segments the shape held. A curve with no seen column leaves it empty.
void BuildCurveShape(int i, ObjectShape* pShape)
{
    EngineFree(&pShape->pstSegments);
    pShape->nSegmentCount = 0;
    int* pnPoints = nullptr;
    EngineBlockGuard<int> pointsGuard(&pnPoints);
    int n = GetCurvePoints(i, &pnPoints);
    if (n == 0)
        return;
    // Where the curve crosses other ink (a sign's bowl or stem, a head), its column's run is that ink's,
    // much taller than the curve's own stroke; whitening or cutting it would take the crossed symbol's
    // strokes with it, so that column is left out. The stroke is the curve's median run.
    std::vector<int> heights;
    heights.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        heights.push_back(pnPoints[3 * k + 2] - pnPoints[3 * k + 1]);
    std::nth_element(heights.begin(), heights.begin() + n / 2, heights.end());
    // With a median height of 4 the limit is 9, so a run of 10 is dropped. The median run itself
    // always passes, so at least one segment remains.
    const int nTallest = 2 * heights[static_cast<size_t>(n / 2)] + 1;
    // Sized for every seen column; nSegmentCount may end up lower.
    EngineAllocOrThrow(&pShape->pstSegments, n * static_cast<int>(sizeof(ShapeSegment)));
    for (int k = 0; k < n; ++k) {
        const int* p = pnPoints + 3 * k;
        if (p[2] - p[1] <= nTallest)
            pShape->pstSegments[pShape->nSegmentCount++] = {p[0], p[1], p[2]};
    }
    EngineFree(&pnPoints);
}

void FreeCurves()
{
    FreeCurveTraceBuffers();
    if (gCurves.pstCurve) {
        // Takes the larger of the two counts so that entries beyond nCurveNum have their points
        // released too, before the table that holds the pointers goes.
        int n = gCurves.nCurveAllocated > gCurves.nCurveNum ? gCurves.nCurveAllocated : gCurves.nCurveNum;
        for (int i = 0; i < n; ++i)
            EngineFree(&gCurves.pstCurve[i].pstPoints);
    }
    EngineFree(&gCurves.pstCurve);
    gCurves = TracedCurveTable{};
}
