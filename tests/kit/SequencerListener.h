#pragma once

// A destination of the ALSA sequencer that the test owns: an input client with a name no other process has,
// which keeps the messages it is sent. Other programs on the machine (and tests running beside this one) have
// clients and ports of their own, so a test finds its destination by this name and looks only for the
// messages it sent itself.

#include "platform/sound/AlsaMidiInput.h"
#include "platform/sound/AlsaSequencer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <vector>

namespace kit {

class SequencerListener
{
public:
    using Message = std::vector<unsigned char>;

    SequencerListener()
        : m_strClient(QStringLiteral("Cantivo listener %1").arg(QCoreApplication::applicationPid()))
    {
    }

    bool Open()
    {
        if (m_input.CreateClient(m_strClient) != 0)
            return false;
        const int made =
            m_input.CreateInputPort(QStringLiteral("Keys"), [this](const MIDIPacketList& packets) {
                std::lock_guard<std::mutex> lock(m_lock);
                MIDIPacket packet;
                for (bool more = packets.First(&packet); more; more = packets.Next(&packet))
                    m_received.emplace_back(packet.pData, packet.pData + packet.nLength);
            });
        return made == 0 && m_input.HasInputPort();
    }
    void Close() { m_input.DisposeClient(); }

    // The name the destination is listed under.
    QString GetDestinationName() const { return m_strClient + QStringLiteral("-Keys"); }
    // Its index in the sequencer's list of destinations; -1 when it is not listed.
    int FindDestinationIndex() const
    {
        const QVector<AlsaDestination> destinations = ListAlsaDestinations();
        for (int i = 0; i < destinations.size(); ++i) {
            if (destinations[i].strName == GetDestinationName())
                return i;
        }
        return -1;
    }

    // Waits up to two seconds until the message has arrived; true when it did.
    bool WaitFor(const Message& message)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 2000) {
            {
                std::lock_guard<std::mutex> lock(m_lock);
                if (std::find(m_received.begin(), m_received.end(), message) != m_received.end())
                    return true;
            }
            QThread::msleep(2);
        }
        return false;
    }

private:
    QString m_strClient;
    AlsaMidiInput m_input;
    std::mutex m_lock;
    std::vector<Message> m_received;
};

} // namespace kit
