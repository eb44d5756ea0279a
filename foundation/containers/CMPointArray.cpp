/*
 * Appends points in bulk; a self-append leaves the size unchanged.
 */
#include "foundation/containers/CMPointArray.h"

int CMPointArray::Append(const CMPointArray& other)
{
    const int oldSize = size();
    if (&other != this)
        append(other);
    return oldSize;
}
