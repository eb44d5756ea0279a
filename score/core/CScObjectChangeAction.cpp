/*
 * Undoes or redoes a link change by picking the old or the new guarded pointer and handing it to
 * ApplyRecordedValue.
 */
#include "score/core/CScObjectChangeAction.h"

#include "score/core/CScObject.h"

CScObjectChangeAction::CScObjectChangeAction(CScObject* object, int propertyId, CScObject* oldObject,
                                             CScObject* newObject)
    : CScChangeAction(object, propertyId), m_pOldObject(oldObject), m_pNewObject(newObject)
{
}

bool CScObjectChangeAction::DoAction(bool undo, bool)
{
    // A local is needed because the value is passed on by address.
    CScObject* value = undo ? m_pOldObject.data() : m_pNewObject.data();
    return ApplyRecordedValue(GetObject(), GetPropertyID(), &value,
                              "Exception in CScObjectChangeAction::DoAction when accessing values");
}
