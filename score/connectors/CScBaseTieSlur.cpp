#include "score/connectors/CScBaseTieSlur.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"

CScBaseTieSlur::CScBaseTieSlur(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kBaseTieSlur);
}

void CScBaseTieSlur::SetStartOffset(short x, short y)
{
    ChangeMember<short>(this, kPropStartOffsetX, m_nStartOffsetX, x);
    ChangeMember<short>(this, kPropStartOffsetY, m_nStartOffsetY, y);
}

void CScBaseTieSlur::SetEndOffset(short x, short y)
{
    ChangeMember<short>(this, kPropEndOffsetX, m_nEndOffsetX, x);
    ChangeMember<short>(this, kPropEndOffsetY, m_nEndOffsetY, y);
}

void CScBaseTieSlur::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScBaseTieSlur*>(other)) {
        m_nStartOffsetX = source->m_nStartOffsetX;
        m_nStartOffsetY = source->m_nStartOffsetY;
        m_nEndOffsetX = source->m_nEndOffsetX;
        m_nEndOffsetY = source->m_nEndOffsetY;
    }
}

void CScBaseTieSlur::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropStartOffsetX:
        m_nStartOffsetX = *static_cast<const short*>(value);
        return;
    case kPropStartOffsetY:
        m_nStartOffsetY = *static_cast<const short*>(value);
        return;
    case kPropEndOffsetX:
        m_nEndOffsetX = *static_cast<const short*>(value);
        return;
    case kPropEndOffsetY:
        m_nEndOffsetY = *static_cast<const short*>(value);
        return;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScBaseTieSlur::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropStartOffsetX:
        return ScStreamReadValue<qint16>(device, &m_nStartOffsetX);
    case kPropStartOffsetY:
        return ScStreamReadValue<qint16>(device, &m_nStartOffsetY);
    case kPropEndOffsetX:
        return ScStreamReadValue<qint16>(device, &m_nEndOffsetX);
    case kPropEndOffsetY:
        return ScStreamReadValue<qint16>(device, &m_nEndOffsetY);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScBaseTieSlur::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if (m_nStartOffsetX != 0 && !Write<qint16>(device, kPropStartOffsetX, m_nStartOffsetX))
        return false;
    if (m_nStartOffsetY != 0 && !Write<qint16>(device, kPropStartOffsetY, m_nStartOffsetY))
        return false;
    if (m_nEndOffsetX != 0 && !Write<qint16>(device, kPropEndOffsetX, m_nEndOffsetX))
        return false;
    if (m_nEndOffsetY != 0 && !Write<qint16>(device, kPropEndOffsetY, m_nEndOffsetY))
        return false;
    return CScObject::WriteProperties(device, context);
}
