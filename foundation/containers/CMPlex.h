#pragma once

#include <cstddef>

// One block of a chain from which CMPtrList and CMMapPtrToPtr carve their records, so that adding an element
// mostly costs no allocation. A block is this header followed by room for its records; the chain is singly
// linked, the most recently created block first, and its owner holds the head.
struct CMPlex
{
    CMPlex* pNext;

    // Allocates a block for nMax records of cbElement bytes, links it in front of the chain and returns it;
    // null, without allocating, when either number is 0. Running out of memory throws std::bad_alloc.
    static CMPlex* Create(CMPlex*& pHead, size_t nMax, size_t cbElement);

    // Address of the first record, just behind the header.
    void* data() { return this + 1; }

    // Frees this block and every block after it.
    void FreeDataChain();
};
