/*
 * Turns a hairpin into a ramp of expression controllers and streams its scale. Apply takes both
 * ends of the ramp from GetVelocityAt, so start, end, initial value and channel must be set before
 * it runs; none of these four is written to the stream.
 */
#include "score/effects/CScCrescendoEffect.h"

#include "score/core/ObjectStream.h"
#include "score/effects/CScPlayEvent.h"

#include <QIODevice>
#include <algorithm>

bool CScCrescendoEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    if (tag == kTagScale)
        return ReadValue<qint16>(device, &m_nScale);
    return CScBaseEffect::ReadTag(device, tag, context);
}

bool CScCrescendoEffect::WriteTags(QIODevice* device, void* context)
{
    if (m_nScale != kDefaultScale &&
        !(device->putChar(static_cast<char>(kTagScale)) && ScStreamWriteValue<qint16>(device, m_nScale)))
        return false;
    return CScBaseEffect::WriteTags(device, context);
}

int CScCrescendoEffect::GetVelocityAt(int tick) const
{
    if (m_nInitVelocity < 0)
        return -1;
    if (tick < m_nStartTime)
        return kBeforeStart;
    const long long init = m_nInitVelocity;
    // Past this test the start is before the end and the tick lies between them, so the span
    // divided by below is above zero.
    if (tick > m_nEndTime || m_nEndTime == m_nStartTime)
        return static_cast<int>(init * m_nScale / 100);
    // init + init x (scale - 100) / 100 x (tick - start) / (end - start), in whole numbers: a fraction in
    // floating point would truncate a value like 27 (30 at 90 %) to 26.
    const long long span = static_cast<long long>(m_nEndTime) - m_nStartTime;
    const long long into = static_cast<long long>(tick) - m_nStartTime;
    return static_cast<int>((init * 100 * span + init * (m_nScale - 100) * into) / (100 * span));
}

void CScCrescendoEffect::Apply(CScPlayEvents* events)
{
    if (!events || m_nInitVelocity < 0 || m_nEndTime <= m_nStartTime)
        return;
    const long long from = GetVelocityAt(m_nStartTime);
    const long long to = GetVelocityAt(m_nEndTime);
    const long long span = static_cast<long long>(m_nEndTime) - m_nStartTime;
    for (int t = m_nStartTime; t < m_nEndTime; t += kStepTicks) {
        // From 80 at scale 110 over ticks 0 to 200, the events at 0, 50, 100 and 150 carry 80, 82,
        // 84 and 88: the last step jumps to the target, as no event is sent at the end itself.
        const long long value = t + kStepTicks >= m_nEndTime ? to : from + (to - from) * (t - m_nStartTime) / span;
        auto* event = new CScPlayEvent;
        event->m_nTime = t;
        event->m_nChannel = m_nChannelNo;
        event->m_nStatus = 0xB0;
        event->m_nData1 = 11;
        // A start of 120 at scale 110 reaches 132 and is sent as 127.
        event->m_nData2 = static_cast<uint8_t>(std::clamp<long long>(value, 1, 127));
        events->Add(event);
    }
}
