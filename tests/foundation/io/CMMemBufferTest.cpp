/*
 * Checks CMMemBuffer, a byte buffer that can also be used as a Qt device, and the CMString
 * function that fills one. Content goes out through Write as a count followed by the bytes and
 * comes back through Read or Load; the tests compare both directions with exact byte sequences.
 * Short, oversized and damaged inputs show when a call must fail and what the buffer holds
 * afterwards. The last tests copy a stored string into a new buffer, which the caller deletes, and
 * decode it from there.
 */
#include "foundation/io/CMMemBuffer.h"
#include "foundation/core/CMString.h"

#include "kit/Bytes.h"

#include <QBuffer>
#include <QIODevice>
#include <gtest/gtest.h>

namespace {

// Copies by size and not up to a zero byte, so content with zeros inside is compared in full.
QByteArray Content(const CMMemBuffer& buffer)
{
    return QByteArray(reinterpret_cast<const char*>(buffer.GetBuffer()), buffer.GetBufferSize());
}

QByteArray Stored(const CMMemBuffer& buffer, bool* ok = nullptr)
{
    return kit::Written([&](QIODevice* device) { return buffer.Write(device); }, ok);
}

// A device that takes at most a given number of bytes, to see write failures.
class LimitedDevice : public QIODevice
{
public:
    // Opened at once, because QIODevice refuses writes to a device that is not open.
    explicit LimitedDevice(qint64 limit) : m_nLimit(limit) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Accepts what still fits. With one byte left, a 2-byte write returns 1 and the next one
    // returns -1. An empty write returns 0, as it is not an error.
    qint64 writeData(const char*, qint64 len) override
    {
        const qint64 n = std::min(len, m_nLimit);
        m_nLimit -= n;
        return n == 0 && len > 0 ? -1 : n;
    }

private:
    // Counts down with each write, so it holds the bytes that may still be taken.
    qint64 m_nLimit;
};

TEST(CMMemBufferTest, ConstructionCopiesTheBytesAndOpensReadWrite)
{
    const unsigned char raw[] = {1, 2, 3};
    struct Case
    {
        const char* name;
        CMMemBuffer buffer;
        QByteArray expected;
    };
    // Covers null text, which gives an empty buffer, and "a\0b" with a count of 3, which must keep
    // the zero byte in the middle.
    const Case cases[] = {
        {"empty", CMMemBuffer(), QByteArray()},
        {"zero-terminated", CMMemBuffer("abc"), QByteArray("abc")},
        {"null text", CMMemBuffer(static_cast<const char*>(nullptr)), QByteArray()},
        {"char bytes", CMMemBuffer("a\0b", 3), QByteArray("a\0b", 3)},
        {"unsigned bytes", CMMemBuffer(raw, 3), kit::FromHex("01 02 03")},
        {"repeated value", CMMemBuffer(4, '\x7F'), kit::FromHex("7F 7F 7F 7F")},
        {"byte array", CMMemBuffer(QByteArray("xyz")), QByteArray("xyz")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Content(c.buffer), c.expected) << c.name;
        EXPECT_EQ(c.buffer.GetBufferSize(), c.expected.size()) << c.name;
        // The mask ignores further mode flags and checks just that reading and writing are both
        // possible.
        EXPECT_EQ(c.buffer.openMode() & QIODevice::ReadWrite, QIODevice::ReadWrite) << c.name;
        EXPECT_EQ(c.buffer.pos(), 0) << c.name;
    }
}

TEST(CMMemBufferTest, ShortStoredFormRoundTrips)
{
    struct Case
    {
        QByteArray content;
        const char* stored;
    };
    // The count is a 16-bit little-endian number in front of the bytes, so three bytes start with
    // 03 00 and an empty buffer is stored as 00 00.
    const Case cases[] = {
        {kit::FromHex("01 02 03"), "03 00 01 02 03"},
        {QByteArray(), "00 00"},
        {kit::FromHex("FF"), "01 00 FF"},
    };
    for (const Case& c : cases) {
        CMMemBuffer buffer(c.content);
        bool ok = false;
        EXPECT_EQ(kit::Hex(Stored(buffer, &ok)), QString(c.stored));
        EXPECT_TRUE(ok);
        EXPECT_TRUE(buffer.Save(nullptr) == false);

        kit::ReadDevice device(kit::FromHex(c.stored));
        // Starts with other content to show that Read replaces it, even when the stored count is
        // 0.
        CMMemBuffer back(5, 'x');
        EXPECT_TRUE(back.Read(device.get())) << c.stored;
        EXPECT_TRUE(back == buffer) << c.stored;
        EXPECT_EQ(device.remaining(), 0);
    }
}

// Blobs on both sides of the 16-bit limit: up to 32,767 bytes keep the exact short form; longer ones are
// stored whole in the long form instead of being cut or refused.
TEST(CMMemBufferTest, StoredFormAroundTheShortLimit)
{
    struct Case
    {
        int size;
        QByteArray head;
    };
    // 32767 is 0x7FFF, the largest count for the short form, and gives FF 7F. From 32768 on, the
    // marker FF FF comes first, followed by the length in four little-endian bytes: 70000 is
    // 0x11170 and gives 70 11 01 00.
    const Case cases[] = {
        {32766, kit::FromHex("FE 7F")},
        {32767, kit::FromHex("FF 7F")},
        {32768, kit::FromHex("FF FF 00 80 00 00")},
        {65535, kit::FromHex("FF FF FF FF 00 00")},
        {70000, kit::FromHex("FF FF 70 11 01 00")},
    };
    for (const Case& c : cases) {
        QByteArray content(c.size, '\0');
        // The first term repeats after 256 bytes and the second shifts the pattern by one per
        // block, so a lost or repeated block shows up in the comparison.
        for (int i = 0; i < c.size; ++i)
            content[i] = static_cast<char>(i * 7 + i / 256);
        CMMemBuffer buffer(content);
        bool ok = false;
        const QByteArray stored = Stored(buffer, &ok);
        EXPECT_TRUE(ok) << c.size;
        EXPECT_EQ(kit::Hex(stored.left(c.head.size())), kit::Hex(c.head)) << c.size;
        EXPECT_EQ(stored.mid(c.head.size()), content) << c.size;

        kit::ReadDevice device(stored + "tail");
        CMMemBuffer back;
        EXPECT_TRUE(back.Read(device.get())) << c.size;
        EXPECT_EQ(Content(back), content) << c.size;
        EXPECT_EQ(device.remaining(), 4) << c.size << ": the next item must start where this one ended";
    }
}

TEST(CMMemBufferTest, DamagedStoredFormsFail)
{
    struct Case
    {
        const char* name;
        const char* bytes;
        bool unchanged;
        QByteArray after;
    };
    // Read as a signed number, FE FF is -2 and is refused, while FF FF is the long-form marker. A
    // long length is compared with what remains before the old content is touched: 00 00 01 00 is
    // 65536, but three bytes follow. A short count of 5 with three bytes has already resized the
    // buffer, so two zeros fill the end.
    const Case cases[] = {
        {"one byte of count", "03", true, {}},
        {"count 5, three bytes", "05 00 01 02 03", false, kit::FromHex("01 02 03 00 00")},
        {"negative count", "FE FF 01 02", true, {}},
        {"long form without its length", "FF FF 00 80", true, {}},
        {"long form longer than what remains", "FF FF 00 00 01 00 01 02 03", true, {}},
        {"long form beyond any buffer", "FF FF FF FF FF FF 01", true, {}},
    };
    for (const Case& c : cases) {
        kit::ReadDevice device(kit::FromHex(c.bytes));
        CMMemBuffer buffer("keep");
        EXPECT_FALSE(buffer.Load(device.get())) << c.name;
        EXPECT_EQ(Content(buffer), c.unchanged ? QByteArray("keep") : c.after) << c.name;
    }
}

TEST(CMMemBufferTest, IncompleteWriteIsReported)
{
    CMMemBuffer buffer(QByteArray(10, 'a'));
    // Ten bytes need 12 with their count. Limits 0 and 1 break off inside the count, 2 right after
    // it, and 11 one byte before the end.
    for (qint64 limit : {0, 1, 2, 11}) {
        LimitedDevice device(limit);
        EXPECT_FALSE(buffer.Write(&device)) << limit;
    }
    LimitedDevice enough(12);
    EXPECT_TRUE(buffer.Write(&enough));
}

TEST(CMMemBufferTest, ContentOperations)
{
    CMMemBuffer buffer("abc");
    const unsigned char bytes[] = {9, 8};
    buffer.SetBuffer(bytes, 0);
    EXPECT_EQ(Content(buffer), QByteArray("abc")) << "a count of 0 changes nothing";
    buffer.SetBuffer(nullptr, 3);
    EXPECT_EQ(Content(buffer), QByteArray("abc"));
    // Moves the position away from 0, so that the reset made by SetBuffer can be seen.
    buffer.seek(2);
    buffer.SetBuffer(bytes, 2);
    EXPECT_EQ(kit::Hex(Content(buffer)), QString("09 08"));
    EXPECT_EQ(buffer.pos(), 0);
    EXPECT_TRUE(buffer.IsEqual("\x09\x08", 2));
    // The first byte matches, but the lengths differ; an equal beginning is not enough.
    EXPECT_FALSE(buffer.IsEqual("\x09", 1));
    EXPECT_FALSE(buffer.IsEqual("\x09\x07", 2));

    // Discards the old bytes, fills the new size with zeros and returns a pointer into the buffer
    // for writing.
    unsigned char* zeros = buffer.SetBufferSize(4);
    EXPECT_EQ(kit::Hex(Content(buffer)), QString("00 00 00 00"));
    zeros[1] = 0x55;
    EXPECT_EQ(kit::Hex(Content(buffer)), QString("00 55 00 00")) << "GetBuffer bytes are written in place";
    EXPECT_EQ(buffer.openMode() & QIODevice::ReadWrite, QIODevice::ReadWrite);

    // Leaves the buffer empty and closed, so it no longer works as a device.
    buffer.Detach();
    EXPECT_EQ(buffer.GetBufferSize(), 0);
    EXPECT_FALSE(buffer.isOpen());
}

TEST(CMMemBufferTest, CopiesAreEqualAndIndependent)
{
    CMMemBuffer source("melody");
    CMMemBuffer same("melody");
    CMMemBuffer other("melodY");
    EXPECT_TRUE(source == same);
    EXPECT_FALSE(source == other);
    EXPECT_TRUE(source != CMMemBuffer("melod"));

    CMMemBuffer copy;
    copy = source;
    CMMemBuffer constructed(source);
    EXPECT_TRUE(copy == source);
    EXPECT_TRUE(constructed == source);
    EXPECT_EQ(copy.pos(), 0);

    source.seek(0);
    // Changes the source once through the device and once through the raw pointer. Neither may
    // reach the copies, whether made by assignment or by construction.
    source.write("M", 1);
    source.GetBuffer()[1] = 'E';
    EXPECT_EQ(Content(source), QByteArray("MElody"));
    EXPECT_EQ(Content(copy), QByteArray("melody"));
    EXPECT_EQ(Content(constructed), QByteArray("melody"));
}

TEST(CMMemBufferTest, ReadToBufferCopiesOneStoredStringWhole)
{
    struct Case
    {
        const char* bytes;
        unsigned char kind;
        bool ok;
        const char* copied;
    };
    // The count is in characters: kind 1 takes two bytes for each and kind 3 one, so a count of 2
    // copies 2 + 4 or 2 + 2 bytes. The trailing 99 is not part of the string. FF FF stands alone,
    // with no characters after it.
    const Case cases[] = {
        {"02 00 41 00 42 00 99", 1, true, "02 00 41 00 42 00"},
        {"02 00 41 42 99", 3, true, "02 00 41 42"},
        {"00 00 41", 1, true, "00 00"},
        {"FF FF 41", 1, true, "FF FF"},
        {"02 00 41 00 42", 1, false, nullptr},
        {"03 00 41 42", 3, false, nullptr},
        {"02", 1, false, nullptr},
    };
    for (const Case& c : cases) {
        kit::ReadDevice device(kit::FromHex(c.bytes));
        // Begins as a valid pointer to show that a failure sets it to null.
        CMMemBuffer* out = new CMMemBuffer("old");
        EXPECT_EQ(CMString::ReadToBuffer(device.get(), &out, c.kind), c.ok) << c.bytes;
        if (c.ok) {
            ASSERT_NE(out, nullptr) << c.bytes;
            EXPECT_EQ(kit::Hex(Content(*out)), QString(c.copied)) << c.bytes;
        } else {
            EXPECT_EQ(out, nullptr) << c.bytes;
        }
        // The caller owns the buffer it receives; after a failure this deletes null, which has no
        // effect.
        delete out;
    }
}

TEST(CMMemBufferTest, ReadToBufferCopyDecodesLater)
{
    kit::ReadDevice device(kit::FromHex("02 00 41 00 42 00"));
    CMMemBuffer* out = nullptr;
    ASSERT_TRUE(CMString::ReadToBuffer(device.get(), &out, 1));
    ASSERT_NE(out, nullptr);
    // Reading has to start at the count, which was copied along with the characters. That is why
    // CMString can decode the copy just like the original data.
    out->seek(0);
    CMString text;
    EXPECT_TRUE(text.Read(out, CMString(), 1));
    EXPECT_EQ(text, QString("AB"));
    delete out;
}

} // namespace
