#include "score/barsymbols/CScTempoMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"

#include <QIODevice>

CScTempoMsg::CScTempoMsg(CScObject* superObject) : CScGuideMsg(superObject)
{
    SetObjectKind(ScKind::kTempo);
}

void CScTempoMsg::SetPlayValue(short tempo)
{
    if (tempo == m_nPlayValue)
        return;
    ChangeMember<short>(this, kPropPlayValue, m_nPlayValue, tempo);
    ResetCachedRect();
}

void CScTempoMsg::SetProperty(int id, const void* value)
{
    if (id == kPropPlayValue) {
        m_nPlayValue = *static_cast<const short*>(value);
        return;
    }
    CScGuideMsg::SetProperty(id, value);
}

bool CScTempoMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) == kPropPlayValue)
        return ScStreamReadValue<qint16>(device, &m_nPlayValue);
    return CScGuideMsg::ReadProperty(device, tag, context);
}

bool CScTempoMsg::WriteProperties(QIODevice* device, void* context)
{
    if (!device->putChar(static_cast<char>(kPropPlayValue)) ||
        !ScStreamWriteValue<qint16>(device, m_nPlayValue))
        return false;
    return CScGuideMsg::WriteProperties(device, context);
}
