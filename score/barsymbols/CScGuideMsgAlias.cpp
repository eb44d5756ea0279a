#include "score/barsymbols/CScGuideMsgAlias.h"

#include "score/barsymbols/CScGuideMsg.h"
#include "score/core/CScTypedChangeAction.h"

CScGuideMsgAlias::CScGuideMsgAlias(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(kKind);
}

CScGuideMsg* CScGuideMsgAlias::GetOriginalMsg() const
{
    return qobject_cast<CScGuideMsg*>(m_pOriginalMsg.data());
}

void CScGuideMsgAlias::SetOriginalMsg(CScObject* symbol)
{
    ChangeObject<CScObject*>(this, kPropOriginalMsg, m_pOriginalMsg.data(), symbol);
    m_pOriginalMsg = symbol;
}

void CScGuideMsgAlias::SetProperty(int id, const void* value)
{
    if (id == kPropOriginalMsg) {
        m_pOriginalMsg = *static_cast<CScObject* const*>(value);
        return;
    }
    CScObject::SetProperty(id, value);
}
