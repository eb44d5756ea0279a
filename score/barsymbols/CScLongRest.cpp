#include "score/barsymbols/CScLongRest.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"

CScLongRest::CScLongRest(CScObject* superObject) : CScGuideMsg(superObject)
{
    SetObjectKind(ScKind::kLongRest);
}

void CScLongRest::SetBarCount(short count)
{
    ChangeMember<short>(this, kPropBarCount, m_nBarCount, count);
}

void CScLongRest::SetMergedBarCount(short count)
{
    ChangeMember<short>(this, kPropMergedBarCount, m_nMergedBarCount, count);
}

void CScLongRest::CopyData(CScObject* other)
{
    CScGuideMsg::CopyData(other);
    if (auto* source = qobject_cast<CScLongRest*>(other)) {
        m_nBarCount = source->m_nBarCount;
        m_nMergedBarCount = source->m_nMergedBarCount;
    }
}

void CScLongRest::SetProperty(int id, const void* value)
{
    if (id == kPropMergedBarCount) {
        m_nMergedBarCount = *static_cast<const short*>(value);
        return;
    }
    if (id == kPropBarCount) {
        m_nBarCount = *static_cast<const short*>(value);
        return;
    }
    CScGuideMsg::SetProperty(id, value);
}
