/*
 * Checks a fraction of two 32-bit integers whose terms are kept as given until an operation
 * reduces them. Arithmetic and comparison have to be exact where cross products exceed 32 bits,
 * and a result that has no 32-bit terms becomes a close fraction. Conversion from double, GCD and
 * LCM, and the eight-byte stored form are covered as well. ExpectTerms compares the two terms one
 * by one, because operator== treats 2/4 and 1/2 as equal.
 */
#include "foundation/core/CMFraction.h"

#include "kit/Bytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

using kit::FromHex;
using kit::Hex;

// Terms exactly as stored, so that 2/4 and 1/2 are told apart.
void ExpectTerms(const CMFraction& fraction, int nNumerator, int nDenominator, const char* label = "")
{
    EXPECT_EQ(fraction.GetNumerator(), nNumerator) << label;
    EXPECT_EQ(fraction.GetDenominator(), nDenominator) << label;
}

TEST(CMFractionTest, TermsStayAsGivenUntilReduced)
{
    ExpectTerms(CMFraction(), 0, 0);
    EXPECT_EQ(CMFraction().ToDouble(), 0.0);
    CMFraction half(2, 4);
    ExpectTerms(half, 2, 4);
    half.Reduce();
    ExpectTerms(half, 1, 2);
    half.Set(6, -9);
    ExpectTerms(half, 6, -9);
    EXPECT_DOUBLE_EQ(CMFraction(-3, 4).ToDouble(), -0.75);
    EXPECT_EQ(CMFraction(5, 0).ToDouble(), 0.0);
}

TEST(CMFractionTest, Reduce)
{
    struct Case
    {
        int n, d, expectedN, expectedD;
    };
    // The terms are divided by a positive common divisor, so each keeps its sign: 2/-4 becomes
    // 1/-2, not -1/2. INT_MIN over INT_MIN gives -1/-1, which needs the divisor 2^31, a value that
    // does not fit in an int. A zero in either term leaves the fraction alone.
    const Case cases[] = {
        {2, 4, 1, 2},
        {2, -4, 1, -2},
        {-6, 9, -2, 3},
        {0, 8, 0, 8},
        {5, 0, 5, 0},
        {1, 6, 1, 6},
        {6, -1, 6, -1},
        {7, 7, 1, 1},
        {INT_MIN, INT_MIN, -1, -1},
        {INT_MIN, 1 << 20, INT_MIN >> 20, 1},
        {2147483646, 1073741823, 2, 1},
    };
    for (const Case& c : cases) {
        CMFraction fraction(c.n, c.d);
        fraction.Reduce();
        ExpectTerms(fraction, c.expectedN, c.expectedD,
                    (std::to_string(c.n) + "/" + std::to_string(c.d)).c_str());
    }
}

TEST(CMFractionTest, Invert)
{
    struct Case
    {
        int n, d, expectedN, expectedD;
    };
    // Inverting also reduces: 3/6 becomes 2/1. Zero turns into 0/1, since swapping 0/5 would put 0
    // in the denominator. The sign travels with its term, so -1/2 becomes 2/-1.
    for (const Case& c : {Case{0, 5, 0, 1}, Case{3, 6, 2, 1}, Case{-1, 2, 2, -1}, Case{3, 4, 4, 3}}) {
        CMFraction fraction(c.n, c.d);
        fraction.Invert();
        ExpectTerms(fraction, c.expectedN, c.expectedD);
    }
}

TEST(CMFractionTest, SumsAndDifferences)
{
    struct Case
    {
        CMFraction a;
        char op;
        CMFraction b;
        int n, d;
    };
    // Unequal denominators are cross-multiplied: 1/3 - 1/6 = (6 - 3)/18 = 3/18, reduced to 1/6.
    // For 2/4 - 1/2 the numerator is 4 - 4 = 0, and the product 2 * 4 = 8 stays as the
    // denominator.
    const Case cases[] = {
        // Equal denominators are never reduced.
        {{1, 4}, '+', {1, 4}, 2, 4},
        {{2, 4}, '+', {2, 4}, 4, 4},
        {{1, 2}, '-', {1, 2}, 0, 2},
        // Unequal denominators are reduced, except a zero numerator.
        {{1, 2}, '+', {1, 4}, 3, 4},
        {{1, 3}, '-', {1, 6}, 1, 6},
        {{2, 4}, '-', {1, 2}, 0, 8},
        {{3, 4}, '+', {1, 8}, 7, 8},
        {{-1, 3}, '+', {1, 2}, 1, 6},
    };
    for (const Case& c : cases) {
        const CMFraction result = c.op == '+' ? c.a + c.b : c.a - c.b;
        ExpectTerms(result, c.n, c.d,
                    (std::to_string(c.a.GetNumerator()) + "/" + std::to_string(c.a.GetDenominator()) + c.op +
                     std::to_string(c.b.GetNumerator()) + "/" + std::to_string(c.b.GetDenominator()))
                        .c_str());
    }
    // Negation flips the numerator and does not reduce.
    ExpectTerms(-CMFraction(2, 4), -2, 4);
}

TEST(CMFractionTest, LargeTermsDoNotOverflow)
{
    // Cross products of these terms are far beyond 32 bits, while the exact results have 32-bit terms.
    struct Case
    {
        CMFraction a;
        char op;
        CMFraction b;
        int n, d;
    };
    const int nPrime = 2147483647; // 2^31 - 1, a prime
    const int nOtherPrime = 2147483629;
    // In the third case the first denominator is twice the second, so the sum is
    // 500000000/999999999 + 1000000000/999999999. INT_MAX/2 + INT_MAX/2 has the numerator
    // 4294967294, which fits in an int only after division by 2.
    const Case cases[] = {
        {{1, nPrime}, '+', {1, nOtherPrime}, 0, 0}, // not representable: checked as a double below
        {{nPrime - 1, nPrime}, '-', {-1, nPrime}, nPrime, nPrime},
        {{1000000000, 1999999998}, '+', {1000000000, 999999999}, 1500000000, 999999999},
        {{2000000000, 3}, '-', {1999999999, 3}, 1, 3},
        {{INT_MAX, 2}, '+', {INT_MAX, 2}, INT_MAX, 1},
        {{1 << 30, 1 << 30}, '+', {-(1 << 30), 1 << 29}, -1, 1},
        {{INT_MIN, 2}, '-', {INT_MIN, 4}, -(1 << 29), 1},
    };
    // The loop starts at 1 because case 0 has no exact 32-bit result; its 0/0 is a placeholder and
    // the sum is checked after the loop.
    for (std::size_t i = 1; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        const CMFraction result = c.op == '+' ? c.a + c.b : c.a - c.b;
        // The value is what matters here; equal-denominator sums that overflow come back reduced.
        EXPECT_EQ(result, CMFraction(c.n, c.d)) << i;
        EXPECT_DOUBLE_EQ(result.ToDouble(), double(c.n) / c.d) << i;
    }

    // 1/p + 1/q needs a denominator of about 2^62: the nearest fraction with 32-bit terms stands in.
    const CMFraction sum = cases[0].a + cases[0].b;
    const double dExact = 1.0 / nPrime + 1.0 / nOtherPrime;
    EXPECT_GT(sum.GetDenominator(), 0);
    // The tolerance is relative because the sum is only about 9.3e-10. An absolute tolerance of
    // 1e-8 would accept zero.
    EXPECT_NEAR(sum.ToDouble(), dExact, dExact * 1e-8);
}

TEST(CMFractionTest, Comparison)
{
    struct Case
    {
        CMFraction a, b;
        int order; // -1 a < b, 0 equal, 1 a > b
    };
    // A negative denominator must turn the order round: 1/-2 against 1/3 has the cross products 3
    // and -2, yet -0.5 is the smaller value. With 0/0 both cross products are 0, so it equals 7/3.
    // INT_MAX/1 against INT_MIN/-1 compares 2147483647 with 2147483648, one apart.
    const Case cases[] = {
        {{2, 4}, {1, 2}, 0},
        {{1, 3}, {1, 2}, -1},
        {{1, -2}, {1, 3}, -1},
        {{1, -2}, {2, -2}, 1},
        {{3, 5}, {2, 5}, 1},
        {{-3, 4}, {-6, 8}, 0},
        // 0/0 equals anything with a non-zero denominator.
        {{0, 0}, {7, 3}, 0},
        // Cross products beyond 32 bits.
        {{INT_MAX, INT_MAX - 1}, {INT_MAX - 1, INT_MAX - 2}, -1},
        {{INT_MIN, 3}, {INT_MAX, -3}, -1},
        {{INT_MAX, 1}, {INT_MIN, -1}, -1},
        {{INT_MIN, INT_MIN}, {1, 1}, 0},
    };
    for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const CMFraction& a = cases[i].a;
        const CMFraction& b = cases[i].b;
        const int order = cases[i].order;
        EXPECT_EQ(a == b, order == 0) << i;
        EXPECT_EQ(a != b, order != 0) << i;
        EXPECT_EQ(a < b, order < 0) << i;
        EXPECT_EQ(a > b, order > 0) << i;
        EXPECT_EQ(a <= b, order <= 0) << i;
        EXPECT_EQ(a >= b, order >= 0) << i;
        // Swapping the operands must mirror the answer, which catches a sign correction applied to
        // one side only.
        EXPECT_EQ(b<a, order> 0) << i;
    }
}

TEST(CMFractionTest, FromDouble)
{
    struct Case
    {
        double value;
        int n, d;
    };
    // These values have exact terms, or fall outside the range. Too large a magnitude is clamped
    // to INT_MAX/1 or -INT_MAX/1, so INT_MIN is not used as a limit. NaN and values too close to
    // zero give 0/1, and -0.0 gives a plain 0.
    const Case cases[] = {
        {0.25, 1, 4},
        {0.75, 3, 4},
        {-2.5, -5, 2},
        {3.0, 3, 1},
        {100000.0, 100000, 1},
        {std::ldexp(1.0, -16), 1, 65536},
        {std::ldexp(1.0, 30), 1073741824, 1},
        {0.0, 0, 1},
        {-0.0, 0, 1},
        {1e-310, 0, 1},
        {-1e-310, 0, 1},
        // Terms that fit although the plain base-32768 expansion would overflow its denominator.
        {std::ldexp(1.0, -17), 1, 131072},
        {std::ldexp(3.0, -30), 3, 1073741824},
        {1073741823.5, 2147483647, 2},
        // Out of range.
        {std::ldexp(1.0, 31), INT_MAX, 1},
        {-1e300, -INT_MAX, 1},
        {INFINITY, INT_MAX, 1},
        {NAN, 0, 1},
        {1e-300, 0, 1},
    };
    for (const Case& c : cases)
        ExpectTerms(CMFraction(c.value), c.n, c.d, std::to_string(c.value).c_str());
}

TEST(CMFractionTest, FromDoubleWithoutExactTermsGivesTheClosestFraction)
{
    struct Case
    {
        double value;
        int n, d;
    };
    // 2147483000.25 would need the numerator 4 * 2147483000 + 1, far above INT_MAX, so the whole
    // number is the closest choice. 2^-40 is nearer to 0 than to 1/INT_MAX, the smallest positive
    // fraction available, and so becomes 0/1.
    const Case cases[] = {
        {0.1, 1, 10},
        {1.0 / 3.0, 1, 3},
        {-2.0 / 7.0, -2, 7},
        {2147483000.25, 2147483000, 1},
        {3e-9, 3, 1000000000},
        {987654321.123, 987654321, 1},
        {std::ldexp(1.0, -40), 0, 1},
    };
    for (const Case& c : cases)
        ExpectTerms(CMFraction(c.value), c.n, c.d, std::to_string(c.value).c_str());

    for (double value : {12345.678, -0.123456789, 1e-7}) {
        const CMFraction fraction(value);
        EXPECT_GT(fraction.GetDenominator(), 0) << value;
        // The error allowed grows with the value; the small constant added leaves some room for
        // values near zero such as 1e-7.
        EXPECT_NEAR(fraction.ToDouble(), value, std::fabs(value) * 1e-12 + 1e-17) << value;
    }
}

TEST(CMFractionTest, GcdAndLcm)
{
    struct Case
    {
        int a, b, gcd, lcm;
    };
    // Signs follow the terms: GCD(-4, 6) is 2 and LCM is -24 / 2 = -12. The INT_MIN rows matter
    // because INT_MIN % -1 is undefined for a 32-bit int and the magnitude 2^31 cannot be returned
    // as a positive int. A zero term makes the LCM 0.
    const Case cases[] = {
        {12, 18, 6, 36},
        {4, 6, 2, 12},
        {4, 4, 4, 4},
        {0, 5, 5, 0},
        {7, 0, 7, 0},
        {-4, 6, 2, -12},
        {INT_MIN, -1, -1, INT_MIN},
        {INT_MIN, 0, INT_MIN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMFraction::GCD(c.a, c.b), c.gcd) << c.a << " " << c.b;
        EXPECT_EQ(CMFraction::LCM(c.a, c.b), c.lcm) << c.a << " " << c.b;
    }
}

TEST(CMFractionTest, StoredForm)
{
    struct Case
    {
        CMFraction fraction;
        const char* bytes;
    };
    // The numerator comes first, then the denominator, each as a 32-bit little-endian two's
    // complement value: -3 is 0xFFFFFFFD, stored as FD FF FF FF. The terms are written unreduced,
    // so 258/-2 stays as it is.
    const Case cases[] = {
        {{-3, 4}, "FD FF FF FF 04 00 00 00"},
        {{INT_MIN, INT_MAX}, "00 00 00 80 FF FF FF 7F"},
        {{0, 0}, "00 00 00 00 00 00 00 00"},
        {{258, -2}, "02 01 00 00 FE FF FF FF"},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const QByteArray written = kit::Written([&](QIODevice* d) { return c.fraction.Write(d); }, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(Hex(written), QString(c.bytes));

        kit::ReadDevice device(written);
        CMFraction read(9, 9);
        EXPECT_TRUE(read.Read(device.get()));
        ExpectTerms(read, c.fraction.GetNumerator(), c.fraction.GetDenominator(), c.bytes);
        EXPECT_EQ(device.remaining(), 0);
    }
}

TEST(CMFractionTest, ShortReadFailsAndKeepsTheBytesAlreadyRead)
{
    // Starting from 0x01020304 / 0x05060708, the bytes that arrive replace the low-order bytes of their term.
    const struct
    {
        const char* bytes;
        int numerator;
        int denominator;
    } cases[] = {
        {"", 0x01020304, 0x05060708},
        {"11 00", 0x01020011, 0x05060708},
        {"09 00 00 00", 9, 0x05060708},
        {"09 00 00 00 02 00", 9, 0x05060002},
        {"FD FF FF FF 04 00 00", -3, 0x05000004},
    };
    // A failed read is not undone. With 09 00 00 00 02 00 the numerator is complete, and the two
    // remaining bytes turn 0x05060708 into 0x05060002. Callers must therefore not use the fraction
    // after Read returns false.
    for (const auto& c : cases) {
        kit::ReadDevice device(FromHex(c.bytes));
        CMFraction fraction(0x01020304, 0x05060708);
        EXPECT_FALSE(fraction.Read(device.get())) << c.bytes;
        ExpectTerms(fraction, c.numerator, c.denominator, c.bytes);
        EXPECT_EQ(device.remaining(), 0) << c.bytes;
    }
    CMFraction fraction(5, 7);
    EXPECT_FALSE(fraction.Read(nullptr));
    EXPECT_FALSE(fraction.Write(nullptr));
}

TEST(CMFractionTest, WriteToAReadOnlyDeviceFails)
{
    kit::ReadDevice device(FromHex("00"));
    EXPECT_FALSE(CMFraction(1, 2).Write(device.get()));
}

} // namespace
