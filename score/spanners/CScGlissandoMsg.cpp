#include "score/spanners/CScGlissandoMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/structure/TaggedValue.h"

CScGlissandoMsg::CScGlissandoMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kGlissando);
}

void CScGlissandoMsg::SetPlayMode(unsigned char mode)
{
    ChangeMember<unsigned char>(this, kPropPlayMode, m_nPlayMode, mode);
}

void CScGlissandoMsg::SetStartPitch(unsigned char key)
{
    ChangeMember<unsigned char>(this, kPropStartPitch, m_nStartPitch, key);
}

void CScGlissandoMsg::SetEndPitch(unsigned char key)
{
    ChangeMember<unsigned char>(this, kPropEndPitch, m_nEndPitch, key);
}

void CScGlissandoMsg::CopyData(CScObject* other)
{
    CScMultiBarMsg::CopyData(other);
    if (auto* source = qobject_cast<CScGlissandoMsg*>(other)) {
        m_nPlayMode = source->m_nPlayMode;
        m_nStartPitch = source->m_nStartPitch;
        m_nEndPitch = source->m_nEndPitch;
    }
}

void CScGlissandoMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropPlayMode:
        m_nPlayMode = *static_cast<const unsigned char*>(value);
        break;
    case kPropStartPitch:
        m_nStartPitch = *static_cast<const unsigned char*>(value);
        break;
    case kPropEndPitch:
        m_nEndPitch = *static_cast<const unsigned char*>(value);
        break;
    default:
        CScMultiBarMsg::SetProperty(id, value);
    }
}

bool CScGlissandoMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropPlayMode:
        return ScStreamReadValue<quint8>(device, &m_nPlayMode);
    case kPropStartPitch:
        return ScStreamReadValue<quint8>(device, &m_nStartPitch);
    case kPropEndPitch:
        return ScStreamReadValue<quint8>(device, &m_nEndPitch);
    default:
        return CScMultiBarMsg::ReadProperty(device, tag, context);
    }
}

bool CScGlissandoMsg::WriteProperties(QIODevice* device, void* context)
{
    if (m_nPlayMode != 0 && !ScTagged::Write<quint8>(device, kPropPlayMode, m_nPlayMode))
        return false;
    if (m_nStartPitch != kAtNote && !ScTagged::Write<quint8>(device, kPropStartPitch, m_nStartPitch))
        return false;
    if (m_nEndPitch != kAtNote && !ScTagged::Write<quint8>(device, kPropEndPitch, m_nEndPitch))
        return false;
    return CScMultiBarMsg::WriteProperties(device, context);
}
