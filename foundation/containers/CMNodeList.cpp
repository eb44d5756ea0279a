/*
 * Maintains the chain between m_pFirst and m_pLast; both are null for an empty list. Each
 * insertion allocates one node, and Remove or RemoveAll deletes it, so a node pointer kept by a
 * caller is dead after that.
 */
#include "foundation/containers/CMNodeList.h"

CMNodeList::~CMNodeList()
{
    RemoveAll();
}

CMNodeList::CNode* CMNodeList::AddTail(void* pData)
{
    if (!pData)
        return nullptr;
    CNode* pNewNode = new CNode;
    pNewNode->data = pData;
    pNewNode->pPrev = m_pLast;
    if (m_pLast)
        m_pLast->pNext = pNewNode;
    else
        m_pFirst = pNewNode;
    m_pLast = pNewNode;
    return pNewNode;
}

CMNodeList::CNode* CMNodeList::InsertAfter(CNode* pNode, void* pData)
{
    if (!pData)
        return nullptr;
    if (!pNode)
        return AddTail(pData);
    CNode* pNewNode = new CNode;
    pNewNode->data = pData;
    pNewNode->pPrev = pNode;
    pNewNode->pNext = pNode->pNext;
    if (pNode->pNext)
        pNode->pNext->pPrev = pNewNode;
    pNode->pNext = pNewNode;
    if (pNode == m_pLast)
        m_pLast = pNewNode;
    return pNewNode;
}

void CMNodeList::Remove(CNode* pNode)
{
    if (!pNode)
        return;
    // The neighbours are joined before the ends are moved and the node deleted. Removing a sole
    // node skips both joins and leaves both ends null.
    if (pNode->pPrev)
        pNode->pPrev->pNext = pNode->pNext;
    if (pNode->pNext)
        pNode->pNext->pPrev = pNode->pPrev;
    if (m_pFirst == pNode)
        m_pFirst = pNode->pNext;
    if (m_pLast == pNode)
        m_pLast = pNode->pPrev;
    delete pNode;
}

void CMNodeList::RemoveAll()
{
    CNode* pNode = m_pFirst;
    while (pNode) {
        // The successor must be read before the delete frees the node that holds it.
        CNode* pNext = pNode->pNext;
        delete pNode;
        pNode = pNext;
    }
    m_pFirst = nullptr;
    m_pLast = nullptr;
}
