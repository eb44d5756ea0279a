#pragma once

#include "score/core/CScActionManager.h"
#include "score/core/CScChangeAction.h"
#include "score/core/CScObject.h"
#include "score/core/CScObjectChangeAction.h"

#include <utility>

// Recording of property changes. A recorded setter calls ChangeObject with the object, the property id, the
// value the property has now and the value it is about to store, and stores the new value itself whatever the
// answer. Undo and redo write a stored value back through the object's SetProperty, which reads the untyped
// pointer as the type the class uses for that id: the T of every ChangeObject call for a property id must be
// that type.
//
// One open action holds at most one record per object, property id and value type: its old value is the value
// before the action's first change of the property, its new value the value after the last.

// The record of one property of value type T.
template <typename T> class CScTypedChangeAction : public CScChangeAction
{
public:
    CScTypedChangeAction(CScObject* object, int propertyId, T oldValue, T newValue)
        : CScChangeAction(object, propertyId), m_oldValue(std::move(oldValue)),
          m_newValue(std::move(newValue))
    {
    }

    bool DoAction(bool undo, bool) override
    {
        return ApplyRecordedValue(GetObject(), GetPropertyID(), undo ? &m_oldValue : &m_newValue,
                                  "Exception in DoAction when accessing values");
    }

    const T& GetOldValue() const { return m_oldValue; }
    const T& GetNewValue() const { return m_newValue; }
    void SetNewValue(T value) { m_newValue = std::move(value); }

private:
    T m_oldValue;
    T m_newValue;
};

namespace ScChangeDetail {

// The record class of a value type: object links are held as guarded pointers in their own record class.
template <typename T> struct RecordOf
{
    using Type = CScTypedChangeAction<T>;
};
template <> struct RecordOf<CScObject*>
{
    using Type = CScObjectChangeAction;
};

// Whether two values of a property count as unchanged. Every member type compares by its own equality
// (colours by their colour value, buffers by their bytes, strings by their code units).
template <typename T> bool IsUnchanged(const T& oldValue, const T& newValue)
{
    return oldValue == newValue;
}

} // namespace ScChangeDetail

// True when the open action needs a new record for this change. False when it needs none: an object created
// in this action needs no records of its values (undoing its creation removes it; its links 0 to 3 are still
// recorded), and an existing record of the same object, property id and value type takes the new value.
template <typename T>
bool CanAddChangeAction(CScActionManager* manager, CScObject* object, int propertyId, T newValue)
{
    using Record = typename ScChangeDetail::RecordOf<T>::Type;
    const QVector<CScAction*>* records = manager ? manager->GetOpenRecordsOf(object) : nullptr;
    if (!records)
        return true;
    for (CScAction* record : *records) {
        if (record->GetRecordType() == CScAction::kCreated && propertyId > CScObject::kPropFirstSubObject)
            return false;
        if (record->GetRecordType() != CScAction::kChanged)
            continue;
        if (static_cast<CScChangeAction*>(record)->GetPropertyID() != propertyId)
            continue;
        if (auto* typed = dynamic_cast<Record*>(record)) {
            typed->SetNewValue(std::move(newValue));
            return false;
        }
    }
    return true;
}

// Adds a record when the manager records, an action is open, the value changed and the open action has no
// record to merge it into. True when a new record was added.
template <typename T>
bool AddChangeAction(CScActionManager* manager, CScObject* object, int propertyId, T oldValue, T newValue)
{
    using Record = typename ScChangeDetail::RecordOf<T>::Type;
    if (!manager || !manager->GetActionRecordable() || !manager->IsActionOpen())
        return false;
    if (ScChangeDetail::IsUnchanged(oldValue, newValue))
        return false;
    if (!CanAddChangeAction<T>(manager, object, propertyId, newValue))
        return false;
    manager->AddAction(new Record(object, propertyId, std::move(oldValue), std::move(newValue)));
    return true;
}

// True when nothing had to be recorded because the object is not undoable or has no undo manager; otherwise
// AddChangeAction's answer.
template <typename T> bool ChangeObject(CScObject* object, int propertyId, T oldValue, T newValue)
{
    if (!object || object->IsNoUndoable())
        return true;
    CScActionManager* manager = object->GetActionManager();
    if (!manager)
        return true;
    return AddChangeAction<T>(manager, object, propertyId, std::move(oldValue), std::move(newValue));
}

// The common recorded setter: records the change of a member, then stores the new value in it.
template <typename T> void ChangeMember(CScObject* object, int propertyId, T& member, T newValue)
{
    // A value set again unchanged records nothing; layout passes set most values to what they were, and
    // finding the undo manager costs a walk up the tree.
    if (!ScChangeDetail::IsUnchanged(member, newValue))
        ChangeObject<T>(object, propertyId, member, newValue);
    member = std::move(newValue);
}
