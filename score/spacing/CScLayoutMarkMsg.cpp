#include "score/spacing/CScLayoutMarkMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"

#include <QIODevice>

CScLayoutMarkMsg::CScLayoutMarkMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kLayoutMark);
}

void CScLayoutMarkMsg::SetKind(unsigned char kind)
{
    ChangeMember<unsigned char>(this, kPropKind, m_nKind, kind);
}

void CScLayoutMarkMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScLayoutMarkMsg*>(other))
        m_nKind = source->m_nKind;
}

void CScLayoutMarkMsg::SetProperty(int id, const void* value)
{
    if (id == kPropKind && value) {
        m_nKind = *static_cast<const unsigned char*>(value);
        return;
    }
    CScObject::SetProperty(id, value);
}

bool CScLayoutMarkMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) == kPropKind)
        return ScStreamReadValue<quint8>(device, &m_nKind);
    return CScObject::ReadProperty(device, tag, context);
}

bool CScLayoutMarkMsg::WriteProperties(QIODevice* device, void* context)
{
    return device->putChar(static_cast<char>(kPropKind)) && ScStreamWriteValue<quint8>(device, m_nKind) &&
           CScObject::WriteProperties(device, context);
}
