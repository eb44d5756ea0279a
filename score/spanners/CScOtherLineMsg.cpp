#include "score/spanners/CScOtherLineMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"

CScOtherLineMsg::CScOtherLineMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kOtherLine);
}

void CScOtherLineMsg::SetStickHeight(short height)
{
    ChangeMember<short>(this, kPropStickHeight, m_nStickHeight, height);
}

void CScOtherLineMsg::CopyData(CScObject* other)
{
    CScMultiBarMsg::CopyData(other);
    if (auto* source = qobject_cast<CScOtherLineMsg*>(other))
        m_nStickHeight = source->m_nStickHeight;
}

void CScOtherLineMsg::SetProperty(int id, const void* value)
{
    if (id == kPropStickHeight)
        m_nStickHeight = *static_cast<const short*>(value);
    else
        CScMultiBarMsg::SetProperty(id, value);
}

bool CScOtherLineMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) == kPropStickHeight)
        return ScStreamReadValue<qint16>(device, &m_nStickHeight);
    return CScMultiBarMsg::ReadProperty(device, tag, context);
}

bool CScOtherLineMsg::WriteProperties(QIODevice* device, void* context)
{
    if (m_nStickHeight != 0 && !ScTagged::Write<qint16>(device, kPropStickHeight, m_nStickHeight))
        return false;
    return CScMultiBarMsg::WriteProperties(device, context);
}
