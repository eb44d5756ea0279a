/*
 * Changes the number of samples in a signal, either by picking samples or by interpolating at
 * fixed-point positions with 12 fraction bits. The semitone and ratio calls reduce to one factor,
 * and double input is first turned into 16-bit samples. Resample then cuts the input into chunks,
 * ResampleChunk steps a position through each, and Interpolate applies the rule of the current
 * mode. The tables are built on first use and Newton remembers its last call, so one object must
 * not resample on two threads at once.
 */
#include "recognition/classifier/AxResampler.h"

#include <algorithm>
#include <cmath>

namespace {

// One input sample is 4096 position units, so a position splits into an index (>> 12) and a
// fraction (& 4095). The literals 12, 4095, 4096 and 8192 below depend on this value, and Resample
// also uses it as the chunk length.
constexpr int kPhases = 4096;
constexpr int kTaps = 26;
// The table has rows 0 to 57, so the degree used in FirOrNewton must stay below 58.
constexpr int kDifferenceOrder = 58;
const double kPi = 3.14159265358979323846;

int Clamp16(long long v)
{
    return static_cast<int>(std::max<long long>(-32768, std::min<long long>(32767, v)));
}

} // namespace

AxResampler::AxResampler() = default;
AxResampler::~AxResampler() = default;

// A filled m_Fir stands for both tables, so they have to be built together.
void AxResampler::BuildTables()
{
    if (!m_Fir.empty())
        return;
    // Trigonometric Lagrange weights for 26 equally spaced samples, the target 12 + p / 4096 after the first.
    m_Fir.assign(static_cast<size_t>(kPhases) * kTaps, 0.0f);
    const double scale = 4.0 * kPi;
    for (int p = 0; p < kPhases; ++p) {
        // At p = 0 the target falls on sample 12: w[12] is 0, so the weight for k = 12 is 1 and
        // the others vanish. A position without a fraction thus returns the sample itself.
        const double x = (p / 4096.0 + 12.0) / scale;
        double w[kTaps];
        for (int m = 0; m < kTaps; ++m)
            w[m] = std::sin(x - m / scale);
        for (int k = 0; k < kTaps; ++k) {
            double c = 1.0;
            for (int m = 0; m < kTaps; ++m)
                if (m != k)
                    c *= w[m] / std::sin((k - m) / scale);
            m_Fir[static_cast<size_t>(p) * kTaps + k] = static_cast<float>(c);
        }
    }
    // Row i: (-1)^(i - j) C(i, j) / i!, so a row times s_0 .. s_i is the i-th forward difference over i!.
    m_Difference.assign(static_cast<size_t>(kDifferenceOrder) * kDifferenceOrder, 0.0f);
    for (int i = 0; i < kDifferenceOrder; ++i) {
        double binomial = 1.0;
        double factorial = 1.0;
        for (int k = 2; k <= i; ++k)
            factorial *= k;
        for (int j = 0; j <= i; ++j) {
            // C(i, j) follows from C(i, j - 1). Row 2 comes out as 0.5, -1, 0.5.
            if (j > 0)
                binomial = binomial * (i - j + 1) / j;
            const double sign = (i - j) % 2 ? -1.0 : 1.0;
            m_Difference[static_cast<size_t>(i) * kDifferenceOrder + j] = static_cast<float>(sign * binomial / factorial);
        }
    }
}

// Takes the sample at the floor of i * n / m without smoothing: n = 10 and m = 4 pick 0, 2, 5 and
// 7, and m above n repeats samples. The input must hold at least n values.
void AxResampler::Decimate(int, const AxVector<double>& input, int n, AxVector<double>& output, int m) const
{
    output = AxVector<double>(static_cast<unsigned int>(std::max(0, m)));
    if (m <= 0 || n <= 0)
        return;
    const double q = static_cast<double>(n) / static_cast<double>(m);
    for (int i = 0; i < m; ++i) {
        const int at = std::min(n - 1, static_cast<int>(i * q));
        output[static_cast<unsigned int>(i)] = input[static_cast<unsigned int>(at)];
    }
}

// f counts in steps of 1/4096: between 100 and 200, f = 1024 gives 125.
int AxResampler::Linear(const short* x, int i, int f, int end) const
{
    // Past the last sample the last one stands in for the next.
    const int last = end / kPhases - 1;
    const int next = i + 1 <= last ? x[i + 1] : x[i];
    return Clamp16(x[i] + ((static_cast<long long>(next - x[i]) * f) >> 12));
}

int AxResampler::FirOrNewton(const short* x, int i, int f, int n)
{
    BuildTables();
    const int r = n - i - 1;
    // The largest odd degree whose w + 1 points fit in the chunk, with w / 2 of them before x[i]
    // and w / 2 + 1 after it. i = 3 and n = 20 give 7, using samples 0 to 7.
    int w = std::min(2 * r - 1, 2 * i + 1);
    if (w >= m_nTapCount) {
        // The taps read x[i - 12] to x[i + 13], which lie inside the chunk when w is at least 25.
        const float* row = &m_Fir[static_cast<size_t>(f) * kTaps];
        float sum = 0.0f;
        for (int k = 0; k < kTaps; ++k)
            sum += row[k] * static_cast<float>(x[i - 12 + k]);
        return Clamp16(static_cast<long long>(sum));
    }
    w = std::max(1, w);
    const int first = i - w / 2;
    if (first < 0 || first + w >= n)
        return Linear(x, i, f, n * kPhases);
    const float u = static_cast<float>(w / 2) + static_cast<float>(f) / 4096.0f;
    float acc = 0.0f;
    // Newton's forward formula, nested from the highest degree down. Difference j, already divided
    // by j!, ends up multiplied by u (u - 1) ... (u - j + 1).
    for (int j = w; j >= 1; --j) {
        float difference = 0.0f;
        for (int k = 0; k <= j; ++k)
            difference += m_Difference[static_cast<size_t>(j) * kDifferenceOrder + k] * static_cast<float>(x[first + k]);
        acc = (acc + difference) * (u - static_cast<float>(j - 1));
    }
    return Clamp16(static_cast<long long>(static_cast<float>(x[first]) + acc));
}

// The degree depends on the previous call, so the calls for a chunk have to come in rising order
// of position.
int AxResampler::Newton(const short* x, int i, int f, int n)
{
    const int r = n - i - 1;
    const int w = std::min(2 * r - 1, 2 * i + 1);
    if (w < 11) {
        // Near the ends: the lower odd degree through the difference table, in doubles.
        BuildTables();
        // Forgetting the last call makes the next index away from the ends start at degree 11
        // again.
        m_pLastBuffer = nullptr;
        m_nLastIndex = -1;
        m_nLastDegree = 0;
        const int degree = std::max(1, w);
        const int first = i - degree / 2;
        if (first < 0 || first + degree >= n)
            return Linear(x, i, f, n * kPhases);
        const double u = degree / 2 + f / 4096.0;
        double acc = 0.0;
        for (int j = degree; j >= 1; --j) {
            double difference = 0.0;
            for (int k = 0; k <= j; ++k)
                difference += m_Difference[static_cast<size_t>(j) * kDifferenceOrder + k] * static_cast<double>(x[first + k]);
            acc = (acc + difference) * (u - (j - 1));
        }
        return Clamp16(static_cast<long long>(x[first] + acc));
    }
    int degree = 11;
    // Calls for one index keep its degree, and consecutive indexes alternate 11, 13, 11. Degree 13
    // reads from i - 6, which stays inside the chunk: it is chosen only when i - 1 also had w of
    // at least 11, so i is at least 6.
    if (x == m_pLastBuffer && i == m_nLastIndex)
        degree = m_nLastDegree;
    else if (x == m_pLastBuffer && i == m_nLastIndex + 1 && m_nLastDegree == 11)
        degree = 13;
    m_pLastBuffer = x;
    m_nLastIndex = i;
    m_nLastDegree = degree;
    const int before = degree / 2; // 5 or 6 samples before x_i
    double d[14];
    for (int k = 0; k <= degree; ++k)
        d[k] = x[std::min(n - 1, i - before + k)]; // past the end the last sample stands in
    // Level j holds the j-th forward difference over j!, computed in place from the top.
    for (int j = 1; j <= degree; ++j)
        for (int k = degree; k >= j; --k)
            d[k] = (d[k] - d[k - 1]) / j;
    // Nested evaluation from the top. With degree 2 and samples 1, 4 and 9, d would hold 1, 3, 1,
    // and u = 1.5 gives 3.5 and then 6.25, the square of 2.5.
    const double u = before + f / 4096.0;
    double acc = d[degree];
    for (int j = degree - 1; j >= 0; --j)
        acc = d[j] + (u - j) * acc;
    return Clamp16(static_cast<long long>(acc));
}

int AxResampler::Interpolate(const short* x, int position, int start, int end)
{
    // Position 10240 is index 2 with fraction 2048, halfway to the next sample.
    const int i = position >> 12;
    const int f = position & 4095;
    // The four-point rules need one sample before and two after; nearer the chunk's ends the line does.
    const bool edge = position < start + kPhases || position + 8192 > end || i + 2 >= end / kPhases;
    switch (m_nMode) {
    case 0: {
        if (edge)
            return Linear(x, i, f, end);
        const int a = x[i - 1], b = x[i], c = x[i + 1], d = x[i + 2];
        const long long L = ((((static_cast<long long>(5 * a + 7 * c - 11 * b - d) >> 2) * f) >> 12) * (f - 8192)) >> 12;
        const long long R = ((((static_cast<long long>(5 * d + 7 * b - 11 * c - a) >> 2) * (f + 4096)) >> 12) * (f - 4096)) >> 12;
        // 24576 is 6 * 4096: b and c carry a factor of 6, and the two weights add up to 4096. At f
        // = 0 L is 0 and the result is b.
        return Clamp16(((6 * b + L) * (4096 - f) + f * (6 * c + R)) / 24576);
    }
    case 1: {
        if (edge)
            return Linear(x, i, f, end);
        // t counts from x[i - 1], so 4096 stands for x[i]. There the second k becomes 0 and the
        // result is x[i] itself.
        const int t = f + 4096;
        const int d3 = x[i + 2] - 3 * x[i + 1] + 3 * x[i] - x[i - 1];
        long long k = ((static_cast<long long>((t - 8192) / 6)) * d3) >> 12;
        k = ((static_cast<long long>((t - 4096) >> 1)) * (x[i + 1] - 2 * x[i] + x[i - 1] + k)) >> 12;
        return Clamp16(x[i - 1] + ((static_cast<long long>(t) * (x[i] - x[i - 1] + k)) >> 12));
    }
    case 2:
        return FirOrNewton(x, i, f, end / kPhases);
    case 3:
        return Newton(x, i, f, end / kPhases);
    case 4:
        return Linear(x, i, f, end);
    default:
        return x[i];
    }
}

// Spaces m outputs evenly: n = 100 and m = 200 give a step of 2048. Rounding the step down keeps
// the last position below end. Positions are passed on as int, so n must stay below 524288;
// Resample sends at most 4096.
int AxResampler::ResampleChunk(const short* input, short* output, int n, int m)
{
    if (n <= 0 || m <= 0)
        return 0;
    const long long step = (static_cast<long long>(n) * kPhases) / m;
    const long long end = static_cast<long long>(n) * kPhases;
    int written = 0;
    // A step of 0 (more than 4096 outputs per input sample) stays on the first sample; the count bounds it.
    for (long long position = 0; written < m && position < end; position += step)
        output[written++] = static_cast<short>(Interpolate(input, static_cast<int>(position), 0, static_cast<int>(end)));
    return written;
}

// Each chunk is interpolated on its own, without neighbours from the next. 10000 samples at factor
// 0.5 run as 4096, 4096 and 1808 and give 2048, 2048 and 904. A factor of 0 or less gives an empty
// output.
void AxResampler::Resample(int mode, const AxVector<short>& input, AxVector<short>& output, double factor)
{
    const int n = static_cast<int>(input.GetSize());
    const long long total = static_cast<long long>(std::floor(n * factor));
    output = AxVector<short>(static_cast<unsigned int>(std::max(0ll, std::min<long long>(total, 1ll << 30))));
    SetMode(mode);
    int inAt = 0;
    int outAt = 0;
    int previous = 0;
    bool first = true;
    while (inAt < n && outAt < static_cast<int>(output.GetSize())) {
        const int length = std::min(kPhases, n - inAt);
        int want = first ? static_cast<int>(std::floor(kPhases * factor)) : previous;
        if (length < kPhases)
            want = static_cast<int>(std::floor(length * factor));
        // Keeps the chunk within the space left in output, which ResampleChunk does not check.
        want = std::min(want, static_cast<int>(output.GetSize()) - outAt);
        const int produced = ResampleChunk(input.GetPtr() + inAt, output.GetPtr() + outAt, length, want);
        if (produced <= 0)
            break;
        previous = produced;
        first = false;
        inAt += length;
        outAt += produced;
    }
}

// Works through 16-bit samples: fractions are cut off and larger values are clamped, so data
// strictly between -1 and 1 would come out as 0.
void AxResampler::Resample(int mode, const AxVector<double>& input, AxVector<double>& output, double factor)
{
    AxVector<short> in(input.GetSize());
    for (unsigned int i = 0; i < input.GetSize(); ++i)
        in[i] = static_cast<short>(Clamp16(static_cast<long long>(input[i])));
    AxVector<short> out;
    Resample(mode, in, out, factor);
    output = AxVector<double>(out.GetSize());
    for (unsigned int i = 0; i < out.GetSize(); ++i)
        output[i] = out[i];
}

// Twelve semitones are a factor of 2: a - b = 12 doubles the number of samples and -12 halves it.
void AxResampler::ResampleSemitones(int mode, const AxVector<short>& input, double a, double b, AxVector<short>& output)
{
    Resample(mode, input, output, std::pow(2.0, (a - b) / 12.0));
}

void AxResampler::ResampleSemitones(int mode, const AxVector<double>& input, double a, double b, AxVector<double>& output)
{
    Resample(mode, input, output, std::pow(2.0, (a - b) / 12.0));
}

// a / b is output length over input length, so 3 and 2 give half as many samples again. With b = 0
// the output is left untouched.
void AxResampler::ResampleRatio(int mode, const AxVector<short>& input, AxVector<short>& output, double a, double b)
{
    if (b != 0.0)
        Resample(mode, input, output, a / b);
}

void AxResampler::ResampleRatio(int mode, const AxVector<double>& input, AxVector<double>& output, double a, double b)
{
    if (b != 0.0)
        Resample(mode, input, output, a / b);
}
