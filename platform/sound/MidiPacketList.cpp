/*
 * Packs MIDI packets into one byte block and reads them back in order. Add appends a header and
 * the bytes, then raises the count at the front; First and Next work out an offset and leave the
 * bounds checks to ReadAt. Packets point into the block, so they must not be used after an Add or
 * Clear, which may move or replace it.
 */
#include "platform/sound/MidiPacketList.h"

#include <QtEndian>

namespace {

constexpr int kCountBytes = 4;

} // namespace

MIDIPacketList::MIDIPacketList()
{
    Clear();
}

bool MIDIPacketList::Add(std::uint64_t timeStamp, const unsigned char* data, int length)
{
    if (!data || length <= 0 || length > kMaxPacketBytes)
        return false;
    unsigned char header[kHeaderBytes];
    qToLittleEndian<quint64>(timeStamp, header);
    qToLittleEndian<quint16>(static_cast<quint16>(length), header + 8);
    m_bytes.append(reinterpret_cast<const char*>(header), kHeaderBytes);
    m_bytes.append(reinterpret_cast<const char*>(data), length);
    qToLittleEndian<quint32>(static_cast<quint32>(GetCount() + 1), m_bytes.data());
    return true;
}

void MIDIPacketList::Clear()
{
    m_bytes = QByteArray(kCountBytes, '\0');
}

int MIDIPacketList::GetCount() const
{
    if (m_bytes.size() < kCountBytes)
        return 0;
    const quint32 count = qFromLittleEndian<quint32>(m_bytes.constData());
    return count > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(count);
}

bool MIDIPacketList::ReadAt(int offset, MIDIPacket* packet) const
{
    if (!packet || offset < kCountBytes || m_bytes.size() - offset < kHeaderBytes)
        return false;
    const auto* at = reinterpret_cast<const unsigned char*>(m_bytes.constData()) + offset;
    const quint16 length = qFromLittleEndian<quint16>(at + 8);
    // A length that claims more bytes than the block still holds is refused before the packet is
    // touched.
    if (m_bytes.size() - offset - kHeaderBytes < length)
        return false;
    packet->nTimeStamp = qFromLittleEndian<quint64>(at);
    packet->nLength = length;
    packet->pData = at + kHeaderBytes;
    return true;
}

bool MIDIPacketList::First(MIDIPacket* packet) const
{
    return GetCount() > 0 && ReadAt(kCountBytes, packet);
}

bool MIDIPacketList::Next(MIDIPacket* packet) const
{
    if (!packet || !packet->pData)
        return false;
    const auto* base = reinterpret_cast<const unsigned char*>(m_bytes.constData());
    // The next header starts right after this packet's bytes: a first packet of 3 bytes has its
    // header at 4 and its data at 14, so the next offset is 17.
    const auto offset = static_cast<long>(packet->pData - base) + packet->nLength;
    if (offset <= kCountBytes || offset > m_bytes.size())
        return false;
    return ReadAt(static_cast<int>(offset), packet);
}
