/*
 * Holds one process-wide mode number that threads can read and set without a lock.
 */
#include "foundation/services/ApplicationMode.h"

#include <atomic>

namespace {

std::atomic<int> gnApplicationMode{ApplicationMode::kNone};

} // namespace

namespace ApplicationMode {

int Get()
{
    return gnApplicationMode.load(std::memory_order_relaxed);
}

void Set(int nMode)
{
    gnApplicationMode.store(nMode, std::memory_order_relaxed);
}

bool IsNotationLayout()
{
    // One load, so both comparisons see the same mode.
    const int nMode = Get();
    return nMode == kNotation || nMode == kNotationAlternate;
}

void Reset()
{
    Set(kNone);
}

} // namespace ApplicationMode
