#include "score/barsymbols/CScMeasReprizeMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"

CScMeasReprizeMsg::CScMeasReprizeMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kMeasReprize);
}

void CScMeasReprizeMsg::SetKind(unsigned char kind)
{
    if (kind > 1)
        return;
    ChangeMember<unsigned char>(this, kPropKind, m_nKind, kind);
}

void CScMeasReprizeMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScMeasReprizeMsg*>(other))
        m_nKind = source->m_nKind;
}

void CScMeasReprizeMsg::SetProperty(int id, const void* value)
{
    if (id == kPropKind)
        m_nKind = *static_cast<const unsigned char*>(value);
    else
        CScObject::SetProperty(id, value);
}

bool CScMeasReprizeMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) != kPropKind)
        return CScObject::ReadProperty(device, tag, context);
    quint8 kind = 0;
    if (!ScStreamReadValue<quint8>(device, &kind) || kind > 1)
        return false;
    m_nKind = kind;
    return true;
}

bool CScMeasReprizeMsg::WriteProperties(QIODevice* device, void* context)
{
    if (m_nKind != 0 && !ScTagged::Write<quint8>(device, kPropKind, m_nKind))
        return false;
    return CScObject::WriteProperties(device, context);
}
