#pragma once

#include "score/core/CScChangeAction.h"

// The record of a link property (super, previous, next object, first sub-object). Both values are guarded
// pointers: a linked object destroyed meanwhile is written back as a null link.
class CScObjectChangeAction : public CScChangeAction
{
public:
    CScObjectChangeAction(CScObject* object, int propertyId, CScObject* oldObject, CScObject* newObject);

    bool DoAction(bool undo, bool unused) override;

    CScObject* GetOldValue() const { return m_pOldObject.data(); }
    CScObject* GetNewValue() const { return m_pNewObject.data(); }
    void SetNewValue(CScObject* object) { m_pNewObject = object; }

private:
    QPointer<CScObject> m_pOldObject;
    QPointer<CScObject> m_pNewObject;
};
