#include "score/effects/CScTremoloEffect.h"

#include <QIODevice>

bool CScTremoloEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    if (tag != kTagTremoloKind)
        return CScBaseEffect::ReadTag(device, tag, context);
    char value = 0;
    if (!device->getChar(&value))
        return false;
    m_nTremoloKind = static_cast<unsigned char>(value);
    return true;
}

bool CScTremoloEffect::WriteTags(QIODevice* device, void* context)
{
    if (m_nTremoloKind != 0 &&
        !(device->putChar(static_cast<char>(kTagTremoloKind)) && device->putChar(static_cast<char>(m_nTremoloKind))))
        return false;
    return CScBaseEffect::WriteTags(device, context);
}
