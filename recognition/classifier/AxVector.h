#pragma once

#include <cstring>

// The classifier's own vector of numbers (double, int or short elements). Copies are deep. Appending
// reallocates the whole array: feature vectors are built once per piece, so no spare capacity is kept.
// No operation checks an index against the size; callers keep indexes below GetSize().
template <typename T> class AxVector
{
public:
    AxVector() = default;
    explicit AxVector(unsigned int n) : m_pData(new T[n]()), m_nSize(n) {}
    AxVector(const AxVector& other) { CopyFrom(other); }
    AxVector& operator=(const AxVector& other)
    {
        if (this != &other) {
            Release();
            CopyFrom(other);
        }
        return *this;
    }
    virtual ~AxVector() { Release(); }

    void Release()
    {
        if (m_pData) {
            delete[] m_pData;
            m_pData = nullptr;
        }
        m_nSize = 0;
    }

    unsigned int GetSize() const { return m_nSize; }
    T* GetPtr() { return m_pData; }
    const T* GetPtr() const { return m_pData; }
    T& GetElement(unsigned int i) { return m_pData[i]; }
    const T& GetElement(unsigned int i) const { return m_pData[i]; }
    T& operator[](unsigned int i) { return m_pData[i]; }
    const T& operator[](unsigned int i) const { return m_pData[i]; }

    void Append(T value)
    {
        T* data = new T[m_nSize + 1];
        for (unsigned int i = 0; i < m_nSize; ++i)
            data[i] = m_pData[i];
        data[m_nSize] = value;
        delete[] m_pData;
        m_pData = data;
        ++m_nSize;
    }

    void Append(const AxVector& other)
    {
        if (!other.m_pData || other.m_nSize == 0)
            return;
        if (!m_pData || m_nSize == 0) {
            *this = AxVector(other);
            return;
        }
        T* data = new T[m_nSize + other.m_nSize];
        for (unsigned int i = 0; i < m_nSize; ++i)
            data[i] = m_pData[i];
        for (unsigned int i = 0; i < other.m_nSize; ++i)
            data[m_nSize + i] = other.m_pData[i];
        delete[] m_pData;
        m_pData = data;
        m_nSize += other.m_nSize;
    }

    // Maps the elements linearly from [min, max] onto [a, b]; a constant vector (span 0) maps onto a,
    // because the span is then taken as 0.000001. Returns the vector, so a fresh one can be normalised where
    // it is made.
    AxVector& Normalize(double a, double b)
    {
        if (m_nSize == 0)
            return *this;
        unsigned int index = 0;
        const double maxValue = GetMaxValue(index);
        const double minValue = GetMinValue(index);
        double span = maxValue - minValue;
        if (span == 0.0)
            span = 0.000001;
        const double factor = (b - a) / span;
        for (unsigned int i = 0; i < m_nSize; ++i)
            m_pData[i] = static_cast<T>(factor * (static_cast<double>(m_pData[i]) - minValue) + a);
        return *this;
    }

    // Sum of the elements (of their absolute values with bAbsolute) over the size; NaN when empty.
    double GetMean(bool bAbsolute) const
    {
        double sum = 0.0;
        for (unsigned int i = 0; i < m_nSize; ++i) {
            const double v = static_cast<double>(m_pData[i]);
            sum += bAbsolute && v < 0 ? -v : v;
        }
        return sum / static_cast<double>(m_nSize);
    }

    // The first largest element and its index; -1e9 with the index untouched when nothing beats it.
    double GetMaxValue(unsigned int& index) const
    {
        double best = -1e9;
        for (unsigned int i = 0; i < m_nSize; ++i)
            if (static_cast<double>(m_pData[i]) > best) {
                best = static_cast<double>(m_pData[i]);
                index = i;
            }
        return best;
    }

    // The first smallest element and its index; 1e9 with the index untouched when nothing beats it.
    double GetMinValue(unsigned int& index) const
    {
        double best = 1e9;
        for (unsigned int i = 0; i < m_nSize; ++i)
            if (static_cast<double>(m_pData[i]) < best) {
                best = static_cast<double>(m_pData[i]);
                index = i;
            }
        return best;
    }

    void SetAllElements(T value)
    {
        for (unsigned int i = 0; i < m_nSize; ++i)
            m_pData[i] = value;
    }

private:
    void CopyFrom(const AxVector& other)
    {
        if (!other.m_pData)
            return;
        m_pData = new T[other.m_nSize]();
        m_nSize = other.m_nSize;
        for (unsigned int i = 0; i < m_nSize; ++i)
            m_pData[i] = other.m_pData[i];
    }

    T* m_pData = nullptr;
    unsigned int m_nSize = 0;
};
