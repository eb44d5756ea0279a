#include "score/time/ScoreUnits.h"

#include <gtest/gtest.h>

namespace {

struct MillimetreCase
{
    double fMM;
    float fViewportStaffMM;
    float fPrintStaffMM;
    int nUnits;
};

TEST(ScoreUnitsTest, MillimetresToModelUnits)
{
    const MillimetreCase cases[] = {
        {10.0, 7.0f, 7.0f, 113}, // 72 × 10 / 25.4 × 4 = 113.39
        {25.4, 7.0f, 7.0f, 288}, // one inch
        {0.0, 7.0f, 7.0f, 0},
        {10.0, 7.0f, 3.5f, 226}, // printed at half the viewport's staff size: twice the units
        {-10.0, 7.0f, 7.0f, -113},
        // A damaged staff size scales nothing instead of dividing by zero.
        {10.0, 7.0f, 0.0f, 113},
        {10.0, 0.0f, 7.0f, 113},
        {10.0, 7.0f, -1.0f, 113},
    };
    for (const MillimetreCase& c : cases) {
        EXPECT_EQ(ConvertMMToUnitsAt(c.fMM, c.fViewportStaffMM, c.fPrintStaffMM), c.nUnits)
            << c.fMM << " mm at " << c.fViewportStaffMM << "/" << c.fPrintStaffMM;
    }
}

TEST(ScoreUnitsTest, AutomaticStaffSizeFillsThePaperWithinLimits)
{
    // A4 with 10 mm margins and 5 mm gaps: 297 - 15 - 15 = 267 mm of room.
    EXPECT_DOUBLE_EQ(CalcAutoStaffSizeFor(4, 297, 10, 5, 10, 5), 7.0);
    EXPECT_DOUBLE_EQ(CalcAutoStaffSizeFor(1, 50, 10, 5, 10, 5), 7.0);
    EXPECT_DOUBLE_EQ(CalcAutoStaffSizeFor(5, 297, 10, 5, 10, 5), 7.0); // 267 / 10.5 = 25.4, capped
    EXPECT_NEAR(CalcAutoStaffSizeFor(20, 297, 10, 5, 10, 5), 267.0 / 45.0, 1e-9);
    EXPECT_DOUBLE_EQ(CalcAutoStaffSizeFor(60, 297, 10, 5, 10, 5), 3.0);
    // Margins larger than the paper leave no room: the smallest size, not a negative one.
    EXPECT_DOUBLE_EQ(CalcAutoStaffSizeFor(8, 100, 60, 10, 60, 10), 3.0);
}

} // namespace
