#pragma once

// A range of code units of the editor's text: a start and a count; the end is the first position after it.
class CCodeRange
{
public:
    CCodeRange() = default;
    CCodeRange(int start, int count) : m_nStart(start), m_nByteCount(count) {}

    int GetStart() const { return m_nStart; }
    void SetStart(int start) { m_nStart = start; }
    int GetByteCount() const { return m_nByteCount; }
    void SetByteCount(int count) { m_nByteCount = count; }
    void AddByteCount(int count) { m_nByteCount += count; }
    int GetEnd() const { return m_nStart + m_nByteCount; }
    void Clear() { m_nStart = m_nByteCount = 0; }

private:
    int m_nStart = 0;
    int m_nByteCount = 0;
};
