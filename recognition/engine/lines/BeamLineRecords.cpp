#include "recognition/engine/lines/BeamLineRecords.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/registry/ObjectRegistry.h"

BeamLineTable gBeamLines;

namespace {

BeamLine& Beam(int i)
{
    OcrAssert(i >= 0 && i < gBeamLines.nBeamlineNum && gBeamLines.pstBeamLine != nullptr);
    return gBeamLines.pstBeamLine[i];
}

} // namespace

int GetBeamLineCount()
{
    return gBeamLines.nBeamlineNum;
}

void GetBeamLineStart(int i, int* pnColumn, int* pnRow)
{
    const BeamLine& beam = Beam(i);
    *pnColumn = beam.x1;
    *pnRow = beam.y1;
}

void GetBeamLineEnd(int i, int* pnColumn, int* pnRow)
{
    const BeamLine& beam = Beam(i);
    *pnColumn = beam.x2;
    *pnRow = beam.y2;
}

int GetBeamLineThickness(int i)
{
    return Beam(i).nThickness;
}

int GetBeamLineScore(int i)
{
    return Beam(i).nScore;
}

int GetBeamLinePartialFlag(int i)
{
    return Beam(i).nPartial;
}

void UnregisterBeamLine(int i)
{
    Beam(i);
    UnregisterObjectPoints(0, i);
    UnregisterObjectPoints(1, i);
}

void DeleteBeamLineObject(int i)
{
    UnregisterBeamLine(i);
    Beam(i).nPartial = 2;
}

void FreeBeamLines()
{
    EngineFree(&gBeamLines.pstBeamLine);
    gBeamLines = BeamLineTable{};
}
