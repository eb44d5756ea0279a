/*
 * Holds four plain values of a percussion entry and moves them between objects and the tagged
 * stream, passing tags it does not know to the base class.
 */
#include "score/staves/CScPercInfo.h"

#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"

CScPercInfo::CScPercInfo(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kPercInfo);
}

void CScPercInfo::SetEntry(unsigned char midiKey, unsigned char headType, short staffStep, bool withMouse)
{
    m_nMIDIKey = midiKey;
    m_nHeadType = headType;
    m_nPercStaffStep = staffStep;
    m_bWithMouse = withMouse;
}

void CScPercInfo::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    // A source of another class passes on its base data only; the four values here stay as they
    // were.
    if (auto* source = qobject_cast<CScPercInfo*>(other))
        SetEntry(source->m_nMIDIKey, source->m_nHeadType, source->m_nPercStaffStep, source->m_bWithMouse);
}

bool CScPercInfo::WriteProperties(QIODevice* device, void* context)
{
    // All four tags are written, even for 0 or false, and ahead of the base properties. The first
    // failed write ends the chain.
    if (!ScTagged::Write<quint8>(device, kPropMIDIKey, m_nMIDIKey) ||
        !ScTagged::Write<quint8>(device, kPropHeadType, m_nHeadType) ||
        !ScTagged::Write<qint16>(device, kPropStaffStep, m_nPercStaffStep) ||
        !ScTagged::Write<quint8>(device, kPropWithMouse, m_bWithMouse ? 1 : 0))
        return false;
    return CScObject::WriteProperties(device, context);
}

bool CScPercInfo::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropMIDIKey: {
        // Read into a local, so that a failed read leaves the old key in place. A stored 200 comes
        // out as 72 once the top bit is masked off.
        quint8 key = 0;
        if (!ScStreamReadValue<quint8>(device, &key))
            return false;
        // MIDI keys are 7-bit.
        m_nMIDIKey = key & 0x7F;
        return true;
    }
    case kPropHeadType:
        return ScStreamReadValue<quint8>(device, &m_nHeadType);
    case kPropStaffStep:
        return ScStreamReadValue<qint16>(device, &m_nPercStaffStep);
    case kPropWithMouse: {
        // Any non-zero byte counts as true.
        quint8 on = 0;
        if (!ScStreamReadValue<quint8>(device, &on))
            return false;
        m_bWithMouse = on != 0;
        return true;
    }
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}
