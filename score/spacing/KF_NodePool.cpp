#include "score/spacing/KF_NodePool.h"

#include <new>

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClassCount = KF_NodePool::kMaxPooledBytes / kGranule;
// A thread never keeps more than this many idle blocks of one size; the rest go back to the heap.
constexpr std::size_t kMaxCachedPerClass = 16384;

struct FreeBlock
{
    FreeBlock* pNext;
};

struct BlockCache
{
    FreeBlock* heads[kClassCount] = {};
    std::size_t counts[kClassCount] = {};

    ~BlockCache() { Release(); }
    void Release()
    {
        for (std::size_t i = 0; i < kClassCount; ++i) {
            while (heads[i]) {
                FreeBlock* pBlock = heads[i];
                heads[i] = pBlock->pNext;
                ::operator delete(pBlock);
            }
            counts[i] = 0;
        }
    }
};

thread_local BlockCache tCache;

std::size_t ClassOf(std::size_t nBytes)
{
    return (nBytes + kGranule - 1) / kGranule - 1;
}

} // namespace

namespace KF_NodePool {

void* Allocate(std::size_t nBytes)
{
    if (nBytes == 0 || nBytes > kMaxPooledBytes)
        return ::operator new(nBytes == 0 ? 1 : nBytes);
    const std::size_t nClass = ClassOf(nBytes);
    if (FreeBlock* pBlock = tCache.heads[nClass]) {
        tCache.heads[nClass] = pBlock->pNext;
        --tCache.counts[nClass];
        return pBlock;
    }
    // Every block of a class has the class's full size, so a block freed under any size of the class fits.
    return ::operator new((nClass + 1) * kGranule);
}

void Free(void* pBlock, std::size_t nBytes)
{
    if (!pBlock)
        return;
    if (nBytes == 0 || nBytes > kMaxPooledBytes) {
        ::operator delete(pBlock);
        return;
    }
    const std::size_t nClass = ClassOf(nBytes);
    if (tCache.counts[nClass] >= kMaxCachedPerClass) {
        ::operator delete(pBlock);
        return;
    }
    auto* pFree = static_cast<FreeBlock*>(pBlock);
    pFree->pNext = tCache.heads[nClass];
    tCache.heads[nClass] = pFree;
    ++tCache.counts[nClass];
}

void ReleaseCache()
{
    tCache.Release();
}

std::size_t GetCachedBlockCount()
{
    std::size_t nTotal = 0;
    for (std::size_t n : tCache.counts)
        nTotal += n;
    return nTotal;
}

} // namespace KF_NodePool
