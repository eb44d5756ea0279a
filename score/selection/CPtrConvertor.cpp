#include "score/selection/CPtrConvertor.h"

void CPtrConvertor::AddPair(CScObject* oldObject, CScObject* newObject)
{
    if (oldObject)
        m_pairs.insert(oldObject, newObject);
}

CScObject* CPtrConvertor::GetNewObject(CScObject* oldObject) const
{
    return m_pairs.value(oldObject, nullptr);
}
