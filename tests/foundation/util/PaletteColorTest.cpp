/*
 * Checks the ranges of index that GetPaletteColor tells apart: -1 and the palette's own entries,
 * the indexes 16 to 19 with fixed colours beyond it, and others outside these, which give random
 * colours.
 */
#include "foundation/util/PaletteColor.h"

#include "foundation/core/Colors.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(PaletteColorTest, FixedIndexes)
{
    EXPECT_EQ(GetPaletteColor(-1), gColorBlack);
    for (short i = 0; i < gPaletteColorCount; ++i)
        EXPECT_EQ(GetPaletteColor(i), gPaletteColors[i]) << i;
    EXPECT_EQ(GetPaletteColor(1), CMColorRef(255, 255, 0));
    EXPECT_EQ(GetPaletteColor(7), CMColorRef(0, 181, 247));
}

// Part ids 16 to 19 lie past the 16-entry palette; they still get fixed, opaque colours of their own.
TEST(PaletteColorTest, IndexesPastThePaletteAreFixedAndDistinct)
{
    std::set<unsigned int> seen;
    for (short i = 0; i < gPaletteColorCount; ++i)
        seen.insert(GetPaletteColor(i).GetRGB());
    for (short i = 16; i < 20; ++i) {
        const CMColorRef color = GetPaletteColor(i);
        EXPECT_TRUE(color.isValid()) << i;
        EXPECT_EQ(color.alpha(), 255) << i;
        EXPECT_EQ(GetPaletteColor(i), color) << i;
        // insert reports false for a colour already in the set, which holds the palette and the
        // earlier indexes of this loop.
        EXPECT_TRUE(seen.insert(color.GetRGB()).second) << i << " repeats another index's colour";
    }
}

TEST(PaletteColorTest, OtherIndexesGiveRandomColoursNeverTooDark)
{
    // 20 and -2 lie just outside the fixed indexes; the last two are the limits of a 16-bit short.
    for (short index : {short(20), short(-2), short(100), short(32767), short(-32768)}) {
        std::set<unsigned int> seen;
        for (int n = 0; n < 50; ++n) {
            const CMColorRef color = GetPaletteColor(index);
            // A channel from 50 to 255 can take 206 values.
            EXPECT_GE(color.red(), 50) << index;
            EXPECT_GE(color.green(), 50) << index;
            EXPECT_GE(color.blue(), 50) << index;
            EXPECT_EQ(color.alpha(), 255) << index;
            seen.insert(color.GetRGB());
        }
        // 50 draws from 206^3 colours all alike would mean no randomness at all.
        EXPECT_GT(seen.size(), 1u) << index;
    }
}

} // namespace
