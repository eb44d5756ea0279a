#include "score/barattributes/CScTimeSignMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"

CScTimeSignMsg::CScTimeSignMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kTimeSign);
}

void CScTimeSignMsg::SetTimeUp(unsigned char up)
{
    ChangeMember<unsigned char>(this, kPropTimeUp, m_nTimeUp, up);
}

void CScTimeSignMsg::SetTimeDn(unsigned char down)
{
    if (down == 0)
        return;
    ChangeMember<unsigned char>(this, kPropTimeDn, m_nTimeDn, down);
}

void CScTimeSignMsg::SetTimeText(const CMString& text)
{
    if (m_timeText == text)
        return;
    m_timeText = text;
}

void CScTimeSignMsg::SetStyleFlag0(bool on)
{
    const unsigned char style = static_cast<unsigned char>(on ? (m_nStyle | 1) : (m_nStyle & ~1));
    ChangeMember<unsigned char>(this, kPropStyle, m_nStyle, style);
}

void CScTimeSignMsg::SetStyleFlag1(bool on)
{
    const unsigned char style = static_cast<unsigned char>(on ? (m_nStyle | 2) : (m_nStyle & ~2));
    ChangeMember<unsigned char>(this, kPropStyle, m_nStyle, style);
}

void CScTimeSignMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScTimeSignMsg*>(other)) {
        m_nStyle = source->m_nStyle;
        m_nTimeUp = source->m_nTimeUp;
        m_nTimeDn = source->m_nTimeDn;
        m_timeText = source->m_timeText;
        m_bRecognized = source->m_bRecognized;
    }
}

void CScTimeSignMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropStyle:
        m_nStyle = *static_cast<const unsigned char*>(value);
        break;
    case kPropTimeUp:
        m_nTimeUp = *static_cast<const unsigned char*>(value);
        break;
    case kPropTimeDn:
        m_nTimeDn = *static_cast<const unsigned char*>(value);
        break;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScTimeSignMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropStyle:
        return ScStreamReadValue<quint8>(device, &m_nStyle);
    case kPropTimeText:
        return m_timeText.Read(device, ScTagged::StringKind(context));
    case kPropTimeUp:
        return ScStreamReadValue<quint8>(device, &m_nTimeUp);
    case kPropTimeDn:
        if (!ScStreamReadValue<quint8>(device, &m_nTimeDn))
            return false;
        // A zero denominator would divide every bar length by zero.
        return m_nTimeDn != 0;
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScTimeSignMsg::WriteProperties(QIODevice* device, void* context)
{
    if (m_nStyle != 0 && !ScTagged::Write<quint8>(device, kPropStyle, m_nStyle))
        return false;
    if (!m_timeText.IsEmpty() && !ScTagged::WriteString(device, kPropTimeText, m_timeText))
        return false;
    // 4/4 is what a new signature holds, so only other terms are written.
    if (m_nTimeUp != 4 && !ScTagged::Write<quint8>(device, kPropTimeUp, m_nTimeUp))
        return false;
    if (m_nTimeDn != 4 && !ScTagged::Write<quint8>(device, kPropTimeDn, m_nTimeDn))
        return false;
    return CScObject::WriteProperties(device, context);
}
