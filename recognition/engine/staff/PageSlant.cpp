/*
 * Averages the staff slants into one page slant and shears points to and from the levelled frame
 * with it. CalcGlobalSlant must run first, since the offsets and transforms read its result.
 */
#include "recognition/engine/staff/PageSlant.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/staff/StaffTable.h"

void CalcGlobalSlant()
{
    int64_t nWidthSum = 0;
    double dSlantSum = 0.0;
    for (int i = 0; i < gnStaffNum; ++i) {
        int w = gpstStaff[i].nRight - gpstStaff[i].nLeft;
        nWidthSum += w;
        dSlantSum += static_cast<double>(w) * gpstStaff[i].nSlant;
    }
    SetGlobalSlant(nWidthSum > 0 ? static_cast<int>(RoundToInt(dSlantSum / static_cast<double>(nWidthSum)))
                                 : 0);
}

int GetSkewRowOffset()
{
    // A positive slant lifts points by slant times column, so the offset is that lift at full page
    // width.
    return gnGlobalSlant > 0 ? gnPageWidth * gnGlobalSlant : 0;
}

int GetSkewColOffset()
{
    return gnGlobalSlant <= 0 ? -gnGlobalSlant * gnPageHeight : 0;
}

int64_t DeskewPagePoint(int nRow, int nColumn)
{
    // With slant 16 and width 1024 the offset is 16384; at column 512 that leaves 8192, or 8 rows
    // down.
    int nRow2 = nRow + FixToInt(GetSkewRowOffset() - gnGlobalSlant * nColumn);
    int nColumn2 = nColumn + FixToInt(GetSkewColOffset() + gnGlobalSlant * nRow);
    OcrAssert(nRow2 >= 0);
    OcrAssert(nColumn2 >= 0);
    return PackRowColumn(nRow2, nColumn2);
}

void DeskewRect(int* pnLeft, int* pnTop, int* pnRight, int* pnBottom)
{
    (void)pnRight;
    // Taken before the top is overwritten; left and right stay unchanged.
    int h = *pnBottom - *pnTop;
    *pnTop = UnpackRow(DeskewPagePoint(*pnTop, *pnLeft));
    *pnBottom = *pnTop + h;
}

int64_t ReskewPoint(int nRow, int nColumn)
{
    return ReskewPointWith(nRow, nColumn, gnGlobalSlant, GetSkewRowOffset(), GetSkewColOffset());
}

int64_t ReskewPointWith(int nRow, int nColumn, int nSlant, int nRowOffset, int nColOffset)
{
    // The shift comes from levelled coordinates, so this undoes DeskewPagePoint only
    // approximately; negative results become 0.
    int nRow2 = nRow - FixToInt(nRowOffset - nColumn * nSlant);
    int nColumn2 = nColumn - FixToInt(nColOffset + nRow * nSlant);
    if (nRow2 < 0)
        nRow2 = 0;
    if (nColumn2 < 0)
        nColumn2 = 0;
    return PackRowColumn(nRow2, nColumn2);
}
