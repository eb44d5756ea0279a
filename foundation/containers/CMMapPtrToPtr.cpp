/*
 * Keeps associations in singly linked bucket chains and draws their records from a free list
 * refilled a block at a time. Lookups and insertion share GetAssocAt, which reports the bucket as
 * well as the match, so operator[] can link a new record without hashing again. Removal returns a
 * record to the free list, and removing the last one releases the table and blocks together, so
 * each access must allow for a null table.
 */
#include "foundation/containers/CMMapPtrToPtr.h"

#include "foundation/containers/CMPlex.h"

#include <cstdint>
#include <new>

namespace {

// The position before the first association: all bits set, an address no association can have.
POSITION BeforeStartPosition()
{
    return reinterpret_cast<POSITION>(~std::uintptr_t(0));
}

} // namespace

CMMapPtrToPtr::CMMapPtrToPtr(int nBlockSize) : m_nBlockSize(nBlockSize < 1 ? 1 : nBlockSize) {}

CMMapPtrToPtr::~CMMapPtrToPtr()
{
    RemoveAll();
}

unsigned int CMMapPtrToPtr::HashKey(void* key) const
{
    (void)key;
    return 0;
}

void CMMapPtrToPtr::InitHashTable(unsigned int nHashSize, bool bAllocNow)
{
    // A table that held associations would take them with it while the count still counted them.
    if (m_nCount != 0 || nHashSize == 0)
        return;
    delete[] m_pHashTable;
    m_pHashTable = nullptr;
    // The trailing parentheses zero the table, so every bucket starts as an empty chain.
    if (bAllocNow)
        m_pHashTable = new CAssoc*[nHashSize]();
    m_nHashTableSize = nHashSize;
}

void CMMapPtrToPtr::RemoveAll()
{
    delete[] m_pHashTable;
    m_pHashTable = nullptr;
    m_nCount = 0;
    m_pFreeList = nullptr;
    if (m_pBlocks)
        m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
}

CMMapPtrToPtr::CAssoc* CMMapPtrToPtr::NewAssoc()
{
    if (!m_pFreeList) {
        CMPlex* pBlock = CMPlex::Create(m_pBlocks, size_t(m_nBlockSize), sizeof(CAssoc));
        // Pushed from the last record to the first, so that associations are handed out in address order.
        CAssoc* pRecords = static_cast<CAssoc*>(pBlock->data());
        // With a block size of 3, records 2, 1 and 0 are pushed in that order, leaving record 0 at
        // the head to be handed out first.
        for (int i = m_nBlockSize - 1; i >= 0; --i)
            m_pFreeList = new (pRecords + i) CAssoc{m_pFreeList, nullptr, nullptr};
    }
    CAssoc* pAssoc = m_pFreeList;
    m_pFreeList = m_pFreeList->pNext;
    ++m_nCount;
    pAssoc->key = nullptr;
    pAssoc->value = nullptr;
    return pAssoc;
}

void CMMapPtrToPtr::FreeAssoc(CAssoc* pAssoc)
{
    // The same link serves the bucket chain and the free list, so the caller must unlink the
    // record from its bucket before this overwrites it.
    pAssoc->pNext = m_pFreeList;
    m_pFreeList = pAssoc;
    --m_nCount;
    // An emptied map gives its table and blocks back.
    if (m_nCount == 0)
        RemoveAll();
}

CMMapPtrToPtr::CAssoc* CMMapPtrToPtr::GetAssocAt(void* key, unsigned int& nHash) const
{
    // The bucket is set even when there is no table, because operator[] needs it after creating
    // one. The division relies on InitHashTable refusing a size of 0.
    nHash = HashKey(key) % m_nHashTableSize;
    if (!m_pHashTable)
        return nullptr;
    for (CAssoc* pAssoc = m_pHashTable[nHash]; pAssoc; pAssoc = pAssoc->pNext) {
        if (pAssoc->key == key)
            return pAssoc;
    }
    return nullptr;
}

bool CMMapPtrToPtr::Lookup(void* key, void*& rValue) const
{
    unsigned int nHash = 0;
    const CAssoc* pAssoc = GetAssocAt(key, nHash);
    if (!pAssoc)
        return false;
    rValue = pAssoc->value;
    return true;
}

void* CMMapPtrToPtr::GetValueAt(void* key) const
{
    unsigned int nHash = 0;
    const CAssoc* pAssoc = GetAssocAt(key, nHash);
    return pAssoc ? pAssoc->value : nullptr;
}

void*& CMMapPtrToPtr::operator[](void* key)
{
    unsigned int nHash = 0;
    CAssoc* pAssoc = GetAssocAt(key, nHash);
    if (!pAssoc) {
        // The table is created with the size already in use, so the bucket computed above still
        // holds.
        if (!m_pHashTable)
            InitHashTable(m_nHashTableSize);
        pAssoc = NewAssoc();
        pAssoc->key = key;
        pAssoc->pNext = m_pHashTable[nHash];
        m_pHashTable[nHash] = pAssoc;
    }
    return pAssoc->value;
}

bool CMMapPtrToPtr::RemoveKey(void* key)
{
    if (!m_pHashTable)
        return false;
    // Points at the link leading to the current record, either the bucket head or the previous
    // record's pNext, so one assignment unlinks it in both cases.
    CAssoc** ppAssocPrev = &m_pHashTable[HashKey(key) % m_nHashTableSize];
    for (CAssoc* pAssoc = *ppAssocPrev; pAssoc; pAssoc = pAssoc->pNext) {
        if (pAssoc->key == key) {
            *ppAssocPrev = pAssoc->pNext;
            // This may free the whole table, so the loop must return without touching the chain
            // again.
            FreeAssoc(pAssoc);
            return true;
        }
        ppAssocPrev = &pAssoc->pNext;
    }
    return false;
}

POSITION CMMapPtrToPtr::GetStartPosition() const
{
    return m_nCount == 0 ? nullptr : BeforeStartPosition();
}

void CMMapPtrToPtr::GetNextAssoc(POSITION& rNextPosition, void*& rKey, void*& rValue) const
{
    // At the end the caller's key and value are left as they were.
    if (!rNextPosition || !m_pHashTable) {
        rNextPosition = nullptr;
        return;
    }
    CAssoc* pAssoc = reinterpret_cast<CAssoc*>(rNextPosition);
    if (rNextPosition == BeforeStartPosition()) {
        pAssoc = nullptr;
        for (unsigned int nBucket = 0; nBucket < m_nHashTableSize && !pAssoc; ++nBucket)
            pAssoc = m_pHashTable[nBucket];
        if (!pAssoc) {
            rNextPosition = nullptr;
            return;
        }
    }
    // The successor is found before the current pair is returned, so the caller may remove that
    // pair's key and continue from the new position.
    CAssoc* pNext = pAssoc->pNext;
    if (!pNext) {
        // The search resumes after the current bucket: from bucket 0 of 17 it tries 1 to 16, and
        // finding none leaves the position null, which ends the iteration.
        for (unsigned int nBucket = HashKey(pAssoc->key) % m_nHashTableSize + 1;
             nBucket < m_nHashTableSize && !pNext; ++nBucket)
            pNext = m_pHashTable[nBucket];
    }
    rNextPosition = reinterpret_cast<POSITION>(pNext);
    rKey = pAssoc->key;
    rValue = pAssoc->value;
}
