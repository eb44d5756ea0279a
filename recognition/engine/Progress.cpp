#include "recognition/engine/Progress.h"

std::atomic<OcrProgressFn> gpfnOcrProgress{nullptr};

int CheckProgressStop(int n)
{
    OcrProgressFn pfn = gpfnOcrProgress.load(std::memory_order_acquire);
    // Without a callback nobody can ask for a stop: go on.
    return pfn ? pfn(n) : 0;
}
