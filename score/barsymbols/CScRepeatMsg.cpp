#include "score/barsymbols/CScRepeatMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"

CScRepeatMsg::CScRepeatMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kRepeat);
}

void CScRepeatMsg::SetKind(short kind)
{
    ChangeMember<short>(this, kPropKind, m_nKind, kind);
}

void CScRepeatMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScRepeatMsg*>(other))
        m_nKind = source->m_nKind;
}

void CScRepeatMsg::SetProperty(int id, const void* value)
{
    if (id == kPropKind) {
        m_nKind = *static_cast<const short*>(value);
        return;
    }
    CScObject::SetProperty(id, value);
}

bool CScRepeatMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) == kPropKind)
        return ScStreamReadValue<qint16>(device, &m_nKind);
    return CScObject::ReadProperty(device, tag, context);
}

bool CScRepeatMsg::WriteProperties(QIODevice* device, void* context)
{
    if (m_nKind != 0 && !ScTagged::Write<qint16>(device, kPropKind, m_nKind))
        return false;
    return CScObject::WriteProperties(device, context);
}
