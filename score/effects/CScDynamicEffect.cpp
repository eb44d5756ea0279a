/*
 * Streams the velocity of a dynamic mark as tag 8 with one byte and leaves other tags to the base.
 */
#include "score/effects/CScDynamicEffect.h"

#include <QIODevice>

bool CScDynamicEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    if (tag != kTagVelocity)
        return CScBaseEffect::ReadTag(device, tag, context);
    char value = 0;
    if (!device->getChar(&value))
        return false;
    m_nVelocity = static_cast<unsigned char>(value);
    return true;
}

bool CScDynamicEffect::WriteTags(QIODevice* device, void* context)
{
    // The default of 62 is left out, as a new effect already holds it.
    if (m_nVelocity != kDefaultVelocity) {
        if (!device->putChar(static_cast<char>(kTagVelocity)) ||
            !device->putChar(static_cast<char>(m_nVelocity)))
            return false;
    }
    return CScBaseEffect::WriteTags(device, context);
}
