#include "platform/sound/AlsaMidiInput.h"

#include "platform/sound/AlsaSequencer.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <vector>

namespace {

// How long the listening thread waits at a time, so that a close is noticed soon.
constexpr int kPollMs = 50;
constexpr int kDecodeBufferBytes = 64;

} // namespace

AlsaMidiInput::~AlsaMidiInput()
{
    Close();
}

bool AlsaMidiInput::Open(const QString& clientName, const QString& portName, Receiver receiver)
{
    Close();
    if (!IsAlsaSequencerAvailable())
        return false;
    if (snd_seq_open(&m_pSeq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) {
        m_pSeq = nullptr;
        return false;
    }
    snd_seq_set_client_name(m_pSeq, clientName.toUtf8().constData());
    m_nOwnPort = snd_seq_create_simple_port(m_pSeq, portName.toUtf8().constData(),
                                            SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (m_nOwnPort < 0 || snd_midi_event_new(kDecodeBufferBytes, &m_pDecoder) < 0) {
        m_pDecoder = nullptr;
        Close();
        return false;
    }
    // Running status would drop status bytes the receiver needs.
    snd_midi_event_no_status(m_pDecoder, 1);

    const int own = snd_seq_client_id(m_pSeq);
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_malloc(&client);
    snd_seq_port_info_malloc(&port);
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
            if (snd_seq_connect_from(m_pSeq, m_nOwnPort, id, snd_seq_port_info_get_port(port)) >= 0)
                ++m_nSources;
        }
    }
    snd_seq_port_info_free(port);
    snd_seq_client_info_free(client);

    m_receiver = std::move(receiver);
    m_bStop.store(false);
    m_thread = std::thread([this] { Listen(); });
    return true;
}

void AlsaMidiInput::Close()
{
    m_bStop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    if (m_pDecoder)
        snd_midi_event_free(m_pDecoder);
    m_pDecoder = nullptr;
    if (m_pSeq) {
        // Deleting the port takes its subscriptions with it.
        if (m_nOwnPort >= 0)
            snd_seq_delete_simple_port(m_pSeq, m_nOwnPort);
        snd_seq_close(m_pSeq);
    }
    m_pSeq = nullptr;
    m_nOwnPort = -1;
    m_nSources = 0;
    m_receiver = nullptr;
}

void AlsaMidiInput::Listen()
{
    const int count = snd_seq_poll_descriptors_count(m_pSeq, POLLIN);
    std::vector<pollfd> descriptors(static_cast<size_t>(count > 0 ? count : 0));
    if (!descriptors.empty())
        snd_seq_poll_descriptors(m_pSeq, descriptors.data(), static_cast<unsigned>(count), POLLIN);
    unsigned char bytes[kDecodeBufferBytes];
    while (!m_bStop.load()) {
        if (descriptors.empty() || poll(descriptors.data(), descriptors.size(), kPollMs) <= 0)
            continue;
        snd_seq_event_t* event = nullptr;
        while (!m_bStop.load() && snd_seq_event_input(m_pSeq, &event) >= 0 && event) {
            // Only channel messages go on; the sequencer's own notices (port starts and exits) do not.
            if (event->type >= SND_SEQ_EVENT_NOTEON && event->type <= SND_SEQ_EVENT_PITCHBEND) {
                const long length = snd_midi_event_decode(m_pDecoder, bytes, sizeof bytes, event);
                if (length > 0 && m_receiver)
                    m_receiver(bytes, static_cast<int>(length));
            }
            event = nullptr;
        }
    }
}
