#include "recognition/engine/text/ShapeFeatures.h"
#include "recognition/engine/core/EngineChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// The 90 feature bytes in their blocks: the low sums of the four planes (5 x 3, 5 x 3, 3 x 4, 3 x 4
// pooled zones, row group by row group) and their high sums (3 x 3 each).
constexpr int kL0 = 0, kL1 = 15, kL2 = 30, kL3 = 42, kH2 = 54, kH3 = 63, kH0 = 72, kH1 = 81;

// A glyph drawn on a 26 x 26 grid, every cell a 2 x 2 block of pixels: with the border of 3 cells the
// glyph fills exactly 26 grid cells across, each sampled from its own block, so that a glyph turned
// over gives the grid turned over.
struct Glyph
{
    std::vector<std::string> rows; // 26 strings of 26, '#' = ink

    std::vector<uint8_t> Pixels() const
    {
        std::vector<uint8_t> out(52 * 52);
        for (int y = 0; y < 52; ++y)
            for (int x = 0; x < 52; ++x)
                out[y * 52 + x] = rows[y / 2][x / 2] == '#' ? 1 : 0;
        return out;
    }
    Glyph Flipped() const { return {std::vector<std::string>(rows.rbegin(), rows.rend())}; }
    Glyph Mirrored() const
    {
        Glyph g = *this;
        for (std::string& row : g.rows)
            std::reverse(row.begin(), row.end());
        return g;
    }
};

// An "F" leaning over a foot: nothing in it is the same turned over or mirrored.
Glyph AsymmetricGlyph()
{
    std::vector<std::string> rows(26, std::string(26, '.'));
    for (int y = 2; y < 22; ++y)
        rows[y].replace(3, 4, "####"); // the stem
    rows[2].replace(3, 18, std::string(18, '#'));
    rows[3].replace(3, 18, std::string(18, '#'));
    rows[11].replace(3, 12, std::string(12, '#'));
    rows[12].replace(3, 12, std::string(12, '#'));
    for (int k = 0; k < 8; ++k) // a slanted foot
        rows[16 + k].replace(12 + k, 3, "###");
    return {rows};
}

// A direction table whose entry (h, v) weighs w0 = v and w1 = h + 1 where the kept magnitude is not zero,
// and nothing where it is: a cell whose kept difference is 0 lies on no side of the sign test.
std::vector<uint8_t> DirectionTable(bool bKeepVertical)
{
    std::vector<uint8_t> table(256 * 256 * 2, 0);
    for (int h = 0; h < 256; ++h) {
        for (int v = 0; v < 256; ++v) {
            if ((bKeepVertical ? v : h) == 0)
                continue;
            table[(h * 256 + v) * 2] = static_cast<uint8_t>(v);
            table[(h * 256 + v) * 2 + 1] = static_cast<uint8_t>(std::min(255, h + 1));
        }
    }
    return table;
}

std::array<uint8_t, 90> Features(const Glyph& glyph, const std::vector<uint8_t>& table)
{
    std::array<uint8_t, 90> out{};
    std::vector<uint8_t> pixels = glyph.Pixels();
    ComputeShapeFeaturesWithTable(out.data(), pixels.data(), 52, 52, table.data());
    return out;
}

// Block `from` of a against block `to` of b, b's rows (or columns) taken in reverse order.
void ExpectBlockTurned(const std::array<uint8_t, 90>& a, int from, const std::array<uint8_t, 90>& b, int to,
                       int nRows, int nCols, bool bRowsTurned)
{
    int nInk = 0;
    for (int r = 0; r < nRows; ++r) {
        for (int c = 0; c < nCols; ++c) {
            int rb = bRowsTurned ? nRows - 1 - r : r;
            int cb = bRowsTurned ? c : nCols - 1 - c;
            EXPECT_EQ(a[from + r * nCols + c], b[to + rb * nCols + cb])
                << "blocks " << from << " and " << to << " at " << r << "," << c;
            nInk += a[from + r * nCols + c];
        }
    }
    EXPECT_GT(nInk, 0) << "block " << from << " is empty: the comparison shows nothing";
}

TEST(ShapeFeatureSymmetry, AGlyphTurnedOverSwapsThePlanesAboveAndBelowAnEdge)
{
    const Glyph glyph = AsymmetricGlyph();
    const std::vector<uint8_t> table = DirectionTable(true);
    const std::array<uint8_t, 90> up = Features(glyph, table);
    const std::array<uint8_t, 90> down = Features(glyph.Flipped(), table);
    ASSERT_NE(up, down);
    // Ink above a cell's lower neighbours and ink below them trade planes; the zones turn with the glyph.
    ExpectBlockTurned(up, kL0, down, kL1, 5, 3, true);
    ExpectBlockTurned(up, kL1, down, kL0, 5, 3, true);
    ExpectBlockTurned(up, kL2, down, kL2, 3, 4, true);
    ExpectBlockTurned(up, kL3, down, kL3, 3, 4, true);
    ExpectBlockTurned(up, kH2, down, kH1, 3, 3, true);
    ExpectBlockTurned(up, kH0, down, kH3, 3, 3, true);
}

TEST(ShapeFeatureSymmetry, AMirroredGlyphSwapsThePlanesLeftAndRightOfAnEdge)
{
    const Glyph glyph = AsymmetricGlyph();
    const std::vector<uint8_t> table = DirectionTable(false);
    const std::array<uint8_t, 90> left = Features(glyph, table);
    const std::array<uint8_t, 90> right = Features(glyph.Mirrored(), table);
    ASSERT_NE(left, right);
    ExpectBlockTurned(left, kL0, right, kL0, 5, 3, false);
    ExpectBlockTurned(left, kL1, right, kL1, 5, 3, false);
    ExpectBlockTurned(left, kL2, right, kL3, 3, 4, false);
    ExpectBlockTurned(left, kL3, right, kL2, 3, 4, false);
    ExpectBlockTurned(left, kH2, right, kH0, 3, 3, false);
    ExpectBlockTurned(left, kH1, right, kH3, 3, 3, false);
}

TEST(ShapeFeatureSymmetry, TheTopEdgeOfInkFallsInTheBelowPlaneAtItsOwnRows)
{
    // Ink over the lower half: its top edge (ink below the cell) lies in the middle row group, its bottom
    // edge against the white border in the lowest one.
    std::vector<std::string> rows(26, std::string(26, '.'));
    for (int y = 13; y < 26; ++y)
        rows[y] = std::string(26, '#');
    const std::array<uint8_t, 90> f = Features({rows}, DirectionTable(true));
    auto Row = [&](int nBlock, int nGroup) {
        return f[nBlock + nGroup * 3] + f[nBlock + nGroup * 3 + 1] + f[nBlock + nGroup * 3 + 2];
    };
    EXPECT_GT(Row(kL1, 2), 0);
    EXPECT_EQ(Row(kL0, 2), 0);
    EXPECT_GT(Row(kL0, 4), 0);
    EXPECT_EQ(Row(kL1, 4), 0);
    EXPECT_EQ(Row(kL0, 0) + Row(kL1, 0), 0); // nothing above the ink
}

TEST(ShapeFeatureSymmetry, GlyphsOf500PixelsAreRefused)
{
    const std::vector<uint8_t> table = DirectionTable(true);
    std::array<uint8_t, 90> out{};
    std::vector<uint8_t> pixels(500 * 20, 1);
    EXPECT_NO_THROW(ComputeShapeFeaturesWithTable(out.data(), pixels.data(), 499, 20, table.data()));
    EXPECT_NO_THROW(ComputeShapeFeaturesWithTable(out.data(), pixels.data(), 20, 499, table.data()));
    EXPECT_THROW(ComputeShapeFeaturesWithTable(out.data(), pixels.data(), 500, 20, table.data()),
                 OCRException);
    EXPECT_THROW(ComputeShapeFeaturesWithTable(out.data(), pixels.data(), 20, 500, table.data()),
                 OCRException);
}

} // namespace
