/*
 * Streams the fermata's single value, the tempo scale, and hands the other tags on to the base
 * class.
 */
#include "score/effects/CScFermataEffect.h"

#include "score/core/ObjectStream.h"

#include <QIODevice>

bool CScFermataEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    if (tag == kTagTempoScale)
        return ReadValue<qint16>(device, &m_nTempoScale);
    return CScBaseEffect::ReadTag(device, tag, context);
}

bool CScFermataEffect::WriteTags(QIODevice* device, void* context)
{
    // A scale that is left out comes back from the member's initial value, so changing that
    // default would change how stored fermatas play.
    if (m_nTempoScale != kDefaultTempoScale &&
        !(device->putChar(static_cast<char>(kTagTempoScale)) && ScStreamWriteValue<qint16>(device, m_nTempoScale)))
        return false;
    return CScBaseEffect::WriteTags(device, context);
}
