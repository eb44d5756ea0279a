/*
 * Checks AxVector and AxVectorArray on short vectors whose results can be worked out by hand. Make
 * and Values convert from and to std::vector, so that whole contents compare in one step. The
 * checks centre on edge cases: constant, empty and tied values, and copies that must not share
 * memory.
 */
#include "recognition/classifier/AxVector.h"
#include "recognition/classifier/AxVectorArray.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

AxVector<double> Make(const std::vector<double>& values)
{
    AxVector<double> v(static_cast<unsigned int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        v[static_cast<unsigned int>(i)] = values[i];
    return v;
}

std::vector<double> Values(const AxVector<double>& v)
{
    return std::vector<double>(v.GetPtr(), v.GetPtr() + v.GetSize());
}

TEST(AxVectorTest, NormalizeMapsOntoTheRangeAndAConstantOntoItsStart)
{
    // Each value becomes a + (x - min) * (b - a) / (max - min): in the last row 2 gives -1 + 1 * 2
    // / 2 = 0. A constant vector would divide by a range of 0, so it maps to a instead.
    const struct
    {
        std::vector<double> in;
        double a, b;
        std::vector<double> out;
    } cases[] = {
        {{2, 2, 2}, 0, 1, {0, 0, 0}},
        {{1, 3}, 0, 1, {0, 1}},
        {{1, 2, 3}, -1, 1, {-1, 0, 1}},
    };
    for (const auto& c : cases) {
        AxVector<double> v = Make(c.in);
        v.Normalize(c.a, c.b);
        EXPECT_EQ(Values(v), c.out);
    }
}

TEST(AxVectorTest, ExtremesKeepTheFirstOfEqualValues)
{
    AxVector<double> v = Make({5, 7, 7, 3, 3});
    unsigned int index = 99;
    EXPECT_EQ(v.GetMaxValue(index), 7);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(v.GetMinValue(index), 3);
    EXPECT_EQ(index, 3u);
    AxVector<double> empty;
    // An empty vector has no position to report: the index keeps its old value and the maximum is
    // -1e9, so a caller must look at the size first.
    index = 42;
    EXPECT_EQ(empty.GetMaxValue(index), -1e9);
    EXPECT_EQ(index, 42u);
}

TEST(AxVectorTest, AppendAndAssignCopyDeeply)
{
    AxVector<double> a = Make({1, 2});
    a.Append(AxVector<double>());
    EXPECT_EQ(Values(a), (std::vector<double>{1, 2}));
    AxVector<double> b;
    b.Append(Make({3}));
    EXPECT_EQ(Values(b), (std::vector<double>{3}));
    a.Append(b);
    a.Append(4.0);
    EXPECT_EQ(Values(a), (std::vector<double>{1, 2, 3, 4}));
    AxVector<double> copy(a);
    copy[0] = 9;
    EXPECT_EQ(a[0], 1);
    copy = AxVector<double>();
    EXPECT_EQ(copy.GetSize(), 0u);
    EXPECT_EQ(copy.GetPtr(), nullptr);
}

TEST(AxVectorTest, ArrayOfCountAndSizeHoldsZeroVectorsThatCopyDeeply)
{
    AxVectorArray<double> array(3, 4);
    ASSERT_EQ(array.GetSize(), 3u);
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_EQ(Values(array[i]), (std::vector<double>{0, 0, 0, 0}));
    AxVectorArray<double> copy = array;
    copy[1][2] = 5;
    EXPECT_EQ(array[1][2], 0);
    // Lengths may differ within one array: 1 here beside three vectors of 4.
    copy.Append(Make({1}));
    EXPECT_EQ(copy.GetSize(), 4u);
    EXPECT_EQ(copy[3][0], 1);
}

} // namespace
