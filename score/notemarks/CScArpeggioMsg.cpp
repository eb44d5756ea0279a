/*
 * Holds the signed height and width of an arpeggio line and derives its rectangle and uprightness
 * from them. The setters record their change; SetProperty, CopyData and ReadProperty store
 * directly.
 */
#include "score/notemarks/CScArpeggioMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"

#include <cstdlib>

CScArpeggioMsg::CScArpeggioMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kArpeggio);
}

void CScArpeggioMsg::SetHeight(short height)
{
    ChangeMember<short>(this, kPropHeight, m_nHeight, height);
}

void CScArpeggioMsg::SetWidth(short width)
{
    ChangeMember<short>(this, kPropWidth, m_nWidth, width);
}

bool CScArpeggioMsg::IsVertical() const
{
    // Widened to int first: ten times a short can exceed a short. With width 5, a height of -50 is
    // upright and -49 is not.
    const int width = std::abs(int(m_nWidth));
    return width == 0 || std::abs(int(m_nHeight)) >= 10 * width;
}

CMRect CScArpeggioMsg::GetBoundRect()
{
    // The sign of the height picks the side: height -120 and width 10 give (0, -120, 10, 0),
    // height 120 gives (0, 0, 10, 120). A negative width still extends to the right.
    const int top = m_nHeight < 0 ? m_nHeight : 0;
    const int bottom = m_nHeight < 0 ? 0 : m_nHeight;
    return CMRect(0, top, std::abs(int(m_nWidth)), bottom);
}

void CScArpeggioMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScArpeggioMsg*>(other)) {
        m_nHeight = source->m_nHeight;
        m_nWidth = source->m_nWidth;
    }
}

void CScArpeggioMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropHeight:
        m_nHeight = *static_cast<const short*>(value);
        return;
    case kPropWidth:
        m_nWidth = *static_cast<const short*>(value);
        return;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScArpeggioMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropHeight:
        return ScStreamReadValue<qint16>(device, &m_nHeight);
    case kPropWidth:
        return ScStreamReadValue<qint16>(device, &m_nWidth);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScArpeggioMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // A 0 can be left out because both members start at 0, so a new object reads back the same.
    if (m_nHeight != 0 && !Write<qint16>(device, kPropHeight, m_nHeight))
        return false;
    if (m_nWidth != 0 && !Write<qint16>(device, kPropWidth, m_nWidth))
        return false;
    return CScObject::WriteProperties(device, context);
}
