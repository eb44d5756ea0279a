// What MIDI input delivers is echoed on the published staff's channel and sound and stored, in time order, in
// the player's recorder with the play position. A device that keeps what it is sent stands in for the sound
// card; the ALSA sequencer's own path runs only where its device exists.

#include "../player/SoundTestDoubles.h"
#include "kit/score/ScoreBuilder.h"
#include "platform/sound/AlsaSequencer.h"
#include "sound/dictionary/CSDInstrument.h"
#include "sound/dictionary/CSoundDB.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/record/AlsaMidiInputs.h"
#include "sound/record/CMidiRecorder.h"
#include "sound/record/MidiInputs.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

class MidiInputRecordTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        CMidiPlayer::CreateMusicPlayer();
        auto device = std::make_unique<EndlessDevice>(&ended);
        pDevice = device.get();
        Player()->InstallMusicDevice(0, std::move(device));
        MidiInputs::PublishEchoTarget(3, 40);
    }
    void TearDown() override
    {
        MidiInputs::ClearEchoTarget();
        CMidiPlayer::DestroyMusicPlayer();
    }
    static CMidiPlayer* Player() { return CMidiPlayer::GetMusicPlayer(); }
    // The player sounds bar (play position) 2, 600 ticks in.
    void Play()
    {
        pDevice->StartAndWaitUntilLooping();
        Player()->SetCurrentBar(2);
        Player()->SetCurrentTick(600);
    }
    static void Receive(const Bytes& bytes) { MidiInputs::Receive(bytes.data(), static_cast<int>(bytes.size())); }
    std::vector<Bytes> Sent()
    {
        std::vector<Bytes> sent;
        for (const RecordingPort::Sent& s : pDevice->Recorder()->TakeSent())
            sent.push_back(s.bytes);
        return sent;
    }

    std::atomic<bool> ended{false};
    EndlessDevice* pDevice = nullptr;
};

struct PacketCase
{
    const char* name;
    Bytes packet;
    std::vector<Bytes> sent;
    std::vector<Bytes> recorded;
};

class PacketTest : public MidiInputRecordTest, public ::testing::WithParamInterface<PacketCase>
{
};

TEST_P(PacketTest, ChannelMessagesAreEchoedOnTheStaffsChannelAndRecordedAtThePlayPosition)
{
    const PacketCase& c = GetParam();
    Play();
    Receive(c.packet);
    EXPECT_EQ(Sent(), c.sent);
    const std::vector<MIDIRECORDITEM> items = Player()->GetRecorder()->TakeAll();
    ASSERT_EQ(items.size(), c.recorded.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].nBar, 2);
        EXPECT_EQ(items[i].nTimeInBar, 600u);
        EXPECT_EQ(items[i].nTime, 600u);
        EXPECT_EQ((Bytes{items[i].nStatus, items[i].nData1, items[i].nData2}), c.recorded[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Packets, PacketTest,
    ::testing::Values(
        PacketCase{"OnAndOffEchoOneProgramChangeFirst",
                   {0x90, 0x3C, 0x64, 0x80, 0x3C, 0x00},
                   {{0xC3, 40, 0}, {0x93, 0x3C, 0x64}, {0x83, 0x3C, 0x00}},
                   {{0x90, 0x3C, 0x64}, {0x80, 0x3C, 0x00}}},
        PacketCase{"ActiveSensingAloneDoesNothing", {0xFE}, {}, {}},
        PacketCase{"AProgramChangeIsSkipped",
                   {0xC5, 0x10, 0x90, 0x40, 0x50},
                   {{0xC3, 40, 0}, {0x93, 0x40, 0x50}},
                   {{0x90, 0x40, 0x50}}},
        PacketCase{"ControllersPressureAndBendAreKept",
                   {0xB1, 64, 127, 0xA2, 60, 30, 0xE0, 0, 64, 0xD0, 20},
                   {{0xC3, 40, 0}, {0xB3, 64, 127}, {0xA3, 60, 30}, {0xE3, 0, 64}},
                   {{0xB1, 64, 127}, {0xA2, 60, 30}, {0xE0, 0, 64}}},
        PacketCase{"RunningStatusDataIsSkipped",
                   {0x90, 60, 100, 62, 100},
                   {{0xC3, 40, 0}, {0x93, 60, 100}},
                   {{0x90, 60, 100}}},
        PacketCase{"AMessageCutShortIsDropped", {0x90, 60}, {}, {}}),
    [](const ::testing::TestParamInfo<PacketCase>& info) { return std::string(info.param.name); });

TEST_F(MidiInputRecordTest, WithNothingPlayingAnItemHasNoBarAndTheMillisecondTime)
{
    Receive({0x90, 60, 100});
    QThread::msleep(5);
    Receive({0x80, 60, 0});
    const std::vector<MIDIRECORDITEM> items = Player()->GetRecorder()->TakeAll();
    ASSERT_EQ(items.size(), 2u);
    for (const MIDIRECORDITEM& item : items) {
        EXPECT_EQ(item.nBar, -1);
        EXPECT_EQ(item.nTimeInBar, item.nTime);
    }
    EXPECT_GE(items[1].nTime - items[0].nTime, 5u);
    // Echoed all the same, each message after the program change of its packet: a key sounds while
    // nothing plays.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xC3, 40, 0}, {0x93, 60, 100}, {0xC3, 40, 0}, {0x83, 60, 0}}));
}

TEST_F(MidiInputRecordTest, AKeyDuringTheCountInKeepsTheCountInBarAndItsPlainTime)
{
    Play();
    Player()->SetCurrentBar(-2);
    Player()->SetCurrentTick(700);
    Receive({0x90, 60, 100});
    const std::vector<MIDIRECORDITEM> items = Player()->GetRecorder()->TakeAll();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].nBar, -2);
    EXPECT_EQ(items[0].nTime, 700u);
    EXPECT_EQ(items[0].nTimeInBar, 700u);
}

TEST_F(MidiInputRecordTest, WithoutAStaffTheKeysSoundAsTheFirstPresetAndASoundBeyond127StaysWhole)
{
    const CSDInstrument* first = CSoundDB::GetInstance()->GetPresetInstrument(0);
    ASSERT_NE(first, nullptr);
    const int piano = first->GetPatchID();
    ASSERT_GT(piano, 127) << "a sound that a 7-bit program would mangle";
    MidiInputs::PublishEchoTarget(2, -1);
    EXPECT_EQ(MidiInputs::GetEchoProgram(), piano);
    Receive({0x90, 60, 100});
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (Bytes{0xC2, static_cast<unsigned char>(piano), 0}));
    EXPECT_EQ(sent[1], (Bytes{0x92, 60, 100}));

    MidiInputs::PublishEchoTarget(2, 300);
    EXPECT_EQ(MidiInputs::GetEchoProgram(), 300);
}

TEST_F(MidiInputRecordTest, WithoutAWorkingViewNothingIsEchoedOrKept)
{
    MidiInputs::ClearEchoTarget();
    Play();
    Receive({0x90, 60, 100});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Player()->GetRecorder()->GetCount(), 0);
}

TEST(CMidiRecorderTest, ItemsStandInTimeOrderAndEqualTimesKeepTheirArrival)
{
    CMidiRecorder recorder;
    recorder.AddEvent(0, 10, 100, 0x90, 1, 1);
    recorder.AddEvent(0, 10, 100, 0x90, 2, 1);
    recorder.AddEvent(0, 0, 50, 0x90, 3, 1);
    recorder.AddEvent(0, 30, 300, 0x90, 4, 1);
    recorder.AddEvent(0, 10, 100, 0x90, 5, 1);
    // A time in bar below zero, taken as signed, is stored as zero.
    recorder.AddEvent(1, static_cast<unsigned>(-5), 400, 0x80, 6, 0);
    std::vector<int> keys;
    for (const MIDIRECORDITEM& item : recorder.TakeAll())
        keys.push_back(item.nData1);
    EXPECT_EQ(keys, (std::vector<int>{3, 1, 2, 5, 4, 6}));
    EXPECT_EQ(recorder.GetCount(), 0);
    recorder.AddEvent(1, static_cast<unsigned>(-5), 400, 0x80, 6, 0);
    EXPECT_EQ(recorder.TakeAll().front().nTimeInBar, 0u);
}

TEST_F(MidiInputRecordTest, MessagesArrivingOnAnotherThreadAllReachTheRecorder)
{
    Play();
    QThread* thread = QThread::create([] {
        for (int key = 40; key < 80; ++key) {
            const unsigned char on[] = {0x90, static_cast<unsigned char>(key), 100};
            const unsigned char off[] = {0x80, static_cast<unsigned char>(key), 0};
            MidiInputs::Receive(on, 3);
            MidiInputs::Receive(off, 3);
        }
    });
    thread->start();
    ASSERT_TRUE(thread->wait(10000));
    delete thread;
    const std::vector<MIDIRECORDITEM> items = Player()->GetRecorder()->TakeAll();
    ASSERT_EQ(items.size(), 80u);
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].nData1, 40 + static_cast<int>(i / 2));
}

TEST(AlsaMidiInputsTest, WithoutTheSequencerDeviceNoSourceIsCounted)
{
    if (IsAlsaSequencerAvailable())
        GTEST_SKIP() << "the sequencer exists here; its sources are whatever this machine has";
    AlsaMidiInputs inputs;
    inputs.Open();
    EXPECT_EQ(inputs.GetDeviceCount(), 0);
    inputs.Close();
}

TEST_F(MidiInputRecordTest, ANoteSentToTheSequencerPortReachesTheRecorder)
{
    if (!IsAlsaSequencerAvailable())
        GTEST_SKIP() << "no /dev/snd/seq";
    // The input port is named alike in every process: ours is the one that was not listed before it opened.
    const QVector<AlsaDestination> before = ListAlsaDestinations();
    AlsaMidiInputs inputs;
    inputs.Open();
    AlsaDestination own;
    for (const AlsaDestination& destination : ListAlsaDestinations()) {
        const bool listedBefore = std::any_of(before.begin(), before.end(), [&](const AlsaDestination& old) {
            return old.nClient == destination.nClient && old.nPort == destination.nPort;
        });
        if (destination.strName == QStringLiteral("Cantivo-Record") && !listedBefore)
            own = destination;
    }
    ASSERT_GE(own.nClient, 0) << "/dev/snd/seq exists but the input port was not made";
    AlsaMidiOutput output;
    ASSERT_TRUE(output.Open(own, QStringLiteral("Cantivo test"), QStringLiteral("Keys")));
    const unsigned char on[] = {0x90, 72, 99};
    output.Send(on, 3);
    // The sources the input connected to may send their own messages; only the note sent here counts.
    std::vector<MIDIRECORDITEM> notes;
    QElapsedTimer timer;
    timer.start();
    while (notes.empty() && timer.elapsed() < 2000) {
        for (const MIDIRECORDITEM& item : Player()->GetRecorder()->TakeAll()) {
            if (item.nStatus == 0x90 && item.nData1 == 72)
                notes.push_back(item);
        }
        QThread::msleep(1);
    }
    inputs.Close();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].nData2, 99);
    // Echoed on the published staff's channel, after its program.
    const std::vector<Bytes> sent = Sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), Bytes{0x93, 72, 99}), sent.end());
}

} // namespace
