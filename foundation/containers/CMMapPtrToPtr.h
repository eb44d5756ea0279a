#pragma once

#include "foundation/containers/POSITION.h"

struct CMPlex;

// Maps untyped keys to untyped values. Associations are carved from blocks and recycled like the nodes of
// CMPtrList; the bucket table exists only while the map holds something. Every key hashes to bucket 0, so a
// search walks one chain and iteration runs from the most recently added key to the oldest. The map never
// deletes what its pointers point to.
class CMMapPtrToPtr
{
public:
    struct CAssoc
    {
        CAssoc* pNext;
        void* key;
        void* value;
    };

    // A block size below 1 is taken as 1.
    explicit CMMapPtrToPtr(int nBlockSize = 10);
    virtual ~CMMapPtrToPtr();
    CMMapPtrToPtr(const CMMapPtrToPtr&) = delete;
    CMMapPtrToPtr& operator=(const CMMapPtrToPtr&) = delete;

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    unsigned int GetHashTableSize() const { return m_nHashTableSize; }

    // Stores the key's value and returns true; false, with rValue untouched, when the key is absent.
    bool Lookup(void* key, void*& rValue) const;
    // The key's value, or null when it is absent (a stored null looks the same).
    void* GetValueAt(void* key) const;
    // The key's value slot, created holding null when the key is absent.
    void*& operator[](void* key);
    // An existing key keeps its place in the iteration order.
    void SetAt(void* key, void* newValue) { (*this)[key] = newValue; }
    bool RemoveKey(void* key);
    // Frees the table and all blocks; the table size is kept.
    void RemoveAll();

    // Null for an empty map. Iterate with GetNextAssoc until the position is null.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& rNextPosition, void*& rKey, void*& rValue) const;

    unsigned int HashKey(void* key) const;
    // Sets the number of buckets (allocating the table now when asked). Only an empty map can take a new
    // table, and a size of 0 is refused; otherwise nothing changes.
    void InitHashTable(unsigned int nHashSize, bool bAllocNow = true);

protected:
    CAssoc* NewAssoc();
    void FreeAssoc(CAssoc* pAssoc);
    // The key's association or null; nHash receives the key's bucket.
    CAssoc* GetAssocAt(void* key, unsigned int& nHash) const;

    CAssoc** m_pHashTable = nullptr;
    unsigned int m_nHashTableSize = 17;
    int m_nCount = 0;
    CAssoc* m_pFreeList = nullptr;
    CMPlex* m_pBlocks = nullptr;
    int m_nBlockSize;
};
