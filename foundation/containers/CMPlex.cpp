/*
 * Allocates header and records as one raw piece of memory, so one operator delete per block
 * releases both. No record is constructed or destroyed here.
 */
#include "foundation/containers/CMPlex.h"

#include <limits>
#include <new>

CMPlex* CMPlex::Create(CMPlex*& pHead, size_t nMax, size_t cbElement)
{
    if (nMax == 0 || cbElement == 0)
        return nullptr;
    // Dividing the limit keeps the test itself from overflowing.
    if (nMax > (std::numeric_limits<size_t>::max() - sizeof(CMPlex)) / cbElement)
        throw std::bad_alloc();
    void* pMemory = ::operator new(sizeof(CMPlex) + nMax * cbElement);
    CMPlex* pBlock = new (pMemory) CMPlex{pHead};
    pHead = pBlock;
    return pBlock;
}

void CMPlex::FreeDataChain()
{
    CMPlex* pBlock = this;
    while (pBlock) {
        CMPlex* pNext = pBlock->pNext;
        ::operator delete(pBlock);
        pBlock = pNext;
    }
}
