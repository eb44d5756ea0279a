#include "recognition/engine/registry/BarInfoRegistration.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/staff/BarLines.h"

void RegisterBarInfos()
{
    for (int i = 0; i < gnBarInfosCount; ++i) {
        EnginePoint top = GetBarlineTop(i);
        EnginePoint bottom = GetBarlineBottom(i);
        // A staff line can run above the page's top in a cut-off scan; such an end is not a point
        // of the page and is left out, like an end beyond the lower or right edge.
        if (top.y >= 0 && top.x >= 0)
            RegisterObjectPoint(8, i, top.y, top.x);
        if (bottom.y >= 0 && bottom.x >= 0)
            RegisterObjectPoint(9, i, bottom.y, bottom.x);
    }
}

void UnregisterBarInfo(int nIndex)
{
    OcrAssert(nIndex >= 0 && nIndex < gnBarInfosCount);
    UnregisterObjectPoints(8, nIndex);
    UnregisterObjectPoints(9, nIndex);
}

void GetBarInfoCentre(int nIndex, int* pnColumn, int* pnRow)
{
    EnginePoint top = GetBarlineTop(nIndex);
    EnginePoint bottom = GetBarlineBottom(nIndex);
    *pnColumn = (top.x + bottom.x) / 2;
    *pnRow = (top.y + bottom.y) / 2;
}

int GetBarInfoCost(int nIndex)
{
    return GetBarlineCost(nIndex);
}
