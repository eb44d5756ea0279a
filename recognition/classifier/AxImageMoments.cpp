/*
 * Computes the moments of a float matrix up to order three and derives central moments, normalised
 * moments and the seven Hu invariants from them. ComputeMoments splits the matrix into tiles, has
 * ComputeTileMoments sum each one in its own coordinates, shifts the sums to the matrix origin and
 * lets CompleteMomentRecord add the central part. The AxImageMoments constructors all end in the
 * one that takes ten spatial moments. The class and the record share CentralFrom and HuFrom, and
 * several functions rely on the field order of AxMomentRecord.
 */
#include "recognition/classifier/AxImageMoments.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;
constexpr double kInv255 = 0.00392156862745098;

// Guards the divisions by m00. A matrix of zeros fails this test and gets 0 as its inverse instead
// of an infinity.
bool Usable(double m00)
{
    return std::fabs(m00) > kEpsilon;
}

struct Central
{
    double mu20, mu11, mu02, mu30, mu21, mu12, mu03, inv;
};

Central CentralFrom(double m00, double m10, double m01, double m20, double m11, double m02, double m30, double m21,
                    double m12, double m03)
{
    // With an inverse of 0 the centroid becomes (0, 0) and the central moments equal the spatial
    // ones.
    const double inv = Usable(m00) ? 1.0 / m00 : 0.0;
    const double cx = m10 * inv;
    const double cy = m01 * inv;
    Central c;
    c.inv = inv;
    // Two elements of value 1 at columns 0 and 2 give m00 = 2, m10 = 2 and m20 = 4, so cx = 1 and
    // mu20 = 4 - 2 * 1 = 2, the sum of the squared distances from column 1.
    c.mu20 = m20 - m10 * cx;
    c.mu11 = m11 - m10 * cy;
    c.mu02 = m02 - m01 * cy;
    // The third-order formulas use the second-order results above, so those must be computed
    // first.
    c.mu30 = m30 - cx * (3 * c.mu20 + cx * m10);
    c.mu21 = m21 - cx * (2 * c.mu11 + cx * m01) - cy * c.mu20;
    c.mu12 = m12 - cy * (2 * c.mu11 + cy * m10) - cx * c.mu02;
    c.mu03 = m03 - cy * (3 * c.mu02 + cy * m01);
    return c;
}

// Writes seven values, so hu needs room for them. The last one changes sign when the image is
// mirrored; the other six do not.
void HuFrom(double nu20, double nu11, double nu02, double nu30, double nu21, double nu12, double nu03, double* hu)
{
    const double t0 = nu30 + nu12, t1 = nu21 + nu03;
    const double q0 = t0 * t0, q1 = t1 * t1;
    const double d = nu20 - nu02;
    const double a = nu30 - 3 * nu12, b = 3 * nu21 - nu03;
    hu[0] = nu20 + nu02;
    hu[1] = d * d + 4 * nu11 * nu11;
    hu[2] = a * a + b * b;
    hu[3] = q0 + q1;
    hu[4] = a * (t0 * (q0 - 3 * q1)) + b * (t1 * (3 * q0 - q1));
    hu[5] = d * (q0 - q1) + 4 * nu11 * t0 * t1;
    hu[6] = b * (t0 * (q0 - 3 * q1)) - a * (t1 * (3 * q0 - q1));
}

} // namespace

AxImageMoments::AxImageMoments(double m00_, double m10_, double m01_, double m20_, double m11_, double m02_, double m30_,
                               double m21_, double m12_, double m03_)
    : m00(m00_), m10(m10_), m01(m01_), m20(m20_), m11(m11_), m02(m02_), m30(m30_), m21(m21_), m12(m12_), m03(m03_)
{
    const Central c = CentralFrom(m00, m10, m01, m20, m11, m02, m30, m21, m12, m03);
    mu20 = c.mu20, mu11 = c.mu11, mu02 = c.mu02, mu30 = c.mu30, mu21 = c.mu21, mu12 = c.mu12, mu03 = c.mu03;
    // Second-order moments are divided by m00 squared and third-order ones by m00 to the power
    // 2.5, which removes the effect of size. For m00 = 4 the factors are 1/16 and 1/32.
    const double s2 = c.inv * c.inv;
    const double s3 = s2 * std::sqrt(std::fabs(c.inv));
    nu20 = mu20 * s2, nu11 = mu11 * s2, nu02 = mu02 * s2;
    nu30 = mu30 * s3, nu21 = mu21 * s3, nu12 = mu12 * s3, nu03 = mu03 * s3;
}

// Takes only the ten spatial moments from the record; the central ones are computed again.
AxImageMoments::AxImageMoments(const AxMomentRecord& r)
    : AxImageMoments(r.m00, r.m10, r.m01, r.m20, r.m11, r.m02, r.m30, r.m21, r.m12, r.m03)
{
}

static AxMomentRecord MomentsOf(const AxMatrix<float>& matrix, bool scaling)
{
    AxMomentRecord record;
    ComputeMoments(matrix, &record, scaling);
    return record;
}

AxImageMoments::AxImageMoments(const AxMatrix<float>& matrix, bool scaling) : AxImageMoments(MomentsOf(matrix, scaling)) {}

void ComputeTileMoments(const AxMatrix<float>& tile, double* t)
{
    for (int i = 0; i < 10; ++i)
        t[i] = 0.0;
    for (int y = 0; y < tile.GetHeight(); ++y) {
        // Sums of p, p * x, p * x^2 and p * x^3 for one row, so powers of y are applied once per
        // row. A single 1 at x = 3, y = 2 gives s2 = 9 and adds 18 to t[7], which is 3^2 * 2.
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        const float* row = tile[static_cast<unsigned int>(y)];
        for (int x = 0; x < tile.GetWidth(); ++x) {
            const double p = row[x];
            const double px = p * x;
            const double pxx = px * x;
            s0 += p;
            s1 += px;
            s2 += pxx;
            s3 += pxx * x;
        }
        const double py = y * s0;
        const double sy = static_cast<double>(y) * y;
        t[9] += py * sy;
        t[8] += s1 * sy;
        t[7] += s2 * y;
        t[6] += s3;
        t[5] += s0 * sy;
        t[4] += s1 * y;
        t[3] += s2;
        t[2] += py;
        t[1] += s1;
        t[0] += s0;
    }
}

void ComputeMoments(const AxMatrix<float>& matrix, AxMomentRecord* record, bool scaling)
{
    if (!record)
        return;
    // Cleared before the size check, so an empty matrix yields a record of zeros.
    std::memset(record, 0, sizeof(*record));
    const int W = matrix.GetWidth();
    const int H = matrix.GetHeight();
    if (W <= 0 || H <= 0)
        return;
    AxMomentRecord& r = *record;
    for (int y0 = 0; y0 < H; y0 += 32)
        for (int x0 = 0; x0 < W; x0 += 32) {
            // The last tile in each direction may be smaller: a height of 70 gives tiles of 32, 32
            // and 6 rows.
            const int th = std::min(32, H - y0);
            const int tw = std::min(32, W - x0);
            const AxMatrix<float> tile(matrix, y0, x0, y0 + th, x0 + tw);
            double t[10];
            ComputeTileMoments(tile, t);
            // Moments are linear in the element values, so scaling the ten sums equals scaling
            // each element.
            if (scaling)
                for (double& v : t)
                    v *= kInv255;
            // Moves the tile's sums to the matrix origin by expanding (x0 + x)^p * (y0 + y)^q. A 1
            // at column 35 lies at x = 3 in the tile starting at 32, and m20 grows by 9 + 32 * (2
            // * 3 + 32) = 1225, which is 35^2.
            const double a = t[0];
            const double xm = x0 * a, ym = y0 * a;
            const double dx0 = x0, dy0 = y0;
            r.m00 += a;
            r.m10 += t[1] + xm;
            r.m01 += t[2] + ym;
            r.m20 += t[3] + dx0 * (2 * t[1] + xm);
            r.m11 += t[4] + dx0 * (t[2] + ym) + dy0 * t[1];
            r.m02 += t[5] + dy0 * (2 * t[2] + ym);
            r.m30 += t[6] + dx0 * (3 * t[3] + dx0 * (3 * t[1] + xm));
            r.m21 += t[7] + dx0 * (2 * (t[4] + dy0 * t[1]) + dx0 * (t[2] + ym)) + dy0 * t[3];
            r.m12 += t[8] + dy0 * (2 * (t[4] + dx0 * t[2]) + dy0 * (t[1] + xm)) + dx0 * t[5];
            r.m03 += t[9] + dy0 * (3 * t[5] + dy0 * (3 * t[2] + ym));
        }
    // Central moments of separate tiles cannot simply be added, as each tile has its own centroid,
    // so this waits for the full sums.
    CompleteMomentRecord(record);
}

void CompleteMomentRecord(AxMomentRecord* record)
{
    if (!record)
        return;
    AxMomentRecord& r = *record;
    const Central c = CentralFrom(r.m00, r.m10, r.m01, r.m20, r.m11, r.m02, r.m30, r.m21, r.m12, r.m03);
    r.mu20 = c.mu20, r.mu11 = c.mu11, r.mu02 = c.mu02, r.mu30 = c.mu30;
    r.mu21 = c.mu21, r.mu12 = c.mu12, r.mu03 = c.mu03;
    r.inv_sqrt_m00 = std::sqrt(std::fabs(c.inv));
}

void ComputeHuInvariants(const AxImageMoments& m, double* hu)
{
    HuFrom(m.nu20, m.nu11, m.nu02, m.nu30, m.nu21, m.nu12, m.nu03, hu);
}

void GetHuInvariants(const AxImageMoments& moments, AxVector<double>& output)
{
    // Sized before the pointer is taken, because HuFrom writes through it without knowing the
    // length.
    output = AxVector<double>(7);
    ComputeHuInvariants(moments, output.GetPtr());
}

void GetMatrixHuInvariants(const AxMatrix<float>& matrix, AxVector<double>& output, bool scaling)
{
    GetHuInvariants(AxImageMoments(matrix, scaling), output);
}

void ToMomentRecord(AxMomentRecord* record, const AxImageMoments& m)
{
    if (!record)
        return;
    // Listed in the field order of AxMomentRecord, since the copy fills its first 17 doubles in
    // one go. Reordering the fields would mix up the moments.
    const double values[17] = {m.m00, m.m10, m.m01, m.m20,  m.m11,  m.m02,  m.m30,  m.m21, m.m12,
                               m.m03, m.mu20, m.mu11, m.mu02, m.mu30, m.mu21, m.mu12, m.mu03};
    std::memcpy(record, values, sizeof(values));
    record->inv_sqrt_m00 = Usable(m.m00) ? 1.0 / std::sqrt(std::fabs(m.m00)) : 0.0;
}

double GetSpatialMoment(const AxMomentRecord* record, int xOrder, int yOrder)
{
    const int o = xOrder + yOrder;
    if (!record || xOrder < 0 || yOrder < 0 || o > 3)
        return 0.0;
    const double* v = &record->m00;
    // Orders 0, 1, 2 and 3 start at indexes 0, 1, 3 and 6, and yOrder counts on from there: (1, 2)
    // gives 6 + 2 = 8, which is m12.
    return v[o + o / 2 + (o > 2 ? 2 : 0) + yOrder];
}

double GetCentralMoment(const AxMomentRecord* record, int xOrder, int yOrder)
{
    if (!record || xOrder < 0 || yOrder < 0)
        return 0.0;
    const int o = xOrder + yOrder;
    if (o == 0)
        return record->m00;
    if (o != 2 && o != 3)
        return 0.0;
    const double* v = &record->m00;
    // Orders two and three lie in one run from index 10: (2, 0) gives 10, (0, 2) gives 12, (3, 0)
    // gives 13 and (0, 3) gives 16. First-order central moments are zero by definition and were
    // answered above.
    return v[4 + 3 * xOrder + 4 * yOrder];
}

double GetNormalizedCentralMoment(const AxMomentRecord* record, int xOrder, int yOrder)
{
    if (!record)
        return 0.0;
    const int o = xOrder + yOrder;
    double value = GetCentralMoment(record, xOrder, yOrder);
    // Each factor is 1 / sqrt(|m00|), so order two is divided by m00 squared and order three by
    // |m00|^2.5, as in the AxImageMoments constructor.
    for (int i = 0; i < o + 2; ++i)
        value *= record->inv_sqrt_m00;
    return value;
}

void GetRecordHuInvariants(const AxMomentRecord* record, double* hu)
{
    if (!record || !hu)
        return;
    const double s = record->inv_sqrt_m00;
    const double s4 = (s * s) * (s * s);
    const double s5 = s4 * s;
    HuFrom(record->mu20 * s4, record->mu11 * s4, record->mu02 * s4, record->mu30 * s5, record->mu21 * s5,
           record->mu12 * s5, record->mu03 * s5, hu);
}
