/*
 * Builds the name a sequencer port is shown by, opening a short-lived client to ask for the names
 * of the port and its client and joining the two.
 */
#include "platform/sound/MidiObjectNames.h"

#include "platform/sound/AlsaSequencer.h"

#include <alsa/asoundlib.h>

QString JoinMidiDisplayName(const QString& name, const QString& model)
{
    if (name.isEmpty() || model.isEmpty())
        return QString();
    return name + QLatin1Char('-') + model;
}

QString GetMidiObjectDisplayName(int nClient, int nPort)
{
    if (nClient < 0 || nPort < 0 || !IsAlsaSequencerAvailable())
        return QString();
    snd_seq_t* pSeq = nullptr;
    if (snd_seq_open(&pSeq, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK) < 0)
        return QString();
    QString result;
    snd_seq_client_info_t* pClient = nullptr;
    snd_seq_port_info_t* pPort = nullptr;
    snd_seq_client_info_malloc(&pClient);
    snd_seq_port_info_malloc(&pPort);
    // The port is asked for only once its client was found. If either query fails, result stays
    // empty and control still reaches the calls below that free the info blocks and close the
    // sequencer.
    if (snd_seq_get_any_client_info(pSeq, nClient, pClient) >= 0 &&
        snd_seq_get_any_port_info(pSeq, nClient, nPort, pPort) >= 0)
        result = JoinMidiDisplayName(QString::fromUtf8(snd_seq_client_info_get_name(pClient)),
                                     QString::fromUtf8(snd_seq_port_info_get_name(pPort)));
    snd_seq_port_info_free(pPort);
    snd_seq_client_info_free(pClient);
    snd_seq_close(pSeq);
    return result;
}
