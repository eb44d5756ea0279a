#pragma once

#include "foundation/containers/CMPtrList.h"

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
// equal time keep their order of arrival. The recorder owns its items. The input thread adds, the GUI thread
// walks and removes: every operation holds the recorder's lock, and a position the GUI thread holds stays
// valid while items are added, because only that thread removes.
class CMidiRecorder
{
public:
    CMidiRecorder() = default;
    ~CMidiRecorder();
    CMidiRecorder(const CMidiRecorder&) = delete;
    CMidiRecorder& operator=(const CMidiRecorder&) = delete;

    // A time in bar below 0 (taken as signed) is stored as 0.
    void AddEvent(int bar, unsigned timeInBar, unsigned time, unsigned char status, unsigned char data1,
                  unsigned char data2);

    POSITION GetHeadPosition() const;
    // The item at the position, which moves to the next one (null past the last); null for a null position.
    MIDIRECORDITEM* GetNext(POSITION& position) const;
    MIDIRECORDITEM* GetAt(POSITION position) const;
    // Unlinks the item at the position; the caller deletes it.
    void RemoveAt(POSITION position);
    // Deletes the items from the first up to, not including, the one at the position: the ones a walk has
    // handled. Every item goes when the position is not in the list (null, or past the end).
    void RemoveBefore(POSITION position);
    void RemoveAll();

    // Moves every item out, in order, leaving the recorder empty: what arrives meanwhile waits for the next
    // call rather than being dropped unseen.
    std::vector<MIDIRECORDITEM> TakeAll();
    int GetCount() const;

private:
    mutable std::mutex m_Lock;
    CMPtrList m_items{10};
};
