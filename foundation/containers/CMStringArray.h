#pragma once

#include "foundation/containers/CMValueArray.h"
#include "foundation/core/CMString.h"

// A value array of strings; reads outside the array, also through operator[] const, give the neutral value.
class CMStringArray : public CMValueArray<CMString>
{
public:
    CMStringArray() = default;

    using CMValueArray::operator[];
    CMString operator[](int index) const { return GetAt(index); }

    // Appends copies of other's elements and returns the size before; the array itself is not appended.
    int Append(const CMStringArray& other);
    void Copy(const CMStringArray& other) { *this = other; }
    void InsertAt(int index, const CMString& element, int count = 1)
    {
        CMValueArray::InsertAt(index, element, count);
    }
    void InsertAt(int index, const CMStringArray* other) { InsertArrayAt(index, other); }

    // Lowest index of a string equal to text (exact comparison), or -1.
    int Find(const CMString& text) const;
};
