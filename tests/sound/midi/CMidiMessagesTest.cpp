// The bytes each kind of message writes into a Standard MIDI File.

#include "kit/Bytes.h"
#include "sound/midi/CMidiChannelMsg.h"
#include "sound/midi/CMidiMetaEvent.h"
#include "sound/midi/CMidiRawMsg.h"
#include "sound/midi/CMidiTempoMsg.h"
#include "sound/midi/CMidiUserDataMsg.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Collects what Write puts out; wrote receives the reported success, which tells a message that
// writes nothing apart from one that does.
QByteArray Bytes(CMidiBaseMsg& msg, bool* wrote = nullptr)
{
    return kit::Written([&](QIODevice* out) { return msg.Write(out); }, wrote);
}

QByteArray Channel(short channel, unsigned char status, short data1, unsigned char data2,
                   bool* wrote = nullptr)
{
    CMidiChannelMsg msg;
    msg.SetMessage(channel, status, data1, data2);
    return Bytes(msg, wrote);
}

} // namespace

TEST(CMidiMessagesTest, VariableLengthQuantities)
{
    struct Case
    {
        int value;
        const char* bytes;
    };
    // Seven bits go into each byte, highest group first, with the top bit set on all but the last:
    // 128 is 1 * 128 + 0, hence 81 00. The largest value that fits four bytes is 2^28 - 1. One
    // more would need a fifth byte, and its leading group is lost; -1 leaves a single 7F.
    for (const Case& c : {Case{0, "00"}, Case{127, "7F"}, Case{128, "81 00"}, Case{0x3FFF, "FF 7F"},
                          Case{(1 << 28) - 1, "FF FF FF 7F"}, Case{1 << 28, "80 80 80 00"}, Case{-1, "7F"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(
            kit::Hex(kit::Written([&](QIODevice* out) { return CMidiBaseMsg::WriteVarLen(out, c.value); })),
            QLatin1String(c.bytes));
    }
}

TEST(CMidiMessagesTest, ChannelMessagesWriteTheirStatusWithTheChannel)
{
    struct Case
    {
        short channel;
        unsigned char status;
        short data1;
        unsigned char data2;
        const char* bytes;
    };
    // The grand piano (sound 202) is General MIDI program 0; on the drum channel every kit is program 0.
    for (const Case& c :
         {Case{3, 0x90, 60, 100, "93 3C 64"}, Case{0, 0x80, 0x13C, 0, "80 3C 00"},
          Case{15, 0xB0, 7, 127, "BF 07 7F"}, Case{2, 0xE0, 0, 64, "E2 00 40"}, Case{1, 0xD0, 90, 0, "D1 5A"},
          Case{0, 0xC0, 202, 0, "C0 00"}, Case{9, 0xC0, 500, 0, "C9 00"}, Case{4, 0xC0, 500, 0, "C4 28"},
          // Channels of further ports keep their low four bits: 37 is MIDI channel 5.
          Case{37, 0x90, 60, 100, "95 3C 64"}}) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(kit::Hex(Channel(c.channel, c.status, c.data1, c.data2)), QLatin1String(c.bytes));
    }
}

TEST(CMidiMessagesTest, AProgramChangeOfASoundWithoutProgramWritesNothing)
{
    // Starts as true, so the false below must come from the write.
    bool wrote = true;
    EXPECT_TRUE(Channel(0, 0xC0, 999, 0, &wrote).isEmpty());
    EXPECT_FALSE(wrote);
    // A negative sound index is written as sound 0, which the built-in catalogue has no program for either.
    CMidiChannelMsg negative;
    negative.SetMessage(0, 0xC0, -5, 0);
    // The bytes are of no interest here, only the index the message holds afterwards.
    Bytes(negative);
    EXPECT_EQ(negative.GetData1(), 0);
}

TEST(CMidiMessagesTest, MetaRawAndTempoEvents)
{
    CMidiMetaEvent empty(0x58, nullptr, 0);
    EXPECT_EQ(kit::Hex(Bytes(empty)), QLatin1String("FF 58 00"));
    const unsigned char key[2] = {0xFE, 0x01};
    CMidiMetaEvent signature(0x59, key, 2);
    // A meta event is FF, its type, the length and then the data; with no data the length is 0, as
    // above.
    EXPECT_EQ(kit::Hex(Bytes(signature)), QLatin1String("FF 59 02 FE 01"));
    const unsigned char sysex[3] = {0x7E, 0x09, 0xF7};
    CMidiRawMsg raw(sysex, 3);
    // The length after F0 counts the closing F7 as well, so three bytes follow.
    EXPECT_EQ(kit::Hex(Bytes(raw)), QLatin1String("F0 03 7E 09 F7"));
    CMidiTempoMsg tempo(120);
    // 60,000,000 / 120 is 500,000 microseconds per quarter, 07 A1 20 in hex. Tempo 2 would need
    // 30,000,000, more than the 16,777,215 that three bytes hold.
    EXPECT_EQ(kit::Hex(Bytes(tempo)), QLatin1String("FF 51 03 07 A1 20"));
    // Slower than the 24 bits can say: held at the slowest tempo rather than wrapped round to a fast one.
    CMidiTempoMsg slow(2);
    EXPECT_EQ(kit::Hex(Bytes(slow)), QLatin1String("FF 51 03 FF FF FF"));
}

TEST(CMidiMessagesTest, TemposNotAboveOneAreOne)
{
    // The lower limit also keeps tempo 0 from becoming a division by zero.
    for (double tempo : {0.0, 0.5, 1.0}) {
        CMidiTempoMsg msg(tempo);
        EXPECT_EQ(msg.GetTempo(), 1.0);
        EXPECT_EQ(msg.GetMicrosecondsPerQuarter(), 60000000);
    }
}

TEST(CMidiMessagesTest, CopiesAreUnlinkedAndBarMarkersAreNotCopied)
{
    CMidiUserDataMsg marker(3, 120);
    EXPECT_EQ(marker.Clone(), nullptr);
    bool wrote = true;
    EXPECT_TRUE(Bytes(marker, &wrote).isEmpty());
    EXPECT_FALSE(wrote);

    CMidiChannelMsg note;
    note.SetTime(480);
    note.SetMessage(2, 0x90, 64, 80);
    note.SetTransposable(false);
    // Linked to itself so that a copied link would show; the link is taken off again before the
    // note is destroyed.
    note.m_pNext = &note;
    std::unique_ptr<CMidiBaseMsg> copy(note.Clone());
    auto* channelCopy = static_cast<CMidiChannelMsg*>(copy.get());
    EXPECT_EQ(channelCopy->GetTime(), 480u);
    EXPECT_EQ(channelCopy->GetData1(), 64);
    // The cleared flag does not travel with the copy, which starts out transposable.
    EXPECT_TRUE(channelCopy->IsTransposable());
    EXPECT_EQ(channelCopy->m_pNext, nullptr);
    note.m_pNext = nullptr;

    const unsigned char data[2] = {1, 2};
    CMidiMetaEvent meta(0x7F, data, 2);
    std::unique_ptr<CMidiBaseMsg> metaCopy(meta.Clone());
    EXPECT_EQ(kit::Hex(Bytes(*metaCopy)), QLatin1String("FF 7F 02 01 02"));
}
