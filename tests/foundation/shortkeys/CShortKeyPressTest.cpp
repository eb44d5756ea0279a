#include "foundation/shortkeys/CShortKeyPress.h"

#include <gtest/gtest.h>

namespace {

constexpr int S = CShortKeyPress::kShift;
constexpr int C = CShortKeyPress::kControl;
constexpr int A = CShortKeyPress::kAlt;
constexpr int B = CShortKeyPress::kBit0;
constexpr int kMeta = 0x10000000;

TEST(CShortKeyPressTest, EachRuleHoldsForItsModifiersAlone)
{
    struct Row
    {
        int kind;
        int modifiers;
        bool holds;
    };
    const Row rows[] = {
        {0, 0, true},       {0, S, false},         {0, kMeta, true}, // other Qt bits never matter
        {1, C | A, true},   {1, C | A | S, false}, {3, C | A, true},       {5, A, true},
        {5, A | S, false},  {6, A | S, true},      {9, A | S | B, false},  {7, S, true},
        {7, C, true},       {7, S | C, false},     {7, S | A, false},      {11, B, true},
        {11, B | S, false}, {12, B | S, true},     {12, S, false},         {13, C | kMeta, true},
        {18, S, true},      {23, C, true},         {23, C | S, false},     {23, B | S, false},
        {24, B | S, true},  {24, S, false},        {24, C | B | S, false}, {25, C, true},
        {25, C | A, false}, {25, C | B, false},    {26, 0, false},         {-1, 0, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CShortKeyPress::CheckModifierKind(row.modifiers, row.kind), row.holds)
            << "kind " << row.kind << " modifiers " << std::hex << row.modifiers;
}

} // namespace
