#pragma once

// The engine's integer helpers with their exact rounding. Positions, slopes and costs are 22.10
// fixed point (value * 1024) unless a caller says otherwise; the logarithm and exponential work in
// 12.20 (value * 2^20). Thresholds shift by a pixel when a rounding here changes, so every helper
// keeps the rounding its comment gives.

#include <climits>
#include <cstdint>

// Fills the lookup tables of EngineTables.h; stage 00.
void BuildMathTables();

// Rounding and limits -----------------------------------------------------------------------
// Nearest, halves away from zero; 0 when b == 0. Inline, in 32-bit arithmetic where the rounded numerator
// fits: the beam and line searches divide once per pixel they look at.
inline int RoundDiv(int a, int b)
{
    if (b == 0)
        return 0;
    int64_t n = a;
    int64_t d = b;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    n += n >= 0 ? d / 2 : -(d / 2);
    if (n >= INT_MIN && n <= INT_MAX && d <= INT_MAX)
        return static_cast<int>(n) / static_cast<int>(d);
    const int64_t q = n / d;
    return q > INT_MAX ? INT_MAX : (q < INT_MIN ? INT_MIN : static_cast<int>(q));
}
// Halves away from zero. Inline: the line fits round in their innermost loops.
inline int64_t RoundToInt(double x)
{
    return x >= 0 ? static_cast<int64_t>(x + 0.5) : static_cast<int64_t>(x - 0.5);
}
// Truncates towards zero: the head width statistics and penalties take whole validity points.
inline int64_t TruncToLong(double x)
{
    return static_cast<int64_t>(x);
}
inline int FixToInt(int v)    // 22.10 -> int, halves towards +infinity
{
    return (v + 512) >> 10;
}
inline int MinInt(int a, int b) // on equality the second argument
{
    return a < b ? a : b;
}
inline int MaxInt(int a, int b)
{
    return a > b ? a : b;
}
inline void RaiseTo(int nValue, int* p)
{
    if (*p < nValue)
        *p = nValue;
}
inline void LowerTo(int* p, int nValue)
{
    if (nValue < *p)
        *p = nValue;
}
void ClampTo(int nLow, int* p, int nHigh);

// Geometry ------------------------------------------------------------------------------------
struct EnginePoint
{
    int x;
    int y;
};
struct EngineSegment
{
    int x0;
    int y0;
    int x1;
    int y1;
};
struct EngineRect
{
    int left;
    int top;
    int right;
    int bottom;
};

int IntSqrt(int n);
int IntDistance(int dx, int dy);
int PointDistance(const EngineSegment& segment, const EnginePoint& point);
int ProjectOnSegment(const EnginePoint& point, const EngineSegment& segment);
int SignedLineDistance(const EnginePoint& point, const EngineSegment& segment);
EnginePoint RectCentre(int nTop, int nLeft, int nBottom, int nRight);
EngineRect RectUnion(const EngineRect& a, const EngineRect& b);
inline int TestBit(uint32_t dwMask, int i)
{
    return static_cast<int>((dwMask >> i) & 1u);
}
// Set bits of a word by parallel sums (pairs, nibbles, bytes, gathered by one multiplication). The build
// targets no particular processor, so __builtin_popcount is a library call, dearer than these few steps
// in the loops that count ink a word at a time.
inline int CountBits32(uint32_t v)
{
    v = v - ((v >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    v = (v + (v >> 4)) & 0x0F0F0F0Fu;
    return static_cast<int>((v * 0x01010101u) >> 24);
}
inline int CountBits64(uint64_t v)
{
    v = v - ((v >> 1) & 0x5555555555555555ull);
    v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((v * 0x0101010101010101ull) >> 56);
}
double DoubleFromWords(uint32_t dwHigh, uint32_t dwLow);

// Fixed-point functions (need BuildMathTables) ------------------------------------------------
int FixMul(int a, int b);        // 16.16 product
int Atan2Fix(int y, int x);      // 1/1024 radian
int Atan2Centideg(int y, int x); // 1/100 degree
int LogFix(int a);               // ln(a / 2^20) * 2^20, a > 0
int ExpNegFix(int a);            // e^(-a / 2^20) * 2^20
int SinFix(int a);               // a in 2^20 per turn
int CosFix(int a);
int SinRadFix(int a); // a in radians * 2^20, 0 <= a < 1609 * 1024
int Interpolate(const int* pXs, const int* pYs, int n, int x);

// Arrays ----------------------------------------------------------------------------------------
int ArgMaxFirst(const int* pValues, int nFrom, int nTo);
int ArgMaxLast(const int* pValues, int nFrom, int nTo);
int HistogramPeak(const int* pValues, int nFrom, int nTo);
int LocalMaxima(int* pDestination, const int* pSource, int nCount, int n);

using EngineCompareFn = int (*)(const void*, const void*);
using EnginePredicateFn = int (*)(const void*);
// Stable merge sort. Above 1023 bytes of data it needs a work block; when that cannot be had the
// page ends with EngineMemoryError rather than leaving the array half sorted.
void MergeSort(void* pBase, int nCount, int nElementSize, EngineCompareFn pfnCompare);
// Moves the entries whose predicate is 0 to the front, both groups in their old order; returns
// how many have predicate 0.
int CompactArray(void* pBase, int nCount, int nElementSize, EnginePredicateFn pfnPredicate);

// Exact sums and the least-squares line fit ----------------------------------------------------
struct LineFitResult
{
    double dResidual;
    double dSlope;
    double dIntercept;
    double dCount;
};
double ExactSum(const int* pValues, int n);
double CentredCrossSum(const int* pXs, const int* pYs, int n);
double WeightedCrossSum(const int* pXs, const int* pWs, int n);
double WeightedCentredCrossSum(const int* pXs, const int* pYs, const int* pWs, int n);
double LineFit(LineFitResult* pResult, const int* pXs, const int* pYs, int n);
void DeviationSum(LineFitResult* pResult, const int* pValues, int n);

// Packed fractions: numerator in the low 16 bits, denominator in the high 16 bits -----------
int Gcd(int a, int b);
int Lcm(int a, int b);
uint32_t MakeFraction(int n);
uint32_t ReduceFraction(int nNumerator, int nDenominator);
uint32_t AddFractions(int a, int b, int c, int d);
uint32_t SubFractions(int a, int b, int c, int d);
uint32_t MulFractions(int a, int b, int c, int d);
int CompareFractions(int a, int b, int c, int d);
inline int FractionNumerator(uint32_t f)
{
    return static_cast<int>(f & 0xFFFFu);
}
inline int FractionDenominator(uint32_t f)
{
    return static_cast<int>(f >> 16);
}
