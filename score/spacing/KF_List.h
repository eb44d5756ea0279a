#pragma once

#include "score/spacing/KF_NodePool.h"

// A doubly linked list of values of T for the spacing engine. Elements are addressed through positions: the
// opaque address of a node, null meaning "none" (past either end, or an empty list). Positions stay valid
// until their node is removed. The list never looks at what its values point to; KF_IPointerList adds
// ownership. Invariants: the head's previous and the tail's next link are null, and the count equals the
// nodes from head to tail. Nodes come from KF_NodePool, so building and dropping lists in the spacing loops
// costs no heap call. Positions handed to GetNext, GetPrev, GetAt and SetAt must not be null.
template <class T> class KF_List
{
protected:
    struct Node
    {
        KF_POOLED_ALLOCATION
        T value;
        Node* pNext;
        Node* pPrev;
    };

public:
    KF_List() = default;
    KF_List(const KF_List&) = delete;
    KF_List& operator=(const KF_List&) = delete;
    virtual ~KF_List() { FreeNodes(); }

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    void* GetHeadPosition() const { return m_pHead; }
    void* GetTailPosition() const { return m_pTail; }
    // T() (null, 0) on an empty list.
    T GetHead() const { return m_pHead ? m_pHead->value : T(); }
    T GetTail() const { return m_pTail ? m_pTail->value : T(); }

    T GetNext(void*& pos) const
    {
        Node* pNode = static_cast<Node*>(pos);
        pos = pNode->pNext;
        return pNode->value;
    }
    T GetPrev(void*& pos) const
    {
        Node* pNode = static_cast<Node*>(pos);
        pos = pNode->pPrev;
        return pNode->value;
    }
    T GetAt(void* pos) const { return static_cast<Node*>(pos)->value; }
    void SetAt(void* pos, T value) { static_cast<Node*>(pos)->value = value; }

    void* AddHead(T value)
    {
        Node* pNode = new Node{value, m_pHead, nullptr};
        if (m_pHead)
            m_pHead->pPrev = pNode;
        else
            m_pTail = pNode;
        m_pHead = pNode;
        ++m_nCount;
        return pNode;
    }
    void* AddTail(T value)
    {
        Node* pNode = new Node{value, nullptr, m_pTail};
        if (m_pTail)
            m_pTail->pNext = pNode;
        else
            m_pHead = pNode;
        m_pTail = pNode;
        ++m_nCount;
        return pNode;
    }
    // Before pos; a null pos or the head inserts at the head.
    void* AddElementAt(void* pos, T value)
    {
        Node* pAt = static_cast<Node*>(pos);
        if (!pAt || pAt == m_pHead)
            return AddHead(value);
        Node* pNode = new Node{value, pAt, pAt->pPrev};
        pAt->pPrev->pNext = pNode;
        pAt->pPrev = pNode;
        ++m_nCount;
        return pNode;
    }
    // After pos; a null pos or the tail inserts at the tail.
    void* AddElementAfter(void* pos, T value)
    {
        Node* pAt = static_cast<Node*>(pos);
        if (!pAt || pAt == m_pTail)
            return AddTail(value);
        Node* pNode = new Node{value, pAt->pNext, pAt};
        pAt->pNext->pPrev = pNode;
        pAt->pNext = pNode;
        ++m_nCount;
        return pNode;
    }
    // T() on an empty list, which stays unchanged.
    T RemoveTail()
    {
        if (!m_pTail)
            return T();
        Node* pNode = m_pTail;
        T value = pNode->value;
        Unlink(pNode);
        delete pNode;
        return value;
    }

    // Makes pos the head and recounts from it; the last node reached becomes the tail. Nodes cut off before
    // pos are not freed: the split operations hand them to another list first.
    void SetHeadPosition(void* pos)
    {
        m_pHead = static_cast<Node*>(pos);
        m_pTail = nullptr;
        m_nCount = 0;
        if (m_pHead)
            m_pHead->pPrev = nullptr;
        for (Node* pNode = m_pHead; pNode; pNode = pNode->pNext) {
            m_pTail = pNode;
            ++m_nCount;
        }
    }
    // Makes pos the tail and recounts from the head; nodes after pos are not freed.
    void SetTailPosition(void* pos)
    {
        m_pTail = static_cast<Node*>(pos);
        if (m_pTail)
            m_pTail->pNext = nullptr;
        else
            m_pHead = nullptr;
        m_nCount = 0;
        for (Node* pNode = m_pHead; pNode; pNode = pNode->pNext)
            ++m_nCount;
    }

    // Forgets every node without freeing it.
    virtual void Init()
    {
        m_pHead = nullptr;
        m_pTail = nullptr;
        m_nCount = 0;
    }
    // Frees every node; the values themselves are untouched.
    virtual void RemoveAll() { FreeNodes(); }
    virtual void RemoveAllBackward()
    {
        for (Node* pNode = m_pTail; pNode;) {
            Node* pPrev = pNode->pPrev;
            delete pNode;
            pNode = pPrev;
        }
        Init();
    }
    // Nothing for a null position.
    virtual void RemoveAt(void* pos)
    {
        Node* pNode = static_cast<Node*>(pos);
        if (!pNode)
            return;
        Unlink(pNode);
        delete pNode;
    }
    // A new list in pOut receives every node after pos; this list keeps head..pos. A null pos moves all.
    virtual void Split(void* pos, KF_List<T>*& pOut)
    {
        pOut = new KF_List<T>;
        MoveNodesAfter(pos, *pOut);
    }
    // Ascending by value, by bubble passes that swap neighbouring values until a pass swaps nothing.
    virtual void Sort()
    {
        for (bool bSwapped = true; bSwapped;) {
            bSwapped = false;
            for (Node* pNode = m_pHead; pNode && pNode->pNext; pNode = pNode->pNext) {
                if (pNode->pNext->value < pNode->value) {
                    T tmp = pNode->value;
                    pNode->value = pNode->pNext->value;
                    pNode->pNext->value = tmp;
                    bSwapped = true;
                }
            }
        }
    }

protected:
    void Unlink(Node* pNode)
    {
        if (pNode->pPrev)
            pNode->pPrev->pNext = pNode->pNext;
        else
            m_pHead = pNode->pNext;
        if (pNode->pNext)
            pNode->pNext->pPrev = pNode->pPrev;
        else
            m_pTail = pNode->pPrev;
        pNode->pNext = nullptr;
        pNode->pPrev = nullptr;
        --m_nCount;
    }
    // Links a node that belongs to no list at the tail.
    void LinkTail(Node* pNode)
    {
        pNode->pNext = nullptr;
        pNode->pPrev = m_pTail;
        if (m_pTail)
            m_pTail->pNext = pNode;
        else
            m_pHead = pNode;
        m_pTail = pNode;
        ++m_nCount;
    }
    // Hands every node after pos (all nodes for a null pos) to an empty list.
    void MoveNodesAfter(void* pos, KF_List<T>& out)
    {
        Node* pAt = static_cast<Node*>(pos);
        Node* pFirst = pAt ? pAt->pNext : m_pHead;
        if (!pFirst)
            return;
        out.SetHeadPosition(pFirst);
        if (pAt)
            SetTailPosition(pAt);
        else
            Init();
    }
    // Stable merge sort of the nodes: a node of the right run goes first only when fnGreater(left, right)
    // holds, which is the order the bubble passes produce, in n log n steps.
    template <class Greater> void MergeSortNodes(Greater fnGreater)
    {
        if (m_nCount < 2)
            return;
        Node* pList = m_pHead;
        for (int nWidth = 1;; nWidth *= 2) {
            Node* pIn = pList;
            Node* pOutHead = nullptr;
            Node* pOutTail = nullptr;
            int nMerges = 0;
            while (pIn) {
                ++nMerges;
                Node* pLeft = pIn;
                int nLeft = 0;
                while (pIn && nLeft < nWidth) {
                    pIn = pIn->pNext;
                    ++nLeft;
                }
                Node* pRight = pIn;
                int nRight = 0;
                while (pIn && nRight < nWidth) {
                    pIn = pIn->pNext;
                    ++nRight;
                }
                while (nLeft > 0 || nRight > 0) {
                    Node* pTake;
                    if (nLeft == 0 || (nRight > 0 && fnGreater(pLeft->value, pRight->value))) {
                        pTake = pRight;
                        pRight = pRight->pNext;
                        --nRight;
                    } else {
                        pTake = pLeft;
                        pLeft = pLeft->pNext;
                        --nLeft;
                    }
                    pTake->pPrev = pOutTail;
                    if (pOutTail)
                        pOutTail->pNext = pTake;
                    else
                        pOutHead = pTake;
                    pOutTail = pTake;
                }
                pOutTail->pNext = nullptr;
            }
            pList = pOutHead;
            if (nMerges <= 1) {
                m_pHead = pOutHead;
                m_pTail = pOutTail;
                return;
            }
        }
    }

    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    int m_nCount = 0;

private:
    void FreeNodes()
    {
        for (Node* pNode = m_pHead; pNode;) {
            Node* pNext = pNode->pNext;
            delete pNode;
            pNode = pNext;
        }
        Init();
    }
};
