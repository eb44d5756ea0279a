#include "score/texts/CScTextMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"

CScTextMsg::CScTextMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kText);
}

void CScTextMsg::SetKind(unsigned char kind)
{
    if (kind == m_nKind)
        return;
    ChangeMember<unsigned char>(this, kPropKind, m_nKind, kind);
}

void CScTextMsg::SetProperty(int id, const void* value)
{
    if (id == kPropKind) {
        m_nKind = *static_cast<const unsigned char*>(value);
        return;
    }
    CScObject::SetProperty(id, value);
}
