/*
 * Sorts a plain array in place through a comparison callback and, independently, smooths an
 * integer profile with a fixed symmetric kernel. QuickSortArray partitions ranges around a median
 * of three, keeps postponed ranges on a local stack and leaves short ones to ShortSortArray.
 * Elements move bytewise through SwapBytes, so they must be trivially copyable.
 */
#include "recognition/engine/image/ProfileSort.h"

#include <cstddef>

void SwapBytes(void* a, void* b, unsigned n)
{
    if (a == b)
        return;
    char* p = static_cast<char*>(a);
    char* q = static_cast<char*>(b);
    for (unsigned i = 0; i < n; ++i) {
        char t = p[i];
        p[i] = q[i];
        q[i] = t;
    }
}

void ShortSortArray(char* lo, char* hi, unsigned nSize, QuickSortCompareFn pfnCompare)
{
    // hi is the last element, not one past it. Each round moves the largest element there and
    // shrinks the range.
    while (hi > lo) {
        char* pMax = lo;
        for (char* p = lo + nSize; p <= hi; p += nSize)
            if (pfnCompare(p, pMax) > 0)
                pMax = p;
        SwapBytes(pMax, hi, nSize);
        hi -= nSize;
    }
}

void QuickSortArray(void* pBase, unsigned nCount, unsigned nSize, QuickSortCompareFn pfnCompare)
{
    // Also keeps nCount - 1 below from wrapping when nCount is 0.
    if (nCount < 2)
        return;
    char* aLo[62];
    char* aHi[62];
    int nStack = 0;
    char* lo = static_cast<char*>(pBase);
    char* hi = lo + static_cast<std::size_t>(nSize) * (nCount - 1);
    for (;;) {
        std::size_t n = static_cast<std::size_t>(hi - lo) / nSize + 1;
        bool bPop = true;
        if (n <= 8) {
            ShortSortArray(lo, hi, nSize, pfnCompare);
        } else {
            char* mid = lo + (n / 2) * nSize;
            if (pfnCompare(lo, mid) > 0)
                SwapBytes(lo, mid, nSize);
            if (pfnCompare(lo, hi) > 0)
                SwapBytes(lo, hi, nSize);
            if (pfnCompare(mid, hi) > 0)
                SwapBytes(mid, hi, nSize);
            char* lg = lo;
            char* hg = hi;
            for (;;) {
                // The pivot stays in the array at mid, so the upward scan stops there uncompared
                // and the next loop resumes beyond it.
                if (mid > lg) {
                    do
                        lg += nSize;
                    while (lg < mid && pfnCompare(lg, mid) <= 0);
                }
                if (mid <= lg) {
                    do
                        lg += nSize;
                    while (lg <= hi && pfnCompare(lg, mid) <= 0);
                }
                do
                    hg -= nSize;
                while (hg > mid && pfnCompare(hg, mid) > 0);
                if (hg < lg)
                    break;
                SwapBytes(lg, hg, nSize);
                // The swap has just moved the pivot to lg, so mid must follow it.
                if (mid == hg)
                    mid = lg;
            }
            hg += nSize;
            // Elements equal to the pivot next to the split are already in place; dropping them
            // shortens the lower range.
            if (mid < hg) {
                do
                    hg -= nSize;
                while (hg > mid && pfnCompare(hg, mid) == 0);
            }
            if (mid >= hg) {
                do
                    hg -= nSize;
                while (hg > lo && pfnCompare(hg, mid) == 0);
            }
            // Continuing with the smaller part at most halves the range per push, so 62 entries
            // suffice for any unsigned count.
            if (hg - lo >= hi - lg) {
                if (lo < hg) {
                    aLo[nStack] = lo;
                    aHi[nStack] = hg;
                    ++nStack;
                }
                if (lg < hi) {
                    lo = lg;
                    bPop = false;
                }
            } else {
                if (lg < hi) {
                    aLo[nStack] = lg;
                    aHi[nStack] = hi;
                    ++nStack;
                }
                if (lo < hg) {
                    hi = hg;
                    bPop = false;
                }
            }
        }
        if (bPop) {
            if (nStack == 0)
                return;
            --nStack;
            lo = aLo[nStack];
            hi = aHi[nStack];
        }
    }
}

void SmoothStretchedProfile(const int* pnSource, int* pnDestination, int nCount, int nStep)
{
    static const int kWeights[9] = {25, 23, 20, 16, 12, 8, 6, 3, 2};
    for (int i = 0; i < nCount; ++i) {
        // Positions are in 1/4096 sample, from the sample's centre, so the shift rounds to the
        // nearest: with i = 10 and nStep = 6144, k = 1 reads samples 12 and 9.
        long long p = 4096LL * i + 2048;
        long long nSum = 26LL * pnSource[i];
        for (int k = 1; k <= 9; ++k) {
            long long j = (p + static_cast<long long>(k) * nStep) >> 12;
            if (j < nCount)
                nSum += static_cast<long long>(kWeights[k - 1]) * pnSource[j];
            j = (p - static_cast<long long>(k) * nStep) >> 12;
            if (j >= 0)
                nSum += static_cast<long long>(kWeights[k - 1]) * pnSource[j];
        }
        // The weights total 26 + 2 * 115 = 256, so a flat 100 stays 100 inside but, at nStep 4096,
        // falls to 55 at an end.
        pnDestination[i] = static_cast<int>((nSum + 128) >> 8);
    }
}
