/*
 * Integer and fixed-point arithmetic, small geometry, array searches and sorting, exact sums with
 * a line fit, and packed fractions. BuildMathTables must run before the arc tangents, LogFix,
 * ExpNegFix and the sine functions, because they read the tables it fills. Intermediate products
 * are mostly formed in 64 or 128 bits and rounded once at the end, often through RoundDiv64 and
 * NarrowToInt. MergeSort and CompactArray share one work block scheme that prefers the stack. The
 * fraction operations all finish in ReduceFraction, which packs the result.
 */
#include "recognition/engine/core/EngineNumeric.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineTables.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Same rounding as RoundDiv on 64-bit operands, for products that do not fit an int.
int64_t RoundDiv64(int64_t a, int64_t b)
{
    if (b == 0)
        return 0;
    if (b < 0) {
        a = -a;
        b = -b;
    }
    // Half the divisor is added away from zero because the division truncates: 7 / 2 becomes 8 / 2
    // = 4, and -7 / 2 becomes -8 / 2 = -4.
    a += a >= 0 ? b / 2 : -(b / 2);
    return a / b;
}

// Saturates instead of wrapping, so an oversized result keeps its sign and stays an extreme value.
int NarrowToInt(int64_t v)
{
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

// Shared scheme of both arc tangents over a table T with quarter, half and full turn.
int Atan2Table(const int32_t* pTable, int nQuarter, int nHalf, int nFull, int y, int x)
{
    if (x == 0 && y == 0)
        return 0; // no direction; the table lookup would divide by zero
    // Widened before negating, since the negative of INT_MIN does not fit an int.
    int64_t xx = x;
    int64_t yy = y;
    // A point with negative y is turned by half a turn, which makes both coordinates change sign;
    // the half turn is added back below.
    bool bNeg = yy < 0;
    if (bNeg)
        xx = -xx;
    int64_t ay = yy < 0 ? -yy : yy;
    // A point still left of the y axis is turned by a quarter, so p and q are never negative and
    // the remaining angle has tangent q / p.
    int64_t p = xx >= 0 ? xx : ay;
    int64_t q = xx < 0 ? -xx : ay;
    int64_t v;
    // The smaller value is divided by the larger, which keeps the rounded index within 0 to 1024;
    // beyond 45 degrees the complement is looked up and taken from a quarter turn.
    if (p >= q)
        v = pTable[(q * 1024 + p / 2) / p];
    else
        v = nQuarter - pTable[(p * 1024 + q / 2) / q];
    // Undoes the turns. For y = -1, x = 1 in centidegrees the table gives 4500, and 4500 + 18000 +
    // 9000 - 36000 = -4500. With y = 0 and x negative the result is +nHalf, but a tiny negative y
    // beside a large negative x rounds to -nHalf.
    v += (bNeg ? nHalf : 0) + (xx < 0 ? nQuarter : 0);
    if (bNeg)
        v -= nFull;
    return static_cast<int>(v);
}

// Element copies of a size known at compile time are a move or two; memcpy with a size known only at run
// time is a library call per element, which was most of the sort's cost on short records.
template <int N>
struct FixedCopy
{
    // The size argument is ignored, so N must equal the nSize by which MergeSortRange steps; the
    // cases in SortWith keep the two equal.
    static void Copy(uint8_t* pTo, const uint8_t* pFrom, int) { std::memcpy(pTo, pFrom, N); }
};

// Fallback for the remaining record sizes, with the same signature so that MergeSortRange can take
// either kind.
struct SizedCopy
{
    static void Copy(uint8_t* pTo, const uint8_t* pFrom, int nSize) { std::memcpy(pTo, pFrom, nSize); }
};

// Below this many elements insertion sorts with fewer comparisons and copies than halving down to one.
constexpr int kInsertionSortMax = 8;

// Stable: an element moves before another only when it compares strictly less. pWork holds at least
// nCount / 2 elements (and one at the least).
template <class CopyT>
void MergeSortRange(uint8_t* pBase, int nCount, int nSize, EngineCompareFn pfnCompare, uint8_t* pWork)
{
    if (nCount <= kInsertionSortMax) {
        for (int k = 1; k < nCount; ++k) {
            uint8_t* pItem = pBase + static_cast<size_t>(k) * nSize;
            // An element that is not less than its predecessor stays where it is, so a run already
            // in order costs one comparison an element and no copies.
            if (pfnCompare(pItem - nSize, pItem) <= 0)
                continue;
            CopyT::Copy(pWork, pItem, nSize);
            uint8_t* pHole = pItem;
            // The first shift needs no test because the comparison above already showed the
            // predecessor to be greater. With 3, 5, 4 the 4 is copied out, 5 moves right, 3 stops
            // the loop and 4 fills the hole.
            do {
                CopyT::Copy(pHole, pHole - nSize, nSize);
                pHole -= nSize;
            } while (pHole > pBase && pfnCompare(pHole - nSize, pWork) > 0);
            CopyT::Copy(pHole, pWork, nSize);
        }
        return;
    }
    // The first half gets the rounded-down share, which is why nCount / 2 elements of work space
    // are enough. Both recursive calls can use the same pWork because they run one after the
    // other.
    const int n1 = nCount / 2;
    const int n2 = nCount - n1;
    uint8_t* pSecond = pBase + static_cast<size_t>(n1) * nSize;
    MergeSortRange<CopyT>(pBase, n1, nSize, pfnCompare, pWork);
    MergeSortRange<CopyT>(pSecond, n2, nSize, pfnCompare, pWork);
    // Many of the engine's lists come already in order (runs by column, pieces by row): two halves
    // that follow each other need no merge.
    if (pfnCompare(pSecond - nSize, pSecond) <= 0)
        return;
    // Only the first half moves out; the merge writes back from the front, never past the second
    // half's next element, and whatever is left of the second half is already in place.
    std::memcpy(pWork, pBase, static_cast<size_t>(n1) * nSize);
    const uint8_t* pA = pWork;
    const uint8_t* pAEnd = pWork + static_cast<size_t>(n1) * nSize;
    const uint8_t* pB = pSecond;
    const uint8_t* pBEnd = pSecond + static_cast<size_t>(n2) * nSize;
    uint8_t* pOut = pBase;
    while (pA < pAEnd && pB < pBEnd) {
        // Equal elements are taken from the first half; testing >= here would break the stable
        // order.
        if (pfnCompare(pA, pB) > 0) {
            CopyT::Copy(pOut, pB, nSize);
            pB += nSize;
        } else {
            CopyT::Copy(pOut, pA, nSize);
            pA += nSize;
        }
        pOut += nSize;
    }
    // Puts back what remains of the first half; when that half ran out first the length is 0.
    std::memcpy(pOut, pA, static_cast<size_t>(pAEnd - pA));
}

void SortWith(uint8_t* pBase, int nCount, int nSize, EngineCompareFn pfnCompare, uint8_t* pWork)
{
    // The size is looked at once per sort, so the inner loops run with a copy whose length the
    // compiler knows.
    switch (nSize) {
    case 4:
        MergeSortRange<FixedCopy<4>>(pBase, nCount, nSize, pfnCompare, pWork);
        break;
    case 8:
        MergeSortRange<FixedCopy<8>>(pBase, nCount, nSize, pfnCompare, pWork);
        break;
    case 12:
        MergeSortRange<FixedCopy<12>>(pBase, nCount, nSize, pfnCompare, pWork);
        break;
    case 16:
        MergeSortRange<FixedCopy<16>>(pBase, nCount, nSize, pfnCompare, pWork);
        break;
    default:
        MergeSortRange<SizedCopy>(pBase, nCount, nSize, pfnCompare, pWork);
        break;
    }
}

// The numerator must fit 16 bits and not be negative, or its upper bits would run into the
// denominator. 3/4 packs to 0x00040003.
uint32_t PackFraction(int nNumerator, int nDenominator)
{
    return static_cast<uint32_t>(nNumerator) | (static_cast<uint32_t>(nDenominator) << 16);
}

} // namespace

// Tables ------------------------------------------------------------------------------------------

void BuildMathTables()
{
    // The logarithm and power tables carry 22 fraction bits, two more than the 12.20 results, so
    // that interpolation is rounded only at the end. The scales and steps here are tied to the
    // shifts and constants in the functions that read the tables; change them together.
    const double dPi = 3.14159265358979323846;
    for (int i = 0; i < kLogTableSize; ++i)
        gaLogTable[i] = static_cast<int32_t>(RoundToInt(std::log((256.0 + i) / 256.0) * 4194304.0));
    for (int i = 0; i < kPow2TableSize; ++i)
        gaPow2Table[i] = static_cast<int32_t>(RoundToInt(std::pow(2.0, -i / 512.0) * 4194304.0));
    for (int i = 0; i < kAtanTableSize; ++i) {
        double dAngle = std::atan(i / 1024.0);
        // Stored in 1/2048 radian, twice as fine as the result of Atan2Fix, which halves it.
        gaAtanRadTable[i] = static_cast<int32_t>(RoundToInt(dAngle * 2048.0));
        gaAtanDegTable[i] = static_cast<int32_t>(RoundToInt(dAngle * 5729.578));
    }
    for (int i = 0; i < kSinQuarterTableSize; ++i)
        gaSinQuarterTable[i] = static_cast<int32_t>(RoundToInt(std::sin(dPi * i / 2048.0) * 1048576.0));
    // About 2^21, one bit more than the 2^20 scale of SinRadFix, whose final shift removes it.
    const double dRadScale = (1.0 + std::ldexp(1.0, -24)) * 2097152.0;
    for (int i = 0; i < kSinRadTableSize; ++i)
        gaSinRadTable[i] = static_cast<int32_t>(RoundToInt(std::sin(i / 1024.0) * dRadScale));
}

// Rounding and limits -------------------------------------------------------------------------

void ClampTo(int nLow, int* p, int nHigh)
{
    // With crossed limits no value could satisfy both, and the second step would override the
    // first.
    OcrAssert(nHigh >= nLow);
    RaiseTo(nLow, p);
    LowerTo(p, nHigh);
}

// Geometry ----------------------------------------------------------------------------------------

int IntSqrt(int n)
{
    // Zero and negative input both give 0; the scaling loop below would never end on 0.
    if (n <= 0)
        return 0;
    uint32_t v = static_cast<uint32_t>(n);
    uint32_t s = 1;
    // Each step multiplies v by 4 and the root by 2, which gives small inputs fraction bits to
    // round by. For n = 3, s reaches 16384, the scaled root is 28377, and (28377 + 8192) / 16384 =
    // 2. From 2^29 upwards s stays 1 and the root is rounded down.
    while (v <= (1u << 29) - 1) {
        s <<= 1;
        v <<= 2;
    }
    // Two bits at a time, from bit pair 30-31 down to 0-1.
    uint32_t r = 0;
    uint32_t one = 1u << 30;
    while (one) {
        // v is the remainder and r is twice the root so far, scaled to the current bit, so r + one
        // is what the square grows by if this bit is set.
        if (v >= r + one) {
            v -= r + one;
            r = (r >> 1) + one;
        } else {
            r >>= 1;
        }
        one >>= 2;
    }
    return static_cast<int>((r + s / 2) / s);
}

// The sum of squares saturates at INT_MAX before the root, so longer distances all come out as
// 46340.
int IntDistance(int dx, int dy)
{
    int64_t ax = dx < 0 ? -static_cast<int64_t>(dx) : dx;
    int64_t ay = dy < 0 ? -static_cast<int64_t>(dy) : dy;
    return IntSqrt(NarrowToInt(ax * ax + ay * ay));
}

// Measures to the segment's start point (x0, y0), not to the nearest point on it.
int PointDistance(const EngineSegment& segment, const EnginePoint& point)
{
    return IntDistance(point.x - segment.x0, point.y - segment.y0);
}

// Gives the foot of the perpendicular as a position along the segment in 22.10: 0 at the start,
// 1024 at the end, outside that range beyond either end. For (0,0)-(10,0) and the point (5,3), 50
// * 1024 / 100 = 512.
int ProjectOnSegment(const EnginePoint& point, const EngineSegment& segment)
{
    int64_t dx = segment.x1 - segment.x0;
    int64_t dy = segment.y1 - segment.y0;
    int64_t nLength2 = dx * dx + dy * dy;
    // A segment without length has no direction, so the largest int is returned in place of a
    // position.
    if (nLength2 == 0)
        return 2147483647;
    int64_t nDot =
        (static_cast<int64_t>(point.y) - segment.y0) * dy + (static_cast<int64_t>(point.x) - segment.x0) * dx;
    return NarrowToInt(RoundDiv64(nDot * 1024, nLength2));
}

// Cross product over length, measured to the endless line through the segment. For (0,0)-(10,0)
// and the point (5,3) it is 30 / 10 = 3; swapping the segment's ends flips the sign. A zero-length
// segment gives the plain distance, which is never negative.
int SignedLineDistance(const EnginePoint& point, const EngineSegment& segment)
{
    int nLength = IntDistance(segment.x1 - segment.x0, segment.y1 - segment.y0);
    if (nLength == 0)
        return PointDistance(segment, point);
    int64_t nCross = (static_cast<int64_t>(segment.y0) - point.y) * (segment.x0 - segment.x1) -
                     (static_cast<int64_t>(segment.x0) - point.x) * (segment.y0 - segment.y1);
    return NarrowToInt(RoundDiv64(nCross, nLength));
}

// The arguments run top, left, bottom, right, unlike the field order of EngineRect. Halves
// truncate towards zero: edges 3 and 6 give 4.
EnginePoint RectCentre(int nTop, int nLeft, int nBottom, int nRight)
{
    return EnginePoint{(nLeft + nRight) / 2, (nTop + nBottom) / 2};
}

// Empty rectangles get no special treatment: one with all fields 0 still stretches the union to
// the origin.
EngineRect RectUnion(const EngineRect& a, const EngineRect& b)
{
    return EngineRect{MinInt(a.left, b.left), MinInt(a.top, b.top), MaxInt(a.right, b.right),
                      MaxInt(a.bottom, b.bottom)};
}

double DoubleFromWords(uint32_t dwHigh, uint32_t dwLow)
{
    // The words are joined by value, so the caller names the high word whatever the byte order;
    // memcpy then reinterprets the bits without breaking aliasing rules.
    uint64_t nBits = (static_cast<uint64_t>(dwHigh) << 32) | dwLow;
    double d;
    std::memcpy(&d, &nBits, sizeof d);
    return d;
}

// Fixed-point functions ---------------------------------------------------------------------

int FixMul(int a, int b)
{
    // Works on magnitudes and restores the sign at the end, so rounding is symmetric about zero.
    int64_t aa = a < 0 ? -static_cast<int64_t>(a) : a;
    int64_t ab = b < 0 ? -static_cast<int64_t>(b) : b;
    int64_t c = aa > ab ? aa : ab;
    int64_t d = aa > ab ? ab : aa;
    // Brings the larger factor down to about 24 bits and moves the same power of two into the
    // smaller one, leaving the product nearly unchanged. Only the larger factor loses low bits,
    // and they are rounded.
    if (c > (1 << 24) - 1) {
        int k = c < (1 << 25)   ? 1
                : c < (1 << 26) ? 2
                : c < (1 << 27) ? 3
                : c < (1 << 28) ? 4
                : c < (1 << 29) ? 5
                : c < (1 << 30) ? 6
                                : 7;
        c = (c + (int64_t(1) << (k - 1))) >> k;
        d <<= k;
    }
    // The smaller factor is applied byte by byte and each partial product is rounded on its own,
    // so one wide multiplication could differ in the last bits. For 1.5 * 2.0 (98304 and 131072)
    // the parts are 0 + 65536 + 131072 = 196608, which is 3.0.
    int64_t nProduct =
        ((c * (d & 0xFF) + 32768) >> 16) + ((c * ((d >> 8) & 0xFF) + 128) >> 8) + c * ((d >> 16) & 0xFF);
    if ((a < 0) != (b < 0))
        nProduct = -nProduct;
    // Keeps the low 32 bits, so a product too large for an int wraps rather than saturating.
    return static_cast<int>(static_cast<uint32_t>(nProduct));
}

int Atan2Fix(int y, int x)
{
    // The turns are in the table's 1/2048 radian; halving truncates towards zero. For y = x = 1
    // the table holds 1608 and the result is 804.
    return Atan2Table(gaAtanRadTable, 3217, 6434, 12868, y, x) / 2;
}

int Atan2Centideg(int y, int x)
{
    return Atan2Table(gaAtanDegTable, 9000, 18000, 36000, y, x);
}

int LogFix(int a)
{
    OcrAssert(a > 0);
    // The steps below shift a left until its top bit is set, and s collects the number of places.
    uint32_t ua = static_cast<uint32_t>(a);
    uint32_t b = ua > 65535u ? ua : ua << 16;
    uint32_t c = b > 0xFFFFFFu ? b : b << 8;
    int s = 16 * (ua < 65536u) + 8 * (b < (1u << 24)) + 4 * (c < (1u << 28));
    if (c <= (1u << 28) - 1)
        c <<= 4;
    uint32_t e = c > (1u << 30) - 1 ? c : c << 2;
    s += 2 * (c < (1u << 30));
    uint32_t f;
    if (static_cast<int32_t>(e) < 0) {
        f = e & 0xFFFFFF00u; // the arithmetic shift pair only clears the low byte
    } else {
        f = (e >> 7) << 8;
        s |= 1;
    }
    // The eight bits after the leading one choose the table entry, and the next nine are the
    // weight t towards the following entry.
    int i = static_cast<int>(f >> 23) - 256;
    int t = static_cast<int>((f >> 14) & 511u);
    int64_t v = (static_cast<int64_t>(gaLogTable[i]) * (512 - t) +
                 static_cast<int64_t>(t) * gaLogTable[i + 1] + 256) /
                512;
    // 2907270 is ln 2 in the table's scale. An input of 2^20 has s = 11 and gives 0; 2^21 has s =
    // 10 and gives (2907270 + 2) >> 2 = 726818.
    v -= static_cast<int64_t>(s - 11) * 2907270;
    return static_cast<int>((v + 2) >> 2);
}

int ExpNegFix(int a)
{
    // Read as unsigned, a negative argument is huge and returns 0 here too.
    if (static_cast<uint32_t>(a) >= 15263168u)
        return 0;
    // 1512775 is log2(e) * 2^20, which turns the power of e into a power of 2; FixMul removes 16
    // of the 20 extra bits and the rounded shift the other 4.
    int b = (FixMul(a, 1512775) + 8) >> 4;
    int k = 0;
    int64_t nRaised = b;
    while (nRaised < 11 * (1 << 20)) {
        nRaised += 1 << 20;
        ++k;
    }
    int64_t c = nRaised - 11 * (1 << 20);
    if (c >= (1 << 20))
        return 0;
    // The upper nine fraction bits pick the table entry and the next nine weight its neighbour. b
    // can serve for the weight because adding whole units left its fraction bits alone.
    int j = static_cast<int>(c >> 11);
    int w = (b >> 2) & 511;
    uint64_t nSum =
        static_cast<uint64_t>(gaPow2Table[j]) * (512 - w) + static_cast<uint64_t>(w) * gaPow2Table[j + 1];
    // The sum has 31 fraction bits. For a = 0, k is 11 and 2^31 >> 11 = 2^20, which is 1.0; each
    // unit less in k halves the result.
    return static_cast<int>(nSum >> (22 - k));
}

int SinFix(int a)
{
    // The mask reduces any angle to one turn, negative ones included. The second half turn mirrors
    // onto the first with the sign changed, then the second quarter onto the first, so the table
    // index stays within 0 to 1024.
    uint32_t c = static_cast<uint32_t>(a) & 0xFFFFFu;
    uint32_t d = c >= (1u << 19) ? (1u << 20) - c : c;
    if (d >= (1u << 18))
        d = (1u << 19) - d;
    int v = gaSinQuarterTable[(d + 128) / 256];
    return c >= (1u << 19) ? -v : v;
}

int CosFix(int a)
{
    // The quarter turn is added in unsigned arithmetic because a signed sum could overflow near
    // INT_MAX.
    return SinFix(static_cast<int>(static_cast<uint32_t>(a) + (1u << 18)));
}

int SinRadFix(int a)
{
    // The limit lies just past a quarter turn (1609 / 1024 is about 1.571) and keeps the read of
    // entry i + 1 inside the table's range.
    OcrAssert(a >= 0 && a < 1609 * 1024);
    int i = a >> 10;
    int f = a & 1023;
    // The weights add up to 1024, so the shift by 11 removes them and the table's extra bit;
    // adding 1024 rounds to nearest.
    int64_t v = (static_cast<int64_t>(1024 - f) * gaSinRadTable[i] +
                 static_cast<int64_t>(f) * gaSinRadTable[i + 1] + 1024) >>
                11;
    return static_cast<int>(v);
}

int Interpolate(const int* pXs, const int* pYs, int n, int x)
{
    OcrAssert(n > 0);
    // pXs must be in ascending order. Outside its range the end values are held, not extrapolated,
    // which also settles n == 1.
    if (x <= pXs[0])
        return pYs[0];
    if (x >= pXs[n - 1])
        return pYs[n - 1];
    int lo = 0;
    int hi = n - 1;
    // Keeps pXs[lo] < x < pXs[hi], so the loop ends on the two neighbours around x.
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (pXs[mid] == x)
            return pYs[mid];
        if (pXs[mid] < x)
            lo = mid;
        else
            hi = mid;
    }
    int64_t nSpan = static_cast<int64_t>(pXs[hi]) - pXs[lo];
    if (nSpan == 0)
        return pYs[lo];
    // The weighted mean truncates towards zero: between (0,0) and (10,5), x = 3 gives 15 / 10 = 1.
    int64_t v =
        (static_cast<int64_t>(pYs[lo]) * (pXs[hi] - x) + static_cast<int64_t>(x - pXs[lo]) * pYs[hi]) / nSpan;
    return static_cast<int>(v);
}

// Arrays --------------------------------------------------------------------------------------------

int ArgMaxFirst(const int* pValues, int nFrom, int nTo)
{
    // nTo is inclusive, and the strict comparison below keeps the first of equal maxima. An empty
    // range returns nFrom without reading the array.
    int nBest = nFrom;
    for (int i = nFrom + 1; i <= nTo; ++i)
        if (pValues[i] > pValues[nBest])
            nBest = i;
    return nBest;
}

int ArgMaxLast(const int* pValues, int nFrom, int nTo)
{
    int nBest = nFrom;
    // Equal values move the result on, so the last maximum wins.
    for (int i = nFrom + 1; i <= nTo; ++i)
        if (pValues[i] >= pValues[nBest])
            nBest = i;
    return nBest;
}

int HistogramPeak(const int* pValues, int nFrom, int nTo)
{
    int b = ArgMaxFirst(pValues, nFrom, nTo);
    int c = b;
    // Adjacent equal maxima are treated as one plateau and its middle is used; an equal peak
    // further on is not joined.
    while (c + 1 <= nTo && pValues[c + 1] == pValues[b])
        ++c;
    int d = (b + c) / 2;
    // A peak at either end of the range lacks a neighbour to fit through, so its whole position is
    // returned in 22.10.
    if (d == nFrom || d == nTo)
        return d * 1024;
    int e = pValues[d - 1];
    int f = pValues[d];
    int g = pValues[d + 1];
    // The offset depends only on ratios, so dividing all three by the same number shrinks large
    // values and shifts the peak little.
    if (f >= 2097151 || f <= -2097151) {
        e /= 1024;
        f /= 1024;
        g /= 1024;
    }
    if (f == g && e == g)
        return d * 1024;
    // Vertex of the parabola through the three values. With 4, 10, 8 at positions 0 to 2 the
    // offset is 4 * 1024 / 16 = 256, so the peak is 1280, or 1.25.
    int64_t nDenominator = (2 * static_cast<int64_t>(f) - e - g) * 2;
    if (nDenominator == 0)
        return d * 1024;
    return d * 1024 + NarrowToInt(RoundDiv64((static_cast<int64_t>(g) - e) * 1024, nDenominator));
}

int LocalMaxima(int* pDestination, const int* pSource, int nCount, int n)
{
    OcrAssert(pDestination != nullptr && pSource != nullptr && nCount > 0 && n > 0);
    for (int i = 0; i < nCount; ++i) {
        bool bMax = true;
        for (int k = 1; k <= n && bMax; ++k) {
            // Ties are judged differently on the two sides so that a plateau within reach keeps
            // just its last element: 0, 5, 5, 0 with n = 1 becomes 0, 0, 5, 0. Neighbours beyond
            // the ends are ignored. The source is reread around each element, so the destination
            // must not overlap it.
            if (i - k >= 0 && pSource[i - k] > pSource[i])
                bMax = false;
            if (i + k < nCount && pSource[i + k] >= pSource[i])
                bMax = false;
        }
        pDestination[i] = bMax ? pSource[i] : 0;
    }
    return nCount;
}

namespace {

// A work block of nBytes: the caller's stack block when it is large enough, else one from the heap that
// the caller frees. A block that cannot be had ends the page with EngineMemoryError rather than leaving
// the array half done.
uint8_t* WorkBlock(int nCount, int nElementSize, uint8_t* pStack, int nStackBytes, uint8_t** ppHeap)
{
    int nBytes = EngineByteCount(nCount, nElementSize);
    // A negative byte count is the sign that the size cannot be used, and it is caught before it
    // could pass the stack test below.
    if (nBytes < 0)
        ThrowEngineMemoryError();
    if (nBytes <= nStackBytes)
        return pStack;
    EngineAllocOrThrow(ppHeap, nBytes);
    return *ppHeap;
}

// Frees a heap work block however the pass ends: the caller's compare or predicate may throw (an
// unknown record kind ends the page), and the block must not outlive it.
struct HeapWorkBlock
{
    uint8_t* p = nullptr;
    ~HeapWorkBlock() { EngineFree(&p); }
};

} // namespace

void MergeSort(void* pBase, int nCount, int nElementSize, EngineCompareFn pfnCompare)
{
    if (nCount < 2)
        return;
    uint8_t aStack[1024];
    // Declared before the block is requested, so its destructor runs whether the sort returns or
    // throws.
    HeapWorkBlock heap;
    uint8_t* pWork = WorkBlock(nCount, nElementSize, aStack, static_cast<int>(sizeof(aStack)) - 1, &heap.p);
    SortWith(static_cast<uint8_t*>(pBase), nCount, nElementSize, pfnCompare, pWork);
}

int CompactArray(void* pBase, int nCount, int nElementSize, EnginePredicateFn pfnPredicate)
{
    // One pass, the predicate once an element: the kept ones close up in place, the others wait in a
    // work block and follow them. Sorting by the predicate gave the same order at n log n calls.
    uint8_t* p = static_cast<uint8_t*>(pBase);
    const size_t nSize = static_cast<size_t>(nElementSize);
    int nKept = 0;
    // The leading kept elements are already in place and need no copy; the loop stops at the first
    // one to be moved out.
    while (nKept < nCount && pfnPredicate(p + nKept * nSize) == 0)
        ++nKept;
    // Either everything is kept or only the last element is not, and both cases are already in
    // final order.
    if (nKept >= nCount - 1)
        return nKept;
    uint8_t aStack[1024];
    HeapWorkBlock heap;
    uint8_t* pWork = WorkBlock(nCount - nKept, nElementSize, aStack, static_cast<int>(sizeof(aStack)) - 1, &heap.p);
    // This element has just failed the test, so it is stored without asking the predicate again.
    std::memcpy(pWork, p + nKept * nSize, nSize);
    int nMoved = 1;
    for (int i = nKept + 1; i < nCount; ++i) {
        uint8_t* pItem = p + i * nSize;
        if (pfnPredicate(pItem) == 0) {
            // At least one element has left by now, so the target lies before pItem and the copies
            // cannot overlap. With even numbers kept, 2, 1, 4, 3 becomes 2, 4, 1, 3 and the result
            // is 2.
            std::memcpy(p + nKept * nSize, pItem, nSize);
            ++nKept;
        } else {
            std::memcpy(pWork + nMoved * nSize, pItem, nSize);
            ++nMoved;
        }
    }
    std::memcpy(p + nKept * nSize, pWork, nMoved * nSize);
    return nKept;
}

// Exact sums --------------------------------------------------------------------------------------

double ExactSum(const int* pValues, int n)
{
    // Summed in 64-bit integers, so only the final conversion to double can round.
    int64_t nSum = 0;
    for (int i = 0; i < n; ++i)
        nSum += pValues[i];
    return static_cast<double>(nSum);
}

double CentredCrossSum(const int* pXs, const int* pYs, int n)
{
    __int128 nXy = 0;
    int64_t nX = 0;
    int64_t nY = 0;
    for (int i = 0; i < n; ++i) {
        nXy += static_cast<int64_t>(pXs[i]) * pYs[i];
        nX += pXs[i];
        nY += pYs[i];
    }
    // This is n times the sum of products of deviations from the means, formed without dividing.
    // For 1, 2, 3 against itself it is 14 * 3 - 6 * 6 = 6, three times the deviation sum 2.
    __int128 v = nXy * n - static_cast<__int128>(nX) * nY;
    return static_cast<double>(v);
}

double WeightedCrossSum(const int* pXs, const int* pWs, int n)
{
    int64_t nSum = 0;
    // Each product is kept to 32 bits and multiplied as unsigned so that wrapping is well defined;
    // the running sum has 64 bits.
    for (int i = 0; i < n; ++i)
        nSum += static_cast<int32_t>(static_cast<uint32_t>(pWs[i]) * static_cast<uint32_t>(pXs[i]));
    return static_cast<double>(nSum);
}

double WeightedCentredCrossSum(const int* pXs, const int* pYs, const int* pWs, int n)
{
    int32_t nW = 0;
    __int128 nWxy = 0;
    int64_t nWx = 0;
    int64_t nWy = 0;
    for (int i = 0; i < n; ++i) {
        int32_t wx = static_cast<int32_t>(static_cast<uint32_t>(pWs[i]) * static_cast<uint32_t>(pXs[i]));
        int32_t wy = static_cast<int32_t>(static_cast<uint32_t>(pWs[i]) * static_cast<uint32_t>(pYs[i]));
        nW = static_cast<int32_t>(static_cast<uint32_t>(nW) + static_cast<uint32_t>(pWs[i]));
        nWxy += static_cast<int64_t>(wx) * pYs[i];
        nWx += wx;
        nWy += wy;
    }
    // The weighted form of CentredCrossSum, with the sum of weights in place of n; when all
    // weights are 1 the two agree.
    __int128 v = nWxy * nW - static_cast<__int128>(nWx) * nWy;
    return static_cast<double>(v);
}

double LineFit(LineFitResult* pResult, const int* pXs, const int* pYs, int n)
{
    // One point fits exactly: a flat line through it with no residual.
    if (n == 1) {
        *pResult = LineFitResult{0.0, 0.0, static_cast<double>(pYs[0]), 1.0};
        return 1.0;
    }
    // All three sums carry the same factor n. It cancels in the slope and is divided out of the
    // residual.
    double dSxx = CentredCrossSum(pXs, pXs, n);
    double dSxy = CentredCrossSum(pXs, pYs, n);
    double dSyy = CentredCrossSum(pYs, pYs, n);
    double dN = n;
    // The exact comparison is sound because the sum was formed in integers, so equal x values give
    // precisely 0.
    if (dSxx == 0.0) {
        // All x equal: no slope can be fitted. A flat line through the mean keeps the values
        // finite instead of spreading infinities into integer conversions; its residual is still
        // the sum of squared deviations (Syy carries a factor n), as callers read it as one.
        *pResult = LineFitResult{dSyy / dN, 0.0, ExactSum(pYs, n) / dN, dN};
        return dN;
    }
    // For x = 0, 1, 2 and y = 1, 3, 5 the sums are 6, 12 and 24, which gives slope 2, residual 0
    // and intercept (9 - 2 * 3) / 3 = 1.
    double dSlope = dSxy / dSxx;
    pResult->dResidual = (dSyy - dSxy * dSxy / dSxx) / dN;
    pResult->dSlope = dSlope;
    pResult->dIntercept = (ExactSum(pYs, n) - dSlope * ExactSum(pXs, n)) / dN;
    pResult->dCount = dN;
    return dN;
}

// Reports the fit of a flat line through the mean, with the residual as the sum of squared
// deviations, matching LineFit when all x are equal. n must not be 0.
void DeviationSum(LineFitResult* pResult, const int* pValues, int n)
{
    double dN = n;
    pResult->dResidual = CentredCrossSum(pValues, pValues, n) / dN;
    pResult->dSlope = 0.0;
    pResult->dIntercept = ExactSum(pValues, n) / dN;
    pResult->dCount = dN;
}

// Packed fractions ----------------------------------------------------------------------------

int Gcd(int a, int b)
{
    OcrAssert(a >= 0 && b >= 0);
    // Euclid's remainders; if one argument is 0 the other is returned, and Gcd(0, 0) is 0.
    while (b != 0) {
        if (a < b) {
            int t = a;
            a = b;
            b = t;
        }
        int r = a % b;
        a = b;
        b = r;
    }
    return a;
}

int Lcm(int a, int b)
{
    int aa = std::abs(a);
    int ab = std::abs(b);
    int g = Gcd(aa, ab);
    // Dividing before multiplying keeps the intermediate small: 4 and 6 give 6 * (4 / 2) = 12. g
    // is 0 only when both arguments are 0.
    return g == 0 ? 0 : ab * (aa / g);
}

uint32_t MakeFraction(int n)
{
    OcrAssert(n >= 0 && n < 32768);
    return PackFraction(n, 1);
}

uint32_t ReduceFraction(int nNumerator, int nDenominator)
{
    OcrAssert(nNumerator >= 0 && nDenominator > 0);
    // The positive denominator keeps g at 1 or more. A zero numerator reduces to 0/1.
    int g = Gcd(nNumerator, nDenominator);
    nNumerator /= g;
    nDenominator /= g;
    // The limits apply after reduction, so 40000/60000 is accepted as 2/3.
    OcrAssert(nNumerator < 32768 && nDenominator > 0 && nDenominator <= 32767);
    return PackFraction(nNumerator, nDenominator);
}

uint32_t AddFractions(int a, int b, int c, int d)
{
    OcrAssert(b > 0 && d > 0);
    // Cross products are formed in 64 bits and must fit an int before reduction: 1/6 + 1/4 gives
    // 10/24, then 5/12.
    int64_t n = static_cast<int64_t>(a) * d + static_cast<int64_t>(c) * b;
    int64_t m = static_cast<int64_t>(b) * d;
    OcrAssert(n >= 0 && n <= INT_MAX && m <= INT_MAX);
    return ReduceFraction(static_cast<int>(n), static_cast<int>(m));
}

uint32_t SubFractions(int a, int b, int c, int d)
{
    OcrAssert(b > 0 && d > 0);
    int64_t n = static_cast<int64_t>(a) * d - static_cast<int64_t>(c) * b;
    int64_t m = static_cast<int64_t>(b) * d;
    // A packed fraction has no sign, so the first operand must not be the smaller one; equal
    // operands give 0/1.
    OcrAssert(n >= 0 && n <= INT_MAX && m <= INT_MAX);
    return ReduceFraction(static_cast<int>(n), static_cast<int>(m));
}

uint32_t MulFractions(int a, int b, int c, int d)
{
    OcrAssert(b > 0 && d > 0);
    int64_t n = static_cast<int64_t>(a) * c;
    int64_t m = static_cast<int64_t>(b) * d;
    OcrAssert(n >= 0 && n <= INT_MAX && m <= INT_MAX);
    return ReduceFraction(static_cast<int>(n), static_cast<int>(m));
}

int CompareFractions(int a, int b, int c, int d)
{
    // Cross multiplication compares exactly without dividing, but the order holds only for
    // positive denominators. 1/3 against 2/5 compares 5 with 6 and gives -1.
    int64_t nLeft = static_cast<int64_t>(a) * d;
    int64_t nRight = static_cast<int64_t>(c) * b;
    return nLeft < nRight ? -1 : (nLeft > nRight ? 1 : 0);
}
