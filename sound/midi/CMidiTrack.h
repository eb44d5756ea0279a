#pragma once

#include <atomic>
#include <vector>

class CMidiBaseMsg;
class CMidiChannelMsg;
class CMusicPort;
class CMusicPortTrack;
class QIODevice;
class QString;

// A track of a rendered sequence. It has two modes: while a score is played the track has an output port and
// hands every new message to that port's channel queues (its own list stays empty); while a score is exported
// it has no port and keeps its messages in its own list, in time order, for the file writer. Times are ticks.
class CMidiTrack
{
public:
    CMidiTrack() = default;
    virtual ~CMidiTrack();
    CMidiTrack(const CMidiTrack&) = delete;
    CMidiTrack& operator=(const CMidiTrack&) = delete;

    // Note-ons of keys above 30 with a velocity above 0 get the velocity variation first.
    void AddChannelMsg(unsigned time, short channel, unsigned char status, short data1, unsigned char data2);
    void AddUserDataMsg(unsigned time, short bar, short timeInBar);
    void AddMetaEvent(unsigned time, unsigned char type, unsigned length, const void* data);
    void AddTempoMsg(unsigned time, double tempo);
    // Links a message in at a time: after every message of an equal or earlier time. Takes ownership.
    void InsertMsg(unsigned time, CMidiBaseMsg* msg);

    bool GetStateSolo() const { return m_bSolo; }
    bool GetStateMute() const { return m_bMute; }
    bool GetStatePlay() const { return m_bPlay.load(); }
    void SetStateSolo(bool on) { m_bSolo = on; }
    void SetStateMute(bool on) { m_bMute = on; }
    // Read by the device thread while the renderer or the mixer writes it.
    void SetStatePlay(bool on) { m_bPlay.store(on); }

    void SetMusicPort(CMusicPort* port) { m_pPort = port; }
    CMusicPort* GetMusicPort() const { return m_pPort; }
    // The port's queue of a MIDI channel below 16; null without port.
    CMusicPortTrack* GetPortChannelTrack(unsigned char channel) const;

    CMidiBaseMsg* GetFirstMidiMsg() const { return m_pFirst; }
    CMidiBaseMsg* GetLastMidiMsg() const { return m_pLast; }

    // The tempo in force at a tick (from the port's channel-0 queue while there is a port); 120 when none.
    double GetTempoAt(unsigned tick) const;
    // The latest channel message before a tick with this channel, status and data1, and data2 (0x80 matches
    // any); null when none.
    CMidiChannelMsg* FindLastChannelMsg(unsigned before, short channel, unsigned char status, short data1,
                                        unsigned char data2) const;
    // Sound index of the last program change at or before the tick; 0 when none.
    short GetProgramAt(unsigned tick) const;
    // The same, passing over articulation sounds (pizzicato, vibrato, ...); -1 when none.
    short GetPlainProgramAt(unsigned tick) const;
    // Sound index of the last program change on a channel; -1 when none.
    short GetChannelProgram(short channel) const;

    // Writes the track as one track chunk: "MTrk", the length, the events, the end of the track.
    bool WriteChunk(QIODevice* out) const;

    // True for the sound-ID texts of articulation sounds that a technique text adds to a base sound.
    static bool IsArticulationSound(const QString& soundId);

private:
    CMusicPort* m_pPort = nullptr;
    CMidiBaseMsg* m_pFirst = nullptr;
    CMidiBaseMsg* m_pLast = nullptr;
    // The program changes among the messages, in the messages' order: the sound at a tick is looked up for
    // every technique switch, and a track of a long score holds millions of messages.
    std::vector<const CMidiChannelMsg*> m_programChanges;
    bool m_bSolo = false;
    bool m_bMute = false;
    std::atomic<bool> m_bPlay{true};
};
