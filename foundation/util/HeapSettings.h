#pragma once

// How the C library's heap treats large blocks, set once at program start, before any worker thread runs.
//
// Recognising a page allocates and frees blocks of one to about nine megabytes many times over (page
// bitmaps, run and piece tables, clustering pools, text pictures). By default glibc maps blocks of this size
// straight from the kernel, or hands the freed top of the heap back to it, so the next stage and the next
// page fault every page of them in again and have the kernel zero it. Keeping large blocks in the heap and
// its freed top in the process lets them be reused; the process then holds up to one page's peak between
// pages, which is what the next page needs anyway.
//
// Returns true when the C library took both settings (always false where the heap is not glibc's).
bool KeepLargeBlocksInHeap();

// Blocks from this size on are still mapped from the kernel one by one, and a free heap top beyond the
// second figure is still given back: a scan far larger than a page at 300 dpi does not stay resident.
constexpr int kHeapMapThresholdBytes = 64 << 20;
constexpr int kHeapTrimThresholdBytes = 256 << 20;
