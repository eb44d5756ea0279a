/*
 * Forwards to another object through a guarded link: the setter hands the old and new link to
 * ChangeObject before storing, while SetProperty stores a given value directly.
 */
#include "score/core/CScObjectAlias.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"

CScObjectAlias::CScObjectAlias(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kAlias);
}

void CScObjectAlias::SetOriginalObject(CScObject* object)
{
    ChangeObject<CScObject*>(this, kPropOriginalObject, m_pOriginalObject.data(), object);
    m_pOriginalObject = object;
}

void CScObjectAlias::SetProperty(int id, const void* value)
{
    if (id == kPropOriginalObject) {
        // A null value leaves the link alone; clearing it takes a pointer to a null CScObject*.
        if (value)
            m_pOriginalObject = *static_cast<CScObject* const*>(value);
        return;
    }
    CScObject::SetProperty(id, value);
}

CScObject* CScObjectAlias::Clone(CScObject*)
{
    return nullptr;
}

void CScObjectAlias::IntersectsRect(CMRect) {}

CMString CScObjectAlias::GetKindName()
{
    // The guarded pointer reads null once the original is destroyed, hence the fallback.
    CScObject* original = m_pOriginalObject.data();
    return original ? original->GetKindName() : CScObject::GetKindName();
}

CScObjectAlias& CScObjectAlias::operator=(CScObjectAlias& other)
{
    CopyBaseData(&other);
    m_pOriginalObject = other.m_pOriginalObject;
    return *this;
}
