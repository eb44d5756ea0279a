// The row-by-row run scans must give exactly the runs of a walk down each column, whatever the area's
// offset inside a byte or a 64-column word, the ink's bit and the order the rows are stored in.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/aiengine/ComponentTables.h"
#include "recognition/engine/aiengine/InkRunScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

namespace {

// Ink as one bool a pixel, row-major.
struct Picture
{
    int nWidth = 0, nHeight = 0;
    std::vector<char> ink;
    bool At(int r, int x) const { return ink[static_cast<size_t>(r) * nWidth + x] != 0; }
};

Picture RandomPicture(int nWidth, int nHeight, double dInk, unsigned nSeed)
{
    Picture p;
    p.nWidth = nWidth, p.nHeight = nHeight;
    std::mt19937 random(nSeed);
    std::bernoulli_distribution isInk(dInk);
    p.ink.resize(static_cast<size_t>(nWidth) * nHeight);
    for (char& c : p.ink)
        c = isInk(random) ? 1 : 0;
    return p;
}

// The runs as a column walk defines them.
std::vector<VerticalRun> ColumnWalk(const Picture& p, int nLeft, int nTop, int nRight, int nBottom)
{
    std::vector<VerticalRun> runs;
    for (int x = nLeft; x < nRight; ++x)
        for (int r = nTop; r < nBottom;) {
            if (!p.At(r, x)) {
                ++r;
                continue;
            }
            const int nFirst = r;
            while (r < nBottom && p.At(r, x))
                ++r;
            runs.push_back(VerticalRun{x, nFirst, r == nBottom ? nBottom - 1 : r, 0});
        }
    return runs;
}

// The picture packed as one bit a pixel, 4-byte aligned rows, stored bottom row first or top row first.
struct PackedPicture
{
    std::vector<uint8_t> bytes;
    InkBitRows rows;
};

PackedPicture Pack(const Picture& p, bool bInkIsSetBit, bool bBottomUp)
{
    PackedPicture out;
    const int nRowBytes = ((p.nWidth + 31) / 32) * 4;
    out.bytes.assign(static_cast<size_t>(nRowBytes) * p.nHeight, bInkIsSetBit ? 0x00 : 0xFF);
    for (int r = 0; r < p.nHeight; ++r) {
        const int nStored = bBottomUp ? p.nHeight - 1 - r : r;
        uint8_t* pRow = out.bytes.data() + static_cast<size_t>(nStored) * nRowBytes;
        for (int x = 0; x < p.nWidth; ++x)
            if (p.At(r, x) == bInkIsSetBit)
                pRow[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
            else
                pRow[x >> 3] &= static_cast<uint8_t>(~(0x80 >> (x & 7)));
    }
    out.rows.bInkIsSetBit = bInkIsSetBit;
    out.rows.nStride = bBottomUp ? -nRowBytes : nRowBytes;
    out.rows.pTopRow = out.bytes.data() + (bBottomUp ? static_cast<size_t>(p.nHeight - 1) * nRowBytes : 0);
    return out;
}

bool Same(const std::vector<VerticalRun>& a, const std::vector<VerticalRun>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tie(a[i].x, a[i].nFirst, a[i].nEnd) != std::tie(b[i].x, b[i].nFirst, b[i].nEnd))
            return false;
    return true;
}

TEST(InkRunScanTest, RunsEndWhereTheColumnTurnsWhiteOrAtTheAreasLastRow)
{
    // Column 0: ink, white, ink down to the last row; column 1 all white; column 2 a single pixel at top.
    Picture p;
    p.nWidth = 3, p.nHeight = 4;
    p.ink = {1, 0, 1, //
             0, 0, 0, //
             1, 0, 0, //
             1, 0, 0};
    const PackedPicture packed = Pack(p, true, true);
    std::vector<VerticalRun> runs;
    ScanInkRunsOfBits(packed.rows, 0, 0, 3, 4, &runs);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(std::tie(runs[0].x, runs[0].nFirst, runs[0].nEnd), std::make_tuple(0, 0, 1));
    EXPECT_EQ(std::tie(runs[1].x, runs[1].nFirst, runs[1].nEnd), std::make_tuple(0, 2, 3));
    EXPECT_EQ(std::tie(runs[2].x, runs[2].nFirst, runs[2].nEnd), std::make_tuple(2, 0, 1));
}

TEST(InkRunScanTest, BitAndByteScansMatchAColumnWalk)
{
    struct Case
    {
        const char* name;
        int nWidth, nHeight;
        int nLeft, nTop, nRight, nBottom;
        double dInk;
    };
    const Case cases[] = {
        {"whole picture, one word", 40, 30, 0, 0, 40, 30, 0.5},
        {"area inside a byte", 40, 30, 3, 2, 6, 29, 0.5},
        {"area across word ends, odd offset", 300, 50, 61, 5, 259, 47, 0.4},
        {"exactly 64 columns from byte 8", 200, 20, 64, 0, 128, 20, 0.3},
        {"one column", 100, 40, 77, 0, 78, 40, 0.6},
        {"one row", 150, 10, 5, 4, 149, 5, 0.5},
        {"dense ink", 130, 60, 1, 1, 129, 59, 0.9},
        {"sparse ink", 130, 60, 7, 0, 130, 60, 0.05},
        {"empty area", 50, 10, 10, 5, 10, 8, 0.5},
    };
    unsigned nSeed = 1;
    for (const Case& c : cases) {
        const Picture p = RandomPicture(c.nWidth, c.nHeight, c.dInk, nSeed++);
        const std::vector<VerticalRun> expected = ColumnWalk(p, c.nLeft, c.nTop, c.nRight, c.nBottom);
        for (bool bInkIsSetBit : {true, false})
            for (bool bBottomUp : {true, false}) {
                const PackedPicture packed = Pack(p, bInkIsSetBit, bBottomUp);
                std::vector<VerticalRun> runs;
                ScanInkRunsOfBits(packed.rows, c.nLeft, c.nTop, c.nRight, c.nBottom, &runs);
                EXPECT_TRUE(Same(runs, expected))
                    << c.name << " ink bit " << bInkIsSetBit << " bottom up " << bBottomUp << ": "
                    << runs.size() << " runs, " << expected.size() << " expected";
            }
        // The same area as component pixels (0 ink), cut out.
        const int w = c.nRight - c.nLeft, h = c.nBottom - c.nTop;
        std::vector<uint8_t> pixels;
        for (int r = c.nTop; r < c.nBottom; ++r)
            for (int x = c.nLeft; x < c.nRight; ++x)
                pixels.push_back(p.At(r, x) ? 0 : 1);
        std::vector<VerticalRun> runs;
        ScanInkRunsOfBytes(pixels.data(), c.nLeft, c.nTop, w, h, &runs);
        EXPECT_TRUE(Same(runs, expected)) << c.name << " as bytes";
    }
}

class ShortGapFillTest : public analysistest::AnalysisTest
{
};

// Row by row, each column keeps its own open gap: neighbours with gaps of other lengths and ends must
// not change what is filled in a column.
TEST_F(ShortGapFillTest, EachColumnIsFilledAsIfAlone)
{
    analysistest::MakePage(200, 200);
    analysistest::AddStaff(50, 20, 0, 200, 0, 2, false); // staff space 20: gaps up to 10 counted fill
    const int w = 70, h = 90;
    const Picture p = RandomPicture(w, h, 0.08, 7);
    std::vector<uint8_t> all(static_cast<size_t>(w) * h);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            all[static_cast<size_t>(r) * w + x] = p.At(r, x) ? 0 : 1;
    std::vector<uint8_t> filled = all;
    FillShortVerticalGaps(filled.data(), w, h);
    int nChanged = 0;
    for (int x = 0; x < w; ++x) {
        std::vector<uint8_t> column(static_cast<size_t>(h));
        for (int r = 0; r < h; ++r)
            column[static_cast<size_t>(r)] = all[static_cast<size_t>(r) * w + x];
        FillShortVerticalGaps(column.data(), 1, h);
        for (int r = 0; r < h; ++r) {
            ASSERT_EQ(filled[static_cast<size_t>(r) * w + x], column[static_cast<size_t>(r)])
                << "column " << x << " row " << r;
            nChanged += column[static_cast<size_t>(r)] != all[static_cast<size_t>(r) * w + x];
        }
    }
    EXPECT_GT(nChanged, 0); // the picture has short gaps to fill, and long ones that stay
    EXPECT_LT(nChanged, w * h - std::count(all.begin(), all.end(), 0));
}

} // namespace
