#include "score/time/NoteTicks.h"

#include <gtest/gtest.h>

namespace {

struct TicksCase
{
    int nQuarterTicks;
    unsigned char nCode;
    char nDots;
    int nTicks;
};

TEST(NoteTicksTest, ValuesAndDotsInTicks)
{
    const TicksCase cases[] = {
        {480, 0, 0, 3840},
        {480, 1, 0, 1920},
        {480, 3, 0, 480},
        {480, 3, 1, 720},
        {480, 3, 2, 840},
        {480, 5, 1, 180},
        {480, 7, 0, 30},
        {480, 3, 3, 480}, // three dots are not a value: ignored
        {96, 2, 1, 288},
        {96, 7, 0, 6},
        // Resolutions whose long values leave the 16-bit range keep their true length.
        {4096, 0, 0, 32768},
        {8000, 0, 2, 112000},
        {4096, 1, 2, 28672},
        // A code past the shortest value reads as the sixty-fourth.
        {480, 8, 0, 30},
        {480, 255, 0, 30},
    };
    for (const TicksCase& c : cases) {
        EXPECT_EQ(GetNoteTicksAt(c.nQuarterTicks, c.nCode, c.nDots), c.nTicks)
            << "quarter " << c.nQuarterTicks << " code " << int(c.nCode) << " dots " << int(c.nDots);
    }
}

struct CodeCase
{
    int nTicks;
    unsigned char nCode;
    unsigned char nDots;
};

TEST(NoteTicksTest, TickLengthsRoundDownToTheLongestValueWithinTolerance)
{
    const CodeCase cases[] = {
        {480, 3, 0},  {494, 3, 0}, // 14 above the quarter: still the longest plain value not above it
        {720, 3, 1},  {707, 3, 1}, // 13 below the dotted quarter still matches it
        {706, 3, 0},               // 14 below does not
        {833, 3, 2},  {1000, 2, 0}, {1440, 2, 1},   {1900, 2, 2}, {1920, 1, 0},
        {5000, 0, 0}, {7000, 0, 2}, {100000, 0, 2}, {20, 7, 0},
    };
    for (const CodeCase& c : cases) {
        unsigned char code = 99;
        unsigned char dots = 99;
        GetDurationCodeForTicksAt(480, c.nTicks, &code, &dots);
        EXPECT_EQ(code, c.nCode) << c.nTicks << " ticks";
        EXPECT_EQ(dots, c.nDots) << c.nTicks << " ticks";
    }
}

TEST(NoteTicksTest, LengthsShorterThanEveryValueGiveThePlainSixtyFourth)
{
    for (int ticks : {16, 10, 1, 0, -5}) {
        unsigned char code = 99;
        unsigned char dots = 99;
        GetDurationCodeForTicksAt(480, ticks, &code, &dots);
        EXPECT_EQ(code, ScNoteValue::kSixtyFourth) << ticks << " ticks";
        EXPECT_EQ(dots, 0) << ticks << " ticks";
    }
}

TEST(NoteTicksTest, EveryValueMapsBackToItself)
{
    // Values down to the thirty-second lie further apart than the tolerance at these resolutions (the dotted
    // forms of the sixty-fourth do not: 45 ticks rounds up to 52).
    for (int quarter : {480, 960, 4096}) {
        for (unsigned char code = 0; code <= 6; ++code) {
            for (char dots = 0; dots <= 2; ++dots) {
                const int ticks = GetNoteTicksAt(quarter, code, dots);
                unsigned char backCode = 99;
                unsigned char backDots = 99;
                GetDurationCodeForTicksAt(quarter, ticks, &backCode, &backDots);
                EXPECT_EQ(backCode, code)
                    << "quarter " << quarter << " code " << int(code) << " dots " << int(dots);
                EXPECT_EQ(backDots, dots)
                    << "quarter " << quarter << " code " << int(code) << " dots " << int(dots);
            }
        }
    }
}

} // namespace
