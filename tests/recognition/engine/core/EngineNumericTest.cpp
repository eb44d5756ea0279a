/*
 * Checks the engine's integer and fixed-point arithmetic, its geometry, peak finding, sorting,
 * line fitting and packed fractions against values worked out by hand or taken from the C++ math
 * library. The fixed-point scale differs between groups of functions: 10, 16 or 20 fraction bits,
 * so an expected value only makes sense with the scale of its own function. The sort and
 * compaction tests tag records with their original position, which lets them check stability as
 * well as order. Invalid input is expected to give either a fixed fallback value or an
 * OCRException, depending on the function.
 */
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

class EngineNumeric : public ::testing::Test
{
protected:
    // The tables are built before each test, so a test can run alone or in any order.
    void SetUp() override { BuildMathTables(); }
};

// The order field holds the position before sorting; among equal keys it must still rise, which is
// how a stable sort is recognised.
struct Keyed
{
    int nKey;
    int nOrder;
};

int CompareKeys(const void* pA, const void* pB)
{
    // Plain subtraction is enough for the small keys used here; keys far apart could overflow an
    // int.
    return static_cast<const Keyed*>(pA)->nKey - static_cast<const Keyed*>(pB)->nKey;
}

int IsMarked(const void* p)
{
    return static_cast<const Keyed*>(p)->nKey < 0 ? 1 : 0;
}

// Records of any size from four bytes up: a 16-bit key, a 16-bit original position, and padding bytes
// that repeat the position, so a record copied in part shows.
int16_t RecordKey(const uint8_t* p)
{
    // The bytes are copied out because reading a byte buffer through an int16_t pointer would
    // break the aliasing rules.
    int16_t n;
    std::memcpy(&n, p, 2);
    return n;
}

int16_t RecordOrder(const uint8_t* p)
{
    int16_t n;
    std::memcpy(&n, p + 2, 2);
    return n;
}

int CompareRecordKeys(const void* pA, const void* pB)
{
    // Both keys are widened to int before the subtraction, so no pair of 16-bit keys can overflow
    // it.
    return RecordKey(static_cast<const uint8_t*>(pA)) - RecordKey(static_cast<const uint8_t*>(pB));
}

int IsRecordMarked(const void* p)
{
    // Key 0 counts as marked too, and since keys repeat, marked and unmarked records are
    // interleaved in the input.
    return RecordKey(static_cast<const uint8_t*>(p)) % 3 == 0 ? 1 : 0;
}

} // namespace

TEST_F(EngineNumeric, RoundingHelpers)
{
    // Halves round away from zero whatever the signs: 3/2 gives 2, -3/2 gives -2 and -7/-2 gives
    // 4. A zero divisor gives 0 instead of trapping.
    struct
    {
        int a, b, nExpected;
    } divisions[] = {{3, 2, 2}, {-3, 2, -2}, {3, -2, -2}, {1, 3, 0}, {2, 3, 1}, {5, 0, 0}, {-7, -2, 4}};
    for (const auto& d : divisions)
        EXPECT_EQ(RoundDiv(d.a, d.b), d.nExpected) << d.a << "/" << d.b;
    // With 10 fraction bits, -512 is -0.5 and goes up to 0, while 1536 is 1.5 and goes up to 2.
    // RoundToInt below differs on negative halves: -2.5 becomes -3.
    EXPECT_EQ(FixToInt(-512), 0);
    EXPECT_EQ(FixToInt(-513), -1);
    EXPECT_EQ(FixToInt(1535), 1);
    EXPECT_EQ(FixToInt(1536), 2);
    EXPECT_EQ(RoundToInt(2.5), 3);
    EXPECT_EQ(RoundToInt(-2.5), -3);
    EXPECT_EQ(RoundToInt(2.49), 2);
    // The arguments are lower bound, value, upper bound; bounds in the wrong order throw.
    int v = 50;
    ClampTo(0, &v, 10);
    EXPECT_EQ(v, 10);
    EXPECT_THROW(ClampTo(5, &v, 4), OCRException);
}

TEST_F(EngineNumeric, IntSqrtRoundsToNearest)
{
    // The root is rounded, not cut: 20 has root 4.47 and gives 4, 21 has root 4.58 and gives 5.
    // Negative input gives 0. 46340 is the largest integer whose square fits an int.
    int cases[][2] = {
        {2, 1}, {3, 2}, {0, 0}, {-5, 0}, {16, 4}, {20, 4}, {21, 5}, {2147395600, 46340}, {536870912, 23170}};
    for (auto& c : cases)
        EXPECT_EQ(IntSqrt(c[0]), c[1]) << c[0];
    EXPECT_EQ(IntDistance(-3, 4), 5);
}

TEST_F(EngineNumeric, SegmentGeometry)
{
    EngineSegment s{0, 0, 10, 0};
    // The position along the segment is in 1/1024 of its length, so x 5 of 10 gives 512; the
    // offset to the side plays no part.
    EXPECT_EQ(ProjectOnSegment(EnginePoint{5, 3}, s), 512);
    EXPECT_EQ(ProjectOnSegment(EnginePoint{10, -7}, s), 1024);
    // A segment of no length has no direction to project on and gives the largest int.
    EXPECT_EQ(ProjectOnSegment(EnginePoint{1, 1}, EngineSegment{2, 2, 2, 2}), 2147483647);
    EXPECT_EQ(SignedLineDistance(EnginePoint{5, 3}, s), 3);
    EXPECT_EQ(SignedLineDistance(EnginePoint{5, -3}, s), -3);
    // With both ends at (2, 0) the distance is the one to that point: offsets 3 and 4 give 5.
    EXPECT_EQ(SignedLineDistance(EnginePoint{5, 4}, EngineSegment{2, 0, 2, 0}), 5);
    // Here x comes from the second and fourth arguments, (2 + 7) / 2 = 4, and y from the first and
    // third, (1 + 4) / 2 = 2, both cut down. EngineRect below goes left, top, right, bottom
    // instead.
    EnginePoint c = RectCentre(1, 2, 4, 7);
    EXPECT_EQ(c.x, 4);
    EXPECT_EQ(c.y, 2);
    EngineRect u = RectUnion(EngineRect{0, 5, 10, 8}, EngineRect{-2, 6, 4, 12});
    EXPECT_EQ(u.left, -2);
    EXPECT_EQ(u.top, 5);
    EXPECT_EQ(u.right, 10);
    EXPECT_EQ(u.bottom, 12);
    // The high word comes first; these bits are the largest finite double.
    EXPECT_EQ(DoubleFromWords(0x7FEFFFFFu, 0xFFFFFFFFu), 1.7976931348623157e308);
}

TEST_F(EngineNumeric, ArcTangents)
{
    // The arguments are y, then x, and the result is in hundredths of a degree. Straight left
    // gives +18000, not -18000.
    EXPECT_EQ(Atan2Centideg(1, 0), 9000);
    EXPECT_EQ(Atan2Centideg(0, -1), 18000);
    EXPECT_EQ(Atan2Centideg(-1, -1), -13500);
    EXPECT_EQ(Atan2Centideg(0, 5), 0);
    EXPECT_EQ(Atan2Centideg(-3, 0), -9000);
    // The same angles in radians with 10 fraction bits: pi/4 x 1024 = 804.2 gives 804, and pi x
    // 1024 = 3216.99 gives 3217.
    EXPECT_EQ(Atan2Fix(1, 1), 804);
    EXPECT_EQ(Atan2Fix(1, 0), 1608);
    EXPECT_EQ(Atan2Fix(0, -1), 3217);
    EXPECT_EQ(Atan2Fix(-1, 0), -1608);
}

TEST_F(EngineNumeric, LogExpAndSinesFollowTheirFunctions)
{
    // One is 2^20 in this group. The largest input, 1000, becomes 1048576000, which still fits an
    // int; 2048 would not.
    const double dOne = 1048576.0;
    for (double x : {0.01, 0.5, 1.0, 2.718281828, 10.0, 1000.0}) {
        int a = static_cast<int>(x * dOne);
        EXPECT_NEAR(LogFix(a), std::log(x) * dOne, 128.0) << x;
    }
    EXPECT_EQ(LogFix(1 << 20), 0);
    EXPECT_EQ(ExpNegFix(0), 1 << 20);
    for (double x : {0.25, 1.0, 3.0, 8.0})
        EXPECT_NEAR(ExpNegFix(static_cast<int>(x * dOne)), std::exp(-x) * dOne, 64.0) << x;
    // A negative argument gives 0, although the true exponential would be above one.
    EXPECT_EQ(ExpNegFix(-1), 0);
    EXPECT_EQ(ExpNegFix(-1000000), 0);
    // This is about 14.556, where exp(-x) x 2^20 has fallen to about half a unit, and the result
    // is 0.
    EXPECT_EQ(ExpNegFix(15263168), 0);
    // The argument counts turns, not radians: 1 << 20 is a full turn, so 1 << 18 is a quarter turn
    // with sine 1.
    for (int a : {0, 1 << 16, 1 << 18, 300000, 1 << 19, 900000, -200000}) {
        double dTurns = a / dOne;
        EXPECT_NEAR(SinFix(a), std::sin(dTurns * 2 * M_PI) * dOne, 2000.0) << a;
        EXPECT_NEAR(CosFix(a), std::cos(dTurns * 2 * M_PI) * dOne, 2000.0) << a;
    }
    EXPECT_EQ(SinFix(1 << 18), 1 << 20);
    EXPECT_EQ(CosFix(0), 1 << 20);
    for (double x : {0.0, 0.5, 1.0, 1.5})
        EXPECT_NEAR(SinRadFix(static_cast<int>(x * dOne)), std::sin(x) * dOne, 8.0) << x;
    // 1609 / 1024 is 1.5713, just past pi/2 (1.5708): this form takes radians and throws there
    // instead of folding the angle back.
    EXPECT_THROW(SinRadFix(1609 * 1024), OCRException);
}

TEST_F(EngineNumeric, FixMulMultipliesSixteenSixteen)
{
    // The product of two 16.16 numbers has 32 fraction bits and must be shifted back by 16. In the
    // last case the raw product is far beyond 32 bits, though the result, 20000 << 16, fits; a
    // tolerance of 1/64 is allowed there.
    EXPECT_EQ(FixMul(3 << 16, 2 << 16), 6 << 16);
    EXPECT_EQ(FixMul(-(3 << 16), 1 << 15), -(3 << 15));
    EXPECT_EQ(FixMul(1 << 20, 1512775), 24204400);
    EXPECT_NEAR(FixMul(100 << 16, 200 << 16), 20000 << 16, 1 << 10);
}

TEST_F(EngineNumeric, Interpolate)
{
    // Outside the table the end values hold: -5 gives 100 and 99 gives 40. Between uneven steps
    // the share is taken of the local gap: 30 lies halfway from 20 to 40, so 0 and 40 give 20.
    int xs[] = {0, 10, 20, 40};
    int ys[] = {100, 200, 0, 40};
    int cases[][2] = {{-5, 100}, {0, 100}, {5, 150}, {10, 200}, {15, 100}, {30, 20}, {40, 40}, {99, 40}};
    for (auto& c : cases)
        EXPECT_EQ(Interpolate(xs, ys, 4, c[0]), c[1]) << c[0];
}

TEST_F(EngineNumeric, ArgMaxAndHistogramPeak)
{
    // Both bounds are inclusive. The maximum 5 stands at 1 and 3, so the two functions differ only
    // in which of the tied places they return.
    int values[] = {1, 5, 3, 5, 2};
    EXPECT_EQ(ArgMaxFirst(values, 0, 4), 1);
    EXPECT_EQ(ArgMaxLast(values, 0, 4), 3);
    int symmetric[] = {0, 2, 6, 2, 0};
    EXPECT_EQ(HistogramPeak(symmetric, 0, 4), 2 * 1024);
    // Peaks are positions in 1/1024 of a bin. Two equal tops at 2 and 3 give the middle, 2.5; a
    // peak on the edge has no outer neighbour for a parabola and stays at its own bin.
    int plateau[] = {0, 1, 5, 5, 1, 0};
    EXPECT_EQ(HistogramPeak(plateau, 0, 5), 2 * 1024 + 512);
    int atEdge[] = {9, 4, 1};
    EXPECT_EQ(HistogramPeak(atEdge, 0, 2), 0);
    int skewed[] = {0, 4, 8, 6, 0};
    // Vertex of the parabola through (1, 4), (2, 8), (3, 6): 2 + (6 - 4) / (2 * (16 - 4 - 6)) = 2.1667.
    EXPECT_EQ(HistogramPeak(skewed, 0, 4), 2 * 1024 + 171);
    int maxima[5];
    // Of the equal neighbours at 1 and 2 only the later keeps its value, and the last entry
    // qualifies with a single neighbour. Entries that are not maxima become 0.
    int source[] = {1, 3, 3, 2, 4};
    EXPECT_EQ(LocalMaxima(maxima, source, 5, 1), 5);
    int expected[] = {0, 0, 3, 0, 4};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(maxima[i], expected[i]) << i;
}

TEST_F(EngineNumeric, MergeSortIsStableOnBothBuffers)
{
    // 127 * 8 bytes = 1016 fits the stack buffer; 128 * 8 = 1024 needs the heap.
    for (int nCount : {127, 128, 1000}) {
        std::vector<Keyed> items(static_cast<size_t>(nCount));
        for (int i = 0; i < nCount; ++i)
            items[static_cast<size_t>(i)] = Keyed{(i * 7919) % 5, i};
        MergeSort(items.data(), nCount, sizeof(Keyed), CompareKeys);
        for (int i = 1; i < nCount; ++i) {
            const Keyed& a = items[static_cast<size_t>(i - 1)];
            const Keyed& b = items[static_cast<size_t>(i)];
            // Equal keys need strictly rising positions, so a swap within a group of equals fails
            // the test.
            ASSERT_TRUE(a.nKey < b.nKey || (a.nKey == b.nKey && a.nOrder < b.nOrder))
                << nCount << " at " << i;
        }
    }
}

TEST_F(EngineNumeric, SortAndCompactKeepRecordsWholeAndInOrder)
{
    enum class Input { Ascending, Descending, FewKeys };
    // The totals run from 8 to 14000 bytes, covering both work buffers at several record sizes.
    for (int nSize : {4, 8, 12, 16, 20}) {
        for (int nCount : {2, 7, 9, 17, 200, 700}) {
            for (Input input : {Input::Ascending, Input::Descending, Input::FewKeys}) {
                const size_t nStride = static_cast<size_t>(nSize);
                std::vector<uint8_t> data(nStride * static_cast<size_t>(nCount));
                for (int i = 0; i < nCount; ++i) {
                    // Halving the index gives keys in pairs, so even the sorted and reversed
                    // inputs contain ties that test stability.
                    int16_t nKey = static_cast<int16_t>(input == Input::Ascending    ? i / 2
                                                        : input == Input::Descending ? (nCount - i) / 2
                                                                                     : (i * 7919) % 5);
                    int16_t nOrder = static_cast<int16_t>(i);
                    uint8_t* p = data.data() + nStride * static_cast<size_t>(i);
                    std::memcpy(p, &nKey, 2);
                    std::memcpy(p + 2, &nOrder, 2);
                    // At 4 bytes a record has no padding and this writes nothing; a smaller size
                    // would make the length wrap around.
                    std::memset(p + 4, i & 0xff, nStride - 4);
                }
                // The copy is taken before sorting, so in it a record's position still equals its
                // index, which the expected list below relies on.
                std::vector<uint8_t> compacted = data;
                const std::string where = std::to_string(nSize) + " bytes, " + std::to_string(nCount) +
                                          " records, input " + std::to_string(static_cast<int>(input));

                MergeSort(data.data(), nCount, nSize, CompareRecordKeys);
                for (int i = 0; i < nCount; ++i) {
                    const uint8_t* p = data.data() + nStride * static_cast<size_t>(i);
                    // Padding must agree with the position stored in the same record; a mismatch
                    // means that pieces of two records were mixed.
                    for (size_t k = 4; k < nStride; ++k)
                        ASSERT_EQ(p[k], RecordOrder(p) & 0xff) << where << " at " << i;
                    if (i == 0)
                        continue;
                    const uint8_t* q = p - nStride;
                    ASSERT_TRUE(RecordKey(q) < RecordKey(p) ||
                                (RecordKey(q) == RecordKey(p) && RecordOrder(q) < RecordOrder(p)))
                        << where << " at " << i;
                }

                // Unmarked records first, then the marked, each group in its old order.
                std::vector<int> expected;
                // Pass 0 collects the unmarked indices and pass 1 the marked ones, both in
                // ascending order, which is exactly a stable partition.
                for (int nMarked = 0; nMarked < 2; ++nMarked)
                    for (int i = 0; i < nCount; ++i)
                        if (IsRecordMarked(compacted.data() + nStride * static_cast<size_t>(i)) == nMarked)
                            expected.push_back(i);
                int nUnmarked = 0;
                for (int i = 0; i < nCount; ++i)
                    nUnmarked += IsRecordMarked(compacted.data() + nStride * static_cast<size_t>(i)) == 0;
                ASSERT_EQ(CompactArray(compacted.data(), nCount, nSize, IsRecordMarked), nUnmarked) << where;
                for (int i = 0; i < nCount; ++i) {
                    const uint8_t* p = compacted.data() + nStride * static_cast<size_t>(i);
                    ASSERT_EQ(RecordOrder(p), expected[static_cast<size_t>(i)]) << where << " at " << i;
                    for (size_t k = 4; k < nStride; ++k)
                        ASSERT_EQ(p[k], RecordOrder(p) & 0xff) << where << " at " << i;
                }
            }
        }
    }
}

TEST_F(EngineNumeric, AThrowingCompareOrPredicateLeavesNoWorkBlockBehind)
{
    // Records too big for the stack block, as the result tree's bars are: the work block comes from
    // the heap and must be freed when the caller's function throws, which ends a page.
    struct Record
    {
        // With its padding a record exceeds 700 bytes, so three of them take more than 2100.
        int nKey;
        uint8_t padding[700];
    };
    std::vector<Record> records(3);
    for (int i = 0; i < 3; ++i)
        records[static_cast<size_t>(i)].nKey = 2 - i;
    // The comparison throws at its first call, while the predicate throws only for key 0, which is
    // the last record.
    auto compare = [](const void*, const void*) -> int { throw OCRException(); };
    auto predicate = [](const void* p) -> int {
        if (static_cast<const Record*>(p)->nKey == 0)
            throw OCRException();
        return 1;
    };
    const int nBase = GetEngineBlockCount();
    EXPECT_THROW(MergeSort(records.data(), 3, sizeof(Record), compare), OCRException);
    EXPECT_EQ(GetEngineBlockCount(), nBase) << "sort";
    EXPECT_THROW(CompactArray(records.data(), 3, sizeof(Record), predicate), OCRException);
    EXPECT_EQ(GetEngineBlockCount(), nBase) << "compaction";
}

TEST_F(EngineNumeric, CompactArrayMovesMarkedEntriesBehind)
{
    // Only negative keys are marked, so the entry with key 0 stays in front. The result is the
    // count of unmarked entries, here 3.
    std::vector<Keyed> items = {{1, 0}, {-1, 1}, {2, 2}, {-3, 3}, {0, 4}};
    EXPECT_EQ(CompactArray(items.data(), 5, sizeof(Keyed), IsMarked), 3);
    int order[] = {0, 2, 4, 1, 3};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(items[static_cast<size_t>(i)].nOrder, order[i]) << i;
    // With nothing marked the array must stay as it is; the unsorted keys would reveal any
    // reordering.
    std::vector<Keyed> clean = {{3, 0}, {1, 1}, {2, 2}};
    EXPECT_EQ(CompactArray(clean.data(), 3, sizeof(Keyed), IsMarked), 3);
    EXPECT_EQ(clean[0].nOrder, 0);
    EXPECT_EQ(clean[1].nOrder, 1);
    EXPECT_EQ(clean[2].nOrder, 2);
}

TEST_F(EngineNumeric, ExactSumsAndLineFit)
{
    // The points lie on y = 2x + 1. The return value matches the number of points in both calls,
    // and a single point gives its own y as the intercept.
    int xs[] = {0, 1, 2, 3};
    int ys[] = {1, 3, 5, 7};
    LineFitResult fit{};
    EXPECT_EQ(LineFit(&fit, xs, ys, 4), 4.0);
    EXPECT_DOUBLE_EQ(fit.dSlope, 2.0);
    EXPECT_DOUBLE_EQ(fit.dIntercept, 1.0);
    EXPECT_NEAR(fit.dResidual, 0.0, 1e-12);
    EXPECT_EQ(LineFit(&fit, xs, ys, 1), 1.0);
    EXPECT_EQ(fit.dIntercept, 1.0);
    // All x equal: no slope, no infinities, and the residual is still the sum of squared
    // deviations from the flat line through the mean, as DeviationSum gives it.
    int sameX[] = {5, 5, 5, 5};
    int spread[] = {1, 2, 3, 6};
    LineFit(&fit, sameX, spread, 4);
    EXPECT_EQ(fit.dSlope, 0.0);
    EXPECT_DOUBLE_EQ(fit.dIntercept, 3.0);
    EXPECT_DOUBLE_EQ(fit.dResidual, 4.0 + 1.0 + 0.0 + 9.0);
    DeviationSum(&fit, spread, 4);
    EXPECT_DOUBLE_EQ(fit.dResidual, 14.0);
    EXPECT_DOUBLE_EQ(fit.dIntercept, 3.0);
    // A slanted set of points: the residual is the sum, not the mean, of the squared misses.
    int slantX[] = {0, 1, 2, 3};
    int slantY[] = {0, 2, 2, 4};
    // The means are 1.5 and 2, so the slope is 6 / 5 = 1.2 and the intercept 0.2. The line passes
    // 0.2, 1.4, 2.6 and 3.8, missing the points by 0.2, 0.6, 0.6 and 0.2.
    LineFit(&fit, slantX, slantY, 4);
    EXPECT_DOUBLE_EQ(fit.dSlope, 1.2);
    EXPECT_NEAR(fit.dResidual, 0.04 + 0.36 + 0.36 + 0.04, 1e-12);
    // Sums that overflow 32 bits stay exact.
    int big[] = {2000000000, 2000000000, 2000000000};
    EXPECT_EQ(ExactSum(big, 3), 6000000000.0);
    int ws[] = {1, 2, 3};
    EXPECT_EQ(WeightedCrossSum(xs, ws, 3), 0 * 1 + 1 * 2 + 2 * 3);
    // This is the weight sum times the sum of w x y, minus the sum of w x times the sum of w y: 6
    // x 36 - 8 x 22 = 40. Nothing is divided, so the value stays a whole number.
    EXPECT_EQ(WeightedCentredCrossSum(xs, ys, ws, 3), 6.0 * (0 + 2 * 3 + 3 * 2 * 5) - (8.0) * (1 + 6 + 15));
}

TEST_F(EngineNumeric, PackedFractions)
{
    // A zero second argument returns the first. Lcm accepts a negative argument and gives a
    // positive result, while Gcd throws on one.
    EXPECT_EQ(Gcd(12, 18), 6);
    EXPECT_EQ(Gcd(7, 0), 7);
    EXPECT_EQ(Lcm(4, -6), 12);
    EXPECT_THROW(Gcd(-1, 3), OCRException);
    uint32_t f = ReduceFraction(6, 8);
    EXPECT_EQ(FractionNumerator(f), 3);
    EXPECT_EQ(FractionDenominator(f), 4);
    // The denominator sits in the upper 16 bits and the numerator in the lower 16, so a whole
    // number carries denominator 1.
    EXPECT_EQ(MakeFraction(5), (1u << 16) | 5u);
    uint32_t sum = AddFractions(1, 4, 1, 4);
    EXPECT_EQ(FractionNumerator(sum), 1);
    EXPECT_EQ(FractionDenominator(sum), 2);
    uint32_t diff = SubFractions(3, 4, 1, 2);
    EXPECT_EQ(FractionNumerator(diff), 1);
    EXPECT_EQ(FractionDenominator(diff), 4);
    // 1/4 - 1/2 would be negative and throws, so callers must pass the larger fraction first.
    EXPECT_THROW(SubFractions(1, 4, 1, 2), OCRException);
    uint32_t product = MulFractions(2, 3, 3, 4);
    EXPECT_EQ(FractionNumerator(product), 1);
    EXPECT_EQ(FractionDenominator(product), 2);
    // Fractions compare by value, so unreduced input is fine: 1/3 equals 2/6.
    EXPECT_EQ(CompareFractions(1, 3, 2, 6), 0);
    EXPECT_EQ(CompareFractions(1, 2, 2, 6), 1);
    EXPECT_EQ(CompareFractions(1, 4, 2, 6), -1);
    // 32768 is one more than a signed 16-bit number can hold. 1/40000 has no common factor to
    // shrink it, so it is refused as well.
    EXPECT_THROW(MakeFraction(32768), OCRException);
    EXPECT_THROW(ReduceFraction(1, 40000), OCRException);
}
