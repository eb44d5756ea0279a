/*
 * Each row is its own heap block reached through an array of row pointers, so a row can be handed
 * out as a plain pointer. Construction with sizes, copying and assignment all go through the two
 * Create overloads, which free the old rows before they allocate new ones.
 */
#pragma once

#include <algorithm>

// A small dense matrix of separately allocated rows, zero-filled when made. Indexes are not checked:
// callers keep them below the counts. Copies are deep.
template <typename T> class AxMatrix
{
public:
    AxMatrix() = default;
    AxMatrix(int rows, int columns) { Create(rows, columns); }
    AxMatrix(const AxMatrix& other) { Create(other.m_ppRows, other.m_nRows, other.m_nColumns); }
    // Rows r0 .. r1 - 1 and columns c0 .. c1 - 1 of the source.
    AxMatrix(const AxMatrix& source, int r0, int c0, int r1, int c1)
    {
        // With r0 = 2 and r1 = 5 the new rows 0, 1 and 2 hold source rows 2, 3 and 4.
        Create(r1 - r0, c1 - c0);
        for (int r = 0; r < m_nRows; ++r)
            std::copy(source.m_ppRows[r0 + r] + c0, source.m_ppRows[r0 + r] + c1, m_ppRows[r]);
    }
    AxMatrix& operator=(const AxMatrix& other)
    {
        // Without this test a self-assignment would free the rows it is about to copy.
        if (this != &other) {
            DestroyAll();
            Create(other.m_ppRows, other.m_nRows, other.m_nColumns);
        }
        return *this;
    }
    virtual ~AxMatrix() { DestroyAll(); }

    void Create(int rows, int columns)
    {
        Destroy();
        // Clamping keeps a negative count from becoming a huge size in the casts below.
        m_nRows = std::max(0, rows);
        m_nColumns = std::max(0, columns);
        m_ppRows = new T*[static_cast<size_t>(m_nRows)];
        for (int r = 0; r < m_nRows; ++r)
            m_ppRows[r] = new T[static_cast<size_t>(m_nColumns)]();
    }
    // A null row array leaves the matrix zero-filled. The rows must not be this matrix's own,
    // since they are freed before the copy.
    void Create(T* const* rows, int rowCount, int columns)
    {
        Create(rowCount, columns);
        if (rows)
            for (int r = 0; r < m_nRows; ++r)
                std::copy(rows[r], rows[r] + m_nColumns, m_ppRows[r]);
    }
    void Destroy()
    {
        if (m_ppRows) {
            for (int r = 0; r < m_nRows; ++r) {
                delete[] m_ppRows[r];
                m_ppRows[r] = nullptr;
            }
            delete[] m_ppRows;
            // The null pointer makes a second call do nothing, so Destroy may precede the
            // destructor.
            m_ppRows = nullptr;
        }
    }
    void DestroyAll() { Destroy(); }

    T* operator[](unsigned int row) { return m_ppRows[row]; }
    const T* operator[](unsigned int row) const { return m_ppRows[row]; }
    T GetElement(int row, int column) const { return m_ppRows[row][column]; }
    void SetElement(int row, int column, T value) { m_ppRows[row][column] = value; }
    int GetRowSize() const { return m_nRows; }
    int GetHeight() const { return m_nRows; }
    int GetColSize() const { return m_nColumns; }
    int GetWidth() const { return m_nColumns; }
    T** GetPtr() { return m_ppRows; }

private:
    T** m_ppRows = nullptr;
    int m_nRows = 0;
    int m_nColumns = 0;
};
