#include "foundation/util/HeapSettings.h"

// Any C library header defines __GLIBC__ where the library is glibc.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

bool KeepLargeBlocksInHeap()
{
#if defined(__GLIBC__)
    // Setting either figure also stops glibc from moving its thresholds up as mapped blocks are freed.
    const bool bMap = mallopt(M_MMAP_THRESHOLD, kHeapMapThresholdBytes) == 1;
    const bool bTrim = mallopt(M_TRIM_THRESHOLD, kHeapTrimThresholdBytes) == 1;
    return bMap && bTrim;
#else
    return false;
#endif
}
