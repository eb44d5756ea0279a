// The standard tuplet types the tuplet command offers, by their numbers.
#include "settings/prefs/CScTupletDefInfo.h"

#include <gtest/gtest.h>

namespace {

// The table's row number is the index passed in, and its pairs follow the order of the two out
// parameters: index 3 must give 5, then 4.
TEST(CScTupletDefInfoTest, EachStandardTypeHasItsTwoNumbersAndAnotherIndexChangesNothing)
{
    const int expected[9][2] = {{2, 3}, {3, 2}, {4, 3}, {5, 4}, {6, 4}, {7, 4}, {8, 6}, {9, 8}, {10, 8}};
    for (int index = 0; index < 9; ++index) {
        // Starting from -1, which no row contains, exposes a call that writes nothing.
        int first = -1;
        int second = -1;
        CScTupletDefInfo::GetStandardTupletNumbers(index, &first, &second);
        EXPECT_EQ(first, expected[index][0]) << index;
        EXPECT_EQ(second, expected[index][1]) << index;
    }
    // The accepted range is 0 to 8, so -1 and 9 sit just outside it.
    for (int index : {-1, 9, 100}) {
        int first = 7;
        int second = 5;
        CScTupletDefInfo::GetStandardTupletNumbers(index, &first, &second);
        EXPECT_EQ(first, 7) << index;
        EXPECT_EQ(second, 5) << index;
    }
    int first = 7;
    // Index 1 is valid and would give 3 and 2, yet with one out pointer null the other keeps its
    // 7.
    CScTupletDefInfo::GetStandardTupletNumbers(1, &first, nullptr);
    EXPECT_EQ(first, 7);
}

} // namespace
