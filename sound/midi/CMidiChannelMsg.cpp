#include "sound/midi/CMidiChannelMsg.h"

#include "sound/midi/SoundProgramMap.h"

void CMidiChannelMsg::SetMessage(short channel, unsigned char status, short data1, unsigned char data2)
{
    m_nChannel = channel;
    m_nStatus = status;
    m_nData1 = data1;
    m_nData2 = data2;
}

bool CMidiChannelMsg::EndsNote() const
{
    const unsigned char type = m_nStatus & 0xF0;
    return type == 0x80 || (type == 0x90 && m_nData2 == 0);
}

bool CMidiChannelMsg::Write(QIODevice* out)
{
    // A file event has four bits of channel; the port of channels from 16 up is named once at the start of
    // the track (the writer's port meta event), so the low four bits are all an event keeps.
    const unsigned char midiChannel = static_cast<unsigned char>(m_nChannel & 0x0F);
    const unsigned char status = static_cast<unsigned char>((m_nStatus & 0xF0) | midiChannel);
    switch (m_nStatus & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xE0: {
        const unsigned char bytes[3] = {status, static_cast<unsigned char>(m_nData1 & 0xFF), m_nData2};
        return WriteBytes(out, bytes, 3);
    }
    case 0xC0: {
        if (m_nData1 < 0)
            m_nData1 = 0;
        const int program = MapSoundToProgram(0, m_nData1, midiChannel != 9);
        if (program < 0 || program > 127)
            return false;
        const unsigned char bytes[2] = {status, static_cast<unsigned char>(program)};
        return WriteBytes(out, bytes, 2);
    }
    case 0xD0: {
        const unsigned char bytes[2] = {status, static_cast<unsigned char>(m_nData1 & 0xFF)};
        return WriteBytes(out, bytes, 2);
    }
    default:
        return false;
    }
}

CMidiBaseMsg* CMidiChannelMsg::Clone() const
{
    auto* copy = new CMidiChannelMsg;
    copy->SetTime(GetTime());
    copy->SetMessage(m_nChannel, m_nStatus, m_nData1, m_nData2);
    return copy;
}
