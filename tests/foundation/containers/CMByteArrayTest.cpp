#include "foundation/containers/CMByteArray.h"

#include "foundation/core/SequentialTestDevice.h"
#include "kit/Bytes.h"

#include <QBuffer>
#include <gtest/gtest.h>

using kit::FromHex;
using kit::ReadDevice;
using kit::Written;

namespace {

// Stored bytes as readable text for comparisons.
std::string Hex(const QByteArray& bytes)
{
    return kit::Hex(bytes).toStdString();
}

CMByteArray Bytes(std::initializer_list<int> values)
{
    CMByteArray array;
    for (int v : values)
        array.Add(static_cast<unsigned char>(v));
    return array;
}

} // namespace

TEST(CMByteArrayTest, BytesReadBackUnsigned)
{
    CMByteArray a = Bytes({0xFF, 0x80});
    EXPECT_EQ(a.GetAt(0), 255);
    const CMByteArray& constant = a;
    EXPECT_EQ(constant[1], 0x80);
    EXPECT_EQ(constant[2], 0);
    EXPECT_EQ(constant[-1], 0);
    a.GetData()[0] = 7;
    EXPECT_EQ(a.GetAt(0), 7);
}

TEST(CMByteArrayTest, EditingEdgesFollowTheByteContainer)
{
    CMByteArray a = Bytes({1, 2});
    a.Append(a);
    EXPECT_EQ(Hex(a), "01 02 01 02");
    a.RemoveAt(3, 5); // cut at the index
    EXPECT_EQ(Hex(a), "01 02 01");
    a.RemoveAt(9, 1);
    a.RemoveAt(0, 0);
    a.RemoveAt(-1, 2);
    EXPECT_EQ(Hex(a), "01 02 01");
    a.InsertAt(-1, 9);
    EXPECT_EQ(Hex(a), "01 02 01");
    a.InsertAt(5, 9); // beyond the end: blanks fill the gap
    EXPECT_EQ(Hex(a), "01 02 01 20 20 09");
}

TEST(CMByteArrayTest, WritesCountThenBytes)
{
    struct Case
    {
        CMByteArray array;
        const char* bytes;
    };
    const Case cases[] = {
        {Bytes({1, 2, 3}), "03 00 00 00 01 02 03"},
        {CMByteArray(), "00 00 00 00"},
        {Bytes({0xFF}), "01 00 00 00 FF"},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(Hex(Written([&](QIODevice* d) { return c.array.Write(d); }, &ok)), Hex(FromHex(c.bytes)));
        EXPECT_TRUE(ok);
    }
    CMByteArray big;
    big.SetSize(300);
    EXPECT_EQ(Hex(Written([&](QIODevice* d) { return big.Write(d); }).left(4)), "2C 01 00 00");

    QByteArray store;
    QBuffer readOnly(&store);
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_FALSE(Bytes({1}).Write(&readOnly));
}

TEST(CMByteArrayTest, ReadsItsStoredForm)
{
    struct Case
    {
        const char* bytes;
        bool ok;
        const char* expected; // the array afterwards; "kept" rows keep 0A 0B
        int consumed;
    };
    const Case cases[] = {
        {"03 00 00 00 01 02 03", true, "01 02 03", 7},
        {"03 00 00 00 01 02 03 04", true, "01 02 03", 7},
        {"00 00 00 00 05", true, "", 4},
        {"FF FF FF FF 05", true, "", 4},
        {"", false, "0A 0B", 0},
        {"03 00", false, "0A 0B", -1},             // count cut short
        {"03 00 00 00 01 02", false, "0A 0B", -1}, // fewer bytes than counted
        {"FF FF FF 7F 01", false, "0A 0B", -1},    // a damaged count far beyond the stream
    };
    for (const Case& c : cases) {
        ReadDevice device(FromHex(c.bytes));
        CMByteArray a = Bytes({0x0A, 0x0B});
        EXPECT_EQ(a.Read(device.get()), c.ok) << c.bytes;
        EXPECT_EQ(Hex(a), Hex(FromHex(c.expected))) << c.bytes;
        if (c.consumed >= 0) {
            EXPECT_EQ(device.get()->pos(), c.consumed) << c.bytes;
        }

        SequentialDevice pipe(FromHex(c.bytes));
        CMByteArray b = Bytes({0x0A, 0x0B});
        EXPECT_EQ(b.Read(&pipe), c.ok) << "sequential " << c.bytes;
        EXPECT_EQ(Hex(b), Hex(FromHex(c.expected))) << "sequential " << c.bytes;
    }
}

TEST(CMByteArrayTest, WrittenArraysReadBack)
{
    CMByteArray large;
    for (int i = 0; i < 200000; ++i)
        large.Add(static_cast<unsigned char>(i * 7));
    const CMByteArray arrays[] = {Bytes({1, 2, 3}), CMByteArray(), large};
    QByteArray stream;
    QBuffer out(&stream);
    out.open(QIODevice::WriteOnly);
    for (const CMByteArray& a : arrays)
        ASSERT_TRUE(a.Write(&out));
    SequentialDevice in(stream);
    for (const CMByteArray& a : arrays) {
        CMByteArray back;
        ASSERT_TRUE(back.Read(&in));
        EXPECT_EQ(back, a);
    }
}
