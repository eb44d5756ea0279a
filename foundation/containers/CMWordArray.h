#pragma once

#include "foundation/containers/CMValueArray.h"

// A value array of signed 16-bit numbers. operator[] is the base container's, without a range test.
class CMWordArray : public CMValueArray<short>
{
public:
    CMWordArray() = default;

    // Appends copies of other's elements; appending the array to itself doubles it.
    void Append(const CMWordArray& other);
    void Copy(const CMWordArray& other) { *this = other; }
    void InsertAt(int index, short element, int count = 1) { CMValueArray::InsertAt(index, element, count); }
    void InsertAt(int index, const CMWordArray* other) { InsertArrayAt(index, other); }
    // Makes the storage this array's own; valid until the array next changes.
    short* GetData() { return data(); }
};
