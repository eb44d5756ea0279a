#pragma once

#include "foundation/containers/CMValueArray.h"
#include "foundation/core/CMPoint.h"

// A value array of points; reads outside the array, also through operator[] const, give the neutral value.
class CMPointArray : public CMValueArray<CMPoint>
{
public:
    CMPointArray() = default;

    using CMValueArray::operator[];
    CMPoint operator[](int index) const { return GetAt(index); }

    // Appends copies of other's elements and returns the size before; the array itself is not appended.
    int Append(const CMPointArray& other);
    void Copy(const CMPointArray& other) { *this = other; }
    void InsertAt(int index, const CMPoint& element, int count = 1)
    {
        CMValueArray::InsertAt(index, element, count);
    }
    void InsertAt(int index, const CMPointArray* other) { InsertArrayAt(index, other); }
};
