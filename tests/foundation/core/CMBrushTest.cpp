/*
 * Pins down how a brush reports itself as solid (style 0) or hollow (style -1), and that its
 * colour survives switching between the two. It covers construction, the setters, and copy and
 * move assignment.
 */
#include "foundation/core/CMBrush.h"
#include "foundation/core/Colors.h"

#include <gtest/gtest.h>

namespace {

TEST(CMBrushTest, DefaultIsSolidBlack)
{
    const CMBrush brush;
    EXPECT_EQ(brush.GetStyle(), 0);
    EXPECT_EQ(brush.style(), Qt::SolidPattern);
    EXPECT_EQ(brush.GetColor(), gColorBlack);
}

TEST(CMBrushTest, HollowBrushesKeepTheirColour)
{
    const CMBrush hollow(gColorCerulean, true);
    EXPECT_EQ(hollow.GetStyle(), -1);
    EXPECT_EQ(hollow.style(), Qt::NoBrush);
    EXPECT_EQ(hollow.GetColor(), gColorCerulean);

    const CMBrush solid(gColorCerulean, false);
    EXPECT_EQ(solid.GetStyle(), 0);
    EXPECT_EQ(solid.GetColor(), gColorCerulean);
}

TEST(CMBrushTest, StyleAndColourChanges)
{
    CMBrush brush(gColorRed, false);
    // Nonzero arguments, here 2 and later 1, make the brush hollow. The colour is kept, so
    // SetHollow(0) can bring back a solid brush in the colour set meanwhile.
    brush.SetHollow(2);
    EXPECT_EQ(brush.GetStyle(), -1);
    EXPECT_EQ(brush.GetColor(), gColorRed);
    brush.SetColor(gColorMint);
    EXPECT_EQ(brush.GetStyle(), -1);
    EXPECT_EQ(brush.GetColor(), gColorMint);
    brush.SetHollow(0);
    EXPECT_EQ(brush.GetStyle(), 0);
    EXPECT_EQ(brush.GetColor(), gColorMint);

    brush.SetHollow(1);
    // Unlike SetColor, SetSolidColor also ends the hollow state.
    brush.SetSolidColor(gColorSelection);
    EXPECT_EQ(brush.GetStyle(), 0);
    EXPECT_EQ(brush.GetColor(), gColorSelection);

    // Other platform styles count as not solid.
    brush.setStyle(Qt::Dense4Pattern);
    EXPECT_EQ(brush.GetStyle(), -1);
}

TEST(CMBrushTest, CopiesAreIndependent)
{
    CMBrush original(gColorBlue, false);
    CMBrush copy;
    copy = original;
    // Changing the copy after the assignment shows that the two brushes share no visible state.
    copy.SetHollow(1);
    copy.SetColor(gColorRed);
    EXPECT_EQ(original.GetStyle(), 0);
    EXPECT_EQ(original.GetColor(), gColorBlue);
    CMBrush moved;
    moved = std::move(copy);
    EXPECT_EQ(moved.GetStyle(), -1);
    EXPECT_EQ(moved.GetColor(), gColorRed);
}

} // namespace
