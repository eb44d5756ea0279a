#include "score/effects/CScRongumEffect.h"

#include "score/core/ObjectStream.h"

#include <QIODevice>

namespace {

template <typename T> bool PutTagged(QIODevice* device, unsigned char tag, T value)
{
    return device->putChar(static_cast<char>(tag)) && ScStreamWriteValue<T>(device, value);
}

} // namespace

bool CScRongumEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    switch (tag) {
    case 8:
        return ScStreamReadValue<quint8>(device, &m_nRongumKind);
    case 9:
        return ScStreamReadValue<qint16>(device, &m_nPlayDepth);
    case 10:
        return ScStreamReadValue<qint16>(device, &m_nDelay);
    case 11:
        return ScStreamReadValue<qint16>(device, &m_nPlayCycle);
    default:
        return CScBaseEffect::ReadTag(device, tag, context);
    }
}

bool CScRongumEffect::WriteTags(QIODevice* device, void* context)
{
    return PutTagged<quint8>(device, 8, m_nRongumKind) && PutTagged<qint16>(device, 9, m_nPlayDepth) &&
           PutTagged<qint16>(device, 10, m_nDelay) && PutTagged<qint16>(device, 11, m_nPlayCycle) &&
           CScBaseEffect::WriteTags(device, context);
}

bool CScNoteRongumEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    switch (tag) {
    case 8:
        return ScStreamReadValue<quint8>(device, &m_nEffectKind);
    case 9:
        return ScStreamReadValue<quint8>(device, &m_nRongumKind);
    case 10:
        return ScStreamReadValue<qint16>(device, &m_nPlayDepth);
    case 11:
        return ScStreamReadValue<qint16>(device, &m_nDelay);
    case 12:
        return ScStreamReadValue<qint16>(device, &m_nPlayLength);
    default:
        return CScBaseEffect::ReadTag(device, tag, context);
    }
}

bool CScNoteRongumEffect::WriteTags(QIODevice* device, void* context)
{
    return PutTagged<quint8>(device, 8, m_nEffectKind) && PutTagged<quint8>(device, 9, m_nRongumKind) &&
           PutTagged<qint16>(device, 10, m_nPlayDepth) && PutTagged<qint16>(device, 11, m_nDelay) &&
           PutTagged<qint16>(device, 12, m_nPlayLength) && CScBaseEffect::WriteTags(device, context);
}
