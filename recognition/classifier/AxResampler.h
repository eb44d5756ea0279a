#pragma once

#include "recognition/classifier/AxVector.h"

#include <memory>
#include <vector>

// Changes the length of a one-dimensional signal. The piece features use only Decimate; the interpolating
// resampling works on 16-bit signals (double vectors pass through 16-bit values) by a factor, a ratio or a
// number of semitones. Positions are fixed point with 12 fractional bits. The coefficient tables of mode 2
// are built on first use, so a resampler that only decimates costs nothing.
class AxResampler
{
public:
    AxResampler();
    virtual ~AxResampler();

    int GetMode() const { return m_nMode; }
    void SetMode(int mode) { m_nMode = mode; }

    // Output element i is input element floor(i * n / m); the mode has no effect.
    void Decimate(int mode, const AxVector<double>& input, int n, AxVector<double>& output, int m) const;

    void Resample(int mode, const AxVector<short>& input, AxVector<short>& output, double factor);
    void Resample(int mode, const AxVector<double>& input, AxVector<double>& output, double factor);
    void ResampleSemitones(int mode, const AxVector<short>& input, double a, double b, AxVector<short>& output);
    void ResampleSemitones(int mode, const AxVector<double>& input, double a, double b, AxVector<double>& output);
    void ResampleRatio(int mode, const AxVector<short>& input, AxVector<short>& output, double a, double b);
    void ResampleRatio(int mode, const AxVector<double>& input, AxVector<double>& output, double a, double b);

    int ResampleChunk(const short* input, short* output, int n, int m);
    // One output sample at a position (1/4096 sample units) of a chunk spanning [start, end).
    int Interpolate(const short* samples, int position, int start, int end);

private:
    void BuildTables();
    int Linear(const short* x, int i, int f, int end) const;
    int FirOrNewton(const short* x, int i, int f, int n);
    int Newton(const short* x, int i, int f, int n);

    int m_nMinValue = -32768;
    int m_nMaxValue = 32767;
    int m_nTapCount = 25;
    std::vector<float> m_Fir;       // 4096 phases x 26 coefficients
    std::vector<float> m_Difference; // 58 x 58 forward-difference coefficients
    int m_nMode = 5;
    // Mode 3 continues a computation one sample further with two more samples (degree 13) once, right
    // after a fresh one (degree 11); these remember where the last one stood.
    const short* m_pLastBuffer = nullptr;
    int m_nLastIndex = -1;
    int m_nLastDegree = 0;
};
