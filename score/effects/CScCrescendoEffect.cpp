#include "score/effects/CScCrescendoEffect.h"

#include "score/core/ObjectStream.h"
#include "score/effects/CScPlayEvent.h"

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

void CScCrescendoRun::Apply(CScPlayEvents* events) const
{
    if (!events || nInitVelocity < 0 || nEndTime <= nStartTime)
        return;
    const long long from = nInitVelocity;
    const long long to = nInitVelocity * nScale / 100;
    const long long span = nEndTime - nStartTime;
    for (int t = nStartTime; t < nEndTime; t += kStepTicks) {
        const long long value = t + kStepTicks >= nEndTime ? to : from + (to - from) * (t - nStartTime) / span;
        auto* event = new CScPlayEvent;
        event->m_nTime = t;
        event->m_nChannel = nChannelNo;
        event->m_nStatus = 0xB0;
        event->m_nData1 = 11;
        event->m_nData2 = static_cast<uint8_t>(std::clamp<long long>(value, 1, 127));
        events->Add(event);
    }
}
