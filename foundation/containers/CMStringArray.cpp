/*
 * Appends and searches strings; Find compares them one by one from index 0, so its cost grows with
 * the size.
 */
#include "foundation/containers/CMStringArray.h"

int CMStringArray::Append(const CMStringArray& other)
{
    const int oldSize = size();
    if (&other != this)
        append(other);
    return oldSize;
}

int CMStringArray::Find(const CMString& text) const
{
    for (int i = 0; i < size(); ++i)
        if (at(i) == text)
            return i;
    return -1;
}
