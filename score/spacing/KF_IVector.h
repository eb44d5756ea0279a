#pragma once

#include "score/spacing/KF_Vector.h"

// A KF_Vector of pointers to T (default null) that can own its objects: with auto-delete set, clearing an
// entry through RemoveAt and destroying the vector delete the objects pointed to. Set does not delete what it
// overwrites; callers that replace an owned entry remove it first.
template <class T> class KF_IVector : public KF_Vector<T*>
{
    using Base = KF_Vector<T*>;

public:
    explicit KF_IVector(int nAutoDelete = 0) : Base(nullptr), m_nAutoDelete(nAutoDelete) {}
    ~KF_IVector() override
    {
        if (!m_nAutoDelete || !this->m_pData)
            return;
        for (int k = 0; k < this->m_nCapacity; ++k)
            delete this->m_pData[k];
    }

    void RemoveAt(int i) override
    {
        if (i < this->m_nMinimum || i > this->m_nMaximum)
            return;
        if (m_nAutoDelete)
            delete this->Get(i);
        Base::RemoveAt(i);
    }
    // As SplitAfter, the new vector owning exactly when this one does.
    virtual void SplitAfterOwned(int i, KF_IVector<T>*& pOut)
    {
        pOut = nullptr;
        if (i < this->m_nMinimum || i > this->m_nMaximum)
            return;
        pOut = new KF_IVector<T>(m_nAutoDelete);
        this->MoveEntriesAbove(i, *pOut);
    }
    // The set entries from the minimum up to and including i move into a new vector with this one's flag;
    // this vector's minimum becomes the first set index above i.
    virtual void SplitBeforeOwned(int i, KF_IVector<T>*& pOut)
    {
        pOut = new KF_IVector<T>(m_nAutoDelete);
        this->MoveEntriesUpTo(i, *pOut);
    }
    virtual KF_IVector<T>* SetAutoDelete(int nAutoDelete)
    {
        m_nAutoDelete = nAutoDelete;
        return this;
    }
    virtual int IsAutoDelete() const { return m_nAutoDelete; }

private:
    int m_nAutoDelete = 0;
};
