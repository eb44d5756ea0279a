#pragma once

#include "score/core/CScObject.h"

#include <QPointer>

// One record of an undo action. The records of one action form a doubly linked chain in the order they were
// added; undo walks it backwards, redo forwards. The base record only carries ownership: a record of type
// created, deleted or removed decides when its object is destroyed (the undo manager does that), while the
// links that undoing a creation or deletion must restore are separate link-change records of the same action.
class CScAction
{
public:
    enum RecordType : short
    {
        kCreated = 0,
        kDeleted = 1,
        kRemoved = 2,
        kChanged = 3,
    };

    CScAction(CScObject* object, short recordType);
    virtual ~CScAction();
    CScAction(const CScAction&) = delete;
    CScAction& operator=(const CScAction&) = delete;

    // Writes the record's values back: the value before the action when undo is true, after it otherwise.
    // False when the record could not be applied (the failure has been reported to the debug output); an
    // object that no longer exists is not a failure, the record then has nothing to do.
    virtual bool DoAction(bool undo, bool unused);

    CScObject* GetObject() const { return m_pObject.data(); }
    short GetRecordType() const { return m_nRecordType; }

    CScAction* GetNextAction() const { return m_pNext; }
    CScAction* GetPrevAction() const { return m_pPrev; }
    void SetNextAction(CScAction* next) { m_pNext = next; }
    void SetPrevAction(CScAction* prev) { m_pPrev = prev; }

private:
    QPointer<CScObject> m_pObject;
    short m_nRecordType;
    CScAction* m_pNext = nullptr;
    CScAction* m_pPrev = nullptr;
};
