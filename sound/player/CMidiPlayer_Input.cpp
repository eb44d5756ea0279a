// The MIDI input side of the player: connecting the system's sources, and echoing and recording what they
// send.

#include "sound/player/CMidiPlayer.h"

#include "foundation/services/ApplicationMode.h"
#include "platform/sound/MidiPacketList.h"
#include "sound/dictionary/CSoundDB.h"
#include "sound/player/CMusicPort.h"
#include "sound/player/PlaybackClock.h"
#include "sound/record/CMidiRecorder.h"
#include "sound/record/MidiInputs.h"

#include <QCoreApplication>

void CMidiPlayer::ConnectMidiInput(bool showErrors)
{
    if (ApplicationMode::Get() != ApplicationMode::kNotation || m_nInputConnected != 0)
        return;
    const QString heading =
        QCoreApplication::translate("VorlisScanClass", "Error connecting MIDI input devices:") +
        QStringLiteral("\n\n");
    QString errors;
    MidiInputs* inputs = MidiInputs::Get();
    int result = inputs->CreateClient(QStringLiteral("CantivoMIDIClient__"));
    if (result != 0)
        errors += QStringLiteral("MIDIClientCreate failed with %1 code").arg(result) + QStringLiteral("\n");
    m_bMidiClient = result == 0;
    result =
        inputs->CreateInputPort(QStringLiteral("CantivoMIDI_InPort__"), &CMidiPlayer::MidiReadProc, nullptr);
    if (result != 0)
        errors +=
            QStringLiteral("MIDIInputPortCreate failed with %1 code").arg(result) + QStringLiteral("\n");
    m_bMidiInPort = result == 0;
    const int sources = inputs->GetNumberOfSources();
    if (sources < 1) {
        errors += QCoreApplication::translate("VorlisScanClass", "No MIDI input devices found!") +
                  QStringLiteral("\n");
    } else {
        for (int i = 0; i < sources; ++i) {
            const unsigned source = inputs->GetSource(i);
            // A source that refuses is not listened to, so it is not counted either.
            if (source != 0 && inputs->ConnectSource(source, this))
                m_aConnectedSources.push_back(source);
        }
    }
    if (!errors.isEmpty() && showErrors)
        MidiInputs::ShowErrors(heading + errors);
    // Made even after a failure, so that the box comes once until the next disconnection.
    m_nInputConnected = 1;
}

void CMidiPlayer::DisconnectMidiInput()
{
    if (ApplicationMode::Get() != ApplicationMode::kNotation)
        return;
    ReleaseMidiInput();
}

void CMidiPlayer::ReleaseMidiInput()
{
    m_nInputConnected = 0;
    MidiInputs* inputs = MidiInputs::Get();
    if (m_bMidiInPort) {
        for (unsigned source : m_aConnectedSources)
            inputs->DisconnectSource(source);
        // The input's thread has ended when the port is gone: nothing writes into the recorder after this.
        inputs->DisposeInputPort();
        m_bMidiInPort = false;
    }
    m_aConnectedSources.clear();
    if (m_bMidiClient) {
        inputs->DisposeClient();
        m_bMidiClient = false;
    }
}

int CMidiPlayer::GetCountMidiInputDevices() const
{
    return m_nInputConnected ? static_cast<int>(m_aConnectedSources.size()) : 0;
}

void CMidiPlayer::MidiReadProc(const MIDIPacketList* packets, void* /*readContext*/, void* /*sourceContext*/)
{
    if (CMidiPlayer* player = GetMusicPlayer())
        player->ReadMidiInput(packets);
}

int CMidiPlayer::ReadMidiInput(const MIDIPacketList* packets)
{
    if (!packets)
        return 0;
    const int count = packets->GetCount();
    int handled = 0;
    MIDIPacket packet;
    for (bool more = packets->First(&packet); more && handled < count; more = packets->Next(&packet)) {
        HandleInputPacket(&packet);
        ++handled;
    }
    return handled;
}

void CMidiPlayer::HandleInputPacket(const MIDIPacket* packet)
{
    // The GUI thread publishes the working staff's channel and program; none published means no working view.
    const int channel = MidiInputs::GetEchoChannel();
    if (!packet || !packet->pData || channel < 0 || !CSoundDB::GetInstance())
        return;
    const int program = MidiInputs::GetEchoProgram();
    CMusicPort* port = GetPortForChannel(channel);
    const auto echoChannel = static_cast<unsigned char>(channel % 16);
    const unsigned char* data = packet->pData;
    const int length = packet->nLength;
    bool programSent = false;
    int i = 0;
    while (i < length) {
        const unsigned char b = data[i];
        if (b >= 0xC0 && b <= 0xDF) {
            i += 2;
            continue;
        }
        if (b < 0x80 || b >= 0xF0 || i + 2 >= length) {
            // A data byte where a status belongs (running status), a system byte, or a message cut short.
            i += 1;
            continue;
        }
        const unsigned char d1 = data[i + 1];
        const unsigned char d2 = data[i + 2];
        const bool playing = IsPlaying();
        const unsigned time = playing ? static_cast<unsigned>(GetCurrentTick()) : GetTickCount();
        if (port) {
            if (!programSent)
                port->SendShortMessage(static_cast<unsigned char>(0xC0 | echoChannel),
                                       static_cast<short>(program), 0, 0.0);
            programSent = true;
            port->SendShortMessage(static_cast<unsigned char>((b & 0xF0) | echoChannel), d1, d2, 0.0);
        }
        // Without a bar (nothing plays, or the count-in) the time in bar is the time itself; the editor
        // records only what carries a bar.
        const int bar = playing ? GetCurrentBar() : -1;
        const unsigned timeInBar = bar < 0 ? time : static_cast<unsigned>(GetTicksIntoBar());
        m_pRecorder->AddEvent(bar, timeInBar, time, b, d1, d2);
        i += 3;
    }
}
