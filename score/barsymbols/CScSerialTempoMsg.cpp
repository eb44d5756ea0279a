#include "score/barsymbols/CScSerialTempoMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"

#include <QIODevice>

namespace {

bool WriteTempo(QIODevice* device, int tag, short tempo)
{
    return device->putChar(static_cast<char>(tag)) && ScStreamWriteValue<qint16>(device, tempo);
}

} // namespace

CScSerialTempoMsg::CScSerialTempoMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kSerialTempo);
}

void CScSerialTempoMsg::SetStartTempo(short tempo)
{
    if (tempo == m_nStartTempo)
        return;
    ChangeMember<short>(this, kPropStartTempo, m_nStartTempo, tempo);
}

void CScSerialTempoMsg::SetEndTempo(short tempo)
{
    if (tempo == m_nEndTempo)
        return;
    ChangeMember<short>(this, kPropEndTempo, m_nEndTempo, tempo);
}

void CScSerialTempoMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropStartTempo:
        m_nStartTempo = *static_cast<const short*>(value);
        return;
    case kPropEndTempo:
        m_nEndTempo = *static_cast<const short*>(value);
        return;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScSerialTempoMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropStartTempo:
        return ScStreamReadValue<qint16>(device, &m_nStartTempo);
    case kPropEndTempo:
        return ScStreamReadValue<qint16>(device, &m_nEndTempo);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScSerialTempoMsg::WriteProperties(QIODevice* device, void* context)
{
    if (!WriteTempo(device, kPropStartTempo, m_nStartTempo) ||
        !WriteTempo(device, kPropEndTempo, m_nEndTempo))
        return false;
    return CScObject::WriteProperties(device, context);
}
