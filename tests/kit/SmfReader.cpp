/*
 * Parses a Standard MIDI File held in memory, first the header and then one track chunk after
 * another. A bounds-checked cursor is made for the header, for each chunk head and for each
 * chunk's events, so an event cannot read into the chunk behind it. The first problem ends the
 * parse with a reason, and the output then keeps what was read up to there.
 */
#include "kit/SmfReader.h"

namespace kit {

namespace {

// Reads forward through the bytes from begin up to, but not including, end. It keeps a reference
// to the array, which must outlive it, and the caller must pass a range that lies inside the
// array.
class Cursor
{
public:
    Cursor(const QByteArray& bytes, int begin, int end) : m_bytes(bytes), m_pos(begin), m_end(end) {}

    bool AtEnd() const { return m_pos >= m_end; }
    int Pos() const { return m_pos; }
    bool Byte(unsigned char* value)
    {
        if (m_pos >= m_end)
            return false;
        *value = static_cast<unsigned char>(m_bytes[m_pos++]);
        return true;
    }
    // Reads an unsigned number, highest byte first: 01 E0 gives 1 * 256 + 224 = 480. When the
    // bytes run out it returns false, with the bytes read so far used up and their partial value
    // left in the output.
    bool BigEndian(int count, unsigned* value)
    {
        *value = 0;
        for (int i = 0; i < count; ++i) {
            unsigned char b = 0;
            if (!Byte(&b))
                return false;
            *value = (*value << 8) | b;
        }
        return true;
    }
    // Reads a variable-length number: seven bits per byte, highest first, with the top bit set on
    // all but the last byte. 81 48 gives 1 * 128 + 72 = 200. A fourth byte that still has the top
    // bit set makes it fail.
    bool VarLen(unsigned* value)
    {
        *value = 0;
        for (int i = 0; i < 4; ++i) {
            unsigned char b = 0;
            if (!Byte(&b))
                return false;
            *value = (*value << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    bool Bytes(unsigned count, std::vector<unsigned char>* out)
    {
        // Comparing with what is left, instead of adding count to the position, keeps a huge count
        // from overflowing. Nothing is appended on failure.
        if (count > static_cast<unsigned>(m_end - m_pos))
            return false;
        for (unsigned i = 0; i < count; ++i)
            out->push_back(static_cast<unsigned char>(m_bytes[m_pos++]));
        return true;
    }

private:
    const QByteArray& m_bytes;
    int m_pos;
    int m_end;
};

// Returns false whatever happens, so a caller can set the reason and leave in one statement; error
// may be null.
bool Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

bool ReadSmf(const QByteArray& bytes, SmfFile* file, QString* error)
{
    *file = SmfFile();
    Cursor header(bytes, 0, bytes.size());
    unsigned length = 0;
    unsigned value = 0;
    if (!bytes.startsWith("MThd"))
        return Fail(error, QStringLiteral("no MThd"));
    // Steps over the four letters checked above.
    header.BigEndian(4, &value);
    if (!header.BigEndian(4, &length) || length != 6)
        return Fail(error, QStringLiteral("header length %1").arg(length));
    // This result and the next can go unchecked: once the bytes run out, the third read fails as
    // well and reports the short header.
    header.BigEndian(2, &value);
    file->nFormat = static_cast<int>(value);
    header.BigEndian(2, &value);
    file->nTrackCount = static_cast<int>(value);
    if (!header.BigEndian(2, &value))
        return Fail(error, QStringLiteral("short header"));
    file->nDivision = static_cast<int>(value);
    int pos = header.Pos();
    while (pos < bytes.size()) {
        if (bytes.mid(pos, 4) != "MTrk")
            return Fail(error, QStringLiteral("no MTrk at %1").arg(pos));
        Cursor chunkHead(bytes, pos + 4, bytes.size());
        // The order matters: a successful read of the length proves that eight bytes exist from
        // pos on, so the subtraction cannot go below zero.
        if (!chunkHead.BigEndian(4, &length) || length > static_cast<unsigned>(bytes.size() - pos - 8))
            return Fail(error, QStringLiteral("track length past the end at %1").arg(pos));
        SmfTrack track;
        track.nLength = length;
        Cursor events(bytes, pos + 8, pos + 8 + static_cast<int>(length));
        unsigned tick = 0;
        unsigned char running = 0;
        bool ended = false;
        while (!events.AtEnd()) {
            if (ended)
                return Fail(error, QStringLiteral("events after the end of track"));
            SmfEvent event;
            unsigned char status = 0;
            if (!events.VarLen(&event.nDelta) || !events.Byte(&status))
                return Fail(error, QStringLiteral("cut event"));
            tick += event.nDelta;
            event.nTick = tick;
            if (status == 0xFF) {
                unsigned char type = 0;
                unsigned size = 0;
                if (!events.Byte(&type) || !events.VarLen(&size))
                    return Fail(error, QStringLiteral("cut meta event"));
                event.bytes = {0xFF, type};
                if (!events.Bytes(size, &event.bytes))
                    return Fail(error, QStringLiteral("meta data past the end"));
                // Type 2F is the end of track; a further event in the same chunk is then refused
                // at the top of the loop.
                ended = type == 0x2F;
            } else if (status == 0xF0 || status == 0xF7) {
                unsigned size = 0;
                if (!events.VarLen(&size))
                    return Fail(error, QStringLiteral("cut system message"));
                event.bytes = {status};
                if (!events.Bytes(size, &event.bytes))
                    return Fail(error, QStringLiteral("system data past the end"));
            } else {
                std::vector<unsigned char> data;
                // A byte below 80 is no status but the first data byte, and the last channel
                // status applies again. After 90 3C 40, an event written as 3E 40 is stored as 90
                // 3E 40, with only one more byte to read.
                if (status < 0x80) {
                    if (!running)
                        return Fail(error, QStringLiteral("running status without status"));
                    data.push_back(status);
                    status = running;
                }
                running = status;
                const unsigned type = status & 0xF0;
                // Program change (C0) and channel pressure (D0) carry one data byte.
                const unsigned count = (type == 0xC0 || type == 0xD0) ? 1 : 2;
                event.bytes = {status};
                event.bytes.insert(event.bytes.end(), data.begin(), data.end());
                if (!events.Bytes(count - static_cast<unsigned>(data.size()), &event.bytes))
                    return Fail(error, QStringLiteral("channel data past the end"));
            }
            track.events.push_back(event);
        }
        // An empty chunk ends up here too, since its event loop never runs.
        if (!ended)
            return Fail(error, QStringLiteral("track without end"));
        file->tracks.push_back(track);
        pos += 8 + static_cast<int>(length);
    }
    if (static_cast<int>(file->tracks.size()) != file->nTrackCount)
        return Fail(error, QStringLiteral("header counts %1 tracks, %2 follow")
                               .arg(file->nTrackCount)
                               .arg(file->tracks.size()));
    return true;
}

} // namespace kit
