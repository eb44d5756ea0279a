#include "score/spanners/CSc8VABMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"

CSc8VABMsg::CSc8VABMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::k8VAB);
}

int CSc8VABMsg::GetTransposition() const
{
    switch (m_nKind) {
    case 1:
        return -12;
    case 3:
    case 4:
        return 24;
    case 5:
        return -24;
    default:
        return 12;
    }
}

void CSc8VABMsg::SetKind(unsigned char kind)
{
    ChangeMember<unsigned char>(this, kPropKind, m_nKind, kind);
}

void CSc8VABMsg::SetStickHeight(short height)
{
    ChangeMember<short>(this, kPropStickHeight, m_nStickHeight, height);
}

void CSc8VABMsg::CopyData(CScObject* other)
{
    CScMultiBarMsg::CopyData(other);
    if (auto* source = qobject_cast<CSc8VABMsg*>(other)) {
        m_nKind = source->m_nKind;
        m_nStickHeight = source->m_nStickHeight;
    }
}

void CSc8VABMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropKind:
        m_nKind = *static_cast<const unsigned char*>(value);
        break;
    case kPropStickHeight:
        m_nStickHeight = *static_cast<const short*>(value);
        break;
    default:
        CScMultiBarMsg::SetProperty(id, value);
    }
}

bool CSc8VABMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropKind:
        return ScStreamReadValue<quint8>(device, &m_nKind);
    case kPropStickHeight:
        return ScStreamReadValue<qint16>(device, &m_nStickHeight);
    default:
        return CScMultiBarMsg::ReadProperty(device, tag, context);
    }
}

bool CSc8VABMsg::WriteProperties(QIODevice* device, void* context)
{
    if (!ScTagged::Write<quint8>(device, kPropKind, m_nKind) ||
        (m_nStickHeight != 0 && !ScTagged::Write<qint16>(device, kPropStickHeight, m_nStickHeight)))
        return false;
    return CScMultiBarMsg::WriteProperties(device, context);
}
