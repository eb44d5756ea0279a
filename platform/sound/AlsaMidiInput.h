#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <thread>

struct _snd_seq;
struct snd_midi_event;

// MIDI input from the ALSA sequencer: a client with one port that others write to, connected from every
// source of the other clients (ports that hide themselves and the system's own left out). A thread of its
// own waits for events and hands each channel message, as the bytes it has on the wire, to the receiver; the
// receiver runs on that thread. Where the sequencer device is missing, Open fails and nothing waits.
class AlsaMidiInput
{
public:
    using Receiver = std::function<void(const unsigned char* data, int length)>;

    AlsaMidiInput() = default;
    ~AlsaMidiInput();
    AlsaMidiInput(const AlsaMidiInput&) = delete;
    AlsaMidiInput& operator=(const AlsaMidiInput&) = delete;

    // Opens the client and port, connects every source and starts listening. False (and closed) when the
    // sequencer cannot be opened or the port made; a source that refuses the connection is left out.
    bool Open(const QString& clientName, const QString& portName, Receiver receiver);
    // Stops listening, disconnects and closes.
    void Close();
    bool IsOpen() const { return m_pSeq != nullptr; }
    // The sources connected by the last Open.
    int GetSourceCount() const { return m_nSources; }

private:
    void Listen();

    struct _snd_seq* m_pSeq = nullptr;
    struct snd_midi_event* m_pDecoder = nullptr;
    int m_nOwnPort = -1;
    int m_nSources = 0;
    Receiver m_receiver;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
