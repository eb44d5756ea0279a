/*
 * Checks the default end offsets of ties and slurs against a table of cases, and the curve ratio
 * and heights on both sides of each length limit. The functions are static and take plain numbers,
 * so no score or fixture is needed.
 */
#include "score/defaults/CScTieSlurDefPos.h"

#include <gtest/gtest.h>

namespace {

// One lookup and its expected offset; tie selects GetTieDefPos over GetSlurDefPos. The keys are
// ints so that a failure message prints them as digits, for example "slur 3121" for the first row,
// where unsigned char would print as characters.
struct DefPosCase
{
    bool tie;
    int kind;
    int end;
    int direction;
    int fourth;
    CMPoint expected;
};

// First match wins; kind 0 rows match every kind; no match gives the origin.
const DefPosCase kCases[] = {
    {false, 3, 1, 2, 1, CMPoint(2, 5)}, // the any-kind row comes first
    {false, 1, 1, 1, 2, CMPoint(10, 10)},  {false, 3, 1, 1, 2, CMPoint(0, -4)},
    {false, 0, 1, 1, 2, CMPoint(0, 0)}, // a quarter chord at the stem end: no row
    {false, 0, 2, 2, 2, CMPoint(-5, -10)}, {false, 3, 2, 2, 2, CMPoint(0, 4)},
    {false, 2, 2, 1, 1, CMPoint(-2, -5)},  {true, 2, 1, 1, 1, CMPoint(12, 5)},
    {true, 1, 1, 1, 1, CMPoint(10, 0)},    {true, 1, 2, 2, 2, CMPoint(-10, 0)},
    {true, 2, 2, 1, 2, CMPoint(-8, -2)},   {true, 1, 3, 1, 1, CMPoint(0, 0)},
};

TEST(CScTieSlurDefPosTest, DefaultEndOffsetRows)
{
    for (const DefPosCase& c : kCases) {
        const auto kind = static_cast<unsigned char>(c.kind);
        const auto end = static_cast<unsigned char>(c.end);
        const auto direction = static_cast<unsigned char>(c.direction);
        const auto fourth = static_cast<unsigned char>(c.fourth);
        const CMPoint found = c.tie ? CScTieSlurDefPos::GetTieDefPos(kind, end, direction, fourth)
                                    : CScTieSlurDefPos::GetSlurDefPos(kind, end, direction, fourth);
        EXPECT_EQ(found, c.expected) << (c.tie ? "tie " : "slur ") << c.kind << c.end << c.direction
                                     << c.fourth;
    }
}

TEST(CScTieSlurDefPosTest, ShapesByLength)
{
    // Pairs of the last length of one band and the first of the next. The three arrays below run
    // parallel to this one: length 35 gives 0, 16 and 16, length 36 gives 20, 30 and 24. From 1051
    // to 1052 only the ratio still changes, from 25 to 29.
    const int lengths[] = {35, 36, 287, 288, 855, 856, 1051, 1052};
    const int ratios[] = {0, 20, 20, 18, 18, 25, 25, 29};
    const int slurs[] = {16, 30, 30, 72, 72, 80, 80, 80};
    const int ties[] = {16, 24, 24, 40, 40, 54, 54, 54};
    for (int i = 0; i < 8; ++i) {
        const auto length = static_cast<short>(lengths[i]);
        EXPECT_EQ(CScTieSlurDefPos::GetCurveVectorRatio(length), ratios[i]) << lengths[i];
        EXPECT_EQ(CScTieSlurDefPos::GetSlurHeight(length), slurs[i]) << lengths[i];
        EXPECT_EQ(CScTieSlurDefPos::GetTieHeight(length), ties[i]) << lengths[i];
    }
}

} // namespace
