#pragma once

// Numeric services shared by several engine stages: Gaussian smoothing of integer profiles, the
// smoothing of a 32 x 32 glyph grid, two small sorts and the closing of one-pixel holes. Kernels are
// half-kernels of integer weights whose centre plus twice the rest is 2048.

#include <cstdint>

constexpr int kGaussianKernelCount = 27;
constexpr int kGaussianKernelMaxTaps = 64;
constexpr int kGaussianKernelTotal = 2048;

// The kernel for a spread; *pdSigma receives the spread the kernel stands for (the upper bound of
// its band, or the last bound compared for the widest kernel). The kernel ends at its first entry
// that is not positive.
const int32_t* KernelForSigma(double dSigma, double* pdSigma);

// Gaussian smoothing in place, sigma up to 256 (exclusive); outside the array the values are
// mirrored, resp. taken as zero.
void SmoothProfile(int32_t* pnValues, int nCount, double dSigma);
void SmoothProfileZeroEdges(int32_t* pnValues, int nCount, double dSigma);
// Adds amplitude x kernel / 2 around the index; returns the kernel's spread.
double AddGaussianBump(int32_t* pnValues, int nCount, int nAmplitude, int nIndex, double dSigma);
// Halves every value (rounded) until the largest magnitude is at most 1,048,575; the halvings.
int NormalizeMagnitude(int32_t* pnValues, int nCount);
// destination[i] = 2 source[i] + source[i - stride] + source[i + stride].
void SmoothStride121(int32_t* pnDestination, const int32_t* pnSource, int nCount, int nStride, bool bMirror);
// destination[j] = (sum of the kernel's taps over source at j +- k stride) / 2048, rounded.
void ConvolveStride(int32_t* pnDestination, const int32_t* pnSource, int nCount, const int32_t* pnKernel,
                    int nStride, bool bMirror);
// Separable (1, 4, 5, 4, 1) smoothing of 32 rows of 32 values (each at most 17); output rows 0
// and 31 are left as they were.
void SmoothGlyphGrid(int32_t* pnOutput, const uint8_t* pInput);
// Ascending by the signed 16-bit key in the low half of each item; equal keys in no fixed order.
void QuickSort16(uint32_t* pdwItems, int nCount);
// Stable, ascending by the first int32 of each 24-byte record, then by the second.
void InsertionSortPairs(void* pRecords, int nCount);
// Closes white pixels (0) whose eight neighbours are black (1).
void FillSinglePixelHoles(uint8_t* pImage, int nRows, int nColumns);
