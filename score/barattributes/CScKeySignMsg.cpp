#include "score/barattributes/CScKeySignMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"

CScKeySignMsg::CScKeySignMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kKeySign);
}

void CScKeySignMsg::SetKey(unsigned char kind, unsigned char count)
{
    if (kind != 1 && kind != 2)
        kind = 0;
    if (count > 7)
        count = 7;
    ChangeMember<unsigned char>(this, kPropAcciKind, m_nAcciKind, kind);
    ChangeMember<unsigned char>(this, kPropAcciCount, m_nAcciCount, count);
}

void CScKeySignMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScKeySignMsg*>(other)) {
        m_nAcciKind = source->m_nAcciKind;
        m_nAcciCount = source->m_nAcciCount;
    }
}

void CScKeySignMsg::SetProperty(int id, const void* value)
{
    if (id == kPropAcciKind)
        m_nAcciKind = *static_cast<const unsigned char*>(value);
    else if (id == kPropAcciCount)
        m_nAcciCount = *static_cast<const unsigned char*>(value);
    else
        CScObject::SetProperty(id, value);
}

bool CScKeySignMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropAcciKind:
        return ScStreamReadValue<quint8>(device, &m_nAcciKind);
    case kPropAcciCount:
        if (!ScStreamReadValue<quint8>(device, &m_nAcciCount))
            return false;
        // Seven accidentals is every step class; more would index past the key tables.
        return m_nAcciCount <= 7;
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScKeySignMsg::WriteProperties(QIODevice* device, void* context)
{
    if (m_nAcciKind != 0 && !ScTagged::Write<quint8>(device, kPropAcciKind, m_nAcciKind))
        return false;
    if (m_nAcciCount != 0 && !ScTagged::Write<quint8>(device, kPropAcciCount, m_nAcciCount))
        return false;
    return CScObject::WriteProperties(device, context);
}
