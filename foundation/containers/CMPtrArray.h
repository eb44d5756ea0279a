#pragma once

#include <QVector>

// The array of untyped pointers that holds most of the program's object lists. It never deletes what its
// pointers point to. Reads outside the array give null and writes outside it do nothing. Copies share storage
// until one of them changes; appending is amortised constant time.
class CMPtrArray : public QVector<void*>
{
public:
    CMPtrArray() = default;

    int GetSize() const { return size(); }
    int GetUpperBound() const { return size() - 1; }
    // Shrinks from the end or grows with null pointers; a negative size is ignored. The growth step is
    // accepted for the callers' sake and has no effect.
    void SetSize(int nNewSize, int nGrowBy = -1);
    void RemoveAll() { clear(); }

    void* GetAt(int nIndex) const { return uint(nIndex) < uint(size()) ? constData()[nIndex] : nullptr; }
    void* operator[](int nIndex) const { return GetAt(nIndex); }
    // The slot itself, with no range test.
    void*& operator[](int nIndex) { return QVector<void*>::operator[](nIndex); }
    void SetAt(int nIndex, void* pElement)
    {
        if (uint(nIndex) < uint(size()))
            data()[nIndex] = pElement;
    }
    // Grows with null pointers up to the index when needed; a negative index is ignored.
    void SetAtGrow(int nIndex, void* pElement);
    int Add(void* pElement)
    {
        append(pElement);
        return size() - 1;
    }
    // The index already holding the pointer; when there is none the pointer is appended and the result is -1.
    int AddUnique(void* pElement);
    // Appends the other array's pointers and returns the size before; appending the array to itself changes
    // nothing and returns its size.
    int Append(const CMPtrArray& src);
    void Copy(const CMPtrArray& src) { QVector<void*>::operator=(src); }

    // Requests outside the array (negative values, a range past the end) are ignored.
    void RemoveAt(int nIndex, int nCount = 1);
    void InsertAt(int nIndex, void* pElement, int nCount = 1);
    // Element k of the other array lands at nIndex + k; the other array may be this one.
    void InsertAt(int nIndex, const CMPtrArray* pNewArray);

    // Read-only view of the storage, valid until the array changes.
    void* const* GetData() const { return constData(); }
    // The lowest index holding the pointer, or -1.
    int Find(const void* pElement) const;
    // Exchanges two pointers; nothing happens unless both indexes lie inside the array.
    void Swap(int nIndex1, int nIndex2);
};
