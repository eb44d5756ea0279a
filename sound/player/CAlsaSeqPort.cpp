#include "sound/player/CAlsaSeqPort.h"

#include "sound/midi/CMidiRawMsg.h"

#include <mutex>

CAlsaSeqPort::~CAlsaSeqPort()
{
    Close();
}

int CAlsaSeqPort::Open(int index)
{
    Close();
    const QVector<AlsaDestination> destinations = ListAlsaDestinations();
    if (index < 0 || index >= destinations.size())
        return -1;
    std::lock_guard<std::mutex> lock(m_SendLock);
    return m_Output.Open(destinations[index], QStringLiteral("CantivoMIDIClient"),
                         QStringLiteral("CantivoMIDIOutputPort"))
               ? 0
               : -2;
}

void CAlsaSeqPort::Close()
{
    std::lock_guard<std::mutex> lock(m_SendLock);
    m_Output.Close();
}

void CAlsaSeqPort::SendShortMessage(unsigned char status, short data1, unsigned char data2, double)
{
    unsigned char bytes[3] = {status, static_cast<unsigned char>(data1 & 0x7F),
                              static_cast<unsigned char>(data2 & 0x7F)};
    int count = 3;
    switch (status & 0xF0) {
    case 0xE0:
        return;
    case 0xC0: {
        const int program = MapProgram(status, data1);
        if (program < 0 || program > 127)
            return;
        bytes[1] = static_cast<unsigned char>(program);
        count = 2;
        break;
    }
    case 0xD0:
        count = 2;
        break;
    default:
        break;
    }
    std::lock_guard<std::mutex> lock(m_SendLock);
    m_Output.Send(bytes, count);
}

void CAlsaSeqPort::SendSysEx(const unsigned char* data, int length, double)
{
    if (!data || length <= 0 || length >= 255)
        return;
    std::lock_guard<std::mutex> lock(m_SendLock);
    m_Output.Send(data, length);
}

void CAlsaSeqPort::SendMessage(CMidiBaseMsg* msg, double time)
{
    if (msg && msg->GetKind() == CMidiBaseMsg::kRaw) {
        const auto* raw = static_cast<const CMidiRawMsg*>(msg);
        SendSysEx(raw->GetData(), raw->GetLength(), time);
        return;
    }
    CMusicPort::SendMessage(msg, time);
}
