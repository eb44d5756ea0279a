#include "foundation/containers/CMDWordArray.h"

void CMDWordArray::Append(const CMDWordArray& other)
{
    // A copy first, so that appending the array to itself reads the elements it had before.
    const QVector<unsigned int> source(other);
    append(source);
}
