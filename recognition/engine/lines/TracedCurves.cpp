#include "recognition/engine/lines/TracedCurves.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/registry/ObjectRegistry.h"

TracedCurveTable gCurves;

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

void UnregisterCurve(int i)
{
    Curve(i);
    UnregisterObjectPoints(10, i);
    UnregisterObjectPoints(11, i);
}

void FreeCurves()
{
    if (gCurves.pstCurve) {
        int n = gCurves.nCurveAllocated > gCurves.nCurveNum ? gCurves.nCurveAllocated : gCurves.nCurveNum;
        for (int i = 0; i < n; ++i)
            EngineFree(&gCurves.pstCurve[i].pstPoints);
    }
    EngineFree(&gCurves.pstCurve);
    gCurves = TracedCurveTable{};
}
