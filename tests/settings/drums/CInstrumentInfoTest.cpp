/*
 * Writes instrument entries into memory buffers and reads them back, fixing the byte layout of a
 * block as well as its round trip. The Block helper turns an entry into bytes, which the first two
 * tests compare or feed to Read. The other tests cover the drum table that a copy must own and the
 * name lookups for notes and keys.
 */
#include "settings/drums/CInstrumentInfo.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

QByteArray Block(const CInstrumentInfo& entry)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    EXPECT_TRUE(entry.Write(&buffer));
    return buffer.data();
}

TEST(CInstrumentInfo, ADefaultBlockIs74Bytes)
{
    const QByteArray bytes = Block(CInstrumentInfo());
    // Eight bytes of head and 66 of values make 74. The 14 bytes checked from offset 8 are three
    // empty names of 3 bytes each (tag and zero length), then a tag byte with a 4-byte 1: 9 + 5 =
    // 14.
    ASSERT_EQ(bytes.size(), 74);
    EXPECT_EQ(bytes.left(8).toHex(), QByteArray("494e534942000000")); // "INSI", length 66
    // Three empty names, then the staff count 1 behind tag 3 and the octave 5 behind tag 10.
    EXPECT_EQ(bytes.mid(8, 14).toHex(), QByteArray("0000000100000200000301000000"));
}

TEST(CInstrumentInfo, BlocksReadBackEqualWithOrWithoutADrumTable)
{
    CInstrumentInfo entry(CMString("Drum Set"));
    entry.m_strStaffName = CMString("Drums");
    entry.m_strShortName = CMString("Dr.");
    entry.m_nStaffType = 1;
    entry.m_nClef = 13;
    entry.m_nGroup = 2;
    entry.m_nProgram = 35;
    entry.m_nTransposeNote = 17;
    entry.m_nTransposeOctave = 4;
    entry.m_nLowestKey = 3;
    entry.m_nHighestKey = 120;
    entry.m_nLevel = 100;
    entry.m_bExtra = true;
    const QByteArray plain = Block(entry);
    entry.CreateDrumTable();
    CDrumInfo snare;
    snare.m_strName = CMString("Snare");
    snare.m_bUsed = true;
    snare.m_nHead = 2;
    snare.m_nPos = -5;
    entry.SetDrumInfo(38, snare);
    const QByteArray withTable = Block(entry);
    EXPECT_GT(withTable.size(), plain.size() + 128 * 12);

    for (const QByteArray& bytes : {plain, withTable}) {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        CInstrumentInfo read;
        read.m_bNoKeySign = true; // not part of the block: kept
        ASSERT_TRUE(read.Read(&buffer));
        EXPECT_EQ(buffer.pos(), bytes.size());
        EXPECT_TRUE(read.m_bNoKeySign);
        EXPECT_EQ(read.m_strShortName, QString("Dr."));
        // Note 17 is Bb, ten semitones above C, and octave 4 is one below the default 5: 10 - 12 =
        // -2.
        EXPECT_EQ(read.GetTranspose(), -2);
        EXPECT_EQ(read.m_nHighestKey, 120);
        EXPECT_TRUE(read.m_bExtra);
        // The loop runs over copies of the two blocks, so the size tells which one carries the
        // table.
        EXPECT_EQ(read.HasDrumTable(), &bytes == &withTable || bytes.size() == withTable.size());
        read.m_bNoKeySign = false;
        EXPECT_EQ(Block(read).toHex(), bytes.toHex());
    }

    // A block cut inside its values fails and keeps what it read.
    QByteArray cut = withTable.left(40);
    QBuffer buffer(&cut);
    buffer.open(QIODevice::ReadOnly);
    CInstrumentInfo read;
    EXPECT_FALSE(read.Read(&buffer));
    EXPECT_EQ(read.m_strName, QString("Drum Set"));
}

TEST(CInstrumentInfo, CopiesOwnTheirTables)
{
    CInstrumentInfo kit(CMString("Kit"));
    kit.CreateDrumTable();
    kit.SetDrumInfo(36, CDrumInfo());
    CInstrumentInfo copy = kit;
    CDrumInfo used;
    used.m_bUsed = true;
    copy.SetDrumInfo(36, used);
    EXPECT_FALSE(kit.GetDrumInfo(36).m_bUsed);
    // Assigning an entry without a table must also drop the table the target had.
    copy = CInstrumentInfo(CMString("Plain"));
    EXPECT_FALSE(copy.HasDrumTable());
}

TEST(CInstrumentInfo, NoteAndKeyNames)
{
    EXPECT_EQ(GetNoteName(0), QString("C"));
    EXPECT_EQ(GetNoteName(19), QString("B#"));
    EXPECT_EQ(GetNoteName(17), QString("Bb"));
    EXPECT_TRUE(GetNoteName(20).isEmpty());
    // 61 % 12 is 1, which gives C#, and -12 % 12 is 0, which gives C; -1 % 12 stays -1 in C++ and
    // has no name.
    EXPECT_EQ(GetKeyName(61), QString("C#"));
    EXPECT_EQ(GetKeyName(-12), QString("C"));
    EXPECT_TRUE(GetKeyName(-1).isEmpty());
}

} // namespace
