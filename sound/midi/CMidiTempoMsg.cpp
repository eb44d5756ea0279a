#include "sound/midi/CMidiTempoMsg.h"

CMidiTempoMsg::CMidiTempoMsg(double tempo) : CMidiBaseMsg(kTempo)
{
    m_dTempo = tempo <= 1.0 ? 1.0 : tempo;
    m_nMicroseconds = static_cast<int64_t>(60000000.0 / m_dTempo);
}

bool CMidiTempoMsg::Write(QIODevice* out)
{
    // The event holds 24 bits: tempos below about 3.6 quarters a minute are held at the slowest it can say,
    // rather than wrapped round to a fast one.
    const int64_t microseconds = m_nMicroseconds > 0xFFFFFF ? 0xFFFFFF : m_nMicroseconds;
    const unsigned char bytes[6] = {0xFF,
                                    0x51,
                                    0x03,
                                    static_cast<unsigned char>((microseconds >> 16) & 0xFF),
                                    static_cast<unsigned char>((microseconds >> 8) & 0xFF),
                                    static_cast<unsigned char>(microseconds & 0xFF)};
    return WriteBytes(out, bytes, 6);
}

CMidiBaseMsg* CMidiTempoMsg::Clone() const
{
    auto* copy = new CMidiTempoMsg(m_dTempo);
    copy->SetTime(GetTime());
    return copy;
}
