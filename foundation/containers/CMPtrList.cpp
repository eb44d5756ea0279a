/*
 * Links nodes between m_pNodeHead and m_pNodeTail, taking them from NewNode and handing them back
 * through FreeNode. A node is either linked in the list and counted in m_nCount, or waiting on the
 * free chain, which runs through pNext alone. A POSITION is simply the node's address, so a
 * position kept after removal may later denote a different element once the node is reused. Blocks
 * are released together, when the count falls to zero or RemoveAll is called.
 */
#include "foundation/containers/CMPtrList.h"

#include "foundation/containers/CMPlex.h"

#include <new>

CMPtrList::CMPtrList(int nBlockSize) : m_nBlockSize(nBlockSize < 1 ? 1 : nBlockSize) {}

CMPtrList::~CMPtrList()
{
    RemoveAll();
}

void*& CMPtrList::NullSlot()
{
    // Cleared on each call, so that a value written through an earlier reference is not read back
    // as data.
    m_pNullSlot = nullptr;
    return m_pNullSlot;
}

void*& CMPtrList::GetNext(POSITION& rPosition)
{
    CNode* pNode = ToNode(rPosition);
    if (!pNode)
        return NullSlot();
    // The position moves on before the caller gets the data, so the node just visited can be
    // removed while the walk continues from rPosition.
    rPosition = ToPosition(pNode->pNext);
    return pNode->data;
}

void* CMPtrList::GetNext(POSITION& rPosition) const
{
    const CNode* pNode = ToNode(rPosition);
    if (!pNode)
        return nullptr;
    rPosition = ToPosition(pNode->pNext);
    return pNode->data;
}

void*& CMPtrList::GetPrev(POSITION& rPosition)
{
    CNode* pNode = ToNode(rPosition);
    if (!pNode)
        return NullSlot();
    rPosition = ToPosition(pNode->pPrev);
    return pNode->data;
}

void* CMPtrList::GetPrev(POSITION& rPosition) const
{
    const CNode* pNode = ToNode(rPosition);
    if (!pNode)
        return nullptr;
    rPosition = ToPosition(pNode->pPrev);
    return pNode->data;
}

void*& CMPtrList::GetAt(POSITION position)
{
    CNode* pNode = ToNode(position);
    return pNode ? pNode->data : NullSlot();
}

void* CMPtrList::GetAt(POSITION position) const
{
    const CNode* pNode = ToNode(position);
    return pNode ? pNode->data : nullptr;
}

void CMPtrList::SetAt(POSITION position, void* pElement)
{
    if (CNode* pNode = ToNode(position))
        pNode->data = pElement;
}

POSITION CMPtrList::AddHead(void* pElement)
{
    // The node is obtained before any link of the list changes, so the list stays as it was if the
    // allocation throws.
    CNode* pNewNode = NewNode(nullptr, m_pNodeHead);
    pNewNode->data = pElement;
    if (m_pNodeHead)
        m_pNodeHead->pPrev = pNewNode;
    else
        m_pNodeTail = pNewNode;
    m_pNodeHead = pNewNode;
    return ToPosition(pNewNode);
}

POSITION CMPtrList::AddTail(void* pElement)
{
    CNode* pNewNode = NewNode(m_pNodeTail, nullptr);
    pNewNode->data = pElement;
    if (m_pNodeTail)
        m_pNodeTail->pNext = pNewNode;
    else
        m_pNodeHead = pNewNode;
    m_pNodeTail = pNewNode;
    return ToPosition(pNewNode);
}

void CMPtrList::AddHead(const CMPtrList* pNewList)
{
    if (!pNewList)
        return;
    // Walking a fixed number of nodes from the tail keeps a list added to itself from chasing its own new
    // nodes.
    const int nCount = pNewList->m_nCount;
    // Going backwards preserves the order: for A, B, C the pushes are C, B, A, which leaves A in
    // front.
    const CNode* pNode = pNewList->m_pNodeTail;
    for (int i = 0; i < nCount; ++i, pNode = pNode->pPrev)
        AddHead(pNode->data);
}

void CMPtrList::AddTail(const CMPtrList* pNewList)
{
    if (!pNewList)
        return;
    // The count is taken before anything is appended. In a self-append of 3 nodes, the old tail's
    // pNext leads to the new copies, and only the count stops the walk after 3 additions.
    const int nCount = pNewList->m_nCount;
    const CNode* pNode = pNewList->m_pNodeHead;
    for (int i = 0; i < nCount; ++i, pNode = pNode->pNext)
        AddTail(pNode->data);
}

void* CMPtrList::RemoveHead()
{
    CNode* pOldNode = m_pNodeHead;
    if (!pOldNode)
        return nullptr;
    // The data is saved first, because FreeNode releases the node's memory when this was the last
    // element.
    void* pData = pOldNode->data;
    m_pNodeHead = pOldNode->pNext;
    if (m_pNodeHead)
        m_pNodeHead->pPrev = nullptr;
    else
        m_pNodeTail = nullptr;
    FreeNode(pOldNode);
    return pData;
}

void* CMPtrList::RemoveTail()
{
    CNode* pOldNode = m_pNodeTail;
    if (!pOldNode)
        return nullptr;
    void* pData = pOldNode->data;
    m_pNodeTail = pOldNode->pPrev;
    if (m_pNodeTail)
        m_pNodeTail->pNext = nullptr;
    else
        m_pNodeHead = nullptr;
    FreeNode(pOldNode);
    return pData;
}

POSITION CMPtrList::InsertBefore(POSITION position, void* pElement)
{
    CNode* pOldNode = ToNode(position);
    if (!pOldNode)
        return AddHead(pElement);
    if (!pOldNode->pPrev && pOldNode != m_pNodeHead)
        return nullptr;
    CNode* pNewNode = NewNode(pOldNode->pPrev, pOldNode);
    pNewNode->data = pElement;
    if (pOldNode->pPrev)
        pOldNode->pPrev->pNext = pNewNode;
    else
        m_pNodeHead = pNewNode;
    // Changed last, because the steps above still need the old predecessor.
    pOldNode->pPrev = pNewNode;
    return ToPosition(pNewNode);
}

POSITION CMPtrList::InsertAfter(POSITION position, void* pElement)
{
    CNode* pOldNode = ToNode(position);
    if (!pOldNode)
        return AddTail(pElement);
    if (!pOldNode->pNext && pOldNode != m_pNodeTail)
        return nullptr;
    CNode* pNewNode = NewNode(pOldNode, pOldNode->pNext);
    pNewNode->data = pElement;
    if (pOldNode->pNext)
        pOldNode->pNext->pPrev = pNewNode;
    else
        m_pNodeTail = pNewNode;
    pOldNode->pNext = pNewNode;
    return ToPosition(pNewNode);
}

void CMPtrList::RemoveAt(POSITION position)
{
    CNode* pOldNode = ToNode(position);
    if (!pOldNode)
        return;
    // An end node has no neighbour on that side, so the end pointer moves instead. A sole node
    // takes the first branch in both tests, leaving head and tail null.
    if (pOldNode == m_pNodeHead)
        m_pNodeHead = pOldNode->pNext;
    else
        pOldNode->pPrev->pNext = pOldNode->pNext;
    if (pOldNode == m_pNodeTail)
        m_pNodeTail = pOldNode->pPrev;
    else
        pOldNode->pNext->pPrev = pOldNode->pPrev;
    FreeNode(pOldNode);
}

POSITION CMPtrList::FindIndex(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return nullptr;
    CNode* pNode = m_pNodeHead;
    while (nIndex-- > 0)
        pNode = pNode->pNext;
    return ToPosition(pNode);
}

POSITION CMPtrList::Find(void* pSearchValue, POSITION startAfter) const
{
    // The start node itself is skipped, so passing the previous result back in finds the next
    // duplicate.
    CNode* pNode = startAfter ? ToNode(startAfter)->pNext : m_pNodeHead;
    for (; pNode; pNode = pNode->pNext) {
        if (pNode->data == pSearchValue)
            return ToPosition(pNode);
    }
    return nullptr;
}

void CMPtrList::RemoveAll()
{
    m_nCount = 0;
    // The free chain is dropped too, since its nodes lie in the blocks about to be freed. The
    // block size is kept, so the list can be filled again.
    m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
    if (m_pBlocks)
        m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
}

CMPtrList::CNode* CMPtrList::NewNode(CNode* pPrev, CNode* pNext)
{
    // With blocks of 10, the first addition creates 10 nodes, hands out record 0 and leaves 9
    // free; an eleventh linked node needs a second block.
    if (!m_pNodeFree) {
        CMPlex* pBlock = CMPlex::Create(m_pBlocks, size_t(m_nBlockSize), sizeof(CNode));
        // Pushed from the last record to the first, so that nodes are handed out in address order.
        CNode* pRecords = static_cast<CNode*>(pBlock->data());
        for (int i = m_nBlockSize - 1; i >= 0; --i)
            m_pNodeFree = new (pRecords + i) CNode{m_pNodeFree, nullptr, nullptr};
    }
    CNode* pNode = m_pNodeFree;
    // Until here pNext is the free-chain link, so the free head must advance before pNext is
    // overwritten below.
    m_pNodeFree = m_pNodeFree->pNext;
    pNode->pPrev = pPrev;
    pNode->pNext = pNext;
    ++m_nCount;
    pNode->data = nullptr;
    return pNode;
}

void CMPtrList::FreeNode(CNode* pNode)
{
    // The node goes to the front of the free chain, so the next NewNode reuses it first, unless
    // the list has just become empty.
    pNode->pNext = m_pNodeFree;
    m_pNodeFree = pNode;
    --m_nCount;
    // An emptied list gives all its blocks back.
    if (m_nCount == 0)
        RemoveAll();
}
