#include "foundation/containers/CMWordArray.h"

void CMWordArray::Append(const CMWordArray& other)
{
    // A copy first, so that appending the array to itself reads the elements it had before.
    const QVector<short> source(other);
    append(source);
}
