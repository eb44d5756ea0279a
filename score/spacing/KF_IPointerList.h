#pragma once

#include "score/spacing/KF_List.h"

// A KF_List of pointers to T that can own the objects it points to. With auto-delete set, removing an element
// (RemoveAt, RemoveAll, the destructor) deletes the object first; null pointers are never deleted.
// Comparison functions take two element pointers and answer -1, 0 or 1.
template <class T> class KF_IPointerList : public KF_List<T*>
{
    using Base = KF_List<T*>;
    using Node = typename Base::Node;

public:
    using CompareFn = int (*)(T const*, T const*);

    explicit KF_IPointerList(int nAutoDelete = 0) : m_nAutoDelete(nAutoDelete) {}
    ~KF_IPointerList() override { DeleteAllData(); }

    void RemoveAll() override
    {
        DeleteAllData();
        Base::RemoveAll();
    }
    void RemoveAllBackward() override
    {
        DeleteAllDataBackward();
        Base::RemoveAllBackward();
    }
    void RemoveAt(void* pos) override
    {
        if (!pos)
            return;
        if (m_nAutoDelete)
            DeleteData(Base::GetAt(pos));
        Base::RemoveAt(pos);
    }

    // The first position from the head holding p, else null.
    virtual void* Find(T* p) const
    {
        for (Node* pNode = this->m_pHead; pNode; pNode = pNode->pNext)
            if (pNode->value == p)
                return pNode;
        return nullptr;
    }
    // 1 when p was found and removed (deleted with auto-delete), else 0.
    virtual int Remove(T* p)
    {
        void* pos = Find(p);
        if (!pos)
            return 0;
        RemoveAt(pos);
        return 1;
    }
    // Moves every node of pOther to the end of this list and returns pOther, left empty.
    virtual KF_IPointerList<T>* Append(KF_IPointerList<T>* pOther)
    {
        if (!pOther || pOther == this || !pOther->m_pHead)
            return pOther;
        if (!this->m_pTail) {
            this->m_pHead = pOther->m_pHead;
        } else {
            this->m_pTail->pNext = pOther->m_pHead;
            pOther->m_pHead->pPrev = this->m_pTail;
        }
        this->m_pTail = pOther->m_pTail;
        this->m_nCount += pOther->m_nCount;
        pOther->Init();
        return pOther;
    }
    // A new non-owning list of the same pointers in the same order.
    virtual KF_IPointerList<T>* Copy() const
    {
        auto* pCopy = new KF_IPointerList<T>(0);
        for (Node* pNode = this->m_pHead; pNode; pNode = pNode->pNext)
            pCopy->AddTail(pNode->value);
        return pCopy;
    }
    virtual void DeleteData(T* p)
    {
        if (m_nAutoDelete && p)
            delete p;
    }
    // As Split, the new list being owning exactly when this one is.
    virtual void SplitOwned(void* pos, KF_IPointerList<T>*& pOut)
    {
        pOut = new KF_IPointerList<T>(m_nAutoDelete);
        this->MoveNodesAfter(pos, *pOut);
    }
    virtual KF_IPointerList<T>* SetAutoDelete(int nAutoDelete)
    {
        m_nAutoDelete = nAutoDelete;
        return this;
    }
    virtual int IsAutoDelete() const { return m_nAutoDelete; }

    using Base::Sort;
    // Bubble passes that swap two neighbours exactly when fn(first, second) is 1.
    virtual void Sort(CompareFn fn)
    {
        for (bool bSwapped = true; bSwapped;) {
            bSwapped = false;
            for (Node* pNode = this->m_pHead; pNode && pNode->pNext; pNode = pNode->pNext) {
                if (fn(pNode->value, pNode->pNext->value) == 1) {
                    T* tmp = pNode->value;
                    pNode->value = pNode->pNext->value;
                    pNode->pNext->value = tmp;
                    bSwapped = true;
                }
            }
        }
    }
    // Before the first element e from the head with fn(e, p) > 0, so after its equals; at the tail when none.
    virtual void* InsertSorted(T* p, CompareFn fn)
    {
        for (Node* pNode = this->m_pHead; pNode; pNode = pNode->pNext)
            if (fn(pNode->value, p) > 0)
                return this->AddElementAt(pNode, p);
        return this->AddTail(p);
    }
    // After the first element e from the tail with fn(e, p) < 0, so before its equals; at the head when none.
    virtual void* InsertSortedBackward(T* p, CompareFn fn)
    {
        for (Node* pNode = this->m_pTail; pNode; pNode = pNode->pPrev)
            if (fn(pNode->value, p) < 0)
                return this->AddElementAfter(pNode, p);
        return this->AddHead(p);
    }

    // The order Sort(fn) gives, reached by a merge sort in n log n comparisons instead of up to n passes: the
    // spacing loops re-sort queues of hundreds of entries after every change.
    void SortStable(CompareFn fn)
    {
        this->MergeSortNodes([fn](T* pFirst, T* pSecond) { return fn(pFirst, pSecond) == 1; });
    }

    // Deletes every object (with auto-delete) but leaves the nodes holding the freed pointers; every caller
    // frees the nodes next.
    void DeleteAllData()
    {
        if (!m_nAutoDelete)
            return;
        for (Node* pNode = this->m_pHead; pNode; pNode = pNode->pNext)
            DeleteData(pNode->value);
    }
    void DeleteAllDataBackward()
    {
        if (!m_nAutoDelete)
            return;
        for (Node* pNode = this->m_pTail; pNode; pNode = pNode->pPrev)
            DeleteData(pNode->value);
    }

private:
    int m_nAutoDelete = 0;
};
