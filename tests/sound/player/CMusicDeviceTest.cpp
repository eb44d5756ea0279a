// The device: its control messages, the note preview, and the play period on a made-up clock.

#include "SoundTestDoubles.h"
#include "sound/midi/CMidiSequence.h"
#include "sound/midi/CMidiTrack.h"
#include "score/effects/CScPlayEvent.h"
#include "sound/player/CMidiPlayer.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<unsigned char>;

// Runs a two-port recording device under the real music player and compares the exact MIDI bytes
// that reach each port. A test drives the device or the player, waits for the play period to end
// if it started one, then takes what the recorders kept. Taking empties a recorder, so a take
// whose result is dropped clears away what the preparation sent. Time comes from a manual clock
// that each sleep moves on at once, so timing checks don't depend on the machine's speed.
std::vector<Bytes> BytesOf(const std::vector<RecordingPort::Sent>& sent)
{
    std::vector<Bytes> out;
    for (const auto& s : sent)
        out.push_back(s.bytes);
    return out;
}

// What was sent apart from the master volume, which every start of playback sends.
std::vector<Bytes> ChannelMessagesOf(const std::vector<RecordingPort::Sent>& sent)
{
    std::vector<Bytes> out;
    for (const auto& s : sent) {
        // Status bytes from 0xF0 up are system messages and name no channel; below that the low
        // four bits are the channel.
        if (s.bytes[0] < 0xF0)
            out.push_back(s.bytes);
    }
    return out;
}

class CMusicDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock goes in before the player and the device exist, so that nothing they do is
        // timed on the system clock.
        PlaybackClock::Install(&m_Clock);
        CMidiPlayer::CreateMusicPlayer();
        auto device = std::make_unique<RecordingDevice>(2);
        // Ownership moves to the player below; this pointer is only borrowed and is of no use once
        // TearDown has destroyed the player.
        m_pDevice = device.get();
        CMidiPlayer::GetMusicPlayer()->InstallMusicDevice(0, std::move(device));
    }
    void TearDown() override
    {
        // The player goes while the manual clock is still installed. The clock is a member of the
        // fixture, so it has to be uninstalled before the fixture itself is destroyed.
        CMidiPlayer::DestroyMusicPlayer();
        PlaybackClock::Reset();
    }

    ManualClock m_Clock;
    RecordingDevice* m_pDevice = nullptr;
};

} // namespace

TEST_F(CMusicDeviceTest, MasterVolumeIsOneSystemExclusiveMessageToEveryPort)
{
    struct Case
    {
        int volume;
        unsigned char v;
    };
    // Volume 1 maps to 0 and 100 to 127. A straight line between them gives 49 * 127 / 99 = 62.86
    // for 50, and the expected 62 is that value cut to a whole number. 400 and 0 lie outside the
    // range and give the same bytes as its ends.
    for (const Case& c : {Case{100, 0x7F}, Case{1, 0x00}, Case{50, 62}, Case{400, 0x7F}, Case{0, 0x00}}) {
        SCOPED_TRACE(c.volume);
        CMidiPlayer::GetMusicPlayer()->SetSoundfontVolume(c.volume);
        // The volume is a 14-bit value sent as two 7-bit halves, low half first; the same number
        // goes into both, so full volume is 0x7F 0x7F.
        const Bytes expected = {0xF0, 0x7F, 0x7F, 0x04, 0x01, c.v, c.v, 0xF7};
        EXPECT_EQ(BytesOf(m_pDevice->Recorder(0)->TakeSent()), std::vector<Bytes>{expected});
        EXPECT_EQ(BytesOf(m_pDevice->Recorder(1)->TakeSent()), std::vector<Bytes>{expected});
    }
}

TEST_F(CMusicDeviceTest, ChannelControlsGoToThePortOfTheChannel)
{
    // Sixteen channels make a port: 19 / 16 = 1 and 19 % 16 = 3, so this goes to the second port
    // as status 0xB3. Channel 40 would need port 2, for which GetPort answers null.
    m_pDevice->SetChannelVolume(19, 100);
    m_pDevice->SetChannelPan(3, 127);
    m_pDevice->SetChannelVolume(40, 100); // no third port: nothing
    EXPECT_EQ(BytesOf(m_pDevice->Recorder(1)->TakeSent()), (std::vector<Bytes>{{0xB3, 7, 100}}));
    EXPECT_EQ(BytesOf(m_pDevice->Recorder(0)->TakeSent()), (std::vector<Bytes>{{0xB3, 10, 127}}));
}

TEST_F(CMusicDeviceTest, StoppingSendsSustainOffAndAllNotesOffOnEveryChannel)
{
    m_pDevice->StopPlaying(); // an idle worker: no waiting, the messages all the same
    std::vector<Bytes> expected;
    for (unsigned char channel = 0; channel < 16; ++channel) {
        // Controller 64 at 0 lifts the sustain pedal before controller 123 ends the notes; with
        // the pedal still down, a synthesizer may let the ended notes ring on.
        expected.push_back({static_cast<unsigned char>(0xB0 | channel), 64, 0});
        expected.push_back({static_cast<unsigned char>(0xB0 | channel), 123, 0});
    }
    EXPECT_EQ(BytesOf(m_pDevice->Recorder(0)->TakeSent()), expected);
    EXPECT_EQ(BytesOf(m_pDevice->Recorder(1)->TakeSent()), expected);
}

TEST_F(CMusicDeviceTest, APreviewSoundsSixteenKeysAndANewOneReleasesTheOldFirst)
{
    unsigned char keys[20];
    unsigned char velocities[20];
    for (int i = 0; i < 20; ++i) {
        keys[i] = static_cast<unsigned char>(40 + i);
        velocities[i] = 80;
    }
    // Twenty keys are offered but only the first sixteen sound, 40 to 55, which is why the last
    // message is the note-on of key 55.
    m_pDevice->PlayNotes(500, keys, velocities, 20, 500, 2, nullptr);
    std::vector<Bytes> sent = BytesOf(m_pDevice->Recorder(0)->TakeSent());
    // Four controller messages set the channel up, then come one program change and sixteen
    // note-ons.
    ASSERT_EQ(sent.size(), 4u + 1u + 16u);
    EXPECT_EQ(sent[0], (Bytes{0xB2, 0, 0}));
    EXPECT_EQ(sent[1], (Bytes{0xB2, 121, 0}));
    EXPECT_EQ(sent[2], (Bytes{0xB2, 11, 90}));
    EXPECT_EQ(sent[3], (Bytes{0xB2, 7, 127}));
    EXPECT_EQ(sent[4][0], 0xC2);
    EXPECT_EQ(sent.back(), (Bytes{0x92, 55, 80}));
    EXPECT_EQ(m_pDevice->GetPreviewKeyCount(), 16);

    const unsigned char key = 70;
    const CScPlayEvent program(0, 2, 0xC0, 0, 0, 0, 505, false, 0x30, 0);
    const CScPlayEvent expression(0, 2, 0xB0, 11, 60, 0, 0, false, 0x30, 0);
    const QVector<const CScPlayEvent*> events = {&program, nullptr, &expression};
    m_pDevice->PlayNotes(500, &key, velocities, 1, 500, 2, &events);
    sent = BytesOf(m_pDevice->Recorder(0)->TakeSent());
    // Sixteen releases of the old keys come first, at 0 to 15, then the channel setup at 16 to 19,
    // the two events at 20 and 21 and the new note at 22. The null entry among the events sends
    // nothing. The program's sound 505 doesn't fit a byte, so the recorder keeps 505 - 256 = 249.
    ASSERT_EQ(sent.size(), 16u + 4u + 2u + 1u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(sent[static_cast<size_t>(i)], (Bytes{0x92, static_cast<unsigned char>(40 + i), 0}));
    // The event's sound, not its data bytes, is the program.
    EXPECT_EQ(sent[20], (Bytes{0xC2, static_cast<unsigned char>(505 & 0xFF), 0}));
    EXPECT_EQ(sent[21], (Bytes{0xB2, 11, 60}));
}

TEST_F(CMusicDeviceTest, APreviewEndsOnceItsTimeIsUp)
{
    const unsigned char keys[2] = {60, 64};
    const unsigned char velocities[2] = {90, 90};
    m_pDevice->PlayNotes(202, keys, velocities, 2, 250, 17, nullptr);
    // Drops the messages that started the preview, so that the takes below see only its end.
    // Channel 17 is channel 1 of the second port, hence the status 0x91.
    m_pDevice->Recorder(1)->TakeSent();
    m_Clock.Advance(249);
    m_pDevice->UpdatePreview();
    EXPECT_TRUE(m_pDevice->Recorder(1)->TakeSent().empty());
    m_Clock.Advance(1);
    m_pDevice->UpdatePreview();
    // The second call finds the preview already ended and must not send the releases again.
    m_pDevice->UpdatePreview();
    EXPECT_EQ(BytesOf(m_pDevice->Recorder(1)->TakeSent()),
              (std::vector<Bytes>{{0x91, 60, 0}, {0x91, 64, 0}}));
}

TEST_F(CMusicDeviceTest, NotesLeaveWhenTheClockReachesThem)
{
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    CMidiSequence sequence;
    CMidiTrack* track = sequence.AddTrack();
    track->SetMusicPort(m_pDevice->GetPort(0));
    sequence.GetConductorTrack()->SetMusicPort(m_pDevice->GetPort(0));
    // Every 240 ticks a note starts and lasts 200 ticks, so each release comes before the next
    // note-on and no two notes overlap.
    for (unsigned i = 0; i < 8; ++i) {
        track->AddChannelMsg(i * 240, 0, 0x90, static_cast<short>(20 + i), 90);
        track->AddChannelMsg(i * 240 + 200, 0, 0x80, static_cast<short>(20 + i), 0);
    }
    sequence.AddBarMarker(1920, -1, 0);
    m_pDevice->Recorder(0)->TakeSent();
    player->StartPlay();
    ASSERT_TRUE(m_pDevice->WaitUntilStopped());
    std::vector<double> noteOns;
    // The manual clock starts at 1000 ms, and nothing sleeps or advances it before StartPlay. Note
    // i is then due 250 * i ms later, since 240 ticks are half a quarter note of 500 ms.
    const double start = 1000.0;
    for (const auto& sent : m_pDevice->Recorder(0)->TakeSent()) {
        if (sent.bytes[0] == 0x90)
            noteOns.push_back(sent.atMs - start);
    }
    ASSERT_EQ(noteOns.size(), 8u);
    for (size_t i = 0; i < noteOns.size(); ++i)
        EXPECT_NEAR(noteOns[i], 250.0 * static_cast<double>(i), 1.0) << i;
    // The player reports the end of playback through its message queue; -1 makes sure the kind
    // checked below was really written by the call.
    int kind = -1;
    EXPECT_TRUE(player->GetMessageQue(GetTickCount(), &kind, nullptr, nullptr, nullptr));
    EXPECT_EQ(kind, CMidiPlayer::kEndOfPlayback);
}

TEST_F(CMusicDeviceTest, WithTheLatchSetTimeGoesOnAndNothingIsSent)
{
    CMidiTrack track;
    track.SetMusicPort(m_pDevice->GetPort(0));
    track.AddChannelMsg(0, 0, 0x90, 60, 90);
    track.AddChannelMsg(20, 0, 0x80, 60, 0);
    m_pDevice->SetAllNotesOff(true);
    m_pDevice->Recorder(0)->TakeSent();
    CMidiPlayer::GetMusicPlayer()->StartPlay();
    ASSERT_TRUE(m_pDevice->WaitUntilStopped());
    const std::vector<Bytes> sent = ChannelMessagesOf(m_pDevice->Recorder(0)->TakeSent());
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(sent.empty());
    for (const Bytes& bytes : sent)
        EXPECT_TRUE(bytes[0] >= 0xB0 && bytes[0] <= 0xBF && (bytes[1] == 64 || bytes[1] == 123));
    // The play position must have moved past the last message at tick 20 even though neither note
    // message went out.
    EXPECT_GE(CMidiPlayer::GetMusicPlayer()->GetCurrentTick(), 20.0);
}

TEST_F(CMusicDeviceTest, AMessageIsSentThroughThePortOfItsTrack)
{
    // The second port collects a message whose track plays on the first: the first port sends it.
    CMidiTrack track;
    track.SetMusicPort(m_pDevice->GetPort(0));
    // The message waits in a queue of the second port, but the track passed with it decides which
    // port sends it, so the bytes turn up at the first recorder.
    m_pDevice->GetPort(1)->AddChannelMsg(&track, 0, 3, 0x90, 60, 90);
    CMidiTrack portless;
    // This track has no port, so its key 61 must appear at neither recorder.
    m_pDevice->GetPort(1)->AddChannelMsg(&portless, 0, 3, 0x90, 61, 90);
    m_pDevice->Recorder(0)->TakeSent();
    m_pDevice->Recorder(1)->TakeSent();
    CMidiPlayer::GetMusicPlayer()->StartPlay();
    ASSERT_TRUE(m_pDevice->WaitUntilStopped());
    EXPECT_EQ(ChannelMessagesOf(m_pDevice->Recorder(0)->TakeSent()), (std::vector<Bytes>{{0x93, 60, 90}}));
    EXPECT_TRUE(ChannelMessagesOf(m_pDevice->Recorder(1)->TakeSent()).empty());
}
