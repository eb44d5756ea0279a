/*
 * Feeds short byte strings, written as hex, to the CSDKelDict readers and to its text splitter,
 * and compares the return value, the destination and, for counted text, the bytes left for the
 * next read. Most destinations start with a marker such as 77 or "old", which tells an untouched
 * destination from a written one. On failure numbers and counts keep their marker, whereas a
 * failed text read clears the text.
 */
#include "kit/Bytes.h"
#include "sound/dictionary/CSDKelDict.h"

#include <gtest/gtest.h>

namespace {

struct StringCase
{
    const char* name;
    const char* bytes;
    bool ok;
    const char* text;
    qint64 left; // bytes the read leaves unread
};

class ReadStringTest : public ::testing::TestWithParam<StringCase>
{
};

TEST_P(ReadStringTest, ReadsCountedText)
{
    const StringCase& c = GetParam();
    kit::ReadDevice device(kit::FromHex(c.bytes));
    CMString text("old");
    EXPECT_EQ(CSDKelDict::ReadString(device.get(), &text), c.ok);
    // A failed read does not keep "old": the rows with ok false expect an empty text. The length
    // counts bytes, not characters, so 03 C3 B6 21 gives a text of two characters.
    EXPECT_EQ(text, QString::fromUtf8(c.text));
    // What is left shows how far the read went: 04 41 00 42 43 45 uses up all four counted bytes
    // although the text ends at the zero, while a length byte of 80 or FF is refused before a text
    // byte is taken.
    EXPECT_EQ(device.remaining(), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadStringTest,
    ::testing::Values(StringCase{"Empty", "00 41", true, "", 1}, StringCase{"Plain", "03 41 42 43 44", true, "ABC", 1},
                      StringCase{"EmbeddedZeroEndsText", "04 41 00 42 43 45", true, "A", 1},
                      StringCase{"Utf8", "03 C3 B6 21", true, "\xC3\xB6!", 0},
                      StringCase{"LongestLengthWithoutBytes", "7F", false, "", 0},
                      StringCase{"CutShort", "05 41 42", false, "", 0}, StringCase{"NoLengthByte", "", false, "", 0},
                      StringCase{"LengthByte128Refused", "80 41", false, "", 1},
                      StringCase{"LengthByte255Refused", "FF 41", false, "", 1}),
    [](const ::testing::TestParamInfo<StringCase>& info) { return std::string(info.param.name); });

TEST(ReadStringBytes, EmptyTextLeavesDestinationAlone)
{
    // True does not promise a pointer: for length 0 nothing is stored, so a caller that starts
    // with null must be ready to find null.
    kit::ReadDevice device(kit::FromHex("00"));
    char* bytes = nullptr;
    EXPECT_TRUE(CSDKelDict::ReadString(device.get(), &bytes));
    EXPECT_EQ(bytes, nullptr);
}

TEST(ReadStringBytes, GivesZeroTerminatedCopy)
{
    kit::ReadDevice device(kit::FromHex("02 68 69"));
    char* bytes = nullptr;
    ASSERT_TRUE(CSDKelDict::ReadString(device.get(), &bytes));
    ASSERT_NE(bytes, nullptr);
    EXPECT_STREQ(bytes, "hi");
    // The caller owns the copy and frees it as an array.
    delete[] bytes;
}

// A value cut short by the end of the data is a failed read and leaves the destination as it was.
TEST(ReadNumbers, ShortValuesFail)
{
    // One flag per type, since the same bytes can be enough for one and too short for another: 01
    // 02 03 fills a two-byte short but not a four-byte int.
    struct Case
    {
        const char* bytes;
        bool intOk, shortOk, doubleOk;
    };
    const Case cases[] = {{"", false, false, false},
                          {"01", false, false, false},
                          {"01 02", false, true, false},
                          {"01 02 03", false, true, false},
                          {"01 02 03 04", true, true, false},
                          {"01 02 03 04 05 06 07", true, true, false},
                          {"00 00 00 00 00 00 F0 3F", true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        qint32 i = 77;
        kit::ReadDevice a(kit::FromHex(c.bytes));
        EXPECT_EQ(CSDKelDict::ReadInt(a.get(), &i), c.intOk);
        if (!c.intOk) {
            EXPECT_EQ(i, 77);
        }
        qint16 s = 77;
        kit::ReadDevice b(kit::FromHex(c.bytes));
        EXPECT_EQ(CSDKelDict::ReadShort(b.get(), &s), c.shortOk);
        if (!c.shortOk) {
            EXPECT_EQ(s, 77);
        }
        double d = 7.5;
        kit::ReadDevice e(kit::FromHex(c.bytes));
        EXPECT_EQ(CSDKelDict::ReadDouble(e.get(), &d), c.doubleOk);
        // 00 00 00 00 00 00 F0 3F is 1.0 as a little-endian double; seven bytes or fewer leave 7.5
        // in place.
        EXPECT_EQ(d, c.doubleOk ? 1.0 : 7.5);
    }
}

TEST(ReadNumbers, LittleEndianAndSigned)
{
    kit::ReadDevice device(kit::FromHex("FF FF FF FF 34 12 FE FF 80"));
    qint32 i = 0;
    qint16 s = 0;
    qint8 c = 0;
    quint8 b = 0;
    ASSERT_TRUE(CSDKelDict::ReadInt(device.get(), &i));
    EXPECT_EQ(i, -1);
    ASSERT_TRUE(CSDKelDict::ReadShort(device.get(), &s));
    EXPECT_EQ(s, 0x1234);
    ASSERT_TRUE(CSDKelDict::ReadShort(device.get(), &s));
    EXPECT_EQ(s, -2);
    kit::ReadDevice bytes(kit::FromHex("80 80"));
    ASSERT_TRUE(CSDKelDict::ReadChar(bytes.get(), &c));
    EXPECT_EQ(c, -128);
    ASSERT_TRUE(CSDKelDict::ReadByte(bytes.get(), &b));
    EXPECT_EQ(b, 128);
}

// A count must fit in the bytes that are left, so a damaged count never sizes an allocation.
TEST(ReadCount, WeighedAgainstBytesLeft)
{
    quint32 count = 99;
    // Eight bytes follow the count. Two items of 4 fit exactly; the three of the next device would
    // need 12 and are refused.
    kit::ReadDevice fits(kit::FromHex("02 00 00 00 AA BB CC DD EE FF 00 11"));
    EXPECT_TRUE(CSDKelDict::ReadCount(fits.get(), 4, &count));
    EXPECT_EQ(count, 2u);
    count = 99;
    kit::ReadDevice tooMany(kit::FromHex("03 00 00 00 AA BB CC DD EE FF 00 11"));
    EXPECT_FALSE(CSDKelDict::ReadCount(tooMany.get(), 4, &count));
    EXPECT_EQ(count, 99u);
    kit::ReadDevice huge(kit::FromHex("FF FF FF 7F"));
    EXPECT_FALSE(CSDKelDict::ReadCount(huge.get(), 1, &count));
    qint32 signedCount = 5;
    // Four bytes are left, enough for one item, yet a count of -1 is refused.
    kit::ReadDevice negative(kit::FromHex("FF FF FF FF 00 00 00 00"));
    EXPECT_FALSE(CSDKelDict::ReadSignedCount(negative.get(), 4, &signedCount));
    EXPECT_EQ(signedCount, 5);
    // Zero items need no bytes, so an empty list may stand at the very end of the data.
    kit::ReadDevice zero(kit::FromHex("00 00 00 00"));
    EXPECT_TRUE(CSDKelDict::ReadSignedCount(zero.get(), 4, &signedCount));
    EXPECT_EQ(signedCount, 0);
}

TEST(SplitString, CutsAtSeparator)
{
    struct Case
    {
        const char* text;
        int limit;
        const char* separator;
        QStringList pieces;
    };
    // The limit says at how many pieces the cutting stops; the rest then goes in whole, even when
    // empty. With limit 2, "a.b.c.d" ends in "c.d" and "a.b" gets a third, empty piece, while
    // "a.", below its limit, gets none.
    const Case cases[] = {
        {"keyboard.piano.grand", 128, ".", {"keyboard", "piano", "grand"}},
        {".a", 128, ".", {"", "a"}},
        {"a..b", 128, ".", {"a", "", "b"}},
        {"a.", 128, ".", {"a"}},
        {"", 128, ".", {}},
        {"a.b.c.d", 2, ".", {"a", "b", "c.d"}},
        {"a.b", 2, ".", {"a", "b", ""}},
        {"-ensemble +legato", 128, " ", {"-ensemble", "+legato"}},
        {"aXbxc", 128, "x", {"a", "b", "c"}}, // the separator is found ignoring letter case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CMStringArray pieces;
        EXPECT_EQ(CSDKelDict::SplitString(CMString(c.text), pieces, c.limit, CMString(c.separator)), !c.pieces.isEmpty());
        QStringList actual;
        for (int i = 0; i < pieces.GetSize(); ++i)
            actual << pieces.GetAt(i);
        EXPECT_EQ(actual, c.pieces);
    }
}

TEST(SplitString, AppendsToWhatTheListHeld)
{
    CMStringArray pieces;
    pieces.Add(CMString("x"));
    // An empty text adds nothing, but the result is true because the list already holds "x".
    EXPECT_TRUE(CSDKelDict::SplitString(CMString(), pieces, 128, CMString(".")));
    // The limit counts the held "x" too: with "a" the list has two pieces, so the rest, "b", goes
    // in as the last.
    EXPECT_TRUE(CSDKelDict::SplitString(CMString("a.b"), pieces, 2, CMString(".")));
    ASSERT_EQ(pieces.GetSize(), 3);
    EXPECT_EQ(pieces.GetAt(2), QString("b"));
}

TEST(ReadHeader, ExactTextsOnly)
{
    struct Case
    {
        const char* bytes;
        bool ok;
    };
    // "SYNTH DIC", "Version=1.0"; then a wrong version and a lower-case magic.
    const Case cases[] = {
        {"09 53 59 4E 54 48 20 44 49 43 0B 56 65 72 73 69 6F 6E 3D 31 2E 30", true},
        {"09 53 59 4E 54 48 20 44 49 43 0B 56 65 72 73 69 6F 6E 3D 31 2E 31", false},
        {"09 73 59 4E 54 48 20 44 49 43 0B 56 65 72 73 69 6F 6E 3D 31 2E 30", false},
        {"09 53 59 4E 54 48 20 44 49 43", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        CSDKelDict dictionary(nullptr);
        kit::ReadDevice device(kit::FromHex(c.bytes));
        EXPECT_EQ(dictionary.ReadHeader(device.get()), c.ok);
    }
}

} // namespace
