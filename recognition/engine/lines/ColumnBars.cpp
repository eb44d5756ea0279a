#include "recognition/engine/lines/ColumnBars.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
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

void FreeColBars()
{
    EngineFree(&gColBars.pstColBar);
    gColBars = ColBarTable{};
}
