/*
 * Pins the named colours, the 16-entry palette and the distinct colours to exact opaque values
 * read through GetRGB(), whose top byte is the alpha. Two constants are also copied into globals
 * of this unit, one at compile time and one possibly at start-up, and both copies must be
 * complete.
 */
#include "foundation/core/Colors.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The constants are constant expressions (this would not compile otherwise), so a static initialiser of
// another unit that copies one always sees it finished.
constexpr CMColorRef kCopiedAtCompileTime = gColorSelection;
// Unlike the constexpr copy, this one would still compile if the source colour were built at
// start-up, and could then read it as zeros when the units initialise in the wrong order.
const CMColorRef gCopiedAtStartUp = gColorCerulean;

TEST(ColorsTest, ConstantsAreReadyBeforeStaticInitialisersOfOtherUnits)
{
    EXPECT_EQ(kCopiedAtCompileTime.GetRGB(), 0xFF1C64E0u);
    EXPECT_EQ(gCopiedAtStartUp.GetRGB(), 0xFF0198CFu);
}

TEST(ColorsTest, PaletteByIndex)
{
    const unsigned int expected[16] = {0xFFFFFF, 0xFFFF00, 0xFF6B00, 0xDE0800, 0xFF088C, 0x4200AD,
                                       0x0000DE, 0x00B5F7, 0x19BD10, 0x006310, 0x522900, 0x94733A,
                                       0xCECECE, 0x848484, 0x424242, 0x000000};
    ASSERT_EQ(gPaletteColorCount, 16);
    // The table leaves out the alpha, which the OR adds: entry 3, 0xDE0800, must read 0xFFDE0800.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(gPaletteColors[i].GetRGB(), 0xFF000000u | expected[i]) << i;
}

TEST(ColorsTest, NamedColoursAreOpaqueRgb)
{
    struct Case
    {
        const CMColorRef& color;
        unsigned int rgb;
    };
    const Case cases[] = {
        {gColorBlack, 0x000000},        {gColorWhite, 0xFFFFFF},        {gColorCerulean, 0x0198CF},
        {gColorSelection, 0x1C64E0},    {gColorHidden, 0xA0A0A0},       {gColorHiddenNote, 0x32C800},
        {gColorHighlight, 0xB5D5FF},    {gColorLavenderText, 0x7070E0}, {gColorRuler, 0xE4004B},
        {gColorMintSelected, 0xDCF0DC}, {gColorPurple, 0x800080},       {gColorLinen, 0xF8F2F0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.color.spec(), QColor::Rgb);
        EXPECT_EQ(c.color.alpha(), 255);
        EXPECT_EQ(c.color.GetRGB(), 0xFF000000u | c.rgb) << std::hex << c.rgb;
    }
}

TEST(ColorsTest, DistinctColoursDiffer)
{
    std::set<unsigned int> seen;
    for (const CMColorRef& color : gDistinctColors) {
        EXPECT_EQ(color.alpha(), 255);
        seen.insert(color.GetRGB());
    }
    // A set drops duplicates, so two equal colours would leave fewer than 20 entries.
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_EQ(gDistinctColors[0].GetRGB(), 0xFFFF5555u);
    EXPECT_EQ(gDistinctColors[19].GetRGB(), 0xFFFFC800u);
}

} // namespace
