#include "recognition/engine/core/EngineMemory.h"

#include "recognition/engine/core/EngineChecks.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Process-wide, not per thread: a page's result tree is made of engine blocks and is freed on whichever
// thread lets go of it last, and pages run on several threads at once. Relaxed atomics: a count only.
std::atomic<int> gnEngineBlocks{0};
std::atomic<int> gnAllocFailAfter{-1};

bool AllocationAllowed()
{
    int nLeft = gnAllocFailAfter.load(std::memory_order_relaxed);
    if (nLeft < 0)
        return true;
    if (nLeft == 0)
        return false;
    gnAllocFailAfter.store(nLeft - 1, std::memory_order_relaxed);
    return true;
}

} // namespace

int EngineByteCount(int nCount, int nElementSize)
{
    if (nCount < 0 || nElementSize < 0)
        return -1;
    long long nBytes = static_cast<long long>(nCount) * nElementSize;
    return nBytes > INT_MAX ? -1 : static_cast<int>(nBytes);
}

int EngineAllocRaw(void** ppBuffer, int nBytes)
{
    if (nBytes < 0 || !AllocationAllowed())
        return 0;
    // calloc(0) may return null; one byte keeps "zero bytes succeed" true everywhere.
    void* pBlock = std::calloc(nBytes > 0 ? static_cast<size_t>(nBytes) : 1, 1);
    if (!pBlock)
        return 0;
    gnEngineBlocks.fetch_add(1, std::memory_order_relaxed);
    *ppBuffer = pBlock;
    return 1;
}

void EngineFreeRaw(void** ppBuffer)
{
    if (*ppBuffer) {
        std::free(*ppBuffer);
        gnEngineBlocks.fetch_sub(1, std::memory_order_relaxed);
    }
    *ppBuffer = nullptr;
}

int EngineResizeRaw(void** ppBuffer, int nOldCount, int nNewCount, int nElementSize)
{
    OcrAssert(*ppBuffer != nullptr);
    int nOldBytes = EngineByteCount(nOldCount, nElementSize);
    int nNewBytes = EngineByteCount(nNewCount, nElementSize);
    if (nOldBytes < 0 || nNewBytes < 0)
        return 0;
    if (!AllocationAllowed())
        return 0;
    // realloc keeps the old block when it fails, and often grows a block in place; where it moves it, it
    // copies only the old bytes, which a fresh zero-filled block would first have cleared for nothing.
    // realloc(p, 0) may free the block and return null, so an empty block keeps one byte.
    void* pNew = std::realloc(*ppBuffer, nNewBytes > 0 ? static_cast<size_t>(nNewBytes) : 1);
    if (!pNew)
        return 0;
    if (nNewBytes > nOldBytes)
        std::memset(static_cast<char*>(pNew) + nOldBytes, 0, static_cast<size_t>(nNewBytes - nOldBytes));
    *ppBuffer = pNew;
    return 1;
}

void EngineAllocOrThrowRaw(void** ppBuffer, int nBytes)
{
    if (!EngineAllocRaw(ppBuffer, nBytes))
        ThrowEngineMemoryError();
}

void EngineResizeOrThrowRaw(void** ppBuffer, int nOldCount, int nNewCount, int nElementSize)
{
    if (!EngineResizeRaw(ppBuffer, nOldCount, nNewCount, nElementSize))
        ThrowEngineMemoryError();
}

int EngineAllocUnclearedRaw(void** ppBuffer, int nBytes)
{
    if (nBytes < 0 || !AllocationAllowed())
        return 0;
    void* pBlock = std::malloc(nBytes > 0 ? static_cast<size_t>(nBytes) : 1);
    if (!pBlock)
        return 0;
    gnEngineBlocks.fetch_add(1, std::memory_order_relaxed);
    *ppBuffer = pBlock;
    return 1;
}

void EngineAllocUnclearedOrThrowRaw(void** ppBuffer, int nBytes)
{
    if (!EngineAllocUnclearedRaw(ppBuffer, nBytes))
        ThrowEngineMemoryError();
}

int GetEngineBlockCount()
{
    return gnEngineBlocks.load(std::memory_order_relaxed);
}

void SetEngineAllocFailAfter(int nAllowed)
{
    gnAllocFailAfter.store(nAllowed, std::memory_order_relaxed);
}
