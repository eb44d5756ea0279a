/*
 * Base of the property-change records: it stores the property id and replays values through
 * SetProperty without letting exceptions escape.
 */
#include "score/core/CScChangeAction.h"
#include "score/core/ScoreLog.h"

#include "score/core/CScObject.h"

#include <QDebug>

CScChangeAction::CScChangeAction(CScObject* object, int propertyId)
    : CScAction(object, kChanged), m_nPropertyID(propertyId)
{
}

bool CScChangeAction::ApplyRecordedValue(CScObject* object, int propertyId, const void* value,
                                         const char* message)
{
    // A vanished object counts as success, not as a failed step.
    if (!object)
        return true;
    try {
        object->SetProperty(propertyId, value);
    } catch (...) {
        qCWarning(lcScore).noquote() << message;
        return false;
    }
    return true;
}
