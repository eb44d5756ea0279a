#include "score/notemarks/CScNoteMarkMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"

CScNoteMarkMsg::CScNoteMarkMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kNoteMark);
}

void CScNoteMarkMsg::SetKind(short kind)
{
    ChangeMember<short>(this, kPropKind, m_nKind, kind);
}

void CScNoteMarkMsg::SetSizePercent(short percent)
{
    ChangeMember<short>(this, kPropSizePercent, m_nSizePercent, percent);
}

void CScNoteMarkMsg::SetVoice(unsigned char voice)
{
    ChangeMember<unsigned char>(this, kPropVoice, m_nVoice, voice);
}

void CScNoteMarkMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScNoteMarkMsg*>(other)) {
        m_nKind = source->m_nKind;
        m_nSizePercent = source->m_nSizePercent;
        m_nVoice = source->m_nVoice;
    }
}

void CScNoteMarkMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropKind:
        m_nKind = *static_cast<const short*>(value);
        return;
    case kPropSizePercent:
        m_nSizePercent = *static_cast<const short*>(value);
        return;
    case kPropVoice:
        m_nVoice = *static_cast<const unsigned char*>(value);
        return;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScNoteMarkMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropKind:
        return ScStreamReadValue<qint16>(device, &m_nKind);
    case kPropSizePercent:
        return ScStreamReadValue<qint16>(device, &m_nSizePercent);
    case kPropVoice:
        return ScStreamReadValue<quint8>(device, &m_nVoice);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScNoteMarkMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if (m_nKind != 0 && !Write<qint16>(device, kPropKind, m_nKind))
        return false;
    if (m_nSizePercent != 100 && !Write<qint16>(device, kPropSizePercent, m_nSizePercent))
        return false;
    if (m_nVoice != 0 && !Write<quint8>(device, kPropVoice, m_nVoice))
        return false;
    return CScObject::WriteProperties(device, context);
}
