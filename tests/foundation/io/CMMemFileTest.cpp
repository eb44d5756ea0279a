/*
 * Pins down how an in-memory file behaves when values are written and read, when position and
 * length change, and when content moves to or from disk. Buffers are compared as hex text through
 * Content, disk files through ReadAll. The number given to Open decides what Close does: after 2
 * or 3 it writes the buffer to the bound path, after 0 or 1 it stores nothing. A buffer built from
 * a length works without Open, while one just filled by SetData must be opened before it can be
 * read.
 */
#include "foundation/io/CMMemFile.h"

#include "kit/Bytes.h"
#include "kit/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The marker text keeps a file that cannot be opened apart from an empty one, which would
// otherwise compare equal.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray Content(const CMMemFile& file)
{
    // The length is passed along because the bytes may contain zeros, where QByteArray would
    // otherwise stop. It covers the whole buffer, not just the part written so far.
    return QByteArray(reinterpret_cast<const char*>(file.GetData()), file.GetLength());
}

TEST(CMMemFileTest, TypedWritesAreBigEndian)
{
    struct Case
    {
        const char* name;
        std::function<bool(CMMemFile&)> write;
        const char* hex;
    };
    // Negative integers go out in two's complement, so -256 is FF FF FF 00, and 1.0f as its IEEE
    // 754 bits, 3F800000, high byte first.
    const Case cases[] = {
        {"short 258", [](CMMemFile& f) { return f.WriteShort(258); }, "01 02"},
        {"short -2", [](CMMemFile& f) { return f.WriteShort(-2); }, "FF FE"},
        {"word", [](CMMemFile& f) { return f.WriteWord(0xABCD); }, "AB CD"},
        {"int 1", [](CMMemFile& f) { return f.WriteInt(1); }, "00 00 00 01"},
        {"int -256", [](CMMemFile& f) { return f.WriteInt(-256); }, "FF FF FF 00"},
        {"dword", [](CMMemFile& f) { return f.WriteDWord(0x01020304u); }, "01 02 03 04"},
        {"float 1.0", [](CMMemFile& f) { return f.WriteFloat(1.0f); }, "3F 80 00 00"},
        {"byte", [](CMMemFile& f) { return f.WriteByte('A'); }, "41"},
        {"unsigned byte", [](CMMemFile& f) { return f.WriteByte(static_cast<unsigned char>(0x90)); }, "90"},
        {"bool", [](CMMemFile& f) { return f.WriteBool(true) && f.WriteBool(false); }, "01 00"},
    };
    for (const Case& c : cases) {
        CMMemFile file;
        ASSERT_TRUE(file.Open(3)) << c.name;
        EXPECT_TRUE(c.write(file)) << c.name;
        EXPECT_EQ(kit::Hex(Content(file)), QString(c.hex)) << c.name;
    }
}

TEST(CMMemFileTest, TypedReadsNeedTheWholeValue)
{
    // Sixteen bytes: 4 for the int, 4 for the float, 2 for the short, 2 for the word and 1 for the
    // bool, which leaves three for the failing read.
    const QByteArray bytes = kit::FromHex("00 00 01 00 3F 80 00 00 FF FE AB CD 02 01 02 03");
    CMMemFile file;
    file.SetData(bytes.constData(), bytes.size());
    ASSERT_TRUE(file.Open(0));
    int n = 0;
    EXPECT_TRUE(file.ReadInt(&n));
    EXPECT_EQ(n, 256);
    float f = 0;
    EXPECT_TRUE(file.ReadFloat(&f));
    EXPECT_EQ(f, 1.0f);
    short s = 0;
    EXPECT_TRUE(file.ReadShort(&s));
    EXPECT_EQ(s, -2);
    unsigned short w = 0;
    EXPECT_TRUE(file.ReadWord(&w));
    EXPECT_EQ(w, 0xABCD);
    bool b = false;
    EXPECT_TRUE(file.ReadBool(&b));
    EXPECT_TRUE(b);

    // Three bytes left.
    unsigned int u = 5;
    EXPECT_FALSE(file.ReadDWord(&u)) << "three bytes are not a 32-bit value";
    EXPECT_EQ(u, 5u);
    char c = 0;
    EXPECT_FALSE(file.ReadByte(&c)) << "the failed read used them up";

    CMMemFile one;
    one.SetData("\x01", 1);
    ASSERT_TRUE(one.Open(0));
    // One byte is too few for a short, and the failed attempt consumes it, so the byte read below
    // finds nothing.
    EXPECT_FALSE(one.ReadShort(&s));
    unsigned char byte = 0;
    EXPECT_FALSE(one.ReadByte(&byte));
}

TEST(CMMemFileTest, BlockReadAndWrite)
{
    CMMemFile file;
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 4), -1) << "not open";
    EXPECT_FALSE(file.Write("ab", 2));
    ASSERT_TRUE(file.Open(3));
    // On an open file a zero-byte read succeeds with 0, while a zero-byte write counts as a
    // failure.
    EXPECT_EQ(file.Read(buffer, 0), 0);
    EXPECT_FALSE(file.Write("ab", 0));
    EXPECT_TRUE(file.Write("abcdef", 6));
    ASSERT_TRUE(file.Seek(2, 0));
    EXPECT_TRUE(file.Write("XY", 2));
    EXPECT_EQ(Content(file), QByteArray("abXYef"));
    // Writing in the middle overwrites without cutting the tail. The position stops at 4 with ef
    // still ahead, so a request for 8 bytes returns 2 and the next one returns 0, not -1.
    EXPECT_EQ(file.GetPosition(), 4);
    EXPECT_EQ(file.Read(buffer, 8), 2);
    EXPECT_EQ(QByteArray(buffer, 2), QByteArray("ef"));
    EXPECT_EQ(file.Read(buffer, 8), 0);
}

// Origin 0 is absolute and origin 1 relative to the position, but origin 2 subtracts the offset
// from the length: with 10 bytes, offset 4 gives 6, offset 0 gives 10, and offset 11 would give -1
// and fails. A rejected seek leaves the position where it was.
TEST(CMMemFileTest, SeekCountsOriginTwoBackwardsFromTheEnd)
{
    struct Case
    {
        int start;
        int offset;
        int origin;
        bool ok;
        int position;
    };
    const Case cases[] = {
        {0, 4, 2, true, 6},  {0, 11, 2, false, 0}, {0, 0, 2, true, 10},
        {3, 3, 0, true, 3},  {3, 2, 1, true, 5},   {3, -4, 1, false, 3},
        {3, 1, 3, false, 3}, {3, 1, -1, false, 3}, {8, -2, 0, false, 8},
    };
    CMMemFile file(10);
    for (const Case& c : cases) {
        ASSERT_TRUE(file.Seek(c.start, 0));
        EXPECT_EQ(file.Seek(c.offset, c.origin), c.ok) << c.offset << " from " << c.origin;
        EXPECT_EQ(file.GetPosition(), c.position) << c.offset << " from " << c.origin;
    }
}

TEST(CMMemFileTest, SetLengthOnlyGrows)
{
    CMMemFile file(200);
    ASSERT_TRUE(file.WriteInt(7));
    file.SetLength(100);
    EXPECT_EQ(file.GetLength(), 200);
    EXPECT_EQ(file.GetPosition(), 4) << "a smaller length changes nothing";
    file.SetLength(300);
    EXPECT_EQ(file.GetLength(), 300);
    EXPECT_EQ(file.GetPosition(), 0);
    // Growing clears the old content too: the 7 written above is gone and the 300 bytes are zero.
    EXPECT_EQ(Content(file), QByteArray(300, '\0'));
    EXPECT_TRUE(file.WriteByte('x')) << "open for writing again";
}

TEST(CMMemFileTest, SaveAsStoresOnlyWhatWasWritten)
{
    kit::TempFolder folder;
    const QString path = folder.file("out.mid");
    // Fifty old bytes, more than the ten saved below, would show up as a tail if SaveAs did not
    // replace the content.
    WriteAll(path, QByteArray(50, 'o'));

    CMMemFile file(4194304);
    ASSERT_TRUE(file.WriteInt(1));
    ASSERT_TRUE(file.Write("MThd\0\6", 6));
    EXPECT_TRUE(file.SaveAs(path, 0, 0));
    EXPECT_EQ(kit::Hex(ReadAll(path)), QString("00 00 00 01 4D 54 68 64 00 06"));

    // A writer that goes back to fill in a length keeps everything it wrote after that spot.
    ASSERT_TRUE(file.Seek(0, 0));
    // The position is now 4, but the written length stays at its highest point, 10, so the second
    // save still has the MThd bytes.
    ASSERT_TRUE(file.WriteInt(2));
    EXPECT_TRUE(file.SaveAs(path));
    EXPECT_EQ(kit::Hex(ReadAll(path)), QString("00 00 00 02 4D 54 68 64 00 06"));

    CMMemFile nothing(16);
    EXPECT_TRUE(nothing.SaveAs(path));
    EXPECT_EQ(QFileInfo(path).size(), 0) << "reserved room is not content";

    EXPECT_FALSE(file.SaveAs(folder.file("missing/out.mid")));
    EXPECT_FALSE(file.SaveAs(folder.path())) << "a folder cannot be replaced by a file";
    EXPECT_FALSE(file.SaveAs(""));
}

TEST(CMMemFileTest, OpenLoadsAndCloseWritesBack)
{
    kit::TempFolder folder;
    const QString path = folder.file("record.bin");

    // A missing disk file leaves the buffer empty; closing creates it with the buffer's content.
    CMMemFile fresh(path);
    EXPECT_TRUE(fresh.Open(3));
    EXPECT_EQ(fresh.GetLength(), 0);
    ASSERT_TRUE(fresh.WriteShort(258));
    EXPECT_TRUE(fresh.Close());
    EXPECT_FALSE(fresh.isOpen());
    EXPECT_EQ(kit::Hex(ReadAll(path)), QString("01 02"));

    // Loading puts the disk content at the start; write-back stores the whole buffer, whatever the position.
    WriteAll(path, kit::FromHex("0A 0B 0C 0D"));
    CMMemFile loaded(path);
    ASSERT_TRUE(loaded.Open(3));
    EXPECT_EQ(loaded.GetPosition(), 0);
    EXPECT_EQ(kit::Hex(Content(loaded)), QString("0A 0B 0C 0D"));
    // Moves the position to 1; Close still stores all four bytes, with just the first one changed.
    ASSERT_TRUE(loaded.WriteByte('\x01'));
    EXPECT_TRUE(loaded.Close());
    EXPECT_EQ(kit::Hex(ReadAll(path)), QString("01 0B 0C 0D"));

    // Loaded bytes count as written.
    CMMemFile copy(path);
    ASSERT_TRUE(copy.Open(1));
    EXPECT_TRUE(copy.SaveAs(folder.file("copy.bin")));
    EXPECT_EQ(kit::Hex(ReadAll(folder.file("copy.bin"))), QString("01 0B 0C 0D"));
    EXPECT_TRUE(copy.Close()) << "nothing to write back";
    EXPECT_EQ(kit::Hex(ReadAll(path)), QString("01 0B 0C 0D"));
}

TEST(CMMemFileTest, DestructionNeverWritesBack)
{
    kit::TempFolder folder;
    const QString path = folder.file("record.bin");
    WriteAll(path, "old");
    {
        // The scope ends with the file still open for write-back and four bytes pending, so a
        // destructor that wrote back would replace the old text.
        CMMemFile file(path);
        ASSERT_TRUE(file.Open(2));
        ASSERT_TRUE(file.WriteInt(99));
    }
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
}

TEST(CMMemFileTest, FailedWriteBackIsReportedAndKeepsTheOldFile)
{
    kit::TempFolder folder;
    // The bound path is a folder: nothing can be written there.
    CMMemFile intoFolder(folder.path());
    ASSERT_TRUE(intoFolder.Open(2));
    ASSERT_TRUE(intoFolder.WriteInt(1));
    EXPECT_FALSE(intoFolder.Close());
    EXPECT_FALSE(intoFolder.isOpen());

    CMMemFile unbound;
    ASSERT_TRUE(unbound.Open(2));
    ASSERT_TRUE(unbound.WriteInt(1));
    EXPECT_FALSE(unbound.Close()) << "write-back with no disk file to write to";

    CMMemFile missingFolder(folder.file("gone/record.bin"));
    ASSERT_TRUE(missingFolder.Open(3));
    ASSERT_TRUE(missingFolder.WriteInt(1));
    EXPECT_FALSE(missingFolder.Close());
    EXPECT_TRUE(missingFolder.Close()) << "the write-back flag is cleared either way";
}

TEST(CMMemFileTest, SetDataLeavesTheFileClosed)
{
    CMMemFile file;
    ASSERT_TRUE(file.Open(3));
    ASSERT_TRUE(file.WriteInt(5));
    file.SetData("\x12\x34", 2);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(kit::Hex(Content(file)), QString("12 34"));
    EXPECT_EQ(file.GetWrittenLength(), 2);
    unsigned short w = 0;
    EXPECT_FALSE(file.ReadWord(&w)) << "closed until the next open";
    ASSERT_TRUE(file.Open(0));
    EXPECT_TRUE(file.ReadWord(&w));
    EXPECT_EQ(w, 0x1234);
    // Close succeeds on this unbound file because the last Open was 0; the earlier Open(3) no
    // longer asks for a write-back.
    EXPECT_TRUE(file.Close());
}

} // namespace
