// Channel queues: the order messages wait in, and how the play period collects them.

#include "SoundTestDoubles.h"
#include "kit/SequencerListener.h"
#include "platform/sound/AlsaSequencer.h"
#include "sound/dictionary/CSoundDB.h"
#include "sound/dictionary/CSoundDBCatalogue.h"
#include "sound/midi/CMidiChannelMsg.h"
#include "sound/midi/CMidiDueList.h"
#include "sound/midi/CMidiTempoMsg.h"
#include "sound/midi/CMidiTrack.h"
#include "sound/player/CAlsaSeqPort.h"
#include "sound/player/CMidiPlayer.h"

#include <array>
#include <gtest/gtest.h>

namespace {

// Checks a port's channel queues from both ends: how added messages are ordered, changed or
// refused, and how the play period collects those that are due into a list. Most tests add through
// a track tied to a recording port, which passes its messages on to the port's queue for their
// channel, then read the queue or collect from it with a tick or time limit. Nothing is played, so
// the tests call the collecting steps themselves. The last tests turn to the ALSA port: its closed
// state, the bytes it builds and, where a sequencer exists, real delivery to a listener.
struct Queued
{
    int channel;
    int status;
    int key;
    int velocity;
};

// The cast checks no kind, so this is only for lists that hold nothing but channel messages; a
// tempo or user data message would be misread.
std::vector<Queued> Collected(const CMidiDueList& list)
{
    std::vector<Queued> out;
    for (int i = 0; i < list.GetCount(); ++i) {
        const auto* msg = static_cast<const CMidiChannelMsg*>(list.GetMsg(i));
        out.push_back({msg->GetChannel(), msg->GetStatus(), msg->GetData1(), msg->GetData2()});
    }
    return out;
}

// Lets EXPECT_EQ compare whole vectors of Queued. It stands in the same unnamed namespace as the
// struct so that the comparison inside std::vector finds it by argument-dependent lookup.
bool operator==(const Queued& a, const Queued& b)
{
    return a.channel == b.channel && a.status == b.status && a.key == b.key && a.velocity == b.velocity;
}

class CMusicPortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CMidiPlayer::CreateMusicPlayer();
        m_Track.SetMusicPort(&m_Port);
    }

    // Declared before the track, so it is destroyed after it: the track's pointer to the port
    // stays valid for the track's whole life.
    RecordingPort m_Port;
    CMidiTrack m_Track;
};

} // namespace

TEST_F(CMusicPortTest, ReleasesGoAheadOfTheOtherMessagesOfTheirTick)
{
    CMusicPortTrack* queue = m_Port.GetChannelTrack(0);
    // At tick 480 the queue grows like this: the new stroke of 60 is alone, the release of 60 goes
    // in front of it, the release of 62 goes in front of that, and the release of key 20 is put
    // last. If the release of 60 came after the new stroke, it would cut that stroke off at once.
    queue->AddChannelMsg(&m_Track, 0, 0, 0x90, 60, 90);
    queue->AddChannelMsg(&m_Track, 480, 0, 0x90, 60, 90); // the key struck again
    queue->AddChannelMsg(&m_Track, 480, 0, 0x80, 60, 0);  // the release of the first stroke
    queue->AddChannelMsg(&m_Track, 480, 0, 0x90, 62, 0);  // a note-on of velocity 0 is a release too
    queue->AddChannelMsg(&m_Track, 480, 0, 0x80, 20, 0);  // low keys keep the order of addition
    std::vector<std::pair<int, int>> order;
    for (const CMidiBaseMsg* msg = queue->GetFirstMidiMsg(); msg; msg = msg->m_pNext) {
        const auto* note = static_cast<const CMidiChannelMsg*>(msg);
        order.emplace_back(note->GetStatus(), note->GetData1());
    }
    EXPECT_EQ(order,
              (std::vector<std::pair<int, int>>{{0x90, 60}, {0x90, 62}, {0x80, 60}, {0x90, 60}, {0x80, 20}}));
}

TEST_F(CMusicPortTest, TheLowerChannelIsCollectedFirstAndOnlyWhatIsDue)
{
    // Channel 3 is added before channel 1 to show that the order of collection follows the channel
    // number and not the order of addition.
    m_Track.AddChannelMsg(0, 3, 0xB0, 7, 100);
    m_Track.AddChannelMsg(0, 1, 0xB0, 7, 90);
    m_Track.AddChannelMsg(480, 1, 0xB0, 10, 64);
    CMidiDueList list(nullptr);
    EXPECT_TRUE(m_Port.CollectDueMessages(list, 479));
    EXPECT_EQ(Collected(list), (std::vector<Queued>{{1, 0xB0, 7, 90}, {3, 0xB0, 7, 100}}));
    list.Clear();
    EXPECT_TRUE(m_Port.CollectDueMessages(list, 479)); // more waits beyond the tick: nothing handed over
    EXPECT_EQ(list.GetCount(), 0);
    // The answer is still true although this pass takes the last message; only the next pass,
    // which finds nothing left, answers false.
    EXPECT_TRUE(m_Port.CollectDueMessages(list, 480));
    EXPECT_EQ(list.GetCount(), 1);
    list.Clear();
    EXPECT_FALSE(m_Port.CollectDueMessages(list, 100000));
}

TEST_F(CMusicPortTest, AFullListLeavesTheRestForTheNextPeriod)
{
    // 600 messages spread over 16 channels, all due at tick 0, so only the room in the list limits
    // what one pass can take.
    for (int i = 0; i < 600; ++i)
        m_Track.AddChannelMsg(0, static_cast<short>(i % 16), 0xB0, static_cast<short>(i % 100), 1);
    CMidiDueList list(nullptr);
    int arrived = 0;
    int periods = 0;
    bool pending = true;
    // The bound on periods ends the loop even if the port kept reporting that more is waiting, so
    // such a fault fails the test instead of hanging it.
    while (pending && periods < 10) {
        list.Clear();
        pending = m_Port.CollectDueMessages(list, 0);
        arrived += list.GetCount();
        ++periods;
    }
    EXPECT_EQ(arrived, 600);
    EXPECT_EQ(periods, 3); // 512, then 88, then the pass that finds the queues finished
}

TEST_F(CMusicPortTest, AChannelOutsideTheDeviceAddsNothing)
{
    // The channel has to be checked before a queue is chosen. Merely masking it to four bits would
    // turn 128 into 0 and -1 into 15, so the loop below looks at all sixteen queues.
    m_Port.AddChannelMsg(&m_Track, 0, 128, 0x90, 60, 90);
    m_Port.AddChannelMsg(&m_Track, 0, -1, 0x90, 60, 90);
    EXPECT_EQ(m_Port.GetLastTime(), 0u);
    for (unsigned char channel = 0; channel < 16; ++channel)
        EXPECT_TRUE(m_Port.GetChannelTrack(channel)->IsEmpty());
}

TEST_F(CMusicPortTest, ALateMessageForAPlacePassedAlreadyStillPlays)
{
    m_Track.AddChannelMsg(0, 0, 0x90, 60, 90);
    m_Track.AddChannelMsg(480, 0, 0x80, 60, 0);
    CMidiDueList list(nullptr);
    m_Port.CollectDueMessages(list, 480);
    // Collection has already gone past tick 240 on this channel. The message must still be handed
    // over by the next pass, and the two messages collected before must not come a second time.
    m_Track.AddChannelMsg(240, 0, 0xB0, 64, 0);
    list.Clear();
    EXPECT_TRUE(m_Port.CollectDueMessages(list, 480));
    EXPECT_EQ(Collected(list), (std::vector<Queued>{{0, 0xB0, 64, 0}}));
}

TEST_F(CMusicPortTest, AnOverlappingEarlierNoteEndsWithTheNewOne)
{
    CMusicPortTrack* queue = m_Port.GetChannelTrack(2);
    struct Case
    {
        const char* name;
        unsigned previousEnd, start, end;
        unsigned answer, releaseAt;
    };
    // In each case the earlier note starts at 0 and the new one runs from 480 to 960. A release at
    // 600 would cut the new note short, so it moves to 960. A release at 480 comes just as the new
    // note starts and stays, and one at 960 is already in place.
    for (const Case& c :
         {Case{"ends inside", 600, 480, 960, 960, 960}, Case{"ends at the start", 480, 480, 960, 960, 480},
          Case{"ends at the end", 960, 480, 960, 960, 960}}) {
        SCOPED_TRACE(c.name);
        queue->RemoveAll();
        queue->AddChannelMsg(&m_Track, 0, 2, 0x90, 64, 80);
        queue->AddChannelMsg(&m_Track, static_cast<int>(c.previousEnd), 2, 0x80, 64, 0);
        EXPECT_EQ(queue->ResolveNoteOverlap(&m_Track, c.start, 0, c.end, 2, 64), c.answer);
        // The earlier note's release is the last message in the queue, so its time shows whether
        // it was moved.
        EXPECT_EQ(queue->GetLastMidiMsg()->GetTime(), c.releaseAt);
    }
    // A note that is still open (its release not yet added) answers the time of the release to come.
    queue->RemoveAll();
    queue->AddChannelMsg(&m_Track, 0, 2, 0x90, 64, 80);
    queue->AddChannelMsg(&m_Track, 700, 2, 0x80, 64, 0);
    EXPECT_EQ(queue->ResolveNoteOverlap(&m_Track, 480, 0, 960, 2, 65), 960u);
}

TEST_F(CMusicPortTest, ATrackWithAPortKeepsNothingItselfAndAsksThePort)
{
    m_Track.AddTempoMsg(0, 100.7);
    m_Track.AddChannelMsg(0, 5, 0xC0, 500, 0);
    m_Track.AddChannelMsg(240, 5, 0xB0, 11, 70);
    m_Track.AddUserDataMsg(480, 1, 0);
    EXPECT_EQ(m_Track.GetFirstMidiMsg(), nullptr);
    // The port keeps the tempo as a whole number, on channel 0 with the bar markers.
    EXPECT_EQ(m_Track.GetTempoAt(10), 100.0);
    // The user data message names no channel and lands in the queue of channel 0 too, behind the
    // tempo.
    EXPECT_EQ(m_Port.GetChannelTrack(0)->GetLastMidiMsg()->GetKind(), CMidiBaseMsg::kUserData);
    // The program is a sound index that may exceed 127, so it must be kept whole and not cut to a
    // MIDI data byte.
    EXPECT_EQ(m_Track.GetChannelProgram(5), 500);
    ASSERT_NE(m_Track.FindLastChannelMsg(480, 5, 0xB0, 11, 0x80), nullptr);
    EXPECT_EQ(m_Track.FindLastChannelMsg(480, 5, 0xB0, 11, 0x80)->GetParentTrack(), &m_Track);
    // The port's last time covers all its queues: channel 5 ends at 240, but the user data message
    // on channel 0 is at 480.
    EXPECT_EQ(m_Port.GetLastTime(), 480u);
}

TEST_F(CMusicPortTest, ANativePitchedPercussionSoundKeepsItsNotesOnTheirWrittenKeys)
{
    // Such a sound is tuned by its samples, not by key: transposing it would pick another instrument.
    struct SoundDatabase
    {
        SoundDatabase() { CSoundDBCatalogue::RegisterSoundDatabase(); }
        // The destructor undoes the registration even when a failing ASSERT leaves the test early.
        ~SoundDatabase() { CSoundDBCatalogue::UnregisterSoundDatabase(); }
    } database;
    const int gong = CSoundDB::GetInstance()->GetSoundIDIndex(
        QStringLiteral("pitched percussion.native.metal.cymbal.gong"));
    const int piano = CSoundDB::GetInstance()->GetSoundIDIndex(QStringLiteral("keyboard.piano.grand"));
    // A negative index means the name was not found; going on with it would queue a meaningless
    // program.
    ASSERT_GE(gong, 0);
    ASSERT_GE(piano, 0);
    // A note takes its mark from the program that stands before it in the channel's queue. With no
    // program yet, the note at 0 is transposable; the gong at 10 makes the one at 20 fixed, and
    // the piano at 30 frees the one at 40 again.
    m_Track.AddChannelMsg(0, 3, 0x90, 60, 90);
    m_Track.AddChannelMsg(10, 3, 0xC0, static_cast<short>(gong), 0);
    m_Track.AddChannelMsg(20, 3, 0x90, 61, 90);
    m_Track.AddChannelMsg(30, 3, 0xC0, static_cast<short>(piano), 0);
    m_Track.AddChannelMsg(40, 3, 0x90, 62, 90);
    m_Track.AddChannelMsg(50, 9, 0x90, 36, 90); // the drum channel never moves
    struct Case
    {
        unsigned time;
        bool transposable;
    };
    std::vector<Case> seen;
    // Channel 3 is read to its end before channel 9, which gives the order of the expected table.
    for (unsigned char channel : {3, 9}) {
        for (const CMidiBaseMsg* msg = m_Port.GetChannelTrack(channel)->GetFirstMidiMsg(); msg;
             msg = msg->m_pNext) {
            const auto* note = static_cast<const CMidiChannelMsg*>(msg);
            if ((note->GetStatus() & 0xF0) == 0x90)
                seen.push_back({msg->GetTime(), note->IsTransposable()});
        }
    }
    ASSERT_EQ(seen.size(), 4u);
    const Case expected[] = {{0, true}, {20, false}, {40, true}, {50, false}};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(expected[i].time);
        EXPECT_EQ(seen[i].time, expected[i].time);
        EXPECT_EQ(seen[i].transposable, expected[i].transposable);
    }
}

TEST_F(CMusicPortTest, ATempoBelowOneBeatAMinuteIsKeptAsOne)
{
    struct Case
    {
        unsigned bpm;
        int64_t microseconds;
    };
    // The length of a quarter note is 60000000 / bpm microseconds, so 120 gives 500000. A tempo of
    // 0 would divide by zero and is therefore raised to 1.
    for (const Case& c : {Case{0, 60000000}, Case{1, 60000000}, Case{120, 500000}}) {
        SCOPED_TRACE(c.bpm);
        // Empties the queues so that the last message on channel 0 is the one this case adds.
        m_Port.ClearTracks();
        m_Port.AddTempoMsg(&m_Track, 0, c.bpm);
        const CMidiBaseMsg* msg = m_Port.GetChannelTrack(0)->GetLastMidiMsg();
        ASSERT_NE(msg, nullptr);
        // The kind has to be confirmed before the static cast below, which checks nothing itself.
        ASSERT_EQ(msg->GetKind(), CMidiBaseMsg::kTempo);
        EXPECT_EQ(static_cast<const CMidiTempoMsg*>(msg)->GetMicrosecondsPerQuarter(), c.microseconds);
    }
}

TEST_F(CMusicPortTest, CollectingByTimeStopsAtTheEndOfTheSpan)
{
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    player->SetTempo(120, 0.0); // 480 ticks a half second
    m_Track.AddChannelMsg(0, 0, 0xB0, 1, 0);
    m_Track.AddChannelMsg(479, 0, 0xB0, 2, 0);
    m_Track.AddChannelMsg(480, 0, 0xB0, 3, 0);
    CMidiDueList list(nullptr);
    // The span takes in its start but not its end. Tick 479 falls at about 498.96 ms and is
    // collected; tick 480 falls at exactly 500 ms and waits for the next span, so no message is
    // taken twice or lost between neighbouring spans.
    EXPECT_TRUE(m_Port.CollectMessagesUntil(list, 0.0, 500.0, 0.0));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_NEAR(list.GetTime(1), 479 * player->GetMsPerTick(), 1e-9);
    list.Clear();
    EXPECT_TRUE(m_Port.CollectMessagesUntil(list, 500.0, 500.0, 0.0));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_FALSE(m_Port.CollectMessagesUntil(list, 1000.0, 500.0, 0.0));
}

TEST(CAlsaSeqPortTest, APortWithoutItsDestinationStaysClosedAndSendsNothing)
{
    CAlsaSeqPort port;
    const int destinations = ListAlsaDestinations().size();
    // Places count from 0, so the size of the list is the first place that names no destination.
    EXPECT_EQ(port.Open(destinations), -1);
    EXPECT_FALSE(port.IsOpen());
    port.SendShortMessage(0x90, 60, 100, 0.0);
    const unsigned char volume[8] = {0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x7F, 0x7F, 0xF7};
    port.SendSysEx(volume, 8, 0.0);
    port.Close();
    // Closing a port that is not open, here twice in a row, must do no harm.
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

// Bends and vibratos are pitch-bend messages; they go out whole like every other channel message.
TEST(CAlsaSeqPortTest, ChannelMessagesGoOutWithTheirDataBytes)
{
    struct Case
    {
        unsigned char status;
        short data1;
        unsigned char data2;
        int count;
        std::array<unsigned char, 3> bytes;
    };
    // Pitch bend sends its low seven bits first: 0x00 0x40 is 0x40 * 128 = 8192, the centre of 0
    // to 16383. Channel pressure has a single data byte, so the last case is two bytes long and
    // its third byte is not compared.
    const Case cases[] = {
        {0xE3, 0x00, 0x40, 3, {0xE3, 0x00, 0x40}}, // centre
        {0xE0, 0x7F, 0x7F, 3, {0xE0, 0x7F, 0x7F}}, // full up
        {0x91, 60, 100, 3, {0x91, 60, 100}},
        {0xB2, 11, 90, 3, {0xB2, 11, 90}},
        {0xD4, 70, 0, 2, {0xD4, 70, 0}},
    };
    // The port is never opened: building the bytes needs no sequencer, so this test also runs on
    // machines without one.
    CAlsaSeqPort port;
    for (const Case& c : cases) {
        unsigned char bytes[3] = {0, 0, 0};
        EXPECT_EQ(port.BuildShortMessage(c.status, c.data1, c.data2, bytes), c.count) << int(c.status);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(bytes[i], c.bytes[static_cast<size_t>(i)]) << int(c.status) << " byte " << i;
    }
}

TEST(CAlsaSeqPortTest, ALiveDestinationOpensAndHearsWhatThePortSends)
{
    if (!IsAlsaSequencerAvailable())
        GTEST_SKIP() << "no /dev/snd/seq";
    // The test's own destination: the machine may have none, and another's would not say what it heard.
    kit::SequencerListener listener;
    ASSERT_TRUE(listener.Open()) << "/dev/snd/seq exists but the sequencer does not open";
    CAlsaSeqPort port;
    // The large offset keeps the place beyond the list even if other clients add destinations in
    // the meantime.
    EXPECT_EQ(port.Open(static_cast<int>(ListAlsaDestinations().size()) + 1000), -1);
    EXPECT_FALSE(port.IsOpen());
    // The port opens by place in the list, which other clients coming and going may shift between the look-up
    // and the open: the open counts once the place still names the test's destination.
    bool opened = false;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
        const int index = listener.FindDestinationIndex();
        ASSERT_GE(index, 0) << listener.GetDestinationName().toStdString();
        ASSERT_EQ(port.Open(index), 0);
        // Looking the place up again after the open shows whether the list moved meanwhile; if it
        // did, the port may be connected elsewhere and the next attempt opens it anew.
        opened = listener.FindDestinationIndex() == index;
    }
    ASSERT_TRUE(opened);
    EXPECT_TRUE(port.IsOpen());
    port.SendShortMessage(0x92, 67, 88, 0.0);
    EXPECT_TRUE(listener.WaitFor({0x92, 67, 88}));
    // All notes off: controller 123 on every channel.
    port.AllNotesOff();
    // The first and the last channel, 0xB0 and 0xBF, stand for all sixteen.
    EXPECT_TRUE(listener.WaitFor({0xB0, 123, 0}));
    EXPECT_TRUE(listener.WaitFor({0xBF, 123, 0}));
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    listener.Close();
}
