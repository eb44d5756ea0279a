#pragma once

#include "foundation/containers/POSITION.h"

struct CMPlex;

// A doubly linked list of untyped pointers with positions. Nodes are carved from blocks and recycled through
// a free list, so adding and removing mostly costs no allocation; once the list is empty it holds no memory.
// The list never deletes what its pointers point to. Positions stay valid until their node is removed and
// must belong to the list they are passed to; a null position is ignored (reads through it give null).
class CMPtrList
{
public:
    struct CNode
    {
        CNode* pNext;
        CNode* pPrev;
        void* data;
    };

    // Every list of the program uses blocks of 10 nodes; a block size below 1 is taken as 1.
    explicit CMPtrList(int nBlockSize = 10);
    virtual ~CMPtrList();
    CMPtrList(const CMPtrList&) = delete;
    CMPtrList& operator=(const CMPtrList&) = delete;

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    // Null when the list is empty.
    void* GetHead() const { return m_pNodeHead ? m_pNodeHead->data : nullptr; }
    void* GetTail() const { return m_pNodeTail ? m_pNodeTail->data : nullptr; }
    POSITION GetHeadPosition() const { return ToPosition(m_pNodeHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pNodeTail); }

    // The data at the position; the position moves to the next (previous) node, null past the end.
    void*& GetNext(POSITION& rPosition);
    void* GetNext(POSITION& rPosition) const;
    void*& GetPrev(POSITION& rPosition);
    void* GetPrev(POSITION& rPosition) const;
    void*& GetAt(POSITION position);
    void* GetAt(POSITION position) const;
    void SetAt(POSITION position, void* pElement);

    POSITION AddHead(void* pElement);
    POSITION AddTail(void* pElement);
    // All pointers of the other list, in its order, before the first or after the last node. Adding a list to
    // itself doubles it.
    void AddHead(const CMPtrList* pNewList);
    void AddTail(const CMPtrList* pNewList);

    // The removed data; null, with nothing changed, on an empty list.
    void* RemoveHead();
    void* RemoveTail();

    // A null position means AddHead and AddTail. Null when the node has no neighbour on that side without
    // being the head or tail, which only a position of another list can cause.
    POSITION InsertBefore(POSITION position, void* pElement);
    POSITION InsertAfter(POSITION position, void* pElement);
    void RemoveAt(POSITION position);

    // The node at a 0-based index from the head; null outside the list.
    POSITION FindIndex(int nIndex) const;
    // The first node holding the pointer after the start position (from the head when it is null), or null.
    POSITION Find(void* pSearchValue, POSITION startAfter = nullptr) const;

    // Forgets all nodes and frees all blocks.
    void RemoveAll();

protected:
    CNode* NewNode(CNode* pPrev, CNode* pNext);
    void FreeNode(CNode* pNode);

    static POSITION ToPosition(CNode* pNode) { return reinterpret_cast<POSITION>(pNode); }
    static CNode* ToNode(POSITION position) { return reinterpret_cast<CNode*>(position); }

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    int m_nCount = 0;
    CNode* m_pNodeFree = nullptr;
    CMPlex* m_pBlocks = nullptr;
    int m_nBlockSize;

private:
    // What the reference forms hand out for a null position, so that a stray null never reaches a node.
    void* m_pNullSlot = nullptr;
    void*& NullSlot();
};
