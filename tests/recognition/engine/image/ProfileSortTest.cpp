/*
 * Checks an array sort driven by a C-style comparator, and a profile smoothing whose last argument
 * stretches the tap spacing. Both sort tests order Items through ByKey, so nId never affects the
 * order.
 */
#include "recognition/engine/image/ProfileSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Item
{
    int nKey;
    int nId;
};

int ByKey(const void* a, const void* b)
{
    int x = static_cast<const Item*>(a)->nKey;
    int y = static_cast<const Item*>(b)->nKey;
    // Comparing instead of subtracting cannot overflow; equal keys give 0.
    return x > y ? 1 : x < y ? -1 : 0;
}

TEST(ProfileSortTest, QuickSortOrdersArraysOfEverySize)
{
    for (int n : {0, 1, 2, 5, 8, 9, 31, 1000}) {
        std::vector<Item> items;
        // Keys run from -40 to 56 and repeat after 97 items, so the largest size also sorts
        // duplicates.
        for (int i = 0; i < n; ++i)
            items.push_back(Item{(i * 7919) % 97 - 40, i});
        QuickSortArray(items.data(), static_cast<unsigned>(n), sizeof(Item), ByKey);
        EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return a.nKey < b.nKey;
        })) << n;
    }
}

TEST(ProfileSortTest, MarkedElementsEndBehindTheKeptOnes)
{
    std::vector<Item> items;
    for (int i = 0; i < 500; ++i)
        items.push_back(Item{i % 3 == 0 ? 1 : 0, i}); // 1 marks a piece for removal
    QuickSortArray(items.data(), 500, sizeof(Item), ByKey);
    // Multiples of 3 from 0 to 498: 167 marked items.
    int nKept = 500 - 167;
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(items[static_cast<size_t>(i)].nKey, i < nKept ? 0 : 1) << i;
}

TEST(ProfileSortTest, StretchedSmoothing)
{
    std::vector<int> src(40, 1000);
    std::vector<int> dst(40);
    SmoothStretchedProfile(src.data(), dst.data(), 40, 0);
    EXPECT_EQ(dst, src); // every tap on the sample itself
    SmoothStretchedProfile(src.data(), dst.data(), 40, 4096);
    // Nine taps reach each way, so only samples 9 to 30 have them all.
    for (int i = 9; i < 31; ++i)
        EXPECT_EQ(dst[static_cast<size_t>(i)], 1000) << i;
    EXPECT_LT(dst[0], 1000); // the taps beyond the end are left out
    // These weights sum to 141 of 256, giving 141128 >> 8 = 551.
    EXPECT_EQ(dst[0], (1000 * (26 + 25 + 23 + 20 + 16 + 12 + 8 + 6 + 3 + 2) + 128) >> 8);
}

} // namespace
