#pragma once

// The scratch table of one column's spacing calculation: doubles addressed by spring index and row (0 to 5).
// Row 3 holds, per spring, the largest note rate (1 / note span in whole notes) found over it; the other rows
// are read as 0. The block grows with the spring count and never shrinks; value (i, r) lies at
// r x capacity + i.
class CScSpacingMatrix
{
public:
    static constexpr int kRowCount = 6;
    static constexpr int kNoteRateRow = 3;

    CScSpacingMatrix();
    CScSpacingMatrix(const CScSpacingMatrix&) = delete;
    CScSpacingMatrix& operator=(const CScSpacingMatrix&) = delete;
    virtual ~CScSpacingMatrix();

    // Sets the size; a size above the capacity makes the capacity size + 10 and moves every value to the same
    // index and row of the wider block. A negative size counts as 0.
    void SetSize(int nSize);
    // 0 for an index outside [0, size) or a row outside [0, 5].
    double GetValue(int nIndex, int nRow) const;
    double* GetData() { return m_pValues; }
    int GetCapacity() const { return m_nCapacity; }
    int GetSize() const { return m_nSize; }

private:
    int m_nCapacity = 50;
    int m_nSize = 0;
    double* m_pValues;
};
