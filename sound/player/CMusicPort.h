#pragma once

#include "sound/player/CMusicPortTrack.h"

#include <atomic>
#include <mutex>

class CMidiBaseMsg;
class CMidiDueList;
class CMidiTrack;

// One output of a music device: sixteen channel queues where the rendered messages of every track routed here
// wait until the device's play period collects the due ones and hands them back for sending. Sending goes to
// the SoundFont synthesizer while the port's SoundFont switch is on, else to the port's own sink, which the
// concrete ports supply (the synthesizer port, an ALSA sequencer port).
//
// Locks: the queues share one lock (the renderer adds while the device thread collects and the GUI thread may
// clear); the sends of a concrete port take a lock of their own, since the device thread, a note preview on
// the GUI thread and the mixer may send at once.
class CMusicPort
{
public:
    static constexpr int kChannels = 16;

    CMusicPort();
    virtual ~CMusicPort();
    CMusicPort(const CMusicPort&) = delete;
    CMusicPort& operator=(const CMusicPort&) = delete;

    // Opens and closes the platform sink; 0 on success.
    virtual int Open(int index) = 0;
    virtual void Close() = 0;
    // The reset hook of a new start or preview.
    virtual void Reset() {}
    // Sustain off (controller 64) and all notes off (controller 123) on each of the sixteen channels.
    virtual void AllNotesOff();
    // Deletes every queued message.
    virtual void ClearTracks();
    // Hands the messages due at the tick to the list, earliest first (the lower channel first on equal
    // ticks). True while the port has messages left to play; false when every queue was finished from the
    // start.
    virtual bool CollectDueMessages(CMidiDueList& list, unsigned tick);
    // The same by milliseconds of the player's clock, up to startMs + lengthMs (a rendering into a file).
    virtual bool CollectMessagesUntil(CMidiDueList& list, double startMs, double lengthMs, double unused);
    // One channel message to the port's sink: status with the MIDI channel in its low nibble.
    virtual void SendShortMessage(unsigned char status, short data1, unsigned char data2, double time) {}
    virtual void SendSysEx(const unsigned char* data, int length, double time) {}
    // A channel message of the sequence: to the SoundFont synthesizer or to the sink; other kinds are
    // ignored.
    virtual void SendMessage(CMidiBaseMsg* msg, double time);
    virtual bool PortHook1() { return false; }
    virtual void PortHook2() {}

    CMusicPortTrack* GetChannelTrack(unsigned char channel) { return &m_aTracks[channel & 0x0F]; }
    const CMusicPortTrack* GetChannelTrack(unsigned char channel) const { return &m_aTracks[channel & 0x0F]; }

    void SetUseSoundFont(bool on) { m_bUseSoundFont.store(on); }
    bool GetUseSoundFont() const { return m_bUseSoundFont.load(); }
    // The place of the port on its device: its channels are index x 16 and up.
    void SetPortIndex(int index) { m_nPortIndex = index; }
    int GetPortIndex() const { return m_nPortIndex; }

    void AddChannelMsg(CMidiTrack* track, int time, short channel, unsigned char status, short data1,
                       unsigned char data2);
    void AddRawMsg(CMidiTrack* track, int time, int length, const void* data);
    void AddUserDataMsg(CMidiTrack* track, int time, int barNo, short timeInBar);
    void AddMetaEvent(CMidiTrack* track, int time, unsigned char type, int length, const void* data);
    void AddTempoMsg(CMidiTrack* track, int time, unsigned bpm);
    unsigned ResolveNoteOverlap(CMidiTrack* track, unsigned startTime, unsigned searchFrom, unsigned endTime,
                                unsigned char channel, unsigned char key);
    // The latest time among the queues' last messages; 0 when all are empty.
    unsigned GetLastTime() const;
    // A scale from key 60 to 72 on MIDI channel 0, 100 ms a key.
    void PlayTestScale();
    // Holds the queues still while a caller walks one of them (the device thread rewrites keys in place).
    std::unique_lock<std::recursive_mutex> LockQueues() const
    {
        return std::unique_lock<std::recursive_mutex>(m_QueueLock);
    }

protected:
    // Maps the sound index of a program change; -1 when it has no program.
    static int MapProgram(unsigned char status, short soundIndex);

    std::mutex m_SendLock;

private:
    bool Collect(CMidiDueList& list, unsigned tick, bool byTime, double endMs);

    std::atomic<bool> m_bUseSoundFont{false};
    int m_nPortIndex = 0;
    mutable std::recursive_mutex m_QueueLock;
    CMusicPortTrack m_aTracks[kChannels];
};
