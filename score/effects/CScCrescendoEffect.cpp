#include "score/effects/CScCrescendoEffect.h"

#include "score/core/ObjectStream.h"

#include <QIODevice>
#include <algorithm>

bool CScCrescendoEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    if (tag == kTagScale)
        return ScStreamReadValue<qint16>(device, &m_nScale);
    return CScBaseEffect::ReadTag(device, tag, context);
}

bool CScCrescendoEffect::WriteTags(QIODevice* device, void* context)
{
    if (m_nScale != kDefaultScale &&
        !(device->putChar(static_cast<char>(kTagScale)) && ScStreamWriteValue<qint16>(device, m_nScale)))
        return false;
    return CScBaseEffect::WriteTags(device, context);
}

int CScCrescendoRun::GetTargetValue() const
{
    const int start = nInitVelocity < 0 ? 90 : nInitVelocity;
    return std::clamp(start * nScale / 100, 1, 127);
}

int CScCrescendoRun::GetValueAt(int tick) const
{
    const int start = std::clamp(nInitVelocity < 0 ? 90 : nInitVelocity, 1, 127);
    const int target = GetTargetValue();
    if (tick <= nStartTime || nEndTime <= nStartTime)
        return tick <= nStartTime ? start : target;
    if (tick >= nEndTime)
        return target;
    const long long span = nEndTime - nStartTime;
    return std::clamp(static_cast<int>(start + (target - start) * (tick - nStartTime) / span), 1, 127);
}
