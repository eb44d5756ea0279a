// The shape features of a glyph against a plain, cell-by-cell reading of their definition: the sampled grid,
// the zones, the four direction planes with their two weights, the pooled blocks and the three outputs. The
// engine's form is written for speed (sample columns listed once, planes looked up by a sign index, zones
// summed without a branch), which is where a plane, a band edge or a pooled position can slip.

#include "TextTestKit.h"

#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/Smoothing.h"
#include "recognition/engine/text/ShapeFeatures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using namespace texttest;

struct Features
{
    std::array<int, 90> a90{};
    std::array<int, 40> a40{};
    std::array<int, 12> a12{};
};

struct Groups
{
    std::vector<std::pair<int, int>> rows;
    std::vector<std::pair<int, int>> cols;
};

// One pooled block, row group by row group, the column groups in order within each.
void PoolInto(int* pOut, const uint64_t (&zones)[64], const Groups& g)
{
    int k = 0;
    for (const auto& rows : g.rows)
        for (const auto& cols : g.cols) {
            uint64_t v = 0;
            for (int rb = rows.first; rb <= rows.second; ++rb)
                for (int cb = cols.first; cb <= cols.second; ++cb)
                    v += zones[rb * 8 + cb];
            pOut[k++] = static_cast<int>(v);
        }
}

Features Reference(const InkImage& glyph, int b, const uint8_t* pDirection)
{
    const int W = glyph.nWidth;
    const int H = glyph.nHeight;
    uint8_t grid[32 * 32] = {};
    const int n = 32 - 2 * b;
    const int64_t rowStep = (static_cast<int64_t>(H) << 22) / n;
    const int64_t colStep = (static_cast<int64_t>(W) << 22) / n;
    for (int i = b; i <= 31 - b; ++i) {
        const int64_t rowCentre = rowStep / 2 + (i - b) * rowStep;
        if (((rowCentre - rowStep / 3) >> 22) >= H)
            break;
        for (int j = b; j <= 31 - b; ++j) {
            const int64_t colCentre = colStep / 2 + (j - b) * colStep;
            int sum = 0;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int64_t y = (rowCentre + dr * (rowStep / 3)) >> 22;
                    const int64_t x = (colCentre + dc * (colStep / 3)) >> 22;
                    if (y >= 0 && y < H && x >= 0 && x < W)
                        sum += glyph.At(static_cast<int>(y), static_cast<int>(x)) ? 1 : 0;
                }
            grid[i * 32 + j] = static_cast<uint8_t>(sum);
        }
    }
    int32_t M[32 * 32] = {};
    SmoothGlyphGrid(M, grid);

    const int rowBands[9] = {0, 6, 10, 12, 15, 18, 20, 24, 30};
    const int colBands[9] = {0, 7, 10, 15, 15, 15, 20, 23, 30};
    uint64_t low[4][64] = {};
    uint64_t high[4][64] = {};
    for (int rb = 0; rb < 8; ++rb)
        for (int cb = 0; cb < 8; ++cb)
            for (int r = rowBands[rb]; r < rowBands[rb + 1]; ++r)
                for (int c = colBands[cb]; c < colBands[cb + 1]; ++c) {
                    const auto m = [&](int rr, int cc) { return M[rr * 32 + cc]; };
                    const int f = m(r, c) + m(r, c + 2) - m(r + 2, c) - m(r + 2, c + 2);
                    const int e = m(r, c) + m(r + 2, c) - m(r, c + 2) - m(r + 2, c + 2);
                    const int v = std::abs(f) / 16;
                    const int h = std::abs(e) / 16;
                    const int w0 = pDirection[(h * 256 + v) * 2];
                    const int w1 = pDirection[(h * 256 + v) * 2 + 1];
                    const int z = rb * 8 + cb;
                    if (f < 0 && e < 0) {
                        low[v < h ? 3 : 1][z] += w0;
                        high[3][z] += w1;
                    } else if (f < 0) {
                        low[v < h ? 2 : 1][z] += w0;
                        high[1][z] += w1;
                    } else if (e < 0) {
                        low[v < h ? 3 : 0][z] += w0;
                        high[0][z] += w1;
                    } else {
                        low[v < h ? 2 : 0][z] += w0;
                        high[2][z] += w1;
                    }
                }

    const Groups fine5x3{{{0, 0}, {1, 2}, {3, 4}, {5, 6}, {7, 7}}, {{0, 1}, {2, 5}, {6, 7}}};
    const Groups fine3x4{{{0, 1}, {2, 5}, {6, 7}}, {{0, 0}, {1, 2}, {5, 6}, {7, 7}}};
    const Groups fine3x3{{{0, 1}, {2, 5}, {6, 7}}, {{0, 1}, {2, 5}, {6, 7}}};
    const Groups coarse3x2{{{0, 1}, {2, 5}, {6, 7}}, {{0, 3}, {4, 7}}};
    const Groups coarse2x3{{{0, 3}, {4, 7}}, {{0, 1}, {2, 5}, {6, 7}}};
    const Groups coarse2x2{{{0, 3}, {4, 7}}, {{0, 3}, {4, 7}}};
    int first[90];
    PoolInto(first + 0, low[0], fine5x3);
    PoolInto(first + 15, low[1], fine5x3);
    PoolInto(first + 30, low[2], fine3x4);
    PoolInto(first + 42, low[3], fine3x4);
    PoolInto(first + 72, high[0], fine3x3);
    PoolInto(first + 81, high[1], fine3x3);
    PoolInto(first + 54, high[2], fine3x3);
    PoolInto(first + 63, high[3], fine3x3);
    int second[40];
    PoolInto(second + 0, low[0], coarse3x2);
    PoolInto(second + 6, low[1], coarse3x2);
    PoolInto(second + 12, low[2], coarse2x3);
    PoolInto(second + 18, low[3], coarse2x3);
    PoolInto(second + 32, high[0], coarse2x2);
    PoolInto(second + 36, high[1], coarse2x2);
    PoolInto(second + 24, high[2], coarse2x2);
    PoolInto(second + 28, high[3], coarse2x2);

    Features out;
    for (int i = 0; i < 90; ++i)
        out.a90[i] = first[i] > 4095 ? 255 : std::min(255, static_cast<int>(std::lround(0.5 * std::pow(first[i], 0.75))));
    for (int i = 0; i < 40; ++i)
        out.a40[i] = second[i] > 8159 ? 255 : second[i] / 32;
    for (int k = 0; k < 6; ++k) {
        out.a12[k] = (out.a40[k] + out.a40[k + 6]) / 2;
        out.a12[6 + k] = (out.a40[12 + k] + out.a40[18 + k]) / 2;
    }
    return out;
}

template <size_t N>
std::array<int, N> Widen(const uint8_t* p)
{
    std::array<int, N> a{};
    for (size_t i = 0; i < N; ++i)
        a[i] = p[i];
    return a;
}

// The glyphs: letters of two sizes (round, straight and diagonal strokes), a one-column bar, a one-row
// line, a solid block whose pooled values run past the compression table, and a wide glyph with a grid finer
// than its columns.
std::vector<std::pair<const char*, InkImage>> Glyphs()
{
    std::vector<std::pair<const char*, InkImage>> glyphs;
    glyphs.emplace_back("a at 32", RenderGlyph(QLatin1Char('a'), 32));
    glyphs.emplace_back("K at 60", RenderGlyph(QLatin1Char('K'), 60));
    glyphs.emplace_back("g at 18 serif", RenderGlyph(QLatin1Char('g'), 18, true));
    glyphs.emplace_back("& at 90", RenderGlyph(QLatin1Char('&'), 90));
    const auto block = [](int w, int h, auto ink) {
        InkImage g;
        g.nWidth = w;
        g.nHeight = h;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                g.pixels.push_back(ink(r, c) ? 1 : 0);
        return g;
    };
    glyphs.emplace_back("bar 1 x 40", block(1, 40, [](int, int) { return true; }));
    glyphs.emplace_back("line 50 x 1", block(50, 1, [](int, int) { return true; }));
    glyphs.emplace_back("solid 499 x 499", block(499, 499, [](int, int) { return true; }));
    glyphs.emplace_back("ring 7 x 9", block(7, 9, [](int r, int c) { return r == 0 || r == 8 || c == 0 || c == 6; }));
    return glyphs;
}

class ShapeFeaturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRecognitionEngine();
        BuildMathTables();
    }
    void TearDown() override
    {
        ResetRecognitionEngine();
        FreeOcrModel();
    }
};

// The model's own direction table (its first weight the horizontal magnitude, its second the vertical one),
// through all three outputs of the bordered form.
TEST_F(ShapeFeaturesTest, AllThreeOutputsFollowTheirDefinitionCellByCell)
{
    InstallTinyLetterModel(QStringLiteral("a"), 32);
    ASSERT_TRUE(InitShapeFeatureTables());
    std::vector<uint8_t> plain(256 * 256 * 2);
    for (int h = 0; h < 256; ++h)
        for (int v = 0; v < 256; ++v) {
            plain[(h * 256 + v) * 2] = static_cast<uint8_t>(h);
            plain[(h * 256 + v) * 2 + 1] = static_cast<uint8_t>(v);
        }
    for (const auto& [name, glyph] : Glyphs()) {
        SCOPED_TRACE(name);
        ASSERT_GT(glyph.nWidth, 0);
        uint8_t a90[90];
        uint8_t a40[40];
        uint8_t a12[12];
        ComputeShapeFeatures(a90, a40, a12, glyph.pixels.data(), glyph.nWidth, glyph.nHeight);
        const Features want = Reference(glyph, 3, plain.data());
        EXPECT_EQ(Widen<90>(a90), want.a90);
        EXPECT_EQ(Widen<40>(a40), want.a40);
        EXPECT_EQ(Widen<12>(a12), want.a12);

        uint8_t b90[90];
        ComputeShapeFeatures90(b90, glyph.pixels.data(), glyph.nWidth, glyph.nHeight);
        EXPECT_EQ(Widen<90>(b90), Reference(glyph, 0, plain.data()).a90) << "the form without a border";
    }
}

// A table of unrelated weights shows a weight sent to the wrong plane or read at the wrong position, which a
// table of smooth weights can hide.
TEST_F(ShapeFeaturesTest, EveryWeightReachesItsPlaneWithAnyDirectionTable)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> table(256 * 256 * 2);
    for (uint8_t& w : table)
        w = static_cast<uint8_t>(byte(random));
    for (const auto& [name, glyph] : Glyphs()) {
        SCOPED_TRACE(name);
        uint8_t a90[90];
        ComputeShapeFeaturesWithTable(a90, glyph.pixels.data(), glyph.nWidth, glyph.nHeight, table.data());
        EXPECT_EQ(Widen<90>(a90), Reference(glyph, 3, table.data()).a90);
    }
}

// The coarser outputs are written only when asked for, the 12 bytes only together with the 40; glyphs of 500
// pixels or more in either direction are refused.
TEST_F(ShapeFeaturesTest, OutputsAreWrittenOnlyWhenAskedAndLargeGlyphsAreRefused)
{
    InstallTinyLetterModel(QStringLiteral("a"), 32);
    ASSERT_TRUE(InitShapeFeatureTables());
    const InkImage glyph = RenderGlyph(QLatin1Char('a'), 32);
    uint8_t a90[90];
    std::array<uint8_t, 12> untouched;
    untouched.fill(0xA5);
    std::array<uint8_t, 12> a12 = untouched;
    ComputeShapeFeatures(a90, nullptr, a12.data(), glyph.pixels.data(), glyph.nWidth, glyph.nHeight);
    EXPECT_EQ(a12, untouched) << "no 12 bytes without the 40";

    for (const auto& [w, h] : {std::pair{500, 10}, std::pair{10, 500}, std::pair{0, 10}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        std::vector<uint8_t> big(static_cast<size_t>(std::max(w, 1)) * std::max(h, 1), 1);
        EXPECT_THROW(ComputeShapeFeatures(a90, nullptr, nullptr, big.data(), w, h), OCRException);
    }
}

} // namespace
