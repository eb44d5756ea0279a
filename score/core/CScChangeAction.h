#pragma once

#include "score/core/CScAction.h"

// A record of one changed property of one object (record type "changed"). The typed records keep the old and
// the new value; this base keeps the property id they are written back under.
class CScChangeAction : public CScAction
{
public:
    CScChangeAction(CScObject* object, int propertyId);

    int GetPropertyID() const { return m_nPropertyID; }

protected:
    // Writes one value back through the object's SetProperty. Nothing for an object that no longer exists. An
    // exception escaping SetProperty is caught, the message is written to the debug output and the answer is
    // false, so that the undo manager goes on with the other records and reports the failed step.
    static bool ApplyRecordedValue(CScObject* object, int propertyId, const void* value, const char* message);

private:
    int m_nPropertyID;
};
