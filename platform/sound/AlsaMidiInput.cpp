/*
 * Opens an ALSA sequencer client, gives it one input port and runs a thread that turns the events
 * arriving there into MIDI bytes for a reader callback. The client has to exist before the port,
 * and the port before a source can be connected. The thread uses the handle, the decoder and the
 * reader without a lock, so teardown stops and joins it before it releases them.
 */
#include "platform/sound/AlsaMidiInput.h"

#include "platform/sound/AlsaSequencer.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <cerrno>
#include <vector>

namespace {

// How long the listening thread waits at a time, so that a close is noticed soon.
constexpr int kPollMs = 50;
// Sizes both the decoder's own buffer and the array that Listen decodes into.
constexpr int kDecodeBufferBytes = 64;

} // namespace

AlsaMidiInput::~AlsaMidiInput()
{
    DisposeClient();
}

int AlsaMidiInput::CreateClient(const QString& name)
{
    // A result of 0 does not prove that a client was opened: a system without the sequencer gives
    // it too.
    if (m_pSeq || !IsAlsaSequencerAvailable())
        return 0;
    // Non-blocking, so that the input call in Listen fails once the queue is empty instead of
    // holding the thread where it cannot see m_bStop.
    const int result = snd_seq_open(&m_pSeq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK);
    if (result < 0) {
        m_pSeq = nullptr;
        return result;
    }
    snd_seq_set_client_name(m_pSeq, name.toUtf8().constData());
    return 0;
}

int AlsaMidiInput::CreateInputPort(const QString& name, Reader reader)
{
    if (m_nOwnPort >= 0)
        return 0;
    if (!m_pSeq)
        return IsAlsaSequencerAvailable() ? -EBADF : 0;
    // Capabilities are named from the other clients' side: they write to this port, and that is
    // how it receives.
    const int port = snd_seq_create_simple_port(
        m_pSeq, name.toUtf8().constData(), SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0)
        return port;
    const int decoder = snd_midi_event_new(kDecodeBufferBytes, &m_pDecoder);
    if (decoder < 0) {
        m_pDecoder = nullptr;
        snd_seq_delete_simple_port(m_pSeq, port);
        return decoder;
    }
    // Running status would drop status bytes the reader needs.
    snd_midi_event_no_status(m_pDecoder, 1);
    m_nOwnPort = port;
    m_reader = std::move(reader);
    m_bStop.store(false);
    // The thread starts last because Listen uses the decoder, the reader and the stop flag at
    // once.
    m_thread = std::thread([this] { Listen(); });
    return 0;
}

QVector<AlsaSource> AlsaMidiInput::ListSources() const
{
    QVector<AlsaSource> sources;
    if (!m_pSeq)
        return sources;
    const int own = snd_seq_client_id(m_pSeq);
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_malloc(&client);
    snd_seq_port_info_malloc(&port);
    // Setting -1 makes the query begin with the first client; the ports below are walked the same
    // way.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(m_pSeq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == SND_SEQ_CLIENT_SYSTEM || id == own)
            continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(m_pSeq, port) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port);
            const unsigned wanted = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
            if ((caps & wanted) != wanted || (caps & SND_SEQ_PORT_CAP_NO_EXPORT))
                continue;
            sources.append({id, snd_seq_port_info_get_port(port)});
        }
    }
    snd_seq_port_info_free(port);
    snd_seq_client_info_free(client);
    return sources;
}

bool AlsaMidiInput::ConnectSource(const AlsaSource& source)
{
    return m_pSeq && m_nOwnPort >= 0 &&
           snd_seq_connect_from(m_pSeq, m_nOwnPort, source.nClient, source.nPort) >= 0;
}

void AlsaMidiInput::DisconnectSource(const AlsaSource& source)
{
    if (m_pSeq && m_nOwnPort >= 0)
        snd_seq_disconnect_from(m_pSeq, m_nOwnPort, source.nClient, source.nPort);
}

void AlsaMidiInput::DisposeInputPort()
{
    // The join may wait out one poll interval and a reader call in progress. The reader itself
    // must not call this, since it runs on the thread being joined.
    m_bStop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    if (m_pDecoder)
        snd_midi_event_free(m_pDecoder);
    m_pDecoder = nullptr;
    if (m_pSeq && m_nOwnPort >= 0)
        snd_seq_delete_simple_port(m_pSeq, m_nOwnPort);
    // Back at -1, a repeated call does nothing more and CreateInputPort can build a new port.
    m_nOwnPort = -1;
    m_reader = nullptr;
}

void AlsaMidiInput::DisposeClient()
{
    // The port goes first, as the thread and the port's deletion both need the open handle.
    DisposeInputPort();
    if (m_pSeq)
        snd_seq_close(m_pSeq);
    m_pSeq = nullptr;
}

void AlsaMidiInput::Listen()
{
    const int count = snd_seq_poll_descriptors_count(m_pSeq, POLLIN);
    std::vector<pollfd> descriptors(static_cast<size_t>(count > 0 ? count : 0));
    if (!descriptors.empty())
        snd_seq_poll_descriptors(m_pSeq, descriptors.data(), static_cast<unsigned>(count), POLLIN);
    unsigned char bytes[kDecodeBufferBytes];
    MIDIPacketList packets;
    while (!m_bStop.load()) {
        if (descriptors.empty() || poll(descriptors.data(), descriptors.size(), kPollMs) <= 0)
            continue;
        // Everything that is waiting goes to the reader as one list.
        packets.Clear();
        snd_seq_event_t* event = nullptr;
        while (!m_bStop.load() && snd_seq_event_input(m_pSeq, &event) >= 0 && event) {
            // Only channel messages go on; the sequencer's own notices (port starts and exits) do not.
            if (event->type >= SND_SEQ_EVENT_NOTEON && event->type <= SND_SEQ_EVENT_PITCHBEND) {
                const long length = snd_midi_event_decode(m_pDecoder, bytes, sizeof bytes, event);
                const bool realTime = (event->flags & SND_SEQ_TIME_STAMP_MASK) == SND_SEQ_TIME_STAMP_REAL;
                // Nanoseconds: 2 s and 5 ns give 2000000005. A stamp in ticks is not converted and
                // becomes 0.
                const std::uint64_t stamp =
                    realTime ? static_cast<std::uint64_t>(event->time.time.tv_sec) * 1000000000u +
                                   event->time.time.tv_nsec
                             : 0u;
                if (length > 0)
                    packets.Add(stamp, bytes, static_cast<int>(length));
            }
            event = nullptr;
        }
        if (!packets.IsEmpty() && m_reader)
            m_reader(packets);
    }
}
