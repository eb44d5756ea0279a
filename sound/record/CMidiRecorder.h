#pragma once

#include <mutex>
#include <vector>

// One channel message received from a MIDI input: the play position the player was at (-1 when nothing
// played, -2 during the count-in), the ticks since that bar began, the absolute time (the player's tick while
// playing, else milliseconds of the monotonic clock) and the three bytes as received.
struct MIDIRECORDITEM
{
    int nBar = -1;
    unsigned nTimeInBar = 0;
    unsigned nTime = 0;
    unsigned char nStatus = 0;
    unsigned char nData1 = 0;
    unsigned char nData2 = 0;
};

// The messages received since the editor last emptied it, in ascending order of their absolute time; items of
// equal time keep their order of arrival. The input thread adds, the GUI thread takes: every operation holds
// the recorder's lock.
class CMidiRecorder
{
public:
    // A time in bar below 0 (taken as signed) is stored as 0.
    void AddEvent(int bar, unsigned timeInBar, unsigned time, unsigned char status, unsigned char data1,
                  unsigned char data2);
    // Moves every item out, in order, leaving the recorder empty.
    std::vector<MIDIRECORDITEM> TakeAll();
    void RemoveAll();
    int GetCount() const;

private:
    mutable std::mutex m_Lock;
    std::vector<MIDIRECORDITEM> m_items;
};
