#pragma once

// Millimetres and model units. Model units are quarter points (4 per point, 72 points per inch) at the
// viewport's staff size; a length given in millimetres at print size is scaled by viewport staff size over
// print staff size.
namespace ScUnits {
constexpr double kMillimetresPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;
constexpr double kUnitsPerPoint = 4.0;
// Staff sizes (millimetres) that the automatic choice keeps to.
constexpr double kLargestAutoStaffSize = 7.0;
constexpr double kSmallestAutoStaffSize = 3.0;
// Up to this many staves the largest staff size is used whatever the paper.
constexpr int kStavesAtLargestSize = 4;
} // namespace ScUnits

// Model units of a length in millimetres, truncated toward zero. A staff size that is not positive (a damaged
// setting) cannot scale anything; the ratio is then taken as 1.
int ConvertMMToUnitsAt(double mm, float viewportStaffSizeMM, float printStaffSizeMM);

// The staff size (millimetres) at which staffCount staves fill the printable height of the paper: the height
// less the top margin and the first system's top gap and less the bottom margin and the last system's bottom
// gap, divided by staffCount × 2.3 − 1, kept between 3 and 7 mm. Up to four staves always get 7 mm; a paper
// with no room left gets 3 mm.
double CalcAutoStaffSizeFor(int staffCount, int paperHeightMM, int topMarginMM, int firstTopGapMM,
                            int bottomMarginMM, int bottomGapMM);
