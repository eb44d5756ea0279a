/*
 * Appends, shifts and compares whole sets of rectangles.
 */
#include "foundation/containers/CMRectArray.h"

int CMRectArray::Append(const CMRectArray& other)
{
    const int oldSize = size();
    if (&other != this)
        append(other);
    return oldSize;
}

void CMRectArray::OffsetRects(const CMPoint& d)
{
    // Iterating for writing detaches storage shared with copies, so those keep their old
    // positions.
    for (CMRect& rect : *this)
        rect.OffsetRect(d);
}

int CMRectArray::GetMaxHorizontalOverlap(const CMRectArray* a, const CMRectArray* b)
{
    int overlap = 0;
    if (!a || !b)
        return overlap;
    // Each pair is compared; starting from 0 means a negative overlap does not count.
    for (const CMRect& r : *a)
        for (const CMRect& s : *b)
            overlap = qMax(overlap, r.GetHorizontalOverlap(s));
    return overlap;
}
