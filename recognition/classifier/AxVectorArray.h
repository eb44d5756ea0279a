#pragma once

#include "recognition/classifier/AxVector.h"

// An array of vectors (double in every use) with deep copies down to the elements. Appending copies every vector, so a
// training set is built once per training rather than grown piece by piece in a loop that matters.
template <typename T> class AxVectorArray
{
public:
    AxVectorArray() = default;
    explicit AxVectorArray(unsigned int n) : m_pData(n ? new AxVector<T>[n] : nullptr), m_nSize(n) {}
    AxVectorArray(unsigned int n, unsigned int size) : AxVectorArray(n)
    {
        for (unsigned int i = 0; i < n; ++i)
            m_pData[i] = AxVector<T>(size);
    }
    AxVectorArray(const AxVectorArray& other) { CopyFrom(other); }
    AxVectorArray& operator=(const AxVectorArray& other)
    {
        if (this != &other) {
            Release();
            CopyFrom(other);
        }
        return *this;
    }
    virtual ~AxVectorArray() { Release(); }

    void Release()
    {
        delete[] m_pData;
        m_pData = nullptr;
        m_nSize = 0;
    }

    unsigned int GetSize() const { return m_nSize; }
    AxVector<T>* GetPtr() { return m_pData; }
    AxVector<T>* GetElement(unsigned int i) { return m_pData + i; }
    AxVector<T>& operator[](unsigned int i) { return m_pData[i]; }
    const AxVector<T>& operator[](unsigned int i) const { return m_pData[i]; }

    void Append(const AxVector<T>& vector)
    {
        AxVector<T>* data = new AxVector<T>[m_nSize + 1];
        for (unsigned int i = 0; i < m_nSize; ++i)
            data[i] = m_pData[i];
        data[m_nSize] = vector;
        delete[] m_pData;
        m_pData = data;
        ++m_nSize;
    }

private:
    void CopyFrom(const AxVectorArray& other)
    {
        if (!other.m_pData || other.m_nSize == 0)
            return;
        m_pData = new AxVector<T>[other.m_nSize];
        m_nSize = other.m_nSize;
        for (unsigned int i = 0; i < m_nSize; ++i)
            m_pData[i] = other.m_pData[i];
    }

    AxVector<T>* m_pData = nullptr;
    unsigned int m_nSize = 0;
};
