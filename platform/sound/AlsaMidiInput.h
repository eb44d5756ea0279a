#pragma once

#include "platform/sound/MidiPacketList.h"

#include <QString>
#include <QVector>

#include <atomic>
#include <functional>
#include <thread>

struct _snd_seq;
struct snd_midi_event;

// One port of another sequencer client that sends MIDI, as the client and port numbers.
struct AlsaSource
{
    int nClient = -1;
    int nPort = -1;
};

// MIDI input from the ALSA sequencer, built up in the steps a MIDI input takes: a client, one port of its own
// that others write to, and the sources connected to that port one by one (ports that hide themselves and the
// system's own left out). A thread of its own waits on the port and hands every channel message that arrived
// together, as the bytes it has on the wire, to the reader in one packet list; the reader runs on that
// thread. Where the sequencer device is missing the system simply has no MIDI: the client and the port are
// not made, no step counts as failed, and there are no sources.
class AlsaMidiInput
{
public:
    using Reader = std::function<void(const MIDIPacketList& packets)>;

    AlsaMidiInput() = default;
    ~AlsaMidiInput();
    AlsaMidiInput(const AlsaMidiInput&) = delete;
    AlsaMidiInput& operator=(const AlsaMidiInput&) = delete;

    // 0, or the sequencer's (negative) error code. A client made before is kept.
    int CreateClient(const QString& name);
    // Makes the port and starts listening: 0, or a negative error code (-EBADF without a client on a system
    // that has the sequencer). A port made before is kept.
    int CreateInputPort(const QString& name, Reader reader);
    // The sources the client sees now, in the sequencer's order; none without a client.
    QVector<AlsaSource> ListSources() const;
    // Subscribes the own port to the source; false without a port or when the source refuses.
    bool ConnectSource(const AlsaSource& source);
    void DisconnectSource(const AlsaSource& source);
    // Stops listening and deletes the port (its subscriptions go with it).
    void DisposeInputPort();
    // Disposes the port, then closes the client.
    void DisposeClient();
    bool HasClient() const { return m_pSeq != nullptr; }
    bool HasInputPort() const { return m_nOwnPort >= 0; }

private:
    void Listen();

    struct _snd_seq* m_pSeq = nullptr;
    struct snd_midi_event* m_pDecoder = nullptr;
    int m_nOwnPort = -1;
    Reader m_reader;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
