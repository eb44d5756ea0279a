#pragma once

class QIODevice;

// An exact rational number with 32-bit terms: bar times such as 4/4 or 6/8 and the spans of the spacing
// engine. Terms stay as they are given; only Reduce, Invert, construction from a double and sums of unequal
// denominators bring a fraction to lowest terms, so 2/4 and 1/2 are different pairs that compare equal.
// Arithmetic and comparison work on 64-bit (and for sums wider) intermediates, so they are exact wherever the
// exact result has 32-bit terms; a result that has none is the closest fraction that does.
// Stored form, 8 bytes: numerator, then denominator, each a 32-bit little-endian two's complement value.
class CMFraction
{
public:
    // 0/0, which compares equal to every fraction with a non-zero denominator.
    CMFraction() = default;
    CMFraction(int nNumerator, int nDenominator) : m_nNumerator(nNumerator), m_nDenominator(nDenominator) {}
    // Exact whenever the value has 32-bit terms (its denominator is a power of two up to 2^30); otherwise the
    // closest fraction with 32-bit terms (0.1 gives 1/10). Magnitudes of 2^31 and above give +-2147483647/1,
    // NaN gives 0/1.
    explicit CMFraction(double dValue);
    CMFraction(const CMFraction&) = default;
    CMFraction& operator=(const CMFraction&) = default;
    virtual ~CMFraction() = default;

    void Set(int nNumerator, int nDenominator)
    {
        m_nNumerator = nNumerator;
        m_nDenominator = nDenominator;
    }
    int GetNumerator() const { return m_nNumerator; }
    int GetDenominator() const { return m_nDenominator; }

    // Lowest terms with the signs where they were (2/-4 becomes 1/-2); a term of 0 or +-1 leaves both as they
    // are.
    void Reduce();
    // Swaps the terms and reduces; a zero numerator gives 0/1.
    void Invert();

    // Euclid with the remainder truncated toward zero; GCD(a, 0) is a.
    static int GCD(int a, int b);
    static int LCM(int a, int b);

    // Equal denominators add the numerators and keep the denominator (1/4 + 1/4 is 2/4); otherwise the cross
    // products over the product of the denominators, reduced (1/2 + 1/4 is 3/4).
    CMFraction operator+(const CMFraction& other) const;
    CMFraction operator-(const CMFraction& other) const;
    CMFraction operator-() const;

    bool operator==(const CMFraction& other) const;
    bool operator!=(const CMFraction& other) const { return !(*this == other); }
    bool operator<(const CMFraction& other) const { return CompareOrder(other) < 0; }
    bool operator>(const CMFraction& other) const { return CompareOrder(other) > 0; }
    bool operator<=(const CMFraction& other) const { return CompareOrder(other) <= 0; }
    bool operator>=(const CMFraction& other) const { return CompareOrder(other) >= 0; }

    // 0.0 when the denominator is 0.
    double ToDouble() const;

    // True only when all 8 bytes were transferred. Read fills the numerator and then the denominator; on a
    // short read the bytes that did arrive stay in their term (the low-order bytes first) and the rest is
    // left as it was.
    bool Write(QIODevice* pDevice) const;
    bool Read(QIODevice* pDevice);

private:
    // -1, 0 or 1 as this fraction lies below, at or above the other.
    int CompareOrder(const CMFraction& other) const;
    CMFraction Combine(const CMFraction& other, int nSign) const;

    int m_nNumerator = 0;
    int m_nDenominator = 0;
};
