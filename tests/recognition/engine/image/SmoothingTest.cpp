#include "recognition/engine/image/Smoothing.h"

#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/result/FinalResultPasses.h"

#include <algorithm>
#include <vector>

namespace {

using namespace analysistest;

std::vector<int32_t> KernelRow(double dSigma, int nEntries)
{
    const int32_t* p = KernelForSigma(dSigma, nullptr);
    return std::vector<int32_t>(p, p + nEntries);
}

TEST(SmoothingTest, KernelsMatchTheKnownRowsAndAreNormalised)
{
    EXPECT_EQ(KernelRow(0.5, 4), (std::vector<int32_t>{1550, 248, 1, 0}));
    EXPECT_EQ(KernelRow(1.05, 6), (std::vector<int32_t>{782, 494, 125, 13, 1, 0}));
    EXPECT_EQ(KernelRow(1.5, 7), (std::vector<int32_t>{554, 440, 221, 70, 14, 2, 0}));
    EXPECT_EQ(KernelRow(3.0, 12), (std::vector<int32_t>{276, 261, 220, 165, 111, 66, 35, 17, 7, 3, 1, 0}));
    EXPECT_EQ(KernelRow(7.5, 12), (std::vector<int32_t>{106, 106, 103, 99, 93, 86, 78, 70, 62, 54, 46, 38}));
    for (double dSigma = 0.3; dSigma < 9; dSigma += 0.05) {
        const int32_t* p = KernelForSigma(dSigma, nullptr);
        int nSum = p[0];
        for (int i = 1; i < kGaussianKernelMaxTaps && p[i] > 0; ++i)
            nSum += 2 * p[i];
        ASSERT_EQ(nSum, kGaussianKernelTotal) << dSigma;
    }
}

TEST(SmoothingTest, KernelSpreadIsTheBandsUpperBound)
{
    struct Case
    {
        double dSigma, dExpected;
    };
    const Case kCases[] = {{0.1, 0.595}, {0.9, 1.0},      {1.0, 1.091}, {1.95, 2.0},
                           {2.0, 2.181}, {4.0005, 4.362}, {7.0, 7.336}, {7.9, 7.336}};
    for (const Case& c : kCases) {
        double dSpread = 0;
        KernelForSigma(c.dSigma, &dSpread);
        EXPECT_DOUBLE_EQ(dSpread, c.dExpected) << c.dSigma;
    }
}

class ProfileSmoothingTest : public AnalysisTest
{
};

TEST_F(ProfileSmoothingTest, ZerosStayZeroAndMirroredConstantsStayConstant)
{
    for (double dSigma : {0.5, 2.5, 8.0, 8.001, 20.0, 70.0, 200.0}) {
        std::vector<int32_t> zeros(300, 0);
        SmoothProfile(zeros.data(), 300, dSigma);
        EXPECT_EQ(zeros, std::vector<int32_t>(300, 0)) << dSigma;
        SmoothProfileZeroEdges(zeros.data(), 300, dSigma);
        EXPECT_EQ(zeros, std::vector<int32_t>(300, 0)) << dSigma;

        std::vector<int32_t> constant(300, 1000);
        SmoothProfile(constant.data(), 300, dSigma);
        EXPECT_EQ(constant, std::vector<int32_t>(300, 1000)) << dSigma;
    }
    // Without mirroring the ends lose weight.
    std::vector<int32_t> constant(50, 1000);
    SmoothProfileZeroEdges(constant.data(), 50, 3.0);
    EXPECT_EQ(constant[25], 1000);
    EXPECT_LT(constant[0], 700);
}

TEST_F(ProfileSmoothingTest, LargeValuesAreScaledDownAndBack)
{
    std::vector<int32_t> values(100, 50000000);
    EXPECT_EQ(NormalizeMagnitude(std::vector<int32_t>(values).data(), 100), 6);
    SmoothProfile(values.data(), 100, 2.0);
    for (int32_t v : values)
        EXPECT_NEAR(v, 50000000, 64);
}

// Arrays far shorter than the kernel read only their own elements through the mirror.
TEST_F(ProfileSmoothingTest, ShortArraysStayInsideTheirBounds)
{
    std::vector<int32_t> values = {7, 7, 7};
    SmoothProfile(values.data(), 3, 7.5);
    EXPECT_EQ(values, (std::vector<int32_t>{7, 7, 7}));
    SmoothProfile(values.data(), 3, 100.0);
    EXPECT_EQ(values, (std::vector<int32_t>{7, 7, 7}));
    EXPECT_THROW(SmoothProfile(values.data(), 3, 256.0), OCRException);
}

// Zero-edged smoothing of values amid long runs of zeros equals the smoothing of the same values with a
// value at each end of the array, far enough away to leave the middle alone: the spread of every pass
// reaches into the zeros, and large values are scaled down and back as over the whole array.
TEST_F(ProfileSmoothingTest, ZeroEdgedValuesAmidZerosSpreadAsOverTheWholeArray)
{
    // No sigma below 256 spreads a value farther than this.
    constexpr int kFar = 2100;
    constexpr int kRoom = 2 * kFar; // zeros before the values that leave room for a value at the start
    struct Case
    {
        double dSigma;
        int nScale;
        int nBefore; // zeros before the values
    };
    const Case kCases[] = {{0.5, 1, kRoom},      {2.5, 1, kRoom},  {8.0, 1, kRoom}, {8.001, 1, kRoom},
                           {20.0, 1, kRoom},     {40.0, 1, kRoom}, {70.0, 1, kRoom}, {200.0, 1, kRoom},
                           {12.0, 50000, kRoom}, {3.0, 1, 2},      {30.0, 1, 5},    {30.0, 40000, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "sigma " << c.dSigma << ", scale " << c.nScale << ", zeros before "
                                        << c.nBefore);
        std::vector<int32_t> values(static_cast<size_t>(c.nBefore), 0);
        for (int i = 0; i < 40; ++i)
            values.push_back(i % 7 == 3 ? 0 : ((i * 7919) % 1000 - 300) * c.nScale);
        values.resize(values.size() + 2 * kFar + 1, 0);
        const int n = static_cast<int>(values.size());
        std::vector<int32_t> framed = values;
        framed.back() = 1;
        if (c.nBefore >= kRoom)
            framed.front() = 1;
        SmoothProfileZeroEdges(values.data(), n, c.dSigma);
        SmoothProfileZeroEdges(framed.data(), n, c.dSigma);
        const int nFrom = c.nBefore >= kRoom ? kFar : 0;
        bool bSpread = false;
        for (int i = nFrom; i < n - kFar; ++i) {
            ASSERT_EQ(values[static_cast<size_t>(i)], framed[static_cast<size_t>(i)]) << i;
            bSpread = bSpread || (i >= c.nBefore + 40 && values[static_cast<size_t>(i)] != 0);
        }
        EXPECT_TRUE(bSpread);
        for (int i = n - kFar; i < n; ++i)
            ASSERT_EQ(values[static_cast<size_t>(i)], 0) << i;
    }
}

TEST_F(ProfileSmoothingTest, GaussianBumpAddsHalfTheKernelTimesTheAmplitude)
{
    std::vector<int32_t> values(10, 0);
    double dSpread = AddGaussianBump(values.data(), 10, 2, 1, 1.05);
    EXPECT_DOUBLE_EQ(dSpread, 1.091);
    EXPECT_EQ(values, (std::vector<int32_t>{494, 782, 494, 125, 13, 1, 0, 0, 0, 0}));
}

TEST(SmoothingTest, AConvolutionNearTheEndsEqualsOneOverAZeroPaddedArray)
{
    // With zero edges, the values of a short array are those of the same values amid enough zeros to hold
    // every tap: lengths around twice the kernel's reach put the ends' taps on both sides of each other.
    const int32_t* pnKernel = KernelForSigma(2.0, nullptr);
    int nTaps = 0;
    while (nTaps < kGaussianKernelMaxTaps && pnKernel[nTaps] > 0)
        ++nTaps;
    ASSERT_GT(nTaps, 2);
    for (int nStride : {1, 2, 5}) {
        const int nReach = (nTaps - 1) * nStride;
        for (int n : {1, 3, 2 * nReach - 1, 2 * nReach, 2 * nReach + 1, 3 * nReach + 7}) {
            SCOPED_TRACE(testing::Message() << "stride " << nStride << ", length " << n);
            std::vector<int32_t> source(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                source[static_cast<size_t>(i)] = (i * 7919) % 1000 - 500;
            std::vector<int32_t> result(source.size());
            ConvolveStride(result.data(), source.data(), n, pnKernel, nStride, false);
            std::vector<int32_t> padded(static_cast<size_t>(n + 2 * nReach), 0);
            std::copy(source.begin(), source.end(), padded.begin() + nReach);
            std::vector<int32_t> paddedResult(padded.size());
            ConvolveStride(paddedResult.data(), padded.data(), static_cast<int>(padded.size()), pnKernel, nStride,
                           false);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(result[static_cast<size_t>(i)], paddedResult[static_cast<size_t>(i + nReach)]) << i;
        }
    }
}

TEST(SmoothingTest, GlyphGridSmoothing)
{
    std::vector<uint8_t> input(32 * 32, 0);
    input[10 * 32 + 12] = 1;
    std::vector<int32_t> output(32 * 32, -1);
    SmoothGlyphGrid(output.data(), input.data());
    EXPECT_EQ(output[10 * 32 + 12], 25);
    EXPECT_EQ(output[9 * 32 + 12], 20);
    EXPECT_EQ(output[8 * 32 + 14], 1);
    EXPECT_EQ(output[11 * 32 + 11], 16);
    EXPECT_EQ(output[13 * 32 + 12], 0);
    EXPECT_EQ(output[0 * 32 + 5], -1); // rows 0 and 31 are not written
    EXPECT_EQ(output[31 * 32 + 5], -1);
}

// Ink everywhere, the edges included: each written cell is the 5 x 5 weighted sum of the cells that lie
// inside the grid, the taps outside it left out.
TEST(SmoothingTest, GlyphGridSmoothingAtTheEdges)
{
    static const int kWeights[5] = {1, 4, 5, 4, 1};
    std::vector<uint8_t> input(32 * 32);
    for (int i = 0; i < 32 * 32; ++i)
        input[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 37 + i / 32) % 10);
    std::vector<int32_t> output(32 * 32, -1);
    SmoothGlyphGrid(output.data(), input.data());
    for (int r = 1; r <= 30; ++r) {
        for (int c = 0; c < 32; ++c) {
            int nExpected = 0;
            for (int dr = -2; dr <= 2; ++dr)
                for (int dc = -2; dc <= 2; ++dc)
                    if (r + dr >= 0 && r + dr < 32 && c + dc >= 0 && c + dc < 32)
                        nExpected += kWeights[dr + 2] * kWeights[dc + 2] *
                                     input[static_cast<size_t>((r + dr) * 32 + c + dc)];
            ASSERT_EQ(output[static_cast<size_t>(r * 32 + c)], nExpected) << "row " << r << ", column " << c;
        }
    }
    EXPECT_EQ(output[5], -1);
    EXPECT_EQ(output[31 * 32 + 5], -1);
}

TEST(SmoothingTest, SortsAndHoleFilling)
{
    std::vector<uint32_t> items = {0x00010005u, 0x0002FFFFu, 0x00030000u, 0x00040003u};
    QuickSort16(items.data(), 4);
    EXPECT_EQ(items, (std::vector<uint32_t>{0x0002FFFFu, 0x00030000u, 0x00040003u, 0x00010005u}));

    struct Record
    {
        int32_t a, b, nTag, nPad[3];
    };
    std::vector<Record> records = {{2, 1, 0, {}}, {1, 5, 1, {}}, {2, 0, 2, {}}, {1, 5, 3, {}}, {0, 9, 4, {}}};
    InsertionSortPairs(records.data(), 5);
    std::vector<int> tags;
    for (const Record& r : records)
        tags.push_back(r.nTag);
    EXPECT_EQ(tags, (std::vector<int>{4, 1, 3, 2, 0}));

    // Two holes side by side: the first is closed, its neighbour is skipped.
    std::vector<uint8_t> image = {1, 1, 1, 1, 1, //
                                  1, 0, 1, 1, 1, //
                                  1, 1, 1, 1, 1, //
                                  1, 1, 1, 0, 1, //
                                  1, 1, 1, 1, 1};
    FillSinglePixelHoles(image.data(), 5, 5);
    EXPECT_EQ(image[6], 1);
    EXPECT_EQ(image[18], 1);
    std::vector<uint8_t> pair = {1, 1, 1, 1, //
                                 1, 0, 0, 1, //
                                 1, 1, 1, 1};
    FillSinglePixelHoles(pair.data(), 3, 4);
    EXPECT_EQ(pair[5], 0);
    EXPECT_EQ(pair[6], 0);
}

class DynamicsMergeTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        gnPageStaffSpacing = 10 << 10;
    }
    static DynamicMarkRecord Mark(int nLeft, int nCode) { return {nLeft, 100, nLeft + 8, 112, nCode}; }
};

TEST_F(DynamicsMergeTest, NeighbouringLettersJoin)
{
    // Given in the order right, left, middle: the first run joins two, the second the third.
    std::vector<DynamicMarkRecord> marks = {Mark(120, 4), Mark(100, 4), Mark(111, 4)};
    MergeAdjacentDynamics(marks.data(), 3);
    MergeAdjacentDynamics(marks.data(), 3);
    EXPECT_EQ(marks[0].nCode, 2);
    EXPECT_EQ(marks[0].nLeft, 100);
    EXPECT_EQ(marks[0].nRight, 128);
    EXPECT_EQ(marks[1].nCode, kDynamicMerged);
    EXPECT_EQ(marks[2].nCode, kDynamicMerged);

    struct Case
    {
        int nLeftCode, nRightCode, nGap, nExpected;
    };
    const Case kCases[] = {
        {4, 4, 5, 3}, {7, 7, 5, 8}, {8, 7, 5, 9}, {3, 3, 5, 3}, {4, 4, 10, 4}, {6, 4, 5, 6},
        // Two marks eight tenths of a space apart stay two ("ff" then "f", "p" then "p").
        {8, 7, 8, 8}, {7, 7, 6, 7}, {4, 4, 8, 4},
        // "fp" only a letter gap apart and in that order.
        {7, 4, 0, 11}, {7, 4, -2, 11}, {7, 4, 5, 11}, {7, 4, 6, 7}, {7, 4, 8, 7},
        // "pf" is no mark: a "p" a letter gap before an "f" is a letter of the f's mark ("rf").
        {4, 7, 0, 7}, {4, 7, 5, 7}, {4, 7, 6, 4},
    };
    for (const Case& c : kCases) {
        std::vector<DynamicMarkRecord> two = {Mark(100, c.nLeftCode), Mark(108 + c.nGap, c.nRightCode)};
        MergeAdjacentDynamics(two.data(), 2);
        EXPECT_EQ(two[0].nCode, c.nExpected) << c.nLeftCode << " " << c.nRightCode << " " << c.nGap;
    }
    std::vector<DynamicMarkRecord> apart = {Mark(100, 4), {109, 112, 117, 120, 4}};
    MergeAdjacentDynamics(apart.data(), 2);
    EXPECT_EQ(apart[0].nCode, 4); // touching rows only: no vertical overlap
    // A "p" half a space below the f's baseline stands in another row, though the two overlap.
    std::vector<DynamicMarkRecord> lower = {Mark(100, 7), {108, 105, 116, 117, 4}};
    MergeAdjacentDynamics(lower.data(), 2);
    EXPECT_EQ(lower[0].nCode, 7);
    std::vector<DynamicMarkRecord> level = {Mark(100, 7), {108, 104, 116, 116, 4}};
    MergeAdjacentDynamics(level.data(), 2);
    EXPECT_EQ(level[0].nCode, 11);
    // The r of an "rf" stands on the baseline above the f's tail; a "p" hanging below the tail is no r.
    std::vector<DynamicMarkRecord> rf = {{92, 102, 100, 109, 4}, Mark(100, 7)};
    MergeAdjacentDynamics(rf.data(), 2);
    EXPECT_EQ(rf[0].nCode, 7);
    EXPECT_EQ(rf[0].nLeft, 92);
    EXPECT_EQ(rf[1].nCode, kDynamicMerged);
    std::vector<DynamicMarkRecord> hanging = {{92, 106, 100, 118, 4}, Mark(100, 7)};
    MergeAdjacentDynamics(hanging.data(), 2);
    EXPECT_EQ(hanging[0].nCode, 4);
}

} // namespace
