#include "score/spanners/CScCrescendoMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"

CScCrescendoMsg::CScCrescendoMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kCrescendo);
}

void CScCrescendoMsg::SetClosed(bool closed)
{
    ChangeMember<bool>(this, kPropClosed, m_bClosed, closed);
}

void CScCrescendoMsg::SetGapWidth(short width)
{
    ChangeMember<short>(this, kPropGapWidth, m_nGapWidth, width);
}

void CScCrescendoMsg::CopyData(CScObject* other)
{
    CScMultiBarMsg::CopyData(other);
    if (auto* source = qobject_cast<CScCrescendoMsg*>(other)) {
        m_bClosed = source->m_bClosed;
        m_nGapWidth = source->m_nGapWidth;
    }
}

void CScCrescendoMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropClosed:
        m_bClosed = *static_cast<const bool*>(value);
        break;
    case kPropGapWidth:
        m_nGapWidth = *static_cast<const short*>(value);
        break;
    default:
        CScMultiBarMsg::SetProperty(id, value);
    }
}

bool CScCrescendoMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropClosed: {
        quint8 closed = 0;
        if (!ScStreamReadValue<quint8>(device, &closed))
            return false;
        m_bClosed = closed != 0;
        return true;
    }
    case kPropGapWidth:
        return ScStreamReadValue<qint16>(device, &m_nGapWidth);
    default:
        return CScMultiBarMsg::ReadProperty(device, tag, context);
    }
}

bool CScCrescendoMsg::WriteProperties(QIODevice* device, void* context)
{
    if ((m_bClosed && !ScTagged::Write<quint8>(device, kPropClosed, 1)) ||
        (m_nGapWidth != 0 && !ScTagged::Write<qint16>(device, kPropGapWidth, m_nGapWidth)))
        return false;
    return CScMultiBarMsg::WriteProperties(device, context);
}
