#include "foundation/core/CMFraction.h"

#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// A sum of two cross products of 32-bit terms can reach 2^63, one past the 64-bit range.
using Wide = __int128;
using WideMagnitude = unsigned __int128;

constexpr int64_t kTermMax = std::numeric_limits<int32_t>::max();
constexpr int kStoredSize = 8;

WideMagnitude Magnitude(Wide nValue)
{
    return nValue < 0 ? WideMagnitude(-nValue) : WideMagnitude(nValue);
}

WideMagnitude GreatestDivisor(WideMagnitude a, WideMagnitude b)
{
    while (b != 0) {
        const WideMagnitude r = a % b;
        a = b;
        b = r;
    }
    return a;
}

bool FitsTerm(Wide nValue)
{
    return nValue >= std::numeric_limits<int32_t>::min() && nValue <= kTermMax;
}

// The reduction rule of the class, on wide terms: a term of 0 or +-1 leaves both as they are.
void ReduceWide(Wide& nNumerator, Wide& nDenominator)
{
    const WideMagnitude nNum = Magnitude(nNumerator);
    const WideMagnitude nDen = Magnitude(nDenominator);
    if (nNum <= 1 || nDen <= 1)
        return;
    const Wide nDivisor = Wide(GreatestDivisor(nNum, nDen));
    nNumerator /= nDivisor;
    nDenominator /= nDivisor;
}

// Which of two candidates h1/k1 and h2/k2 lies closer to n/d (all magnitudes): true for the first.
// n and d stay below 2^64 and h and k below 2^31, so every product fits 128 bits.
bool IsCloser(WideMagnitude n, WideMagnitude d, WideMagnitude h1, WideMagnitude k1, WideMagnitude h2,
              WideMagnitude k2)
{
    const auto Distance = [&](WideMagnitude h, WideMagnitude k) {
        return n * k > h * d ? n * k - h * d : h * d - n * k;
    };
    return Distance(h1, k1) * k2 < Distance(h2, k2) * k1;
}

// The closest fraction to n/d (magnitudes, d not 0) whose terms are at most 2^31 - 1: the last
// continued-fraction convergent that fits, or the semiconvergent after it when that is closer. Values beyond
// the bound give it over 1.
void NearestWithTermBound(WideMagnitude n, WideMagnitude d, WideMagnitude& rNumerator,
                          WideMagnitude& rDenominator)
{
    const WideMagnitude nBound = WideMagnitude(kTermMax);
    WideMagnitude hPrev = 0, h = 1; // numerators of the two latest convergents
    WideMagnitude kPrev = 1, k = 0; // their denominators
    WideMagnitude p = n, q = d;
    while (q != 0) {
        const WideMagnitude a = p / q;
        // The largest partial quotient that keeps both terms within the bound.
        WideMagnitude aFit = a;
        if (h != 0)
            aFit = std::min(aFit, (nBound - hPrev) / h);
        if (k != 0)
            aFit = std::min(aFit, (nBound - kPrev) / k);
        if (aFit < a) {
            if (aFit > 0 && k != 0) {
                const WideMagnitude hSemi = hPrev + aFit * h;
                const WideMagnitude kSemi = kPrev + aFit * k;
                if (IsCloser(n, d, hSemi, kSemi, h, k)) {
                    h = hSemi;
                    k = kSemi;
                }
            }
            break;
        }
        const WideMagnitude hNext = a * h + hPrev;
        const WideMagnitude kNext = a * k + kPrev;
        hPrev = h;
        h = hNext;
        kPrev = k;
        k = kNext;
        const WideMagnitude r = p % q;
        p = q;
        q = r;
    }
    if (k == 0) {
        h = nBound;
        k = 1;
    }
    rNumerator = h;
    rDenominator = k;
}

// Wide terms as a fraction: as they are when both fit 32 bits, otherwise reduced, and when even lowest terms
// do not fit, the closest fraction whose terms do (sign in the numerator, a zero value as 0/1).
CMFraction Narrowed(Wide nNumerator, Wide nDenominator)
{
    if (FitsTerm(nNumerator) && FitsTerm(nDenominator))
        return CMFraction(int(nNumerator), int(nDenominator));
    if (nNumerator == 0 || nDenominator == 0)
        return CMFraction(0, 1);
    const int nSign = (nNumerator < 0) != (nDenominator < 0) ? -1 : 1;
    WideMagnitude nNum = 0, nDen = 0;
    NearestWithTermBound(Magnitude(nNumerator), Magnitude(nDenominator), nNum, nDen);
    return CMFraction(nSign * int(nNum), int(nDen));
}

} // namespace

CMFraction::CMFraction(double dValue) : m_nNumerator(0), m_nDenominator(1)
{
    // Zero, subnormal values and NaN give 0/1.
    if (std::isnan(dValue) || (dValue > -DBL_MIN && dValue < DBL_MIN))
        return;
    const bool bNegative = dValue < 0;
    const int nSign = bNegative ? -1 : 1;
    const double dMagnitude = std::fabs(dValue);
    if (!(dMagnitude < 2147483648.0)) {
        m_nNumerator = nSign * int(kTermMax);
        return;
    }
    // dMagnitude = nMantissa * 2^nExponent with an odd integer mantissa of at most 53 bits.
    int nExponent = 0;
    const double dFraction = std::frexp(dMagnitude, &nExponent);
    uint64_t nMantissa = static_cast<uint64_t>(std::ldexp(dFraction, 53));
    nExponent -= 53;
    while ((nMantissa & 1) == 0) {
        nMantissa >>= 1;
        ++nExponent;
    }
    if (nExponent >= 0) {
        // Below 2^31 and an integer: exact.
        m_nNumerator = nSign * int(nMantissa << nExponent);
        return;
    }
    // nMantissa / 2^-nExponent in lowest terms; exact when both terms fit.
    if (nMantissa <= uint64_t(kTermMax) && nExponent >= -30) {
        m_nNumerator = nSign * int(nMantissa);
        m_nDenominator = 1 << -nExponent;
        return;
    }
    // Otherwise the closest fraction with 32-bit terms. Below 2^-32 that is 0/1 (the smallest non-zero one is
    // 1/(2^31 - 1)), which also keeps the denominator 2^-nExponent within 128 bits.
    if (dMagnitude < std::ldexp(1.0, -32))
        return;
    *this = Narrowed(nSign * Wide(nMantissa), Wide(1) << -nExponent);
}

void CMFraction::Reduce()
{
    Wide nNumerator = m_nNumerator;
    Wide nDenominator = m_nDenominator;
    ReduceWide(nNumerator, nDenominator);
    // Dividing by a common divisor never enlarges a term, except -2^31 / -2^31, which becomes -1 / -1.
    m_nNumerator = int(nNumerator);
    m_nDenominator = int(nDenominator);
}

void CMFraction::Invert()
{
    const int nOldNumerator = m_nNumerator;
    m_nNumerator = m_nDenominator;
    m_nDenominator = nOldNumerator;
    if (m_nDenominator == 0) {
        m_nNumerator = 0;
        m_nDenominator = 1;
    }
    Reduce();
}

int CMFraction::GCD(int a, int b)
{
    // Wide so that the remainder of -2^31 by -1 cannot trap; every remainder is smaller than its divisor, so
    // the result is one of the values seen and fits again.
    int64_t x = a;
    int64_t y = b;
    while (y != 0) {
        const int64_t r = x % y;
        x = y;
        y = r;
    }
    return int(x);
}

int CMFraction::LCM(int a, int b)
{
    if (a == b)
        return a;
    // A least common multiple beyond the 32-bit range keeps its low 32 bits.
    const int64_t nMultiple = (int64_t(a) / GCD(a, b)) * int64_t(b);
    return int(uint32_t(uint64_t(nMultiple)));
}

CMFraction CMFraction::Combine(const CMFraction& other, int nSign) const
{
    if (m_nDenominator == other.m_nDenominator) {
        const Wide nNumerator = Wide(m_nNumerator) + nSign * Wide(other.m_nNumerator);
        return Narrowed(nNumerator, m_nDenominator);
    }
    Wide nNumerator =
        Wide(m_nNumerator) * other.m_nDenominator + nSign * Wide(other.m_nNumerator) * m_nDenominator;
    Wide nDenominator = Wide(m_nDenominator) * other.m_nDenominator;
    ReduceWide(nNumerator, nDenominator);
    return Narrowed(nNumerator, nDenominator);
}

CMFraction CMFraction::operator+(const CMFraction& other) const
{
    return Combine(other, 1);
}

CMFraction CMFraction::operator-(const CMFraction& other) const
{
    return Combine(other, -1);
}

CMFraction CMFraction::operator-() const
{
    // -(-2^31) has no 32-bit numerator; then the closest fraction with 32-bit terms stands in.
    return Narrowed(-Wide(m_nNumerator), m_nDenominator);
}

bool CMFraction::operator==(const CMFraction& other) const
{
    if (m_nDenominator == other.m_nDenominator)
        return m_nNumerator == other.m_nNumerator;
    return int64_t(m_nNumerator) * other.m_nDenominator == int64_t(other.m_nNumerator) * m_nDenominator;
}

int CMFraction::CompareOrder(const CMFraction& other) const
{
    if (m_nDenominator == other.m_nDenominator && m_nDenominator != 0) {
        // With an equal negative denominator the larger numerator is the smaller value.
        const int nOrder = (m_nNumerator > other.m_nNumerator) - (m_nNumerator < other.m_nNumerator);
        return m_nDenominator > 0 ? nOrder : -nOrder;
    }
    int64_t a = m_nNumerator;
    int64_t b = m_nDenominator;
    int64_t c = other.m_nNumerator;
    int64_t d = other.m_nDenominator;
    if (b < 0) {
        a = -a;
        b = -b;
    }
    if (d < 0) {
        c = -c;
        d = -d;
    }
    const int64_t nLeft = a * d;
    const int64_t nRight = c * b;
    return (nLeft > nRight) - (nLeft < nRight);
}

double CMFraction::ToDouble() const
{
    if (m_nDenominator == 0)
        return 0.0;
    return double(m_nNumerator) / double(m_nDenominator);
}

bool CMFraction::Write(QIODevice* pDevice) const
{
    if (!pDevice)
        return false;
    uchar bytes[4];
    qToLittleEndian<qint32>(m_nNumerator, bytes);
    if (pDevice->write(reinterpret_cast<const char*>(bytes), 4) != 4)
        return false;
    qToLittleEndian<qint32>(m_nDenominator, bytes);
    return pDevice->write(reinterpret_cast<const char*>(bytes), 4) == 4;
}

bool CMFraction::Read(QIODevice* pDevice)
{
    if (!pDevice)
        return false;
    // Term by term, as the stored form was written: a stream cut short inside the denominator still hands
    // over the numerator, and the bytes of a term that did arrive replace its low-order bytes.
    for (qint32* pTerm : {&m_nNumerator, &m_nDenominator}) {
        uchar bytes[4];
        qToLittleEndian<qint32>(*pTerm, bytes);
        const qint64 nRead = pDevice->read(reinterpret_cast<char*>(bytes), 4);
        if (nRead > 0)
            *pTerm = qFromLittleEndian<qint32>(bytes);
        if (nRead != 4)
            return false;
    }
    return true;
}
