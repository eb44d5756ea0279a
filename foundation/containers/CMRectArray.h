#pragma once

#include "foundation/containers/CMValueArray.h"
#include "foundation/core/CMRect.h"

// A value array of rectangles; reads outside the array, also through operator[] const, give the neutral
// value.
class CMRectArray : public CMValueArray<CMRect>
{
public:
    CMRectArray() = default;

    using CMValueArray::operator[];
    CMRect operator[](int index) const { return GetAt(index); }

    // Appends copies of other's elements and returns the size before; the array itself is not appended.
    int Append(const CMRectArray& other);
    void Copy(const CMRectArray& other) { *this = other; }
    void InsertAt(int index, const CMRect& element, int count = 1)
    {
        CMValueArray::InsertAt(index, element, count);
    }
    void InsertAt(int index, const CMRectArray* other) { InsertArrayAt(index, other); }

    // Moves every rectangle by d.
    void OffsetRects(const CMPoint& d);
    // The largest CMRect::GetHorizontalOverlap of a rectangle of a with one of b; 0 when either is null or
    // empty.
    static int GetMaxHorizontalOverlap(const CMRectArray* a, const CMRectArray* b);
};
