/*
 * Merges sixteen channel queues into one stream ordered by time and sends single channel messages
 * to their output. The Add methods pick a queue; the two collecting methods share one loop that
 * hands messages over by tick or by milliseconds and moves each queue's played mark. SendMessage
 * takes a message and chooses between the SoundFont synthesizer and SendShortMessage, which
 * subclasses override. Collecting, clearing and reading the last time hold the queue lock; sending
 * does not take it.
 */
#include "sound/player/CMusicPort.h"

#include "sound/midi/CMidiChannelMsg.h"
#include "sound/midi/CMidiDueList.h"
#include "sound/midi/SoundProgramMap.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CSoundFontSynth.h"
#include "sound/player/PlaybackClock.h"

#include <algorithm>

CMusicPort::CMusicPort()
{
    // Without this a queue's Lock() would guard nothing; sharing one lock lets Collect compare all
    // the queues while none of them changes.
    for (CMusicPortTrack& track : m_aTracks)
        track.SetLock(&m_QueueLock);
}

CMusicPort::~CMusicPort()
{
    // A virtual call in a destructor reaches this class's own version, not an override. The lock
    // is declared before the queues, so it outlives them and their destructors can still take it.
    ClearTracks();
}

void CMusicPort::AllNotesOff()
{
    for (unsigned char channel = 0; channel < kChannels; ++channel) {
        SendShortMessage(static_cast<unsigned char>(0xB0 | channel), 64, 0, 0.0);
        SendShortMessage(static_cast<unsigned char>(0xB0 | channel), 123, 0, 0.0);
    }
}

void CMusicPort::ClearTracks()
{
    std::lock_guard<std::recursive_mutex> lock(m_QueueLock);
    for (CMusicPortTrack& track : m_aTracks)
        track.RemoveAll();
}

bool CMusicPort::CollectDueMessages(CMidiDueList& list, unsigned tick)
{
    return Collect(list, tick, false, 0.0);
}

bool CMusicPort::CollectMessagesUntil(CMidiDueList& list, double startMs, double lengthMs, double)
{
    // The end is exclusive: with startMs 1000 and lengthMs 20, a message at 1020 ms waits for a
    // later call. The tick is not looked at in this mode.
    return Collect(list, 0, true, startMs + lengthMs);
}

bool CMusicPort::Collect(CMidiDueList& list, unsigned tick, bool byTime, double endMs)
{
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    std::lock_guard<std::recursive_mutex> lock(m_QueueLock);
    bool found = false;
    for (;;) {
        CMusicPortTrack* next = nullptr;
        CMidiBaseMsg* nextMsg = nullptr;
        // The strict comparison keeps the first queue found on a tie: with channel 0 waiting at
        // 480 and channels 3 and 5 at 240, channel 3 goes first, then 5, then 0.
        for (CMusicPortTrack& track : m_aTracks) {
            CMidiBaseMsg* candidate = track.GetNextToPlay();
            if (candidate && (!nextMsg || candidate->GetTime() < nextMsg->GetTime())) {
                next = &track;
                nextMsg = candidate;
            }
        }
        // The call that hands out the last message still returns true through found; the next one
        // finds nothing and returns false.
        if (!nextMsg)
            return found;
        // By tick, a message is stamped with the clock at collection, not with the time of its own
        // tick.
        double timeMs = player ? player->GetElapsedMs() : 0.0;
        if (byTime) {
            timeMs = player ? player->TickToMs(nextMsg->GetTime()) : 0.0;
            if (timeMs >= endMs)
                return true;
        } else if (nextMsg->GetTime() > tick) {
            return true;
        }
        // A full list leaves the message for the next period rather than losing it.
        if (!list.Add(nextMsg, timeMs))
            return true;
        // The mark moves only once the list has taken the message. The message stays linked in its
        // queue, which still owns it.
        next->SetPlayedMidiMsg(nextMsg);
        found = true;
    }
}

int CMusicPort::MapProgram(unsigned char status, short soundIndex)
{
    return MapSoundToProgram(0, soundIndex, (status & 0x0F) != 9);
}

void CMusicPort::SendMessage(CMidiBaseMsg* msg, double time)
{
    if (!msg || msg->GetKind() != CMidiBaseMsg::kChannel)
        return;
    const auto* channelMsg = static_cast<const CMidiChannelMsg*>(msg);
    // Channels of a sequence may lie above 15; channel 20 becomes 4 here to fit the low nibble of
    // the status.
    const unsigned char midiChannel = static_cast<unsigned char>(channelMsg->GetChannel() % 16);
    const unsigned char status = static_cast<unsigned char>((channelMsg->GetStatus() & 0xF0) | midiChannel);
    short data1 = channelMsg->GetData1();
    const unsigned char data2 = channelMsg->GetData2();
    if (m_bUseSoundFont.load()) {
        CSoundFontSynth* synth = CMidiPlayer::GetSoundFontSynth();
        if (!synth)
            return;
        if ((status & 0xF0) == 0xC0) {
            // This path bypasses SendShortMessage, so the sound index is mapped here. The other
            // path passes the index on unmapped, and CSynthPort maps it in its own
            // SendShortMessage; mapping it before that call would map it twice.
            const int program = MapProgram(status, data1);
            if (program < 0)
                return;
            data1 = static_cast<short>(program);
        }
        // Program 40 on MIDI channel 2 packs to 0x28C2; on port 1 the base of 16 makes it
        // synthesizer channel 18.
        synth->Send(static_cast<unsigned>(status) | (static_cast<unsigned>(data1 & 0xFF) << 8) |
                        (static_cast<unsigned>(data2) << 16),
                    m_nPortIndex * kChannels);
        return;
    }
    SendShortMessage(status, data1, data2, time);
}

void CMusicPort::AddChannelMsg(CMidiTrack* track, int time, short channel, unsigned char status, short data1,
                               unsigned char data2)
{
    // Only the choice of queue uses the reduced channel: channel 20 goes to queue 4 but is passed
    // on as 20. ResolveNoteOverlap compares the channel it is given unreduced, so it needs the
    // same full number.
    GetChannelTrack(static_cast<unsigned char>(channel % 16))
        ->AddChannelMsg(track, time, channel, status, data1, data2);
}

void CMusicPort::AddRawMsg(CMidiTrack* track, int time, int length, const void* data)
{
    // Messages without a channel wait in queue 0, which wins ties in Collect, so a tempo change is
    // collected ahead of notes on channels 1 to 15 at its tick.
    GetChannelTrack(0)->AddRawMsg(track, time, length, data);
}

void CMusicPort::AddUserDataMsg(CMidiTrack* track, int time, int barNo, short timeInBar)
{
    GetChannelTrack(0)->AddUserDataMsg(track, time, barNo, timeInBar);
}

void CMusicPort::AddMetaEvent(CMidiTrack* track, int time, unsigned char type, int length, const void* data)
{
    GetChannelTrack(0)->AddMetaEvent(track, time, type, length, data);
}

void CMusicPort::AddTempoMsg(CMidiTrack* track, int time, unsigned bpm)
{
    GetChannelTrack(0)->AddTempoMsg(track, time, bpm);
}

unsigned CMusicPort::ResolveNoteOverlap(CMidiTrack* track, unsigned startTime, unsigned searchFrom,
                                        unsigned endTime, unsigned char channel, unsigned char key)
{
    return GetChannelTrack(static_cast<unsigned char>(channel % 16))
        ->ResolveNoteOverlap(track, startTime, searchFrom, endTime, channel, key);
}

unsigned CMusicPort::GetLastTime() const
{
    std::lock_guard<std::recursive_mutex> lock(m_QueueLock);
    unsigned last = 0;
    for (const CMusicPortTrack& track : m_aTracks) {
        if (const CMidiBaseMsg* msg = track.GetLastMidiMsg())
            last = std::max(last, msg->GetTime());
    }
    return last;
}

void CMusicPort::PlayTestScale()
{
    SendShortMessage(0xB0, 0, 0, 0.0);
    SendShortMessage(0xC0, 0, 0, 0.0);
    for (short key = 60; key <= 72; ++key) {
        SendShortMessage(0x90, key, 127, 0.0);
        // Blocks the calling thread between strike and release, 13 times in all. The note-on of
        // velocity 0 that follows is the release.
        PlaybackClock::Get()->SleepMs(100);
        SendShortMessage(0x90, key, 0, 0.0);
    }
}
