#pragma once

#include <QByteArray>

#include <cstdint>

// One received run of MIDI bytes inside a packet list: when it came (the input layer's stamp, 0 when it gives
// none) and its bytes, which point into the list.
struct MIDIPacket
{
    std::uint64_t nTimeStamp = 0;
    std::uint16_t nLength = 0;
    const unsigned char* pData = nullptr;
};

// What an input hands on at once: everything that arrived together, as a block of bytes. The block holds a
// 32-bit packet count and then, for each packet, a 64-bit time stamp, a 16-bit length and the bytes, each
// packet right after the previous one's bytes. The reader walks it with First and Next, which never step past
// the block.
class MIDIPacketList
{
public:
    static constexpr int kHeaderBytes = 10;
    static constexpr int kMaxPacketBytes = 0xFFFF;

    MIDIPacketList();
    // Appends a packet; false (and nothing added) for no bytes or more than kMaxPacketBytes.
    bool Add(std::uint64_t timeStamp, const unsigned char* data, int length);
    void Clear();
    int GetCount() const;
    bool IsEmpty() const { return GetCount() == 0; }

    // The first packet, or false when the list has none.
    bool First(MIDIPacket* packet) const;
    // The packet after the given one, or false at the end of the block.
    bool Next(MIDIPacket* packet) const;

private:
    bool ReadAt(int offset, MIDIPacket* packet) const;

    QByteArray m_bytes;
};
