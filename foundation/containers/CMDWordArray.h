#pragma once

#include "foundation/containers/CMValueArray.h"

// A value array of unsigned 32-bit numbers. operator[] is the base container's, without a range test.
class CMDWordArray : public CMValueArray<unsigned int>
{
public:
    CMDWordArray() = default;

    // Appends copies of other's elements; appending the array to itself doubles it.
    void Append(const CMDWordArray& other);
    void Copy(const CMDWordArray& other) { *this = other; }
    void InsertAt(int index, unsigned int element, int count = 1)
    {
        CMValueArray::InsertAt(index, element, count);
    }
    void InsertAt(int index, const CMDWordArray* other) { InsertArrayAt(index, other); }
    // Makes the storage this array's own; valid until the array next changes.
    unsigned int* GetData() { return data(); }
};
