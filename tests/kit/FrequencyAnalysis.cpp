/*
 * Finds the strongest frequency in a block of samples and measures its level. PeakFrequency
 * windows and pads the samples, transforms them in place with Fft and searches the resulting bins;
 * Rms works on the samples alone.
 */
#include "kit/FrequencyAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace kit {

namespace {

// Iterative radix-2 transform in place, without scaling; the size must be a power of two.
void Fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    // Puts the elements in bit-reversed order, counting j upwards from its highest bit: for n = 8
    // it runs 4, 2, 6, 1, 5, 3, 7. Swapping only when i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2.0 * M_PI / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += length) {
            std::complex<double> w(1.0);
            for (size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

} // namespace

double PeakFrequency(const std::vector<float>& samples, double sampleRate, double minHz, double maxHz)
{
    if (samples.empty())
        return 0.0;
    size_t n = 1;
    while (n < samples.size() * 2)
        n <<= 1;
    std::vector<std::complex<double>> bins(n);
    const size_t count = samples.size();
    for (size_t i = 0; i < count; ++i) {
        const double window =
            0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(count - 1));
        bins[i] = samples[i] * window;
    }
    Fft(bins);
    const double binHz = sampleRate / static_cast<double>(n);
    // Starting no lower than bin 1 leaves out the constant part and gives the best bin a left
    // neighbour.
    const size_t first = static_cast<size_t>(std::max(1.0, minHz / binHz));
    const size_t last = std::min(n / 2 - 1, static_cast<size_t>(maxHz / binHz));
    size_t best = first;
    for (size_t i = first; i <= last; ++i) {
        if (std::abs(bins[i]) > std::abs(bins[best]))
            best = i;
    }
    const double left = std::abs(bins[best - 1]);
    const double mid = std::abs(bins[best]);
    const double right = std::abs(bins[best + 1]);
    const double denominator = left - 2.0 * mid + right;
    // Offset of the parabola's top from the middle bin: heights 1, 3 and 2 give 0.5 * -1 / -3,
    // about 0.17 of a bin to the right.
    const double shift = denominator != 0.0 ? 0.5 * (left - right) / denominator : 0.0;
    return (static_cast<double>(best) + shift) * binHz;
}

double Rms(const std::vector<float>& samples)
{
    if (samples.empty())
        return 0.0;
    double sum = 0.0;
    for (float s : samples)
        sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

} // namespace kit
