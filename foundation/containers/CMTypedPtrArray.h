#pragma once

#include "foundation/containers/CMPtrArray.h"

// A typed face over a pointer array for one pointer type (CMTypedPtrArray<CMPtrArray, CScAction*>). It adds
// no data; its members only convert between the pointer type and void*. Size, removal and searching are the
// base's.
template <class BASE_CLASS, class TYPE> class CMTypedPtrArray : public BASE_CLASS
{
public:
    using BASE_CLASS::InsertAt;

    TYPE GetAt(int nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
    TYPE operator[](int nIndex) const { return GetAt(nIndex); }
    // The slot itself, with no range test; unshares the storage.
    TYPE& operator[](int nIndex) { return reinterpret_cast<TYPE&>(BASE_CLASS::operator[](nIndex)); }
    int Add(TYPE pElement) { return BASE_CLASS::Add(ToVoid(pElement)); }
    void SetAt(int nIndex, TYPE pElement) { BASE_CLASS::SetAt(nIndex, ToVoid(pElement)); }
    void InsertAt(int nIndex, TYPE pElement, int nCount = 1)
    {
        BASE_CLASS::InsertAt(nIndex, ToVoid(pElement), nCount);
    }

private:
    // Pointers to constant objects are held like any other; the constness comes back with GetAt.
    static void* ToVoid(TYPE pElement) { return const_cast<void*>(static_cast<const void*>(pElement)); }
};
