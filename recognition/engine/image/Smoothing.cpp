#include "recognition/engine/image/Smoothing.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Sampled Gaussians at the geometric middle of each band of spreads (bands on a 2^(1/8) scale
// from 1.0 up, coarser below), normalised to 2048 with the centre taking the rounding remainder.
const int32_t kKernels[kGaussianKernelCount][kGaussianKernelMaxTaps + 1] = {
    {1550, 248, 1},
    {1208, 405, 15},
    {930, 486, 70, 3},
    {782, 494, 125, 13, 1},
    {718, 488, 153, 22, 2},
    {656, 476, 180, 36, 4},
    {602, 459, 203, 52, 8, 1},
    {554, 440, 221, 70, 14, 2},
    {510, 418, 235, 89, 23, 4},
    {466, 396, 243, 108, 35, 8, 1},
    {428, 372, 247, 125, 48, 14, 3, 1},
    {394, 349, 247, 139, 63, 22, 6, 1},
    {358, 326, 244, 151, 77, 32, 11, 3, 1},
    {330, 303, 238, 159, 90, 43, 18, 6, 2},
    {302, 282, 230, 163, 101, 55, 26, 11, 4, 1},
    {276, 261, 220, 165, 111, 66, 35, 17, 7, 3, 1},
    {254, 242, 209, 164, 117, 76, 45, 24, 12, 5, 2, 1},
    {232, 223, 198, 162, 122, 84, 54, 32, 17, 9, 4, 2, 1},
    {214, 206, 186, 157, 124, 91, 63, 40, 24, 13, 7, 3, 2, 1},
    {196, 190, 174, 151, 124, 96, 70, 48, 31, 19, 11, 6, 3, 2, 1},
    {182, 175, 163, 144, 122, 98, 75, 55, 38, 25, 16, 10, 6, 3, 2, 1},
    {166, 161, 152, 137, 119, 99, 79, 61, 45, 32, 22, 14, 9, 5, 3, 2, 1},
    {154, 148, 141, 129, 115, 99, 82, 65, 51, 38, 27, 19, 13, 8, 5, 3, 2, 1, 1},
    {138, 136, 131, 122, 110, 97, 83, 69, 55, 43, 33, 24, 18, 12, 8, 6, 4, 2, 1, 1},
    {126, 124, 121, 114, 105, 94, 82, 70, 59, 48, 38, 30, 22, 17, 12, 8, 6, 4, 3, 2, 1, 1},
    {118, 115, 112, 106, 99, 90, 81, 71, 61, 51, 42, 34, 27, 21, 16, 12, 9, 6, 4, 3, 2, 1, 1, 1},
    {106, 106, 103, 99, 93, 86, 78, 70, 62, 54, 46, 38, 30, 25, 20, 16, 12, 9, 7, 5, 4, 3, 2, 1, 1, 1},
};

// Upper bounds of the spread bands; the widest kernel takes everything from the last one up.
const double kSigmaBounds[kGaussianKernelCount - 1] = {
    0.595, 0.771, 1.0,   1.091, 1.189, 1.297, 1.414, 1.542, 1.682, 1.834, 2.0,   2.181, 2.378,
    2.594, 2.828, 3.084, 3.364, 3.668, 4.0,   4.362, 4.757, 5.187, 5.657, 6.169, 6.727, 7.336};

// A position outside 0 .. count - 1 read through the mirror rule; very short arrays, which the
// rule alone would leave outside, are clamped to their ends.
inline int MirrorIndex(int p, int nCount)
{
    for (int k = 0; k < 4 && (p < 0 || p >= nCount); ++k)
        p = p < 0 ? 1 - p : 2 * nCount - p - 1;
    return p < 0 ? 0 : (p >= nCount ? nCount - 1 : p);
}

inline int64_t Tap(const int32_t* pnSource, int p, int nCount, bool bMirror)
{
    if (p >= 0 && p < nCount)
        return pnSource[p];
    return bMirror ? pnSource[MirrorIndex(p, nCount)] : 0;
}

inline int32_t RoundDiv2048(int64_t b)
{
    return static_cast<int32_t>(b > 0 ? (b + 1024) / 2048 : (b - 1024) / 2048);
}

// The widest a value's influence spreads through Smooth's passes for this sigma: the strides of its
// (1, 2, 1) passes plus the final kernel's reach.
int SmoothReach(double dSigma)
{
    auto Reach = [](const int32_t* pnKernel, int nStride) {
        int nTaps = 0;
        while (nTaps < kGaussianKernelMaxTaps && pnKernel[nTaps] > 0)
            ++nTaps;
        return (nTaps - 1) * nStride;
    };
    if (dSigma <= 8.0)
        return Reach(KernelForSigma(dSigma, nullptr), 1);
    const int c = dSigma > 128 ? 32 : dSigma > 64 ? 16 : dSigma > 32 ? 8 : dSigma > 16 ? 4 : 2;
    // The strides run from c / 2 down to 1.
    return c - 1 + Reach(KernelForSigma(dSigma / c, nullptr), c);
}

void SmoothWhole(int32_t* pnValues, int nCount, double dSigma, bool bMirror);

void Smooth(int32_t* pnValues, int nCount, double dSigma, bool bMirror)
{
    OcrAssert(pnValues != nullptr && nCount >= 0);
    OcrAssert(dSigma < 256.0);
    if (nCount == 0 || bMirror) {
        SmoothWhole(pnValues, nCount, dSigma, bMirror);
        return;
    }
    // With zero edges a run of zeros farther than the reach from any other value stays zero through every
    // pass, and the values beside it read it as they read the zeros past the end; a column bar's path is
    // mostly such zeros above and below its pieces, so only the span around the values is smoothed. The
    // largest magnitude, and so the scaling, is that of the whole array.
    int nFirst = 0;
    while (nFirst < nCount && pnValues[nFirst] == 0)
        ++nFirst;
    if (nFirst == nCount)
        return;
    int nLast = nCount - 1;
    while (pnValues[nLast] == 0)
        --nLast;
    const int nReach = SmoothReach(dSigma);
    const int nFrom = nFirst > nReach ? nFirst - nReach : 0;
    const int nTo = nCount - 1 - nLast > nReach ? nLast + 1 + nReach : nCount;
    SmoothWhole(pnValues + nFrom, nTo - nFrom, dSigma, false);
}

void SmoothWhole(int32_t* pnValues, int nCount, double dSigma, bool bMirror)
{
    if (nCount == 0)
        return;
    int32_t* pnScratch = nullptr;
    EngineAllocOrThrow(&pnScratch, EngineByteCount(nCount, static_cast<int>(sizeof(int32_t))));
    double dKernelSigma;
    if (dSigma <= 8.0) {
        int nShift = NormalizeMagnitude(pnValues, nCount);
        std::memcpy(pnScratch, pnValues, sizeof(int32_t) * static_cast<size_t>(nCount));
        ConvolveStride(pnValues, pnScratch, nCount, KernelForSigma(dSigma, &dKernelSigma), 1, bMirror);
        if (nShift > 0) {
            for (int i = 0; i < nCount; ++i)
                pnValues[i] = static_cast<int32_t>(static_cast<int64_t>(pnValues[i]) << nShift);
        }
        EngineFree(&pnScratch);
        return;
    }
    int nShift1 = NormalizeMagnitude(pnValues, nCount);
    static const int kStrides[] = {16, 8, 4, 2, 1};
    int nFirst, c;
    if (dSigma > 128) {
        nFirst = 0;
        c = 32;
    } else if (dSigma > 64) {
        nFirst = 1;
        c = 16;
    } else if (dSigma > 32) {
        nFirst = 2;
        c = 8;
    } else if (dSigma > 16) {
        nFirst = 3;
        c = 4;
    } else {
        nFirst = 4;
        c = 2;
    }
    // The passes alternate between the two arrays so that the last one writes the scratch array.
    std::memcpy(pnScratch, pnValues, sizeof(int32_t) * static_cast<size_t>(nCount));
    int nPasses = 5 - nFirst;
    for (int p = 0; p < nPasses; ++p) {
        bool bIntoScratch = (nPasses - 1 - p) % 2 == 0;
        SmoothStride121(bIntoScratch ? pnScratch : pnValues, bIntoScratch ? pnValues : pnScratch, nCount,
                        kStrides[nFirst + p], bMirror);
    }
    int nShift2 = NormalizeMagnitude(pnScratch, nCount);
    ConvolveStride(pnValues, pnScratch, nCount, KernelForSigma(dSigma / c, &dKernelSigma), c, bMirror);
    int64_t B = int64_t(1) << (nShift1 + nShift2);
    int64_t c2 = static_cast<int64_t>(c) * c;
    if (B > c2) {
        int64_t m = B / c2;
        for (int i = 0; i < nCount; ++i)
            pnValues[i] = static_cast<int32_t>(pnValues[i] * m);
    } else if (B < c2) {
        int64_t d = c2 / B;
        for (int i = 0; i < nCount; ++i) {
            int64_t v = pnValues[i];
            pnValues[i] = static_cast<int32_t>(v >= 0 ? (v + d / 2) / d : -((-v + d / 2) / d));
        }
    }
    EngineFree(&pnScratch);
}

} // namespace

const int32_t* KernelForSigma(double dSigma, double* pdSigma)
{
    int nFirst, nEnd;
    if (dSigma < 1.0) {
        nFirst = 0;
        nEnd = 3;
    } else if (dSigma < 2.0) {
        nFirst = 3;
        nEnd = 11;
    } else if (dSigma < 4.0) {
        nFirst = 11;
        nEnd = 19;
    } else {
        nFirst = 19;
        nEnd = 26;
    }
    int k = nFirst;
    while (k < nEnd && !(dSigma < kSigmaBounds[k]))
        ++k;
    if (pdSigma)
        *pdSigma = kSigmaBounds[k < nEnd ? k : nEnd - 1];
    return kKernels[k];
}

void SmoothProfile(int32_t* pnValues, int nCount, double dSigma)
{
    Smooth(pnValues, nCount, dSigma, true);
}

void SmoothProfileZeroEdges(int32_t* pnValues, int nCount, double dSigma)
{
    Smooth(pnValues, nCount, dSigma, false);
}

double AddGaussianBump(int32_t* pnValues, int nCount, int nAmplitude, int nIndex, double dSigma)
{
    double dKernelSigma;
    const int32_t* pnKernel = KernelForSigma(dSigma, &dKernelSigma);
    for (int i = 0; i < kGaussianKernelMaxTaps && pnKernel[i] > 0; ++i) {
        int32_t nAdd = static_cast<int32_t>(static_cast<int64_t>(nAmplitude) * pnKernel[i] / 2);
        if (nIndex + i >= 0 && nIndex + i < nCount)
            pnValues[nIndex + i] += nAdd;
        if (i > 0 && nIndex - i >= 0 && nIndex - i < nCount)
            pnValues[nIndex - i] += nAdd;
    }
    return dKernelSigma;
}

int NormalizeMagnitude(int32_t* pnValues, int nCount)
{
    OcrAssert(pnValues != nullptr || nCount == 0);
    int64_t nLargest = 0;
    for (int i = 0; i < nCount; ++i)
        nLargest = std::max<int64_t>(nLargest, std::llabs(pnValues[i]));
    int nShifts = 0;
    while (nLargest > 1048575) {
        nLargest = 0;
        for (int i = 0; i < nCount; ++i) {
            pnValues[i] = RoundDiv(pnValues[i], 2);
            nLargest = std::max<int64_t>(nLargest, std::llabs(pnValues[i]));
        }
        ++nShifts;
    }
    return nShifts;
}

void SmoothStride121(int32_t* pnDestination, const int32_t* pnSource, int nCount, int nStride, bool bMirror)
{
    OcrAssert(pnDestination != nullptr && pnSource != nullptr && pnDestination != pnSource);
    for (int i = 0; i < nCount; ++i) {
        int64_t v = 2 * static_cast<int64_t>(pnSource[i]) + Tap(pnSource, i - nStride, nCount, bMirror) +
                    Tap(pnSource, i + nStride, nCount, bMirror);
        pnDestination[i] = static_cast<int32_t>(v);
    }
}

void ConvolveStride(int32_t* pnDestination, const int32_t* pnSource, int nCount, const int32_t* pnKernel,
                    int nStride, bool bMirror)
{
    OcrAssert(pnDestination != nullptr && pnSource != nullptr && pnKernel != nullptr &&
              pnDestination != pnSource);
    OcrAssert(nCount > 0 && nStride > 0);
    int nTaps = 0;
    while (nTaps < kGaussianKernelMaxTaps && pnKernel[nTaps] > 0)
        ++nTaps;
    // Only the values within the kernel's reach of either end have taps outside the array; between them
    // every tap is read directly, the same sums in the same order without the end test of each tap.
    const int64_t nReach = static_cast<int64_t>(nTaps - 1) * nStride;
    const int nInnerFirst = static_cast<int>(std::min<int64_t>(nReach, nCount));
    const int nInnerEnd = static_cast<int>(std::max<int64_t>(nCount - nReach, nInnerFirst));
    auto Edge = [&](int j) {
        int64_t b = static_cast<int64_t>(pnKernel[0]) * pnSource[j];
        for (int k = 1; k < nTaps; ++k) {
            b += pnKernel[k] * (Tap(pnSource, j - k * nStride, nCount, bMirror) +
                                Tap(pnSource, j + k * nStride, nCount, bMirror));
        }
        pnDestination[j] = RoundDiv2048(b);
    };
    for (int j = 0; j < nInnerFirst; ++j)
        Edge(j);
    for (int j = nInnerFirst; j < nInnerEnd; ++j) {
        int64_t b = static_cast<int64_t>(pnKernel[0]) * pnSource[j];
        for (int k = 1; k < nTaps; ++k) {
            b += pnKernel[k] * (static_cast<int64_t>(pnSource[j - k * nStride]) +
                                static_cast<int64_t>(pnSource[j + k * nStride]));
        }
        pnDestination[j] = RoundDiv2048(b);
    }
    for (int j = nInnerEnd; j < nCount; ++j)
        Edge(j);
}

void SmoothGlyphGrid(int32_t* pnOutput, const uint8_t* pInput)
{
    OcrAssert(pnOutput != nullptr && pInput != nullptr);
    // Every letter the text reader weighs is smoothed here. Two zero rows above and below the grid and two
    // zero columns on either side stand for the taps outside it, which the sums leave out, so the loops need
    // no test per tap.
    constexpr int kPad = 2;
    constexpr int kPaddedWidth = 32 + 2 * kPad;
    uint8_t aRows[(32 + 2 * kPad) * 32] = {};
    std::memcpy(aRows + kPad * 32, pInput, 32 * 32);
    int32_t aVertical[32 * kPaddedWidth] = {};
    for (int r = 1; r <= 30; ++r) {
        const uint8_t* p = aRows + (r + kPad) * 32;
        int32_t* pOut = aVertical + r * kPaddedWidth + kPad;
        for (int c = 0; c < 32; ++c)
            pOut[c] = p[c - 64] + 4 * p[c - 32] + 5 * p[c] + 4 * p[c + 32] + p[c + 64];
    }
    for (int r = 1; r <= 30; ++r) {
        const int32_t* p = aVertical + r * kPaddedWidth + kPad;
        int32_t* pOut = pnOutput + r * 32;
        for (int c = 0; c < 32; ++c)
            pOut[c] = p[c - 2] + 4 * p[c - 1] + 5 * p[c] + 4 * p[c + 1] + p[c + 2];
    }
}

void QuickSort16(uint32_t* pdwItems, int nCount)
{
    OcrAssert(pdwItems != nullptr || nCount == 0);
    std::sort(pdwItems, pdwItems + nCount, [](uint32_t a, uint32_t b) {
        return static_cast<int16_t>(a & 0xFFFFu) < static_cast<int16_t>(b & 0xFFFFu);
    });
}

void InsertionSortPairs(void* pRecords, int nCount)
{
    constexpr int kRecordBytes = 24;
    OcrAssert(pRecords != nullptr || nCount == 0);
    uint8_t* p = static_cast<uint8_t*>(pRecords);
    auto Key = [](const uint8_t* pRecord, int n) {
        int32_t v;
        std::memcpy(&v, pRecord + 4 * n, 4);
        return v;
    };
    uint8_t aMoving[kRecordBytes];
    for (int i = 1; i < nCount; ++i) {
        std::memcpy(aMoving, p + i * kRecordBytes, kRecordBytes);
        int32_t a0 = Key(aMoving, 0), a1 = Key(aMoving, 1);
        int j = i;
        while (j > 0) {
            const uint8_t* pLeft = p + (j - 1) * kRecordBytes;
            int32_t b0 = Key(pLeft, 0), b1 = Key(pLeft, 1);
            if (!(b0 > a0 || (b0 == a0 && b1 > a1)))
                break;
            std::memcpy(p + j * kRecordBytes, pLeft, kRecordBytes);
            --j;
        }
        std::memcpy(p + j * kRecordBytes, aMoving, kRecordBytes);
    }
}

void FillSinglePixelHoles(uint8_t* pImage, int nRows, int nColumns)
{
    OcrAssert(pImage != nullptr || nRows * nColumns == 0);
    for (int r = 1; r < nRows - 1; ++r) {
        for (int c = 1; c < nColumns - 1; ++c) {
            uint8_t* p = pImage + r * nColumns + c;
            if (*p != 0)
                continue;
            const uint8_t* pAbove = p - nColumns;
            const uint8_t* pBelow = p + nColumns;
            if (pAbove[-1] && pAbove[0] && pAbove[1] && p[-1] && p[1] && pBelow[-1] && pBelow[0] &&
                pBelow[1]) {
                *p = 1;
                ++c; // the pixel after a closed hole is not examined
            }
        }
    }
}
