#include "recognition/engine/lines/ColumnBars.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/ObjectShapes.h"
#include "recognition/engine/registry/ObjectRegistry.h"

ColBarTable gColBars;

namespace {

ColBar& Bar(int i)
{
    OcrAssert(i >= 0 && i < gColBars.nColBarNumTmp_2 && gColBars.pstColBar != nullptr);
    return gColBars.pstColBar[i];
}

} // namespace

int GetColBarCount()
{
    return gColBars.nColBarNumTmp_2;
}

void GetColBarTop(int i, int* pnColumn, int* pnRow)
{
    const ColBar& bar = Bar(i);
    *pnColumn = bar.nTopX;
    *pnRow = bar.nTopY;
}

void GetColBarBottom(int i, int* pnColumn, int* pnRow)
{
    const ColBar& bar = Bar(i);
    *pnColumn = bar.nBottomX;
    *pnRow = bar.nBottomY;
}

int GetColBarBadness(int i)
{
    return Bar(i).nBadness;
}

void UnregisterColBar(int i)
{
    Bar(i);
    UnregisterObjectPoints(6, i);
    UnregisterObjectPoints(7, i);
}

void DeleteColBarObject(int i)
{
    UnregisterColBar(i);
    Bar(i).nMaxGap = 2;
}

void BuildColBarShape(int i, ObjectShape* pShape)
{
    const ColBar& bar = Bar(i);
    int h = FixToInt(bar.nWidth / 2);
    ShapePoint a = {bar.nTopY - 1, bar.nTopX - h - 1};
    ShapePoint b = {bar.nTopY - 1, bar.nTopX + h + 1};
    ShapePoint c = {bar.nBottomY + 1, bar.nBottomX - h - 1};
    ShapePoint d = {bar.nBottomY + 1, bar.nBottomX + h + 1};
    AllocShapeTriangles(pShape, 2);
    pShape->pstTriangles[0] = {{a, b, c}};
    pShape->pstTriangles[1] = {{d, b, c}};
}

void FreeColBars()
{
    EngineFree(&gColBars.pstColBar);
    gColBars = ColBarTable{};
}
