/*
 * Turns channel messages and raw messages into bytes and sends them to one sequencer destination.
 * The bytes of a short message are worked out first, and m_SendLock is taken just for the send.
 * Opening and closing the output take the same lock, so it cannot be closed halfway through a
 * message.
 */
#include "sound/player/CAlsaSeqPort.h"

#include "sound/midi/CMidiRawMsg.h"

#include <mutex>

CAlsaSeqPort::~CAlsaSeqPort()
{
    Close();
}

int CAlsaSeqPort::Open(int index)
{
    // Close takes m_SendLock itself, so it has to run before the lock below, which is not
    // recursive. An index out of range therefore leaves the port closed.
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

int CAlsaSeqPort::BuildShortMessage(unsigned char status, short data1, unsigned char data2, unsigned char bytes[3])
{
    bytes[0] = status;
    // Data bytes keep their top bit clear: 200 goes out as 72.
    bytes[1] = static_cast<unsigned char>(data1 & 0x7F);
    bytes[2] = static_cast<unsigned char>(data2 & 0x7F);
    switch (status & 0xF0) {
    case 0xC0: {
        // The mapping gets data1 whole, not the masked byte stored above.
        const int program = MapProgram(status, data1);
        if (program < 0 || program > 127)
            return 0;
        bytes[1] = static_cast<unsigned char>(program);
        return 2;
    }
    case 0xD0:
        return 2;
    default:
        return 3;
    }
}

void CAlsaSeqPort::SendShortMessage(unsigned char status, short data1, unsigned char data2, double)
{
    unsigned char bytes[3] = {0, 0, 0};
    const int count = BuildShortMessage(status, data1, data2, bytes);
    if (count == 0)
        return;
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
