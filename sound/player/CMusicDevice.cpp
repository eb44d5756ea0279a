/*
 * Runs playback on a worker thread: each pass turns the time since the start into a tick through
 * the global player, gathers what fell due from the ports and sends it out through the port of
 * each message's track. The controlling thread starts and stops that worker, and the two share the
 * play state, the stop request and the all-notes-off latch. Preview notes and channel settings
 * skip the due list and go straight to a port. Stopping keeps a fixed order: the worker ends
 * first, and only then are the ports emptied and silenced.
 */
#include "sound/player/CMusicDevice.h"

#include "sound/midi/CMidiChannelMsg.h"
#include "sound/midi/CMidiDueList.h"
#include "sound/midi/CMidiTrack.h"
#include "score/effects/CScPlayEvent.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CMusicPort.h"
#include "sound/player/PlaybackClock.h"

#include <algorithm>
#include <cstring>

CMusicDevice::CMusicDevice()
{
    // The table has no initializer of its own; unset entries would read as arbitrary
    // transpositions.
    std::memset(m_aTransposeInForce, 0, sizeof(m_aTransposeInForce));
}

CMusicDevice::~CMusicDevice()
{
    StopThread();
}

void CMusicDevice::StopThread()
{
    RequestStop();
    Stop();
}

void CMusicDevice::ThreadProc()
{
    m_nPlayState.store(kStopped);
}

void CMusicDevice::StartPlaying()
{
    // Done before the worker exists, because the table cleared here is not atomic and belongs to
    // the device thread during playback.
    Reset();
    // Marked playing before the worker starts: a worker with nothing to play may end before Start returns,
    // and its end must not be overwritten.
    m_nPlayState.store(kPlaying);
    Start();
}

void CMusicDevice::StopPlaying()
{
    RequestStop();
    while (!IsStopped())
        CMThread::Sleep(10);
    // The worker has ended its procedure; wait for the platform thread too, so that no send is left in
    // flight.
    if (isRunning() && QThread::currentThread() != this)
        wait();
    m_nPlayState.store(kStopped);
    // Only now may the tracks be emptied: a running pass holds plain pointers to messages and
    // tracks taken from the ports.
    ClearPorts();
    // Goes before AllNotesOff, which zeroes the preview count and would leave no keys to release
    // here.
    ReleasePreviewNotes();
    AllNotesOff();
}

void CMusicDevice::ExportWave(const QString&)
{
    m_nPlayState.store(kExportingWave);
}

void CMusicDevice::Reset()
{
    std::memset(m_aTransposeInForce, 0, sizeof(m_aTransposeInForce));
    for (int i = 0; i < GetPortCount(); ++i) {
        if (CMusicPort* port = GetPort(i))
            port->Reset();
    }
}

void CMusicDevice::SetMasterVolume(unsigned char volume)
{
    // The two data bytes must stay MIDI data: volumes outside 1 to 100 (a SoundFont volume reaches here up to
    // 400) are held to that range.
    const int clamped = std::clamp(static_cast<int>(volume), 1, 100);
    // Integer scaling: 1 gives 0, 50 gives 49 * 127 / 99 = 62, and 100 gives 127.
    const unsigned char v = static_cast<unsigned char>((clamped - 1) * 127 / 99);
    const unsigned char message[8] = {0xF0, 0x7F, 0x7F, 0x04, 0x01, v, v, 0xF7};
    for (int i = 0; i < GetPortCount(); ++i) {
        if (CMusicPort* port = GetPort(i))
            port->SendSysEx(message, 8, 0.0);
    }
}

void CMusicDevice::SetChannelVolume(int channel, unsigned char value)
{
    // Channel 18, for example, is MIDI channel 2 of port 1, so the status byte is 0xB2. Controller
    // 7 is channel volume.
    if (CMusicPort* port = GetPortForChannel(channel))
        port->SendShortMessage(static_cast<unsigned char>(0xB0 | (channel % 16)), 7, value, 0.0);
}

void CMusicDevice::SetChannelProgram(int channel, unsigned char program)
{
    if (CMusicPort* port = GetPortForChannel(channel))
        port->SendShortMessage(static_cast<unsigned char>(0xC0 | (channel % 16)), program, 0, 0.0);
}

void CMusicDevice::SetChannelPan(int channel, unsigned char value)
{
    if (CMusicPort* port = GetPortForChannel(channel))
        port->SendShortMessage(static_cast<unsigned char>(0xB0 | (channel % 16)), 10, value, 0.0);
}

void CMusicDevice::AllNotesOff()
{
    for (int i = 0; i < GetPortCount(); ++i) {
        if (CMusicPort* port = GetPort(i))
            port->AllNotesOff();
    }
    m_nPreviewCount = 0;
}

void CMusicDevice::ClearPorts()
{
    for (int i = 0; i < GetPortCount(); ++i) {
        if (CMusicPort* port = GetPort(i))
            port->ClearTracks();
    }
}

CMusicPort* CMusicDevice::GetFirstPort()
{
    for (int i = 0; i < GetPortCount(); ++i) {
        if (CMusicPort* port = GetPort(i))
            return port;
    }
    return nullptr;
}

void CMusicDevice::PlayNotes(short program, const unsigned char* keys, const unsigned char* velocities,
                             int count, int durationMs, unsigned char channel,
                             const QVector<const CScPlayEvent*>* events)
{
    if (!CMidiPlayer::GetMusicPlayer())
        return;
    // While the device plays, the transpositions in force belong to the notes sounding: cleared, those notes
    // would be released on their written keys and keep sounding on the transposed ones.
    if (IsPlaying()) {
        for (int i = 0; i < GetPortCount(); ++i) {
            if (CMusicPort* port = GetPort(i))
                port->Reset();
        }
    } else {
        Reset();
    }
    // Must run before the channel below is replaced, since the release goes to the stored channel.
    if (m_nPreviewCount > 0)
        ReleasePreviewNotes();
    m_nPreviewChannel = channel;
    CMusicPort* port = GetPort(channel / 16);
    if (!port)
        return;
    const unsigned char c = channel % 16;
    const unsigned char control = static_cast<unsigned char>(0xB0 | c);
    // Bank select comes ahead of the program change it applies to, and controller 121 ahead of
    // expression (11), which it would otherwise reset.
    port->SendShortMessage(control, 0, 0, 0.0);
    port->SendShortMessage(control, 121, 0, 0.0);
    port->SendShortMessage(control, 11, 90, 0.0);
    port->SendShortMessage(control, 7, 127, 0.0);
    // Given events replace the program argument altogether, and their channel gives way to the
    // preview's.
    if (!events) {
        port->SendShortMessage(static_cast<unsigned char>(0xC0 | c), program, 0, 0.0);
    } else {
        for (const CScPlayEvent* event : *events) {
            if (!event)
                continue;
            if (event->m_nStatus == 0xC0)
                port->SendShortMessage(static_cast<unsigned char>(0xC0 | c), event->m_nProgram, 0, 0.0);
            else
                port->SendShortMessage(static_cast<unsigned char>((event->m_nStatus & 0xF0) | c), event->m_nData1,
                                       event->m_nData2, 0.0);
        }
    }
    // Bounded by the key buffer: of 20 keys the first 16 sound. Without keys or velocities the
    // controllers and the sound still go out, but no note does.
    count = std::clamp(count, 0, static_cast<int>(kPreviewKeys));
    if (!keys || !velocities)
        count = 0;
    for (int i = 0; i < count; ++i) {
        m_aPreviewKeys[i] = keys[i];
        port->SendShortMessage(static_cast<unsigned char>(0x90 | c), keys[i], velocities[i], 0.0);
    }
    m_nPreviewCount = count;
    // Nothing fires at this time by itself; the notes last until an UpdatePreview call finds it
    // reached. A negative duration counts as 0.
    m_nPreviewRelease = GetTickCount() + static_cast<unsigned>(std::max(durationMs, 0));
}

void CMusicDevice::UpdatePreview()
{
    if (m_nPreviewCount > 0 && GetTickCount() >= m_nPreviewRelease)
        ReleasePreviewNotes();
}

void CMusicDevice::ReleasePreviewNotes()
{
    if (CMusicPort* port = GetPort(m_nPreviewChannel / 16)) {
        // A note-on with velocity 0 is a note-off in MIDI.
        const unsigned char noteOn = static_cast<unsigned char>(0x90 | (m_nPreviewChannel % 16));
        for (int i = 0; i < m_nPreviewCount; ++i)
            port->SendShortMessage(noteOn, m_aPreviewKeys[i], 0, 0.0);
    }
    m_nPreviewCount = 0;
}

bool CMusicDevice::PlayPeriod(CMidiDueList& due, unsigned tick)
{
    due.Clear();
    // Read once, so that the whole pass treats every port alike even if another thread flips the
    // latch meanwhile.
    const bool allNotesOff = m_bAllNotesOff.load();
    bool pending = false;
    for (int i = 0; i < GetPortCount(); ++i) {
        CMusicPort* port = GetPort(i);
        if (!port)
            continue;
        if (allNotesOff)
            port->AllNotesOff();
        // Each port is asked even after one has reported something pending, as the call also fills
        // the list.
        if (port->CollectDueMessages(due, tick))
            pending = true;
    }
    if (!pending || allNotesOff)
        return pending;
    for (int i = 0; i < due.GetCount(); ++i) {
        CMidiBaseMsg* msg = due.GetMsg(i);
        // The list mixes messages of all ports, so the way back leads through the track; a message
        // without a track or port is skipped.
        const CMidiTrack* track = msg->GetParentTrack();
        if (CMusicPort* port = track ? track->GetMusicPort() : nullptr)
            port->SendMessage(msg, 0.0);
    }
    return true;
}

void CMusicDevice::RunPlayPeriods()
{
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    if (!player) {
        m_nPlayState.store(kStopped);
        return;
    }
    const PlaybackClock* clock = PlaybackClock::Get();
    CMidiDueList due(this);
    const double start = clock->NowMs();
    player->ResetClock();
    while (!IsStopRequested()) {
        // Measured from the start each time rather than summed from the sleeps, so late wake-ups
        // do not add up to drift.
        const double elapsed = clock->NowMs() - start;
        player->SetElapsedMs(elapsed);
        const double tick = player->MsToTick(elapsed);
        player->SetCurrentTick(tick);
        // A negative tick is held to 0, since converting a negative double to unsigned is
        // undefined.
        if (!PlayPeriod(due, tick <= 0 ? 0u : static_cast<unsigned>(tick)))
            break;
        // What remains of one tick after this pass's own work. At tempo 120, scale 1 and division
        // 480 a tick lasts about 1.04 ms: a pass of 0.3 ms leaves 0.74, too little to sleep, and
        // the next pass follows at once.
        const double wait = elapsed + player->GetMsPerTick() - (clock->NowMs() - start);
        if (wait >= 1.0)
            clock->SleepMs(static_cast<unsigned long>(wait));
    }
    m_nPlayState.store(kStopped);
}
