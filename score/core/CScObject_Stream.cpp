#include "score/core/CScObject.h"

#include "foundation/core/Colors.h"
#include "foundation/io/CMMemBuffer.h"
#include "score/core/ObjectStream.h"
#include "score/effects/CScBaseEffect.h"

#include <QIODevice>

namespace {

// Streams older than this anchored page objects by x only; their time anchor is derived again after reading.
constexpr unsigned short kFirstVersionWithPageAnchors = 773;

// Flag bits that describe the editing session, never stored.
constexpr unsigned int kUnstoredFlagBits = CScObject::kFlagEditStarted | CScObject::kFlagSelected;

bool PutTag(QIODevice* device, int tag)
{
    return device->putChar(static_cast<char>(tag));
}

template <typename T> bool WriteTagged(QIODevice* device, int tag, T value)
{
    return PutTag(device, tag) && ScStreamWriteValue<T>(device, value);
}

} // namespace

bool CScObject::WriteObject(QIODevice* device, void* context)
{
    if (!WriteObjectKind(device, context, m_nObjectKind))
        return false;
    return WriteBody(device, context);
}

bool CScObject::WriteBody(QIODevice* device, void* context)
{
    return ScStreamWriteLengthPrefixed(device, [&] { return WriteProperties(device, context); });
}

bool CScObject::WriteProperties(QIODevice* device, void* context)
{
    auto* streamContext = static_cast<CScStreamContext*>(context);
    if (streamContext && streamContext->WritesObjectIDs()) {
        if (m_nObjectID != 0 && !WriteTagged<quint16>(device, kPropObjectID, m_nObjectID))
            return false;
        if (m_nMaxSubObjectID != 0 && !WriteTagged<quint16>(device, kPropMaxSubObjectID, m_nMaxSubObjectID))
            return false;
    }
    if (m_nPosX != 0 && !WriteTagged<qint32>(device, kPropPosX, m_nPosX))
        return false;
    if (m_nPosY != 0 && !WriteTagged<qint32>(device, kPropPosY, m_nPosY))
        return false;
    if (m_color != gColorBlack) {
        if (!PutTag(device, kPropColor) || !m_color.WriteRaw(device))
            return false;
    }
    const unsigned int storedFlags = m_nFlags & ~kUnstoredFlagBits;
    if (storedFlags != kFlagVisible && !WriteTagged<quint32>(device, kPropFlags, storedFlags))
        return false;
    if (m_nTimePosition != 0 && !WriteTagged<qint32>(device, kPropTimePosition, m_nTimePosition))
        return false;
    if (m_nTimeSliceOffsetX != 0 && !WriteTagged<qint16>(device, kPropTimeSliceOffsetX, m_nTimeSliceOffsetX))
        return false;
    if (m_nStaffStep != 0 && !WriteTagged<qint16>(device, kPropStaffStep, m_nStaffStep))
        return false;
    if (m_nStaffStepOffsetY != 0 && !WriteTagged<qint16>(device, kPropStaffStepOffsetY, m_nStaffStepOffsetY))
        return false;
    if (m_nBracketKind != 0 && !WriteTagged<quint8>(device, kPropBracketKind, m_nBracketKind))
        return false;
    if (m_pEffect) {
        CMMemBuffer bytes;
        WriteEffectToBuffer(m_pEffect, &bytes);
        if (!PutTag(device, kPropEffect) || !bytes.Write(device))
            return false;
    }
    return true;
}

bool CScObject::ReadObject(QIODevice* device, int length, void* context)
{
    if (!ReadProperties(device, length, context))
        return false;
    auto* streamContext = static_cast<CScStreamContext*>(context);
    if (streamContext && streamContext->nVersion < kFirstVersionWithPageAnchors && IsPageAnchored())
        SetPosX(m_nPosX);
    return true;
}

bool CScObject::ReadBody(QIODevice* device, void* context)
{
    qint32 length = 0;
    if (!ScStreamReadValue<qint32>(device, &length))
        return false;
    return ReadProperties(device, length, context);
}

bool CScObject::ReadProperties(QIODevice* device, int length, void* context)
{
    if (!device || length < 0 || length > ScStreamBytesLeft(device))
        return false;
    const qint64 end = device->pos() + length;
    // A body without a flag word is a plain visible object: the writer leaves the word out for exactly that
    // one. The flags a class is made with (a horizontal half pedal, a long rest's own bits) are not what such
    // a body holds, and keeping them would reopen what the user changed back as the class makes it.
    m_nFlags = kFlagVisible;
    while (device->pos() < end) {
        char tag = 0;
        if (!device->getChar(&tag))
            return false;
        if (!ReadProperty(device, tag, context))
            return false;
    }
    // A property whose value runs over the end of the body belongs to no object; the stream is damaged.
    return device->pos() == end;
}

bool CScObject::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropPosX:
        return ScStreamReadValue<qint32>(device, &m_nPosX);
    case kPropPosY:
        return ScStreamReadValue<qint32>(device, &m_nPosY);
    case kPropTimePosition:
        return ScStreamReadValue<qint32>(device, &m_nTimePosition);
    case kPropTimeSliceOffsetX:
        return ScStreamReadValue<qint16>(device, &m_nTimeSliceOffsetX);
    case kPropStaffStep:
        return ScStreamReadValue<qint16>(device, &m_nStaffStep);
    case kPropStaffStepOffsetY:
        return ScStreamReadValue<qint16>(device, &m_nStaffStepOffsetY);
    case kPropObjectID:
        return ScStreamReadValue<quint16>(device, &m_nObjectID);
    case kPropMaxSubObjectID:
        return ScStreamReadValue<quint16>(device, &m_nMaxSubObjectID);
    case kPropBracketKind:
        return ScStreamReadValue<quint8>(device, &m_nBracketKind);
    case kPropColor:
        return m_color.ReadRaw(device);
    case kPropFlags: {
        quint32 flags = 0;
        if (!ScStreamReadValue<quint32>(device, &flags))
            return false;
        // A deleted object is only kept for undo; what is read is never deleted.
        m_nFlags = flags & ~kFlagDeleted;
        return true;
    }
    case kPropEffect: {
        CMMemBuffer bytes;
        if (!bytes.Read(device))
            return false;
        // An effect of a kind this program lacks, or one that does not read, leaves the object with the effect
        // it had. Some objects have one from the start (a hairpin its scale, a tremolo how it plays) and no
        // stored form says "none", so one stored without an effect keeps that one too: dropping it here would
        // write no effect, which reads back as the one it starts with.
        if (CScBaseEffect* effect = CreateEffectFromBuffer(&bytes, context)) {
            DeleteEffect();
            m_pEffect = effect;
        }
        return true;
    }
    default:
        return false;
    }
}
