#include "score/effects/CScFeelEffect.h"

#include "score/core/ObjectStream.h"

#include <QIODevice>

bool CScFeelEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    if (tag == kTagFeelKind)
        return ScStreamReadValue<qint16>(device, &m_nFeelKind);
    if (tag == kTagReserved)
        return ScStreamReadValue<qint16>(device, &m_nReserved);
    return CScBaseEffect::ReadTag(device, tag, context);
}

bool CScFeelEffect::WriteTags(QIODevice* device, void* context)
{
    if (m_nFeelKind != 0 &&
        !(device->putChar(static_cast<char>(kTagFeelKind)) && ScStreamWriteValue<qint16>(device, m_nFeelKind)))
        return false;
    return device->putChar(static_cast<char>(kTagReserved)) && ScStreamWriteValue<qint16>(device, m_nReserved) &&
           CScBaseEffect::WriteTags(device, context);
}
