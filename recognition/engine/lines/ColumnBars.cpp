/*
 * Keeps the page's column bars in one per-thread table and lets object passes read, split,
 * shorten, delete and outline them by index. Access by index goes through one checked lookup into
 * that table. Splitting appends records and deleting only marks one, so existing indices keep
 * their meaning until the table is released.
 */
#include "recognition/engine/lines/ColumnBars.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/lines/ColumnBarSearch.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/segments/ObjectShapes.h"

thread_local ColBarTable gColBars;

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

int GetColBarWidth(int i)
{
    return Bar(i).nWidth;
}

bool IsColBarSolid(int i)
{
    return Bar(i).nMaxGap < 16;
}

void SplitColBar(int i, int nRow, int* pnFirst, int* pnSecond)
{
    // Copied by value because the resize below may move the array and leave a reference dangling.
    const ColBar old = Bar(i);
    ColBarTable& t = gColBars;
    int n = t.nColBarNumTmp_2;
    if (n + 2 > t.nColBarRoom) {
        EngineResizeOrThrow(&t.pstColBar, t.nColBarRoom, n + 2, static_cast<int>(sizeof(ColBar)));
        t.nColBarRoom = n + 2;
    }
    // Columns per row; a bar of a single row gets 0 instead of a division by zero.
    double dSlope = old.nBottomY != old.nTopY
                        ? static_cast<double>(old.nBottomX - old.nTopX) / (old.nBottomY - old.nTopY)
                        : 0.0;
    ColBar first = old;
    first.nBottomY = nRow;
    // With ends (row 100, column 50) and (200, 60), a split at 149 ends the first part at column
    // 55, and the second starts at row 150, column 55.
    first.nBottomX = old.nTopX + static_cast<int>(RoundToInt((nRow - old.nTopY) * dSlope));
    ColBar second = old;
    second.nTopY = nRow + 1;
    second.nTopX = old.nTopX + static_cast<int>(RoundToInt((nRow - old.nTopY + 1) * dSlope));
    t.pstColBar[n] = first;
    t.pstColBar[n + 1] = second;
    t.nColBarNumTmp_2 = n + 2;
    RegisterObjectPoint(6, n, first.nTopY, first.nTopX);
    RegisterObjectPoint(7, n, first.nBottomY, first.nBottomX);
    RegisterObjectPoint(6, n + 1, second.nTopY, second.nTopX);
    RegisterObjectPoint(7, n + 1, second.nBottomY, second.nBottomX);
    *pnFirst = n;
    *pnSecond = n + 1;
}

void CutColBarBottom(int i, int nRow)
{
    ColBar& bar = Bar(i);
    if (bar.nTopY < nRow && nRow < bar.nBottomY)
        bar.nBottomY = nRow;
}

void CutColBarTop(int i, int nRow)
{
    ColBar& bar = Bar(i);
    if (bar.nTopY < nRow && nRow < bar.nBottomY)
        bar.nTopY = nRow;
}

void UnregisterColBar(int i)
{
    // Called only for its index check.
    Bar(i);
    UnregisterObjectPoints(6, i);
    UnregisterObjectPoints(7, i);
}

void DeleteColBarObject(int i)
{
    UnregisterColBar(i);
    // The record stays in place, so later bars are not renumbered.
    Bar(i).nMaxGap = 2;
}

void BuildColBarShape(int i, ObjectShape* pShape)
{
    const ColBar& bar = Bar(i);
    // A width of 4096 is four pixels, giving h = 2 and corners three columns from the axis.
    int h = FixToInt(bar.nWidth / 2);
    ShapePoint a = {bar.nTopY - 1, bar.nTopX - h - 1};
    ShapePoint b = {bar.nTopY - 1, bar.nTopX + h + 1};
    ShapePoint c = {bar.nBottomY + 1, bar.nBottomX - h - 1};
    ShapePoint d = {bar.nBottomY + 1, bar.nBottomX + h + 1};
    AllocShapeTriangles(pShape, 2);
    // Both triangles share the diagonal from b to c.
    pShape->pstTriangles[0] = {{a, b, c}};
    pShape->pstTriangles[1] = {{d, b, c}};
}

void FreeColBars()
{
    FreeColBarSearch();
    EngineFree(&gColBars.pstColBar);
    // Zeroes the count and room along with the pointer, so no stale index passes the lookup.
    gColBars = ColBarTable{};
}
