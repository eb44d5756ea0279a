#pragma once

#include "score/spacing/KF_IVector.h"
#include "score/spacing/KF_List.h"
#include "score/spacing/KF_NodePool.h"

class CScObject;

// A sparse index over the objects attached to one spring: lists of positions in the spring's attached-object
// list, grouped under integer keys, so that the objects of two neighbouring springs can be compared key by
// key instead of all against all. Registration stores nothing at present (no key is defined for an object
// yet), so every collider stays empty and no spacing result depends on it; springs own, copy and delete it
// all the same. The index owns its lists.
class CScSpringCollider
{
public:
    KF_POOLED_ALLOCATION

    CScSpringCollider() = default;
    CScSpringCollider(const CScSpringCollider&) = delete;
    CScSpringCollider& operator=(const CScSpringCollider&) = delete;
    virtual ~CScSpringCollider() = default;

    // Registration of an object and its position in the spring's list: stores nothing.
    virtual void AddObject(CScObject* pObject, void* pos);
    // Removes the position from every key's list; a list left empty is taken out and deleted.
    virtual void RemoveObject(CScObject* pObject, void* pos);
    // Steps through the keys that hold a list in both colliders, ascending. A cursor of INT_MIN starts at
    // this collider's lowest key. Each call answers 0 and sets the two lists of the next common key, or both
    // null when the cursor has run out; the caller loops until the cursor is INT_MIN. pOther may be null.
    virtual int NextCommonEntry(int& nCursor, const CScSpringCollider* pOther, KF_List<void*>*& pMine,
                                KF_List<void*>*& pTheirs) const;

    const KF_IVector<KF_List<void*>>& GetIndex() const { return m_index; }

private:
    KF_IVector<KF_List<void*>> m_index{1};
};
