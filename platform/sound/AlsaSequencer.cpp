/*
 * Finds the sequencer ports that accept MIDI and sends messages to one of them. Listing opens a
 * sequencer client just for the walk over clients and ports and closes it before returning. An
 * output keeps its client, port and encoder from Open to Close: Open subscribes the destination to
 * the own port, and Send turns bytes into one event addressed to that port's subscribers.
 */
#include "platform/sound/AlsaSequencer.h"

#include "platform/sound/MidiObjectNames.h"

#include <QFile>
#include <alsa/asoundlib.h>

namespace {

constexpr const char* kSequencerDevice = "/dev/snd/seq";
// The largest message the encoder takes in one piece.
constexpr int kEncoderBufferBytes = 1024;

// Opens the sequencer without blocking; null when it is not there.
snd_seq_t* OpenSequencer(int streams)
{
    if (!IsAlsaSequencerAvailable())
        return nullptr;
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", streams, SND_SEQ_NONBLOCK) < 0)
        return nullptr;
    return seq;
}

} // namespace

bool IsAlsaSequencerAvailable()
{
    return QFile::exists(QLatin1String(kSequencerDevice));
}

QVector<AlsaDestination> ListAlsaDestinations()
{
    QVector<AlsaDestination> destinations;
    snd_seq_t* seq = OpenSequencer(SND_SEQ_OPEN_OUTPUT);
    if (!seq)
        return destinations;
    const int own = snd_seq_client_id(seq);
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_malloc(&client);
    snd_seq_port_info_malloc(&port);
    // The query gives the next client above the number held here, so -1 starts before the first;
    // the ports below are walked the same way, afresh for each client.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == SND_SEQ_CLIENT_SYSTEM || id == own)
            continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port);
            // Both rights are needed, since Open reaches a port by subscription: a port with WRITE
            // alone leaves caps & wanted short of wanted and is passed over.
            const unsigned wanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
            if ((caps & wanted) != wanted || (caps & SND_SEQ_PORT_CAP_NO_EXPORT))
                continue;
            AlsaDestination destination;
            destination.nClient = id;
            destination.nPort = snd_seq_port_info_get_port(port);
            destination.strName = JoinMidiDisplayName(QString::fromUtf8(snd_seq_client_info_get_name(client)),
                                                      QString::fromUtf8(snd_seq_port_info_get_name(port)));
            destinations.append(destination);
        }
    }
    snd_seq_port_info_free(port);
    snd_seq_client_info_free(client);
    snd_seq_close(seq);
    return destinations;
}

AlsaMidiOutput::~AlsaMidiOutput()
{
    Close();
}

bool AlsaMidiOutput::Open(const AlsaDestination& destination, const QString& clientName,
                          const QString& portName)
{
    // Closing first lets an open output be pointed elsewhere; the old connection ends even when
    // the new destination is refused.
    Close();
    if (destination.nClient < 0 || destination.nPort < 0)
        return false;
    m_pSeq = OpenSequencer(SND_SEQ_OPEN_OUTPUT);
    if (!m_pSeq)
        return false;
    snd_seq_set_client_name(m_pSeq, clientName.toUtf8().constData());
    m_nOwnPort = snd_seq_create_simple_port(m_pSeq, portName.toUtf8().constData(),
                                            SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    // The calls stop at the first failure, and Close then undoes what was made. A non-null m_pSeq
    // after Open therefore means that the port and the encoder exist too, which Send relies on.
    if (m_nOwnPort < 0 ||
        snd_seq_connect_to(m_pSeq, m_nOwnPort, destination.nClient, destination.nPort) < 0 ||
        snd_midi_event_new(kEncoderBufferBytes, &m_pEncoder) < 0) {
        Close();
        return false;
    }
    return true;
}

void AlsaMidiOutput::Close()
{
    if (m_pEncoder) {
        snd_midi_event_free(m_pEncoder);
        m_pEncoder = nullptr;
    }
    if (m_pSeq) {
        snd_seq_close(m_pSeq);
        m_pSeq = nullptr;
    }
    m_nOwnPort = -1;
}

void AlsaMidiOutput::Send(const unsigned char* data, int length)
{
    if (!m_pSeq || !data || length <= 0 || length > kEncoderBufferBytes)
        return;
    // Every message starts the encoder afresh, so that no running status carries over from the one before.
    snd_midi_event_reset_encode(m_pEncoder);
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    // An incomplete message, such as 90 3C without its velocity, leaves the type at NONE and is
    // dropped. For system-exclusive data the event points into the encoder's buffer, so it has to
    // go out before the encoder is used again.
    const long used = snd_midi_event_encode(m_pEncoder, data, length, &event);
    if (used <= 0 || event.type == SND_SEQ_EVENT_NONE)
        return;
    snd_seq_ev_set_source(&event, m_nOwnPort);
    snd_seq_ev_set_subs(&event);
    // Direct delivery goes round the sequencer's queues, so the event is not scheduled for a later
    // time.
    snd_seq_ev_set_direct(&event);
    snd_seq_event_output_direct(m_pSeq, &event);
}
