/*
 * Implements the base undo record, whose DoAction changes nothing and reports success.
 */
#include "score/core/CScAction.h"

#include "score/core/CScObject.h"

CScAction::CScAction(CScObject* object, short recordType) : m_pObject(object), m_nRecordType(recordType) {}

CScAction::~CScAction() = default;

bool CScAction::DoAction(bool, bool)
{
    return true;
}
