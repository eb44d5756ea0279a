/*
 * Hands column bars and beam lines to their own searches and runs the curve search step by step,
 * with a progress check between steps that can end it early.
 */
#include "recognition/engine/special/SymbolStages.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/lines/BeamLineSearch.h"
#include "recognition/engine/lines/ColumnBarSearch.h"
#include "recognition/engine/lines/CurveTracing.h"
#include "recognition/engine/lines/TracedCurves.h"
#include "recognition/engine/links/LinkPool.h"

int BuildColumnBars()
{
    return RunColumnBarSearch();
}

int BuildBeamLines()
{
    return RunBeamLineSearch();
}

int FindSlurs()
{
    CollectCurveRuns();
    if (CheckProgressStop(71))
        return -1;
    AllocCurveTraceBuffers();
    if (CheckProgressStop(72))
        return -1;
    TraceCurveChains();
    FreeBLLinks();
    // Taken before PruneCurves, so it holds the count as tracing left it.
    gCurves.nCurveAllocated = gCurves.nCurveNum;
    if (CheckProgressStop(73))
        return -1;
    PruneCurves();
    return 0;
}
