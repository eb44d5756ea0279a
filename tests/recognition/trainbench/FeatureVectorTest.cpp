/*
 * Checks the vector arithmetic and the training-set container on short hand-written lists. Make
 * and Values translate between std::vector and AxVector, so expected results stand as plain
 * literals and are mostly compared for exact equality. NaN never equals itself, so results that
 * may be NaN are tested with std::isnan instead.
 */
#include "recognition/classifier/AxTrainFeatureData.h"
#include "recognition/trainbench/FeatureDistance.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

AxVector<double> Make(const std::vector<double>& values)
{
    AxVector<double> v;
    for (double x : values)
        v.Append(x);
    return v;
}

std::vector<double> Values(const AxVector<double>& v)
{
    return std::vector<double>(v.GetPtr(), v.GetPtr() + v.GetSize());
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(FeatureVectorTest, NormalizeReversesForAFallingRangeAndLeavesNaNAndEmptyAlone)
{
    const struct
    {
        std::vector<double> values, normalised;
    } cases[] = {
        {{2, 4, 6}, {0, 0.5, 1}},
        {{3, 3, 3}, {0, 0, 0}}, // no span: everything at the low end
        {{-7, 1}, {0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Values(Make(c.values).Normalize(0.0, 1.0)), c.normalised);

    AxVector<double> v = Make({2, 4, 6});
    // The smallest element goes to the first bound and the largest to the second, so with 1 and 0
    // the 2 becomes 1, the 6 becomes 0 and the 4 stays halfway.
    v.Normalize(1.0, 0.0);
    EXPECT_EQ(Values(v), (std::vector<double>{1, 0.5, 0}));

    AxVector<double> one = Make({5});
    one.Normalize(0.0, 1.0);
    EXPECT_EQ(Values(one), std::vector<double>{0});

    // The NaN must not take part in finding the span: 5 and 7 still map to 0 and 1, and the NaN
    // keeps its place.
    AxVector<double> withNaN = Make({5, kNaN, 7});
    withNaN.Normalize(0.0, 1.0);
    EXPECT_EQ(withNaN[0], 0.0);
    EXPECT_TRUE(std::isnan(withNaN[1]));
    EXPECT_EQ(withNaN[2], 1.0);

    AxVector<double> empty;
    empty.Normalize(0.0, 1.0);
    EXPECT_EQ(empty.GetSize(), 0u);
}

TEST(FeatureVectorTest, MeanOfValuesOrOfTheirSizesAndNaNWhenEmpty)
{
    const AxVector<double> v = Make({1, -3});
    // The plain mean is (1 - 3) / 2 = -1; with true the signs are dropped first, giving (1 + 3) /
    // 2 = 2.
    EXPECT_EQ(v.GetMean(false), -1.0);
    EXPECT_EQ(v.GetMean(true), 2.0);
    EXPECT_TRUE(std::isnan(AxVector<double>().GetMean(false)));
}

TEST(FeatureVectorTest, DistancesBetweenACleanAndANoisyVector)
{
    const struct
    {
        std::vector<double> a, b;
        // In the last row the differences are 0 and 2, so mae is 2 / 2 = 1 and rmse is the root of
        // 4 / 2; the 99 has no partner in a.
        double mae, rmse;
    } cases[] = {
        {{0, 1}, {1, 1}, 0.5, std::sqrt(0.5)},
        {{0.25, 0.5, 1}, {0.25, 0.5, 1}, 0.0, 0.0},
        {{0, 0, 0, 0}, {1, -1, 1, -1}, 1.0, 1.0},
        // Only the elements of a count; b may be longer.
        {{0, 2}, {0, 0, 99}, 1.0, std::sqrt(2.0)},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(MeanAbsoluteError(Make(c.a), Make(c.b)), c.mae);
        EXPECT_DOUBLE_EQ(RootMeanSquareError(Make(c.a), Make(c.b)), c.rmse);
    }
}

TEST(FeatureVectorTest, DistancesAreNaNWhenThereIsNothingToCompare)
{
    // An empty vector is what a sample that failed to load gives; a shorter b would be read past its end.
    const std::pair<std::vector<double>, std::vector<double>> cases[] = {{{}, {1, 2}}, {{}, {}}, {{1, 2, 3}, {1, 2}}};
    for (const auto& c : cases) {
        EXPECT_TRUE(std::isnan(MeanAbsoluteError(Make(c.first), Make(c.second))));
        EXPECT_TRUE(std::isnan(RootMeanSquareError(Make(c.first), Make(c.second))));
    }
}

TEST(FeatureVectorTest, TrainingSetStoresCopiesOfTheCallersSamples)
{
    AxVectorArray<double> features;
    AxVector<int> classIds;
    AxTrainFeatureData set{&features, &classIds};
    AxVector<double> v = Make({0.1, 0.2});
    int classId = 3;
    set.append(v, classId);
    // Changing and growing v after the first append shows whether entry 0 shares storage with it;
    // entry 0 must remain {0.1, 0.2} with class 3.
    v[0] = 9.0;
    v.Append(1.0);
    classId = 4;
    set.append(v, classId);

    ASSERT_EQ(set.GetSize(), 2);
    EXPECT_EQ(classIds.GetSize(), 2u);
    EXPECT_EQ(Values(*set.GetFeatureVectorAt(0)), (std::vector<double>{0.1, 0.2}));
    EXPECT_EQ(set.GetClassIDAt(0), 3);
    EXPECT_EQ(Values(*set.GetFeatureVectorAt(1)), (std::vector<double>{9.0, 0.2, 1.0}));
    EXPECT_EQ(set.GetClassIDAt(1), 4);
}

} // namespace
