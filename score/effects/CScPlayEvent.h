#pragma once

#include "foundation/containers/CMPtrArray.h"

#include <cstddef>
#include <cstdint>

// One event of the score renderer before it becomes a MIDI message: what a chord, an effect or a mark wants
// sounded. A note is one note-on record with a duration, so that effects can lengthen, shorten or split it
// before its note-off exists. The note preview of the device plays lists of them too.
struct CScPlayEvent
{
    // A render makes and drops these by the million (a vibrato is two a tick): each thread keeps the records
    // it dropped for its next ones rather than handing them back to the allocator.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

    CScPlayEvent() = default;
    CScPlayEvent(int32_t time, int16_t channel, uint8_t status, uint8_t data1, uint8_t data2,
                 int32_t duration, int16_t program, bool keepDuration, uint8_t noteValue, uint32_t scoreTime)
        : m_nTime(time), m_nChannel(channel), m_nStatus(status), m_nData1(data1), m_nData2(data2),
          m_nDuration(duration), m_nProgram(program), m_bKeepDuration(keepDuration), m_nNoteValue(noteValue),
          m_nScoreTime(scoreTime)
    {
    }

    int32_t m_nTime = 0;     // absolute tick
    int16_t m_nChannel = 0;  // the staff's channel; automatic channels may pass 15
    uint8_t m_nStatus = 0;   // without channel: 0x90 note-on, 0xB0 controller, 0xC0 program change
    uint8_t m_nData1 = 0;    // key or controller
    uint8_t m_nData2 = 0;    // velocity or value
    int32_t m_nDuration = 0; // note-on to note-off; 0 writes nothing
    // The part's sound index; the data of a program change; on a drum staff the key every note sounds.
    int16_t m_nProgram = 0;
    bool m_bKeepDuration = false; // effects that scale durations leave this one alone
    uint8_t m_nNoteValue = 0x30;  // value code x 16 + dots
    uint32_t m_nScoreTime = 0;    // the time in the score as written, without repeats
    // The head the event comes from; for a controller carried over the silent start, the track it goes to.
    void* m_pObject = nullptr;
};

// The renderer's array of play events; it owns its records.
class CScPlayEvents : public CMPtrArray
{
public:
    CScPlayEvents() = default;
    ~CScPlayEvents() { DeleteAll(); }
    CScPlayEvents(const CScPlayEvents&) = delete;
    CScPlayEvents& operator=(const CScPlayEvents&) = delete;

    CScPlayEvent* GetAt(int index) const { return static_cast<CScPlayEvent*>(CMPtrArray::GetAt(index)); }
    void Add(CScPlayEvent* event) { CMPtrArray::Add(event); }
    // Takes over the other array's records: the caller empties the other without deleting. Answers the size
    // before.
    int Append(const CScPlayEvents& other) { return CMPtrArray::Append(other); }
    // Leaves the record to the caller.
    void RemoveAt(int index)
    {
        if (index >= 0 && index < GetSize())
            CMPtrArray::RemoveAt(index);
    }
    void DeleteAll()
    {
        for (int i = 0; i < GetSize(); ++i)
            delete GetAt(i);
        RemoveAll();
    }
};
