// A track's own list (export) and its hand-over to a port (playback).

#include "sound/midi/CMidiTrack.h"
#include "score/services/ScSoundCatalogue.h"
#include "sound/midi/CMidiChannelMsg.h"
#include "sound/midi/VelocityVariation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Walks the list from its head and collects each message's first data byte in list order. The
// downcast is unchecked, so the track may hold nothing but channel messages.
std::vector<int> Data1s(const CMidiTrack& track)
{
    std::vector<int> values;
    for (const CMidiBaseMsg* msg = track.GetFirstMidiMsg(); msg; msg = msg->m_pNext)
        values.push_back(static_cast<const CMidiChannelMsg*>(msg)->GetData1());
    return values;
}

// A dictionary whose sounds 10 and 11 are articulations of a violin (sound 12).
class ArticulationCatalogue : public HeadlessScSoundCatalogue
{
public:
    CMString GetSoundID(int index) const override
    {
        switch (index) {
        case 10:
            return CMString("strings.violin.pizzicato");
        case 11:
            // Upper case on purpose of the check below: GetPlainProgramAt(2000) has to pass over
            // this sound as well as the lower-case one.
            return CMString("strings.violin.MUTE");
        case 12:
            return CMString("strings.violin");
        default:
            return CMString();
        }
    }
};

} // namespace

TEST(CMidiTrackTest, MessagesOfOneTimeKeepTheirOrderAndAnEarlierOneGoesFirst)
{
    CMidiTrack track;
    // The first data byte serves as a tag for the order of insertion, 1 to 6.
    track.AddChannelMsg(480, 0, 0xB0, 1, 0);
    track.AddChannelMsg(480, 0, 0xB0, 2, 0);
    track.AddChannelMsg(480, 0, 0xB0, 3, 0);
    track.AddChannelMsg(960, 0, 0xB0, 4, 0);
    track.AddChannelMsg(0, 0, 0xB0, 5, 0);
    track.AddChannelMsg(480, 0, 0xB0, 6, 0);
    // Tag 5 at tick 0 moves to the front; tag 6 at 480 lands behind 1, 2 and 3 but ahead of 4 at
    // 960.
    EXPECT_EQ(Data1s(track), (std::vector<int>{5, 1, 2, 3, 6, 4}));
    EXPECT_EQ(track.GetLastMidiMsg()->GetTime(), 960u);
}

TEST(CMidiTrackTest, VelocityVariesOnlyForSoundingNoteOnsAboveKeyThirty)
{
    // A fixed seed makes the draws below the same on every run.
    SeedVelocityVariation(7);
    CMidiTrack track;
    // Key 30 is the last one left alone; the loop below uses 31, the first that varies.
    track.AddChannelMsg(0, 0, 0x90, 30, 100);
    track.AddChannelMsg(0, 0, 0x80, 60, 100);
    // A note-on of velocity 0 ends a note: varied, it would start one that nothing ends.
    track.AddChannelMsg(0, 0, 0x90, 60, 0);
    const CMidiBaseMsg* msg = track.GetFirstMidiMsg();
    EXPECT_EQ(static_cast<const CMidiChannelMsg*>(msg)->GetData2(), 100);
    EXPECT_EQ(static_cast<const CMidiChannelMsg*>(msg->m_pNext)->GetData2(), 100);
    EXPECT_EQ(static_cast<const CMidiChannelMsg*>(msg->m_pNext->m_pNext)->GetData2(), 0);

    bool varied = false;
    for (int i = 0; i < 50; ++i) {
        // Tick 1 is never earlier than what the list holds, so the new message is also the last
        // one.
        track.AddChannelMsg(1, 0, 0x90, 31, 100);
        const int velocity = static_cast<const CMidiChannelMsg*>(track.GetLastMidiMsg())->GetData2();
        EXPECT_GE(velocity, 96);
        EXPECT_LE(velocity, 104);
        // A single draw may leave 100 unchanged, so one differing velocity among the 50 is enough.
        varied = varied || velocity != 100;
    }
    EXPECT_TRUE(varied);
}

TEST(CMidiTrackTest, TheVariationRepeatsWithItsSeed)
{
    auto velocities = [] {
        // Reseeding inside the lambda restarts the sequence for each call; otherwise the second
        // run would go on where the first stopped.
        SeedVelocityVariation(42);
        CMidiTrack track;
        for (int i = 0; i < 20; ++i)
            track.AddChannelMsg(static_cast<unsigned>(i), 0, 0x90, 64, 80);
        std::vector<int> values;
        for (const CMidiBaseMsg* msg = track.GetFirstMidiMsg(); msg; msg = msg->m_pNext)
            values.push_back(static_cast<const CMidiChannelMsg*>(msg)->GetData2());
        return values;
    };
    EXPECT_EQ(velocities(), velocities());
}

TEST(CMidiTrackTest, VariedVelocitiesStayInsideTheRangeByMirroring)
{
    struct Case
    {
        unsigned char velocity;
        float r;
        unsigned char expected;
    };
    // Offsets (r - 0.5) x 8: +3.6 for r = 0.95, -3.6 for r = 0.05.
    for (const Case& c : {Case{127, 0.95f, 123}, Case{100, 0.95f, 103}, Case{100, 0.05f, 96},
                          Case{2, 0.05f, 5}, Case{1, 0.45f, 1}}) {
        SCOPED_TRACE(c.velocity);
        // The sum is mirrored at 127 and at 1, then truncated: 127 + 3.6 becomes 127 - 3.6 =
        // 123.4, so 123; 2 - 3.6 becomes 2 + 3.6 = 5.6, so 5. For velocity 1, 1 - 0.4 = 0.6 would
        // truncate to 0, a note end, so it turns into 1.4 and stays 1.
        EXPECT_EQ(VaryVelocity(c.velocity, c.r), c.expected);
    }
}

TEST(CMidiTrackTest, TempoAndProgramQueriesOfTheOwnList)
{
    ScSoundCatalogue::Register(new ArticulationCatalogue);
    CMidiTrack track;
    // An empty list answers with defaults: tempo 120 and program 0, but -1 from the two queries
    // that can report no program.
    EXPECT_EQ(track.GetTempoAt(0), 120.0);
    EXPECT_EQ(track.GetProgramAt(1000), 0);
    EXPECT_EQ(track.GetPlainProgramAt(1000), -1);
    EXPECT_EQ(track.GetChannelProgram(2), -1);

    track.AddTempoMsg(0, 90);
    track.AddTempoMsg(960, 60);
    track.AddChannelMsg(0, 2, 0xC0, 12, 0);
    track.AddChannelMsg(480, 2, 0xC0, 10, 0);
    track.AddChannelMsg(960, 3, 0xC0, 11, 0);
    EXPECT_EQ(track.GetTempoAt(959), 90.0);
    // A change already counts at its own tick.
    EXPECT_EQ(track.GetTempoAt(960), 60.0);
    EXPECT_EQ(track.GetProgramAt(480), 10);
    // Going back from 2000, the articulations 11 and 10 are skipped, whatever their channel, down
    // to 12 at tick 0.
    EXPECT_EQ(track.GetPlainProgramAt(2000), 12);
    EXPECT_EQ(track.GetChannelProgram(2), 10);

    CMidiTrack onlyArticulations;
    onlyArticulations.AddChannelMsg(0, 0, 0xC0, 10, 0);
    EXPECT_EQ(onlyArticulations.GetPlainProgramAt(10), -1);
    // Only non-fatal checks come before this, so a failed one still reaches the delete.
    delete ScSoundCatalogue::Get();
}

TEST(CMidiTrackTest, TheLastMatchingChannelMessageBeforeATick)
{
    CMidiTrack track;
    track.AddChannelMsg(0, 1, 0xB0, 11, 90);
    track.AddChannelMsg(480, 1, 0xB0, 11, 70);
    track.AddChannelMsg(960, 1, 0xB0, 11, 50);
    // The tick itself is excluded, so 960 finds the message at 480. The last argument selects a
    // second data byte; 0x80, beyond any 7-bit value, accepts every one.
    EXPECT_EQ(track.FindLastChannelMsg(960, 1, 0xB0, 11, 0x80)->GetData2(), 70);
    EXPECT_EQ(track.FindLastChannelMsg(2000, 1, 0xB0, 11, 90)->GetTime(), 0u);
    EXPECT_EQ(track.FindLastChannelMsg(2000, 2, 0xB0, 11, 0x80), nullptr);
    EXPECT_EQ(track.FindLastChannelMsg(0, 1, 0xB0, 11, 0x80), nullptr);
}
