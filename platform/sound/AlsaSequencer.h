#pragma once

#include <QString>
#include <QVector>

struct _snd_seq;
struct snd_midi_event;

// MIDI destinations of the ALSA sequencer: our layer over libasound, the only code that calls it. Where the
// sequencer device (/dev/snd/seq) is missing there are no destinations, and nothing waits for one.

// One port that accepts MIDI from others. Its name is "client-port", the client's and the port's names.
struct AlsaDestination
{
    QString strName;
    int nClient = -1;
    int nPort = -1;
};

// True when the sequencer device exists.
bool IsAlsaSequencerAvailable();
// The destinations of the other clients (the system's own client and ports that hide themselves left out), in
// the sequencer's order; empty when the sequencer cannot be opened.
QVector<AlsaDestination> ListAlsaDestinations();

// An output to one destination, through a client and a port of its own.
class AlsaMidiOutput
{
public:
    AlsaMidiOutput() = default;
    ~AlsaMidiOutput();
    AlsaMidiOutput(const AlsaMidiOutput&) = delete;
    AlsaMidiOutput& operator=(const AlsaMidiOutput&) = delete;

    // Opens the client "clientName" with the port "portName" and connects it to the destination; false (and
    // closed) on any failure.
    bool Open(const AlsaDestination& destination, const QString& clientName, const QString& portName);
    void Close();
    bool IsOpen() const { return m_pSeq != nullptr; }

    // Sends one complete message at once: a channel message of 2 or 3 bytes, or system-exclusive data from F0
    // to F7. Nothing happens while closed or for bytes that make no message.
    void Send(const unsigned char* data, int length);

private:
    struct _snd_seq* m_pSeq = nullptr;
    struct snd_midi_event* m_pEncoder = nullptr;
    int m_nOwnPort = -1;
};
