/*
 * Two stateless calculations: a millimetre length to model units, and a staff size from the paper
 * height.
 */
#include "score/time/ScoreUnits.h"

#include <algorithm>

int ConvertMMToUnitsAt(double mm, float viewportStaffSizeMM, float printStaffSizeMM)
{
    double ratio = 1.0;
    if (viewportStaffSizeMM > 0.0f && printStaffSizeMM > 0.0f)
        ratio = static_cast<double>(viewportStaffSizeMM / printStaffSizeMM);
    // The ratio applies before truncation: 10 mm at equal staff sizes is 113.39 and gives 113, at
    // ratio 2 it gives 226.
    return static_cast<int>(
        ratio * (ScUnits::kPointsPerInch * mm / ScUnits::kMillimetresPerInch * ScUnits::kUnitsPerPoint));
}

double CalcAutoStaffSizeFor(int staffCount, int paperHeightMM, int topMarginMM, int firstTopGapMM,
                            int bottomMarginMM, int bottomGapMM)
{
    if (staffCount <= ScUnits::kStavesAtLargestSize)
        return ScUnits::kLargestAutoStaffSize;
    const int available = paperHeightMM - (topMarginMM + firstTopGapMM) - (bottomMarginMM + bottomGapMM);
    // Past the early return the divisor is at least 10.5; ten staves in 110 mm give 110 / 22 = 5.
    const double size = available / (staffCount * 2.3 - 1.0);
    return std::clamp(size, ScUnits::kSmallestAutoStaffSize, ScUnits::kLargestAutoStaffSize);
}
