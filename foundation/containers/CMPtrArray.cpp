/*
 * Edits a QVector of pointers by index, turning requests outside the array into no-ops before they
 * reach QVector, which requires valid indexes.
 */
#include "foundation/containers/CMPtrArray.h"

#include <algorithm>
#include <cstring>

void CMPtrArray::SetSize(int nNewSize, int nGrowBy)
{
    (void)nGrowBy;
    if (nNewSize >= 0)
        resize(nNewSize);
}

void CMPtrArray::SetAtGrow(int nIndex, void* pElement)
{
    if (nIndex < 0)
        return;
    // Index 5 on an array of size 2 resizes it to 6, leaving slots 2 to 4 null.
    if (nIndex >= size())
        resize(nIndex + 1);
    data()[nIndex] = pElement;
}

int CMPtrArray::AddUnique(void* pElement)
{
    const int nIndex = Find(pElement);
    if (nIndex >= 0)
        return nIndex;
    append(pElement);
    return -1;
}

int CMPtrArray::Append(const CMPtrArray& src)
{
    const int nOldSize = size();
    if (&src != this)
        append(src);
    return nOldSize;
}

void CMPtrArray::RemoveAt(int nIndex, int nCount)
{
    // Comparing with size() - nIndex avoids overflow in nIndex + nCount. With size 5, index 3 and
    // count 3, nothing is removed, not even the two elements that exist.
    if (nIndex < 0 || nCount < 0 || nIndex > size() || nCount > size() - nIndex)
        return;
    if (nCount > 0)
        remove(nIndex, nCount);
}

void CMPtrArray::InsertAt(int nIndex, void* pElement, int nCount)
{
    if (nIndex < 0 || nIndex > size() || nCount <= 0)
        return;
    insert(nIndex, nCount, pElement);
}

void CMPtrArray::InsertAt(int nIndex, const CMPtrArray* pNewArray)
{
    if (!pNewArray || nIndex < 0 || nIndex > size() || pNewArray->isEmpty())
        return;
    // A shared copy keeps the source intact when it is this array.
    const QVector<void*> source(*pNewArray);
    // Nulls open the gap first; data() is fetched afterwards because the insertion may move the
    // storage.
    insert(nIndex, source.size(), nullptr);
    std::memcpy(data() + nIndex, source.constData(), sizeof(void*) * size_t(source.size()));
}

int CMPtrArray::Find(const void* pElement) const
{
    const auto pBegin = constData();
    const auto pEnd = pBegin + size();
    const auto pFound = std::find(pBegin, pEnd, pElement);
    return pFound == pEnd ? -1 : int(pFound - pBegin);
}

void CMPtrArray::Swap(int nIndex1, int nIndex2)
{
    // As unsigned numbers, negative indexes become huge, so one comparison covers both ends.
    if (uint(nIndex1) >= uint(size()) || uint(nIndex2) >= uint(size()))
        return;
    void** pSlots = data();
    std::swap(pSlots[nIndex1], pSlots[nIndex2]);
}
