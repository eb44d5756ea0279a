// What the due list does with each message a port hands it: tempo, positions, silenced tracks, transposition.

#include "sound/midi/CMidiDueList.h"
#include "../player/SoundTestDoubles.h"
#include "sound/midi/CMidiChannelMsg.h"
#include "sound/midi/CMidiTempoMsg.h"
#include "sound/midi/CMidiTrack.h"
#include "sound/midi/CMidiUserDataMsg.h"
#include "sound/player/CMidiPlayer.h"

#include <gtest/gtest.h>

namespace {

// Feeds messages to a due list one at a time and looks at their keys and at the number of entries
// kept. The device is declared before the list because the list is built with its address.
class CMidiDueListTest : public ::testing::Test
{
protected:
    // Tempo and end messages act on the global player, so there has to be one before a message is
    // added.
    void SetUp() override { CMidiPlayer::CreateMusicPlayer(); }

    // A note through a port's channel queue, as the renderer adds it during playback.
    CMidiChannelMsg* Queue(short channel, unsigned char status, short key, unsigned char velocity)
    {
        m_Port.AddChannelMsg(&m_Track, 0, channel, status, key, velocity);
        // A port has sixteen channel tracks, so channel 25 is found on track 9. The message still
        // answers to m_Track, whose play state decides whether its notes start.
        return static_cast<CMidiChannelMsg*>(m_Port.GetChannelTrack(channel % 16)->GetLastMidiMsg());
    }

    RecordingDevice m_Device;
    RecordingPort m_Port;
    CMidiTrack m_Track;
    CMidiDueList m_List{&m_Device};
};

} // namespace

TEST_F(CMidiDueListTest, ANoteEndsOnTheKeyItWasStruckOnWhateverTheTranspositionDoesMeanwhile)
{
    m_Device.SetTranspose(2);
    CMidiChannelMsg* on = Queue(0, 0x90, 60, 90);
    m_List.Add(on, 0.0);
    EXPECT_EQ(on->GetData1(), 62);
    // The shift is remembered by channel and written key, 60 here, not by the sounding key 62.
    EXPECT_EQ(m_Device.GetTransposeInForce(0, 60), 2);
    m_Device.SetTranspose(-1);
    CMidiChannelMsg* off = Queue(0, 0x80, 60, 0);
    m_List.Add(off, 0.0);
    // The end of the note follows the remembered +2 and not the current -1; sent as 59 it would
    // leave key 62 sounding.
    EXPECT_EQ(off->GetData1(), 62);
    CMidiChannelMsg* next = Queue(0, 0x90, 60, 90);
    m_List.Add(next, 0.0);
    EXPECT_EQ(next->GetData1(), 59);
}

TEST_F(CMidiDueListTest, TransposedKeysStayInsideTheKeyboard)
{
    struct Case
    {
        short transpose, key, sent;
    };
    // 127 + 5 is held at 127 and 1 - 3 at 0, while 100 + 12 fits and is sent as it is.
    for (const Case& c : {Case{5, 127, 127}, Case{-3, 1, 0}, Case{12, 100, 112}}) {
        m_Device.SetTranspose(c.transpose);
        CMidiChannelMsg* on = Queue(1, 0x90, c.key, 90);
        m_List.Add(on, 0.0);
        EXPECT_EQ(on->GetData1(), c.sent);
    }
}

TEST_F(CMidiDueListTest, TheDrumChannelIsNeverTransposed)
{
    m_Device.SetTranspose(4);
    CMidiChannelMsg* drum = Queue(9, 0x90, 38, 90);
    // Channel 25 is 16 + 9, the drum channel of the second port.
    CMidiChannelMsg* drumOfSecondPort = Queue(25, 0x90, 38, 90);
    m_List.Add(drum, 0.0);
    m_List.Add(drumOfSecondPort, 0.0);
    EXPECT_EQ(drum->GetData1(), 38);
    EXPECT_EQ(drumOfSecondPort->GetData1(), 38);
}

TEST_F(CMidiDueListTest, ASilencedTrackEndsItsNotesButStartsNone)
{
    m_Track.SetStatePlay(false);
    // True although nothing is kept: the message counts as dealt with, and false is left for a
    // full list.
    EXPECT_TRUE(m_List.Add(Queue(0, 0x90, 60, 90), 0.0));
    EXPECT_EQ(m_List.GetCount(), 0);
    m_List.Add(Queue(0, 0x80, 60, 0), 0.0);
    // A note-on with velocity 0 ends a note, so it has to pass like the real note-off before it.
    m_List.Add(Queue(0, 0x90, 61, 0), 0.0);
    m_List.Add(Queue(0, 0xB0, 7, 100), 0.0);
    EXPECT_EQ(m_List.GetCount(), 3);
}

TEST_F(CMidiDueListTest, TempoAndPositionsGoToThePlayerNotToAPort)
{
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    const double perTick = player->GetMsPerTick();
    CMidiTempoMsg tempo(60);
    m_List.Add(&tempo, 500.0);
    // At 60 a quarter lasts twice as long as at 120, the tempo this ratio implies for a new
    // player.
    EXPECT_NEAR(player->GetMsPerTick(), perTick * 2, 1e-9);
    CMidiUserDataMsg end(-1, 0);
    m_List.Add(&end, 500.0);
    EXPECT_EQ(m_List.GetCount(), 0);
    int kind = -1;
    EXPECT_TRUE(player->GetMessageQue(GetTickCount() + 100, &kind, nullptr, nullptr, nullptr));
    EXPECT_EQ(kind, CMidiPlayer::kEndOfPlayback);
}

TEST_F(CMidiDueListTest, TheListTakesAtMostItsCapacity)
{
    for (int i = 0; i < CMidiDueList::kCapacity; ++i)
        EXPECT_TRUE(m_List.Add(Queue(0, 0xB0, 7, 1), 0.0));
    // The list refuses the message and its count stays put, though the port's queue has taken it.
    EXPECT_FALSE(m_List.Add(Queue(0, 0xB0, 7, 1), 0.0));
    EXPECT_EQ(m_List.GetCount(), CMidiDueList::kCapacity);
    EXPECT_EQ(m_List.GetMsg(CMidiDueList::kCapacity), nullptr);
    EXPECT_EQ(m_List.GetMsg(-1), nullptr);
}

TEST_F(CMidiDueListTest, APreviewDuringPlaybackKeepsTheKeysOfTheSoundingNotes)
{
    // Declared before the device that holds its address, so it outlives the device.
    std::atomic<bool> ended{false};
    EndlessDevice device(&ended);
    CMidiDueList list(&device);
    // The preview has to arrive while playback is running, hence the wait for the loop.
    device.StartAndWaitUntilLooping();
    device.SetTranspose(2);
    CMidiChannelMsg* on = Queue(0, 0x90, 60, 90);
    list.Add(on, 0.0);
    const unsigned char key = 72;
    const unsigned char velocity = 80;
    device.PlayNotes(202, &key, &velocity, 1, 100, 15, nullptr);
    CMidiChannelMsg* off = Queue(0, 0x80, 60, 0);
    list.Add(off, 0.0);
    // Still 60 + 2: the preview must not clear the shifts of notes that are sounding.
    EXPECT_EQ(off->GetData1(), 62);
    device.StopPlaying();
    // Read straight after the stop, so StopPlaying may return only when the loop has ended.
    EXPECT_TRUE(ended.load());
}
