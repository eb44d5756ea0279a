/*
 * Keeps one table of beam lines per thread, addressed by index. The search fills it and registers
 * both ends of each line; after that, lines are read, whitened or deleted through these functions.
 * Deletion only marks the record, so the other lines keep their indexes.
 */
#include "recognition/engine/lines/BeamLineRecords.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/segments/ObjectShapes.h"

thread_local BeamLineTable gBeamLines;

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
    // Called for its index check alone, before the registry is touched.
    Beam(i);
    UnregisterObjectPoints(0, i);
    UnregisterObjectPoints(1, i);
}

void RegisterBeamLines()
{
    for (int i = 0; i < gBeamLines.nBeamlineNum; ++i) {
        const BeamLine& beam = gBeamLines.pstBeamLine[i];
        RegisterObjectPoint(0, i, beam.y1, beam.x1);
        RegisterObjectPoint(1, i, beam.y2, beam.x2);
    }
}

void WhitenBeamLine(int i)
{
    const BeamLine& beam = Beam(i);
    // Thickness has 10 fraction bits: 10240 is 10 rows and gives h = 5.
    int h = FixToInt(beam.nThickness / 2);
    ObjectShape shape = {};
    AllocShapeTriangles(&shape, 2);
    // The triangles share the diagonal from the band's lower left to its upper right corner, so
    // together they cover it.
    shape.pstTriangles[0] = {
        {{beam.y1 - h - 4, beam.x1 - 2}, {beam.y1 + h + 4, beam.x1 - 2}, {beam.y2 - h - 4, beam.x2 + 2}}};
    shape.pstTriangles[1] = {
        {{beam.y2 + h + 4, beam.x2 + 2}, {beam.y1 + h + 4, beam.x1 - 2}, {beam.y2 - h - 4, beam.x2 + 2}}};
    WhitenShape(&shape);
    FreeObjectShape(&shape);
}

void FreeBeamLineBuffers()
{
    // Pieces go before the fit arrays, whose release resets the whole search state and would lose
    // the pointers to the pieces.
    FreeBeamPieces();
    FreeBeamLines();
    FreeBeamFitArrays();
}

void DeleteBeamLineObject(int i)
{
    UnregisterBeamLine(i);
    Beam(i).nPartial = 2;
}

void FreeBeamLines()
{
    EngineFree(&gBeamLines.pstBeamLine);
    // Clears the count too, so loops see an empty table.
    gBeamLines = BeamLineTable{};
}
