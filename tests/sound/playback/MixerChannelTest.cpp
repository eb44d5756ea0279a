// The mixer's volume, program and pan changes reach the output port at once while the player plays, and
// nothing at all while it does not.

#include "../player/SoundTestDoubles.h"
#include "kit/score/ScoreBuilder.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/playback/CScScoreToMidi.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Each case pairs a mixer call with the exact bytes it must put on the port, and every case runs
// twice: once with the player looping and once with it idle. The fixture puts a new device into
// slot 0 of a new player for each run, and the port's recorder tells what arrived. An empty byte
// list stands for a change that must be dropped even while playing.
struct ChannelCase
{
    const char* name;
    std::function<void()> change;
    std::vector<unsigned char> sent; // empty: nothing reaches the port
};

class MixerChannelTest : public kit::ScoreTest, public ::testing::WithParamInterface<ChannelCase>
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        CMidiPlayer::CreateMusicPlayer();
        auto owned = std::make_unique<EndlessDevice>(&m_bEnded);
        device = owned.get();
        // The player owns the device from here on; the raw pointer kept above stays good until
        // TearDown destroys the player.
        CMidiPlayer::GetMusicPlayer()->InstallMusicDevice(0, std::move(owned));
    }
    void TearDown() override
    {
        CMidiPlayer::DestroyMusicPlayer();
        kit::ScoreTest::TearDown();
    }

    std::atomic<bool> m_bEnded{false};
    EndlessDevice* device = nullptr;
};

TEST_P(MixerChannelTest, WhilePlayingTheChangeGoesToThePortOfTheChannelAtOnce)
{
    device->StartAndWaitUntilLooping();
    ASSERT_TRUE(CScScoreToMidi::IsPlayerPlaying());
    GetParam().change();
    const std::vector<RecordingPort::Sent> sent = device->Recorder()->TakeSent();
    if (GetParam().sent.empty()) {
        EXPECT_TRUE(sent.empty());
        return;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, GetParam().sent);
}

TEST_P(MixerChannelTest, WhileNothingPlaysNothingIsSent)
{
    ASSERT_FALSE(CScScoreToMidi::IsPlayerPlaying());
    GetParam().change();
    EXPECT_TRUE(device->Recorder()->TakeSent().empty());
}

// The status byte joins the message kind and the channel: 0xB0 with channel 3 gives 0xB3, and 0xC0
// with channel 9 gives 0xC9. A program change has one data byte, so its third byte is expected as
// 0.
INSTANTIATE_TEST_SUITE_P(
    Changes, MixerChannelTest,
    ::testing::Values(
        ChannelCase{"PanOnChannel3", [] { CScScoreToMidi::SetChannelPan(3, 127); }, {0xB3, 10, 127}},
        ChannelCase{"VolumeOnChannel0", [] { CScScoreToMidi::SetChannelVolume(0, 100); }, {0xB0, 7, 100}},
        ChannelCase{"ProgramOnChannel9", [] { CScScoreToMidi::SetChannelProgram(9, 41); }, {0xC9, 41, 0}},
        ChannelCase{"VolumeAboveTheRangeIsHeldAt127", [] { CScScoreToMidi::SetChannelVolume(5, 300); },
                    {0xB5, 7, 127}},
        ChannelCase{"NegativePanIsHeldAt0", [] { CScScoreToMidi::SetChannelPan(15, -4); }, {0xBF, 10, 0}},
        // The device has one port, for channels 0 to 15.
        ChannelCase{"AChannelWithoutAPort", [] { CScScoreToMidi::SetChannelVolume(20, 90); }, {}},
        ChannelCase{"ANegativeChannel", [] { CScScoreToMidi::SetChannelPan(-1, 64); }, {}}),
    [](const ::testing::TestParamInfo<ChannelCase>& info) { return std::string(info.param.name); });

} // namespace
