#pragma once

#include "score/core/CScObject.h"

// A small score object that stands for another object (a staff name shown in a system, a spanner's piece in
// a later bar). The original is a guarded pointer and is not part of the stream form: an alias read from a
// stream stands for nothing until its owner links it again.
class CScObjectAlias : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropOriginalObject = 50,
    };

    Q_INVOKABLE explicit CScObjectAlias(CScObject* superObject);

    CScObject* GetOriginalObject() const { return m_pOriginalObject.data(); }
    virtual void SetOriginalObject(CScObject* object);

    void SetProperty(int id, const void* value) override;
    // An alias is never cloned and never taken by a rubber-band selection.
    CScObject* Clone(CScObject* super) override;
    void IntersectsRect(CMRect rect) override;
    // The name of the object it stands for; its own (empty) name without one.
    CMString GetKindName() override;

    CScObjectAlias& operator=(CScObjectAlias& other);

private:
    QPointer<CScObject> m_pOriginalObject;
};
