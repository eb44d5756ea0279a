#pragma once

#include <vector>

namespace kit {

// The frequency in Hz of the strongest component of a signal between minHz and maxHz: the magnitude spectrum
// of the samples (Hann window, zero-padded to a power of two), its highest bin refined by a parabola through
// its neighbours.
double PeakFrequency(const std::vector<float>& samples, double sampleRate, double minHz = 20.0,
                     double maxHz = 5000.0);
// Root mean square of the samples: 0 for silence.
double Rms(const std::vector<float>& samples);

} // namespace kit
