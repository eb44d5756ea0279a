#pragma once

#include "sound/player/CChannelTable.h"

#include <mutex>

class CMidiBaseMsg;
class CMidiTrack;

// One channel queue of a port: the rendered messages of a MIDI channel waiting, in tick order, for the
// device's play period to collect them. A doubly linked list through the messages' own links; the queue owns
// its messages. The messages still to play are those after the played one (all of them while none is played).
//
// The renderer adds while the device thread collects: every operation here takes the port's lock (shared by
// the port's sixteen queues; recursive, so that the port's own operations may hold it around several calls).
class CMusicPortTrack
{
public:
    CMusicPortTrack() = default;
    virtual ~CMusicPortTrack();
    CMusicPortTrack(const CMusicPortTrack&) = delete;
    CMusicPortTrack& operator=(const CMusicPortTrack&) = delete;

    void SetLock(std::recursive_mutex* lock) { m_pLock = lock; }

    CMidiBaseMsg* GetFirstMidiMsg() const { return m_pFirstMidiMsg; }
    CMidiBaseMsg* GetLastMidiMsg() const { return m_pLastMidiMsg; }
    CMidiBaseMsg* GetPlayedMidiMsg() const { return m_pPlayedMidiMsg; }
    void SetPlayedMidiMsg(CMidiBaseMsg* msg) { m_pPlayedMidiMsg = msg; }
    // The next message to play, or null when the queue is finished.
    CMidiBaseMsg* GetNextToPlay() const;

    // Deletes every message.
    void RemoveAll();

    // A channel below 0 or above 127 adds nothing. A program change decides whether the channel messages
    // added after it may be transposed (not for sounds of native pitched percussion); the drum channel 9 is
    // never transposed.
    void AddChannelMsg(CMidiTrack* track, int time, short channel, unsigned char status, short data1,
                       unsigned char data2);
    void AddRawMsg(CMidiTrack* track, int time, int length, const void* data);
    void AddUserDataMsg(CMidiTrack* track, int time, int barNo, short timeInBar);
    void AddMetaEvent(CMidiTrack* track, int time, unsigned char type, int length, const void* data);
    void AddTempoMsg(CMidiTrack* track, int time, unsigned bpm);
    // Links a message in at its time. A message that ends a note (a note-off of a key above 30, or a note-on
    // of velocity 0) goes ahead of the other messages of its tick, so a re-struck key is not cut by the
    // release of its previous note; every other message goes after those of its tick.
    void InsertMsg(int time, CMidiBaseMsg* msg);
    void UnlinkMsg(CMidiBaseMsg* msg);
    bool IsEmpty() const { return m_pFirstMidiMsg == nullptr; }

    // The tick at which a new note of the key, struck at startTime and meant to end at endTime, should end:
    // a previous note of the key that would end inside the new one is made to end with it instead.
    unsigned ResolveNoteOverlap(CMidiTrack* track, unsigned startTime, unsigned searchFrom, unsigned endTime,
                                unsigned char channel, unsigned char key);
    // Sound index of the last program change at or before a time; 0 when none.
    short GetProgramAt(unsigned time) const;
    // The same, passing over articulation sounds; -1 when none.
    short GetPlainProgramAt(unsigned time) const;

    void AddChannelPair(short a, short b) { m_ChannelTable.Add(a, b); }
    void ResetChannel() { m_ChannelTable.RemoveAll(); }

private:
    std::unique_lock<std::recursive_mutex> Lock() const;

    CMidiBaseMsg* m_pFirstMidiMsg = nullptr;
    CMidiBaseMsg* m_pLastMidiMsg = nullptr;
    CMidiBaseMsg* m_pPlayedMidiMsg = nullptr;
    CChannelTable m_ChannelTable;
    bool m_bTransposable = true;
    std::recursive_mutex* m_pLock = nullptr;
};
