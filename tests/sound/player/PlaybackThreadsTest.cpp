// The renderer adds while the device plays and the GUI sends previews: every message still arrives once.

#include "SoundTestDoubles.h"
#include "sound/midi/CMidiTrack.h"
#include "sound/player/CMidiPlayer.h"

#include <QThread>
#include <gtest/gtest.h>

#include <thread>

TEST(PlaybackThreadsTest, MessagesAddedWhileTheDevicePlaysAllArriveOnce)
{
    CMidiPlayer::CreateMusicPlayer();
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    auto owned = std::make_unique<RecordingDevice>();
    RecordingDevice* device = owned.get();
    player->InstallMusicDevice(0, std::move(owned));
    CMidiTrack track;
    track.SetMusicPort(device->GetPort(0));
    // The last message, queued first, keeps the device playing for about a second on the system clock.
    track.AddChannelMsg(1000, 0, 0xB0, 7, 100);
    player->StartPlay();

    constexpr int kNotes = 400;
    std::thread renderer([&track] {
        for (int i = 0; i < kNotes; ++i) {
            const unsigned at = static_cast<unsigned>(i) * 2;
            track.AddChannelMsg(at, static_cast<short>(i % 8), 0x90, static_cast<short>(40 + i % 40), 90);
            track.AddChannelMsg(at + 1, static_cast<short>(i % 8), 0x80, static_cast<short>(40 + i % 40), 0);
            if (i % 16 == 0)
                QThread::usleep(500);
        }
    });
    const unsigned char key = 60;
    const unsigned char velocity = 50;
    for (int i = 0; i < 20; ++i) {
        device->PlayNotes(202, &key, &velocity, 1, 10, 15, nullptr);
        player->SetMasterVolume(50 + i);
        QThread::msleep(5);
    }
    renderer.join();
    ASSERT_TRUE(device->WaitUntilStopped(20000));

    int noteOns = 0;
    int noteOffs = 0;
    for (const auto& sent : device->Recorder()->TakeSent()) {
        const unsigned char channel = sent.bytes[0] & 0x0F;
        if (channel == 15 || sent.bytes[0] >= 0xF0)
            continue; // the previews and the master volume
        if ((sent.bytes[0] & 0xF0) == 0x90)
            ++noteOns;
        if ((sent.bytes[0] & 0xF0) == 0x80)
            ++noteOffs;
    }
    EXPECT_EQ(noteOns, kNotes);
    EXPECT_EQ(noteOffs, kNotes);
}
