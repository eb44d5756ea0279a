#include "recognition/classifier/AxImage.h"
#include "recognition/classifier/AxImageMoments.h"
#include "recognition/classifier/AxResampler.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// An 8-bit gray piece; `black` says which pixels (x, y from the bottom row) are 0, the rest 255.
CxImage Piece(int w, int h, const std::function<bool(int, int)>& black)
{
    CxImage image;
    image.Create(w, h, 8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixelIndex(x, y, black(x, y) ? 0 : 255);
    return image;
}

std::vector<double> Values(const AxVector<double>& v)
{
    return std::vector<double>(v.GetPtr(), v.GetPtr() + v.GetSize());
}

std::vector<double> Kind4(const CxImage& piece)
{
    AxVector<double> features;
    ExtractFeatureVector(&piece, 4, features, 21, 4, true, 0.0, 1.0, true);
    return Values(features);
}

TEST(AxImageFeaturesTest, ConstantSquarePiecesGiveTwentyZerosThenOne)
{
    std::vector<double> expected(20, 0.0);
    expected.push_back(1.0);
    EXPECT_EQ(Kind4(Piece(8, 8, [](int, int) { return false; })), expected);
    EXPECT_EQ(Kind4(Piece(8, 8, [](int, int) { return true; })), expected);
}

TEST(AxImageFeaturesTest, ASmallPieceRepeatsEachProjectionValueFourTimes)
{
    // 3 wide, 2 high: columns 1/2, 0, 1 (black at (0,0), (2,0), (2,1)), rows 2/3, 1/3.
    const CxImage piece = Piece(3, 2, [](int x, int y) { return (x == 0 && y == 0) || x == 2; });
    AxVector<double> raw;
    ExtractFeatureVector(&piece, 4, raw, 21, 4, true, 0.0, 1.0, false);
    const std::vector<double> p = {0.5, 0.0, 1.0, 2.0 / 3.0, 1.0 / 3.0};
    ASSERT_EQ(raw.GetSize(), 21u);
    for (unsigned int i = 0; i < 20; ++i)
        EXPECT_DOUBLE_EQ(raw[i], p[i / 4]) << i;
    EXPECT_DOUBLE_EQ(raw[20], 2.0 / 3.0);
}

TEST(AxImageFeaturesTest, SideRatioIsTheShortOverTheLongSide)
{
    const struct
    {
        int w, h;
        double ratio;
    } cases[] = {{10, 40, 0.25}, {40, 10, 0.25}, {12, 12, 1.0}};
    for (const auto& c : cases) {
        const CxImage piece = Piece(c.w, c.h, [](int x, int y) { return (x + y) % 3 == 0; });
        AxVector<double> raw;
        ExtractFeatureVector(&piece, 4, raw, 21, 4, true, 0.0, 1.0, false);
        EXPECT_DOUBLE_EQ(raw[20], c.ratio) << c.w << "x" << c.h;
    }
}

TEST(AxImageFeaturesTest, PieceFeatureVectorReadsRowsFromTheTop)
{
    // Black only in the top row: after the flip the row projection starts with it.
    const CxImage piece = Piece(4, 16, [](int, int y) { return y == 15; });
    AxVector<double> features;
    ASSERT_TRUE(GetPieceFeatureVector(piece, features));
    ASSERT_EQ(features.GetSize(), 21u);
    // Projection: 4 columns of 1/16, then rows 1, 0, ... ; 20 values sample index floor(i * 20 / 20).
    EXPECT_GT(features[4], features[5]);
    EXPECT_EQ(features[4], 1.0);
    CxImage empty;
    EXPECT_FALSE(GetPieceFeatureVector(empty, features));
}

TEST(AxImageFeaturesTest, MomentsOfSmallMatrices)
{
    const struct
    {
        const char* name;
        int rows, cols;
        std::vector<std::pair<int, int>> ink; // (row, column) of the 255 elements
        double m00, m10, m20, m30, mu20, nu20, hu1;
    } cases[] = {
        {"one element", 1, 1, {{0, 0}}, 1, 0, 0, 0, 0, 0, 0},
        {"one row of two", 1, 2, {{0, 0}, {0, 1}}, 2, 1, 1, 1, 0.5, 0.125, 0.125},
        {"two by two", 2, 2, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, 4, 2, 2, 2, 1, 0.0625, 0.125},
        {"second tile", 1, 40, {{0, 33}}, 1, 33, 1089, 35937, 0, 0, 0},
    };
    for (const auto& c : cases) {
        AxMatrix<float> matrix(c.rows, c.cols);
        for (const auto& at : c.ink)
            matrix[static_cast<unsigned int>(at.first)][at.second] = 255.0f;
        const AxImageMoments m(matrix, true);
        EXPECT_DOUBLE_EQ(m.m00, c.m00) << c.name;
        EXPECT_DOUBLE_EQ(m.m10, c.m10) << c.name;
        EXPECT_DOUBLE_EQ(m.m20, c.m20) << c.name;
        EXPECT_DOUBLE_EQ(m.m30, c.m30) << c.name;
        EXPECT_NEAR(m.mu20, c.mu20, 1e-9) << c.name;
        EXPECT_NEAR(m.nu20, c.nu20, 1e-12) << c.name;
        AxVector<double> hu;
        GetHuInvariants(m, hu);
        EXPECT_NEAR(hu[0], c.hu1, 1e-12) << c.name;
    }
    AxMatrix<float> square(2, 2);
    for (unsigned int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            square[r][c] = 255.0f;
    AxMomentRecord record;
    ComputeMoments(square, &record, true);
    EXPECT_DOUBLE_EQ(GetSpatialMoment(&record, 1, 1), 1.0);
    EXPECT_DOUBLE_EQ(GetSpatialMoment(&record, 0, 3), 2.0);
    EXPECT_EQ(GetSpatialMoment(&record, 2, 2), 0.0);
    EXPECT_DOUBLE_EQ(GetCentralMoment(&record, 0, 2), 1.0);
    EXPECT_EQ(GetCentralMoment(&record, 1, 0), 0.0);
    EXPECT_DOUBLE_EQ(GetCentralMoment(&record, 0, 0), 4.0);
    EXPECT_DOUBLE_EQ(GetNormalizedCentralMoment(&record, 2, 0), 0.0625);
    double hu[7];
    GetRecordHuInvariants(&record, hu);
    EXPECT_DOUBLE_EQ(hu[0], 0.125);
    EXPECT_EQ(GetSpatialMoment(nullptr, 0, 0), 0.0);
    AxMatrix<float> empty(0, 3);
    ComputeMoments(empty, &record, true);
    EXPECT_EQ(record.m00, 0.0);
}

TEST(AxResamplerTest, DecimationAndCopyingResample)
{
    AxResampler resampler;
    AxVector<double> ten(10);
    for (unsigned int i = 0; i < 10; ++i)
        ten[i] = i;
    AxVector<double> out;
    resampler.Decimate(0, ten, 10, out, 4);
    EXPECT_EQ(Values(out), (std::vector<double>{0, 2, 5, 7}));
    AxVector<double> two(2);
    two[0] = 3, two[1] = 8;
    resampler.Decimate(0, two, 2, out, 4);
    EXPECT_EQ(Values(out), (std::vector<double>{3, 3, 8, 8}));

    AxVector<short> signal(100);
    for (unsigned int i = 0; i < 100; ++i)
        signal[i] = static_cast<short>(i * 300 - 15000);
    AxVector<short> copied;
    resampler.Resample(5, signal, copied, 1.0);
    ASSERT_EQ(copied.GetSize(), 100u);
    for (unsigned int i = 0; i < 100; ++i)
        EXPECT_EQ(copied[i], signal[i]);
    // Linear at half the step lies midway between samples; a fraction of 0 returns the sample itself.
    AxVector<short> doubled;
    for (int mode : {4, 1, 0}) {
        resampler.Resample(mode, signal, doubled, 2.0);
        ASSERT_EQ(doubled.GetSize(), 200u);
        EXPECT_EQ(doubled[20], signal[10]) << mode;
        EXPECT_EQ(doubled[21], (signal[10] + signal[11]) / 2) << mode;
    }
    // The high-order modes reproduce a quadratic between its samples; values beyond 16 bits are clamped.
    AxVector<short> curve(200);
    for (unsigned int i = 0; i < 200; ++i)
        curve[i] = static_cast<short>(std::min(32767.0, 2.0 * (i - 100.0) * (i - 100.0)));
    for (int mode : {2, 3}) {
        resampler.Resample(mode, curve, doubled, 2.0);
        ASSERT_EQ(doubled.GetSize(), 400u);
        for (unsigned int k = 61; k < 340; k += 2) {
            const double t = k / 2.0 - 100.0;
            EXPECT_NEAR(doubled[k], 2.0 * t * t, 1.5) << "mode " << mode << " at " << k;
        }
    }
    // The cubic through 0, 32767, 32767, 0 rises above the 16-bit range between the peaks: clamped, not wrapped.
    AxVector<short> loud(8);
    loud[3] = loud[4] = 32767;
    resampler.Resample(1, loud, doubled, 4.0);
    ASSERT_EQ(doubled.GetSize(), 32u);
    for (unsigned int k = 13; k < 16; ++k)
        EXPECT_EQ(doubled[k], 32767) << k;
}

// A long signal goes through in chunks of 4096 input samples, each chunk starting its positions afresh at
// its first sample and asking for as many output samples as the one before it produced.
TEST(AxResamplerTest, LongSignalsAreResampledChunkByChunk)
{
    AxResampler resampler;
    AxVector<short> signal(10000);
    for (unsigned int i = 0; i < 10000; ++i)
        signal[i] = static_cast<short>(static_cast<int>(i * 7 % 30000) - 15000);
    AxVector<short> out;
    resampler.Resample(5, signal, out, 0.3);
    // 1228 from each whole chunk and 542 from the last 1808 samples: the last two of the 3000 stay 0.
    ASSERT_EQ(out.GetSize(), 3000u);
    EXPECT_EQ(out[0], signal[0]);
    EXPECT_EQ(out[1227], signal[4092]);
    EXPECT_EQ(out[1228], signal[4096]) << "the second chunk starts on its own first sample";
    EXPECT_EQ(out[2456], signal[8192]);
    EXPECT_EQ(out[2997], signal[8192 + (541 * (1808 * 4096 / 542) >> 12)]);
    EXPECT_EQ(out[2998], 0);
    EXPECT_EQ(out[2999], 0);
}

// A step below 1/4096 of a sample (more than 4096 outputs per input sample) keeps the position on the
// first sample: every output is filled from it rather than one output and zeros after it.
TEST(AxResamplerTest, FactorsAboveThePhaseCountFillEveryOutput)
{
    AxResampler resampler;
    AxVector<short> one(1);
    one[0] = 1234;
    for (int mode : {5, 4}) {
        AxVector<short> out;
        resampler.Resample(mode, one, out, 5000.0);
        ASSERT_EQ(out.GetSize(), 5000u) << mode;
        for (unsigned int k : {0u, 1u, 4096u, 4999u})
            EXPECT_EQ(out[k], 1234) << "mode " << mode << " at " << k;
    }
}

} // namespace
