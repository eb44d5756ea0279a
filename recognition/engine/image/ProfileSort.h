#pragma once

// Two self-contained numeric routines: an in-place unstable quicksort of a plain array through a
// comparison callback (no allocation; a fixed stack of 62 ranges, the larger part pushed), whose
// order of equal elements is the one this exact algorithm leaves, and the smoothing of an integer
// profile with a fixed 19-tap kernel whose tap spacing can be stretched.

// compare(a, b) > 0 when a must come after b.
using QuickSortCompareFn = int (*)(const void*, const void*);
void QuickSortArray(void* pBase, unsigned nCount, unsigned nSize, QuickSortCompareFn pfnCompare);
void ShortSortArray(char* lo, char* hi, unsigned nSize, QuickSortCompareFn pfnCompare);
void SwapBytes(void* a, void* b, unsigned n);
// Taps 26 (centre), 25, 23, 20, 16, 12, 8, 6, 3, 2 at multiples of nStep / 4096 samples; taps
// outside the profile are left out without renormalising. pnSource and pnDestination differ.
void SmoothStretchedProfile(const int* pnSource, int* pnDestination, int nCount, int nStep);
