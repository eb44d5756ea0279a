#pragma once

#include <cstddef>

// Recycles the small fixed-size blocks of the spacing engine (list nodes, springs, rods, force-function
// entries). Re-spacing a column builds and drops thousands of these per edit; taking them from a per-thread
// free list instead of the general heap keeps that rebuild free of allocator calls once the list is warm.
// Each thread has its own cache, so no lock is taken; a block may be freed on another thread than the one
// that allocated it (it then joins that thread's cache). Blocks above kMaxPooledBytes go to the general heap.
namespace KF_NodePool {

constexpr std::size_t kMaxPooledBytes = 256;

void* Allocate(std::size_t nBytes);
void Free(void* pBlock, std::size_t nBytes);
// Gives the calling thread's cached blocks back to the general heap. Nothing observable depends on the cache;
// the score's process reset calls this so that tests start from the same memory state.
void ReleaseCache();
// Blocks cached for the calling thread, for tests.
std::size_t GetCachedBlockCount();

} // namespace KF_NodePool

// Class-level operators new and delete that route a class through the pool.
#define KF_POOLED_ALLOCATION                                                                                 \
    static void* operator new(std::size_t nBytes)                                                            \
    {                                                                                                        \
        return KF_NodePool::Allocate(nBytes);                                                                \
    }                                                                                                        \
    static void operator delete(void* pBlock, std::size_t nBytes)                                            \
    {                                                                                                        \
        KF_NodePool::Free(pBlock, nBytes);                                                                   \
    }
