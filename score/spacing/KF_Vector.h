#pragma once

#include <climits>
#include <cstring>
#include <type_traits>

// A sparse vector of T over a sliding range of int indexes (negative ones included). Indexes never set hold
// the default value, which Get also answers outside the used range. The used range [minimum, maximum] spans
// the set entries (those different from the default); an empty vector has minimum 0 and maximum -1.
// Index i lives in array slot i - base. The array grows by a step table with spare slots on both sides, so a
// run of Sets that walks outward moves the entries only a few times. A new vector has capacity 10 and base 0;
// its array is made on the first Set, so an unused vector costs no allocation.
template <class T> class KF_Vector
{
    static_assert(std::is_trivially_copyable<T>::value, "KF_Vector moves its entries as plain bytes");

public:
    explicit KF_Vector(T defaultValue = T()) : m_default(defaultValue) {}
    KF_Vector(const KF_Vector&) = delete;
    KF_Vector& operator=(const KF_Vector&) = delete;
    virtual ~KF_Vector() { delete[] m_pData; }

    int GetMinimum() const { return m_nMinimum; }
    int GetMaximum() const { return m_nMaximum; }
    // Entries different from the default.
    int GetSetCount() const { return m_nSetCount; }
    int GetCapacity() const { return m_nCapacity; }
    int GetBase() const { return m_nBase; }
    T GetDefault() const { return m_default; }

    T Get(int i) const
    {
        if (i < m_nMinimum || i > m_nMaximum || !m_pData)
            return m_default;
        return m_pData[Slot(i)];
    }

    void Set(int i, T value)
    {
        if (!SlotInside(i))
            Resize(i);
        else if (!m_pData)
            Allocate();
        T& slot = m_pData[Slot(i)];
        const bool bWasSet = !(slot == m_default);
        const bool bIsSet = !(value == m_default);
        slot = value;
        if (bIsSet && !bWasSet)
            ++m_nSetCount;
        else if (!bIsSet && bWasSet)
            --m_nSetCount;

        if (!bIsSet) {
            if (m_nSetCount == 0)
                SetEmptyRange();
            else
                ShrinkRangeAround(i);
        } else if (m_nSetCount == 1) {
            m_nMinimum = m_nMaximum = i;
        } else {
            if (i < m_nMinimum)
                m_nMinimum = i;
            if (i > m_nMaximum)
                m_nMaximum = i;
        }
    }

    // The least set index above i; INT_MIN when i lies outside the used range or nothing is set above it.
    int GetNextIndex(int i) const
    {
        if (i < m_nMinimum || i > m_nMaximum)
            return INT_MIN;
        for (int j = i + 1; j <= m_nMaximum; ++j)
            if (IsSetAt(j))
                return j;
        return INT_MIN;
    }

    // Grows the array until index i fits, keeping every entry at its index.
    void Resize(int i)
    {
        const long long nOffset = static_cast<long long>(i) - m_nBase;
        if (nOffset >= 0 && nOffset < m_nCapacity) {
            if (!m_pData)
                Allocate();
            return;
        }
        int nNewCapacity = m_nCapacity;
        int nSpare = 0;
        int nShift = 0; // how far the old slots move up
        if (nOffset >= m_nCapacity) {
            do {
                GrowStep(nNewCapacity, nSpare);
            } while (!(nOffset < nNewCapacity - 2LL * nSpare));
            nShift = nSpare;
            m_nBase -= nSpare;
        } else {
            do {
                GrowStep(nNewCapacity, nSpare);
            } while (!(nOffset >= m_nCapacity - (nNewCapacity - 2LL * nSpare)));
            nShift = nSpare - static_cast<int>(nOffset);
            m_nBase = i - nSpare;
        }
        T* pNew = new T[nNewCapacity];
        for (int k = 0; k < nNewCapacity; ++k)
            pNew[k] = m_default;
        if (m_pData)
            std::memcpy(static_cast<void*>(pNew + nShift), m_pData, sizeof(T) * m_nCapacity);
        delete[] m_pData;
        m_pData = pNew;
        m_nCapacity = nNewCapacity;
    }

    // The set entries above i move, at their own indexes, into a new vector with the same default (empty when
    // nothing lies above i); pOut stays null when i lies outside the used range.
    virtual void SplitAfter(int i, KF_Vector<T>*& pOut)
    {
        pOut = nullptr;
        if (i < m_nMinimum || i > m_nMaximum)
            return;
        pOut = new KF_Vector<T>(m_default);
        MoveEntriesAbove(i, *pOut);
    }

    // The entry at i becomes the default; nothing outside the used range.
    virtual void RemoveAt(int i)
    {
        if (i < m_nMinimum || i > m_nMaximum)
            return;
        T& slot = m_pData[Slot(i)];
        if (!(slot == m_default))
            --m_nSetCount;
        slot = m_default;
        if (m_nSetCount == 0)
            SetEmptyRange();
        else
            ShrinkRangeAround(i);
    }

protected:
    int Slot(int i) const { return i - m_nBase; }
    bool SlotInside(int i) const
    {
        const long long nOffset = static_cast<long long>(i) - m_nBase;
        return nOffset >= 0 && nOffset < m_nCapacity;
    }
    bool IsSetAt(int i) const { return m_pData && SlotInside(i) && !(m_pData[Slot(i)] == m_default); }
    void SetEmptyRange()
    {
        m_nMinimum = 0;
        m_nMaximum = -1;
    }
    // After index i was cleared with entries left: the range's ends move inward past cleared slots. Only an
    // end that i was on can move, so the walk touches the slots between the old and the new end only.
    void ShrinkRangeAround(int i)
    {
        if (i == m_nMinimum)
            while (m_nMinimum < m_nMaximum && !IsSetAt(m_nMinimum))
                ++m_nMinimum;
        if (i == m_nMaximum)
            while (m_nMaximum > m_nMinimum && !IsSetAt(m_nMaximum))
                --m_nMaximum;
    }
    // Moves the set entries above i into an empty vector and fixes both ranges.
    void MoveEntriesAbove(int i, KF_Vector<T>& out)
    {
        for (int j = i + 1; j <= m_nMaximum; ++j) {
            if (!IsSetAt(j))
                continue;
            out.Set(j, m_pData[Slot(j)]);
            m_pData[Slot(j)] = m_default;
            --m_nSetCount;
        }
        if (m_nSetCount == 0) {
            SetEmptyRange();
            return;
        }
        m_nMaximum = i;
        while (m_nMaximum > m_nMinimum && !IsSetAt(m_nMaximum))
            --m_nMaximum;
    }
    // Moves the set entries from the minimum up to and including i into an empty vector.
    void MoveEntriesUpTo(int i, KF_Vector<T>& out)
    {
        for (int j = m_nMinimum; j <= i && j <= m_nMaximum; ++j) {
            if (!IsSetAt(j))
                continue;
            out.Set(j, m_pData[Slot(j)]);
            m_pData[Slot(j)] = m_default;
            --m_nSetCount;
        }
        if (m_nSetCount == 0) {
            SetEmptyRange();
            return;
        }
        if (i >= m_nMinimum)
            m_nMinimum = i + 1;
        while (m_nMinimum < m_nMaximum && !IsSetAt(m_nMinimum))
            ++m_nMinimum;
    }

    T m_default;
    int m_nMaximum = -1;
    int m_nMinimum = 0;
    int m_nSetCount = 0;
    int m_nBase = 0;
    T* m_pData = nullptr;
    int m_nCapacity = 10;

private:
    void Allocate()
    {
        m_pData = new T[m_nCapacity];
        for (int k = 0; k < m_nCapacity; ++k)
            m_pData[k] = m_default;
    }
    // One step of the growth table: the new capacity and the spare slots g kept free at either end.
    static void GrowStep(int& nCapacity, int& nSpare)
    {
        if (nCapacity <= 10) {
            nCapacity = 32;
            nSpare = 6;
        } else if (nCapacity <= 20) {
            nCapacity = 60;
            nSpare = 10;
        } else if (nCapacity <= 100) {
            nCapacity = 240;
            nSpare = 20;
        } else if (nCapacity <= 500) {
            nCapacity = 560;
            nSpare = 30;
        } else {
            nCapacity += 560;
            nSpare = 60;
        }
    }
};
