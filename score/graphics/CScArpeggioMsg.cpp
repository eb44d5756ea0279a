#include "score/graphics/CScArpeggioMsg.h"

#include <cstdlib>

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"

CScArpeggioMsg::CScArpeggioMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kArpeggio);
}

void CScArpeggioMsg::SetWidth(short width)
{
    ChangeMember<short>(this, kPropWidth, m_nWidth, width);
}

void CScArpeggioMsg::SetHeight(short height)
{
    ChangeMember<short>(this, kPropHeight, m_nHeight, height);
}

void CScArpeggioMsg::SetDivPerBeat(short divisions)
{
    ChangeMember<short>(this, kPropDivPerBeat, m_nDivPerBeat, divisions);
}

bool CScArpeggioMsg::IsVertical() const
{
    const int width = std::abs(int(m_nWidth));
    return width == 0 || std::abs(int(m_nHeight)) >= 10 * width;
}

CMRect CScArpeggioMsg::GetBoundRect()
{
    const int top = m_nHeight < 0 ? m_nHeight : 0;
    const int bottom = m_nHeight < 0 ? 0 : m_nHeight;
    return CMRect(0, top, std::abs(int(m_nWidth)), bottom);
}

void CScArpeggioMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScArpeggioMsg*>(other)) {
        m_nWidth = source->m_nWidth;
        m_nHeight = source->m_nHeight;
        m_nDivPerBeat = source->m_nDivPerBeat;
    }
}

void CScArpeggioMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropWidth:
        m_nWidth = *static_cast<const short*>(value);
        break;
    case kPropHeight:
        m_nHeight = *static_cast<const short*>(value);
        break;
    case kPropDivPerBeat:
        m_nDivPerBeat = *static_cast<const short*>(value);
        break;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScArpeggioMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropWidth:
        return ScStreamReadValue<qint16>(device, &m_nWidth);
    case kPropHeight:
        return ScStreamReadValue<qint16>(device, &m_nHeight);
    case kPropDivPerBeat:
        return ScStreamReadValue<qint16>(device, &m_nDivPerBeat);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScArpeggioMsg::WriteProperties(QIODevice* device, void* context)
{
    if (!ScTagged::Write<qint16>(device, kPropWidth, m_nWidth) ||
        !ScTagged::Write<qint16>(device, kPropHeight, m_nHeight))
        return false;
    if (m_nDivPerBeat != kDefaultDivPerBeat && !ScTagged::Write<qint16>(device, kPropDivPerBeat, m_nDivPerBeat))
        return false;
    return CScObject::WriteProperties(device, context);
}
