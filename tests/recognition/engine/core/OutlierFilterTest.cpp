#include "recognition/engine/core/OutlierFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct OutlierCase
{
    const char* name;
    std::vector<int> values;
    double dPercent;
    double dFactor;
    std::vector<int> flags;
};

class OutlierFilterTest : public ::testing::TestWithParam<OutlierCase>
{
};

TEST_P(OutlierFilterTest, FlagsTheValuesThatStandApart)
{
    const OutlierCase& c = GetParam();
    std::vector<int> flags{9, 9};
    RemoveOutliers(c.values, &flags, c.dPercent, c.dFactor);
    EXPECT_EQ(flags, c.flags);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutlierFilterTest,
    ::testing::Values(
        OutlierCase{"OneFarValue", {100, 102, 98, 101, 160}, 5, 1.3, {0, 0, 0, 0, 1}},
        // The band 95.3 .. 105.3 is cut to 95 .. 105: a value on the cut low end belongs.
        OutlierCase{"LowEndIsCutToAWholeValue", {95, 100, 101, 101, 102, 103, 160}, 5, 1.3, {0, 0, 0, 0, 0, 0, 1}},
        OutlierCase{"AllEqual", {7, 7, 7}, 5, 1.3, {0, 0, 0}},
        OutlierCase{"Empty", {}, 5, 1.3, {}},
        // Two clusters of equal weight leave the mean between them: the band is taken about the smaller mode.
        OutlierCase{"TwoClustersAreJudgedAboutTheMode", {10, 20, 10, 20}, 5, 1.3, {0, 1, 0, 1}},
        OutlierCase{"NoValueWithinTheLimit", {10, 20}, 5, 0.5, {0, 0}},
        // A deviation equal to the limit is not within it.
        OutlierCase{"ADeviationOnTheLimitIsOutside", {10, 20}, 5, 1.0, {0, 0}},
        // The mode's band 0.95 .. 1.05 is cut to 0 .. 1: no band, every value stays flagged.
        OutlierCase{"AModeBandCutToZeroKeepsEveryFlag", {1, 5, 1, 5}, 5, 1.3, {1, 1, 1, 1}}),
    [](const ::testing::TestParamInfo<OutlierCase>& info) { return std::string(info.param.name); });

TEST(OutlierDeviationsTest, PairsEachValueWithItsDeviationAndAnswersThePopulationDeviation)
{
    std::vector<std::pair<int, double>> pairs{{1, 1.0}};
    EXPECT_DOUBLE_EQ(ComputeDeviations({2, 4, 4, 4, 5, 5, 7, 9}, &pairs), 2.0);
    const std::vector<std::pair<int, double>> expected{{2, -3.0}, {4, -1.0}, {4, -1.0}, {4, -1.0},
                                                       {5, 0.0},  {5, 0.0},  {7, 2.0},  {9, 4.0}};
    EXPECT_EQ(pairs, expected);
    EXPECT_EQ(ComputeDeviations({}, &pairs), 0.0);
    EXPECT_TRUE(pairs.empty());
}

} // namespace
