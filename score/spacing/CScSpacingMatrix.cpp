/*
 * The table's storage starts zeroed and is replaced only when SetSize outgrows it, which leaves
 * earlier GetData pointers dangling.
 */
#include "score/spacing/CScSpacingMatrix.h"

#include <algorithm>

CScSpacingMatrix::CScSpacingMatrix() : m_pValues(new double[kRowCount * 50]()) {}

CScSpacingMatrix::~CScSpacingMatrix()
{
    delete[] m_pValues;
}

void CScSpacingMatrix::SetSize(int nSize)
{
    nSize = std::max(nSize, 0);
    if (nSize > m_nCapacity) {
        const int nCapacity = nSize + 10;
        auto* pValues = new double[static_cast<long long>(kRowCount) * nCapacity]();
        // Row offsets depend on the capacity, so rows move one by one: size 51 turns capacity 50
        // into 61, and row 3 shifts from 150 to 183.
        for (int nRow = 0; nRow < kRowCount; ++nRow)
            std::copy(m_pValues + nRow * m_nCapacity, m_pValues + (nRow + 1) * m_nCapacity,
                      pValues + nRow * nCapacity);
        delete[] m_pValues;
        m_pValues = pValues;
        m_nCapacity = nCapacity;
    }
    m_nSize = nSize;
}

double CScSpacingMatrix::GetValue(int nIndex, int nRow) const
{
    if (nIndex < 0 || nIndex >= m_nSize || nRow < 0 || nRow >= kRowCount)
        return 0;
    return m_pValues[nRow * m_nCapacity + nIndex];
}
