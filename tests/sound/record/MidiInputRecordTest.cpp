// The player connects the system's MIDI sources once, reporting what failed in one box, and what they deliver
// is echoed on the published staff's channel and sound and stored, in time order, in the player's recorder
// with the play position. An input layer of the test's own stands in for the sequencer and a device that
// keeps what it is sent for the sound card; the ALSA sequencer's own path runs only where its device exists.

#include "../player/SoundTestDoubles.h"
#include "FakeMidiInputs.h"
#include "foundation/services/ApplicationMode.h"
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

// The texts of the boxes the player asked for.
std::vector<QString> gBoxes;
// The box is registered as a plain function pointer, which can carry no fixture, so the texts go
// to a global. That lives as long as the program, and tests that use it clear it first.
void KeepBox(const QString& text)
{
    gBoxes.push_back(text);
}

// Gives the player a sound device that records what it is sent and an input layer driven by hand,
// so a test can feed bytes with Receive and compare both ends: Sent for the echo, the player's
// recorder for what was kept.
class MidiInputRecordTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        CMidiPlayer::CreateMusicPlayer();
        auto device = std::make_unique<EndlessDevice>(&ended);
        // The device moves into the player on the next line; this plain pointer is for looking
        // into it and does not own it.
        pDevice = device.get();
        Player()->InstallMusicDevice(0, std::move(device));
        // Channel 3 and sound 40 are what the expected echoes show: a program change 0xC3, 40 and
        // then messages with the channel nibble 3.
        MidiInputs::PublishEchoTarget(3, 40);
        // Must precede the connection, which does nothing in the scan layout.
        ApplicationMode::Set(ApplicationMode::kNotation);
        MidiInputs::Register(&keyboard);
        // Goes last, as it opens whichever layer is registered at that moment; false keeps a
        // failure from showing a box.
        Player()->ConnectMidiInput(false);
    }
    void TearDown() override
    {
        MidiInputs::ClearEchoTarget();
        // The player goes while the keyboard is still registered, so anything it lets go of on the
        // way still finds its input layer.
        CMidiPlayer::DestroyMusicPlayer();
        MidiInputs::Register(nullptr);
        ApplicationMode::Reset();
    }
    static CMidiPlayer* Player() { return CMidiPlayer::GetMusicPlayer(); }
    // The player sounds bar (play position) 2, 600 ticks in.
    void Play()
    {
        // The wait matters: items take the bar and tick set below while the device is playing, and
        // without it they get bar -1 and a millisecond time.
        pDevice->StartAndWaitUntilLooping();
        Player()->SetCurrentBar(2);
        Player()->SetCurrentTick(600);
    }
    void Receive(const Bytes& bytes) { keyboard.Press(bytes); }
    // Reduces what the device received to the bare bytes, in the order sent, so that it compares
    // directly with literal lists.
    std::vector<Bytes> Sent()
    {
        std::vector<Bytes> sent;
        for (const RecordingPort::Sent& s : pDevice->Recorder()->TakeSent())
            sent.push_back(s.bytes);
        return sent;
    }

    FakeMidiInputs keyboard;
    // The device is given the address of this flag, so the flag has to outlive it. It does,
    // because TearDown destroys the player before the members go.
    std::atomic<bool> ended{false};
    EndlessDevice* pDevice = nullptr;
};

// One packet and its two results. They differ on purpose: the echo has the staff's channel and a
// program change in front, the recording keeps the status byte as it came.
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
    const std::vector<MIDIRECORDITEM> items = Player()->GetMidiRecorder()->TakeAll();
    // An ASSERT, since the loop below indexes the expected list by the number of items.
    ASSERT_EQ(items.size(), c.recorded.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].nBar, 2);
        EXPECT_EQ(items[i].nTimeInBar, 600u);
        EXPECT_EQ(items[i].nTime, 600u);
        EXPECT_EQ((Bytes{items[i].nStatus, items[i].nData1, items[i].nData2}), c.recorded[i]);
    }
}

// A status 0x90 goes out as 0x93 after one 0xC3, 40 for the whole packet, and a packet with
// nothing to echo sends no program change either. Program changes and the channel pressure 0xD0
// are in neither list. Data without a status byte of its own, like the second 62, 100, is passed
// over rather than read as another note.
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
    // The pause gives the two items different times, at least 5 milliseconds apart, which shows
    // that the clock is running and not a play position.
    QThread::msleep(5);
    Receive({0x80, 60, 0});
    const std::vector<MIDIRECORDITEM> items = Player()->GetMidiRecorder()->TakeAll();
    ASSERT_EQ(items.size(), 2u);
    for (const MIDIRECORDITEM& item : items) {
        EXPECT_EQ(item.nBar, -1);
        // Without a bar there is nothing to measure from, so both time fields hold the same value.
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
    // Replaces the bar that Play set. Bars below zero are the count-in, and the item must keep -2
    // rather than fall back to the -1 that means nothing is playing.
    Player()->SetCurrentBar(-2);
    Player()->SetCurrentTick(700);
    Receive({0x90, 60, 100});
    const std::vector<MIDIRECORDITEM> items = Player()->GetMidiRecorder()->TakeAll();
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
    // A sound of -1 stands for no staff sound, and the first preset takes its place.
    MidiInputs::PublishEchoTarget(2, -1);
    EXPECT_EQ(MidiInputs::GetEchoProgram(), piano);
    Receive({0x90, 60, 100});
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // The message has one byte for the program, so the cast shows just the low eight bits of the
    // sound. The full number is checked through GetEchoProgram above.
    EXPECT_EQ(sent[0], (Bytes{0xC2, static_cast<unsigned char>(piano), 0}));
    EXPECT_EQ(sent[1], (Bytes{0x92, 60, 100}));

    // 300 does not fit a byte, where it would shrink to 44, so this fails if the published sound
    // is ever narrowed on its way.
    MidiInputs::PublishEchoTarget(2, 300);
    EXPECT_EQ(MidiInputs::GetEchoProgram(), 300);
}

TEST_F(MidiInputRecordTest, WithoutAWorkingViewNothingIsEchoedOrKept)
{
    // The device does play here, so the missing echo target alone keeps the key from being sent or
    // stored.
    MidiInputs::ClearEchoTarget();
    Play();
    Receive({0x90, 60, 100});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Player()->GetMidiRecorder()->GetCount(), 0);
}

TEST(CMidiRecorderTest, ItemsStandInTimeOrderAndEqualTimesKeepTheirArrival)
{
    CMidiRecorder recorder;
    // The third argument is the time that sorts. Keys 1, 2 and 5 share 100 and stay in order of
    // arrival, key 3 at 50 moves to the front, and key 5, though added after key 4 at 300, goes
    // before it.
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
    // Taking the items empties the recorder, so the last item is added once more below to look at
    // its time in the bar.
    EXPECT_EQ(recorder.GetCount(), 0);
    recorder.AddEvent(1, static_cast<unsigned>(-5), 400, 0x80, 6, 0);
    EXPECT_EQ(recorder.TakeAll().front().nTimeInBar, 0u);
}

TEST_F(MidiInputRecordTest, MessagesArrivingOnAnotherThreadAllReachTheRecorder)
{
    Play();
    QThread* thread = QThread::create([this] {
        for (int key = 40; key < 80; ++key) {
            keyboard.Press({0x90, static_cast<unsigned char>(key), 100});
            keyboard.Press({0x80, static_cast<unsigned char>(key), 0});
        }
    });
    thread->start();
    // The items are read after the thread has ended, so the checks see the finished list; the
    // limit turns a deadlock into a failure instead of a hang.
    ASSERT_TRUE(thread->wait(10000));
    delete thread;
    const std::vector<MIDIRECORDITEM> items = Player()->GetMidiRecorder()->TakeAll();
    ASSERT_EQ(items.size(), 80u);
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].nData1, 40 + static_cast<int>(i / 2));
}

TEST_F(MidiInputRecordTest, WithoutTheSequencerDeviceNothingFailsAndNoSourceIsFound)
{
    if (IsAlsaSequencerAvailable())
        GTEST_SKIP() << "the sequencer exists here; its sources are whatever this machine has";
    // SetUp has already connected the keyboard, and a connected player ignores another attempt, so
    // the new layer would not be opened without this.
    Player()->DisconnectMidiInput();
    AlsaMidiInputs inputs;
    MidiInputs::Register(&inputs);
    gBoxes.clear();
    MidiInputs::RegisterErrorBox(&KeepBox);
    Player()->ConnectMidiInput(true);
    EXPECT_EQ(Player()->GetCountMidiInputDevices(), 0);
    // A system without the sequencer has no keyboard: that is all the box says.
    EXPECT_EQ(gBoxes, (std::vector<QString>{QStringLiteral(
                          "Error connecting MIDI input devices:\n\nNo MIDI input devices found!\n")}));
    // The local layer ends with this function while its registration is a plain pointer, so the
    // player lets go of it and the keyboard takes its place again before the return.
    Player()->DisconnectMidiInput();
    MidiInputs::RegisterErrorBox(nullptr);
    MidiInputs::Register(&keyboard);
}

TEST_F(MidiInputRecordTest, ANoteSentToTheSequencerPortReachesTheRecorder)
{
    if (!IsAlsaSequencerAvailable())
        GTEST_SKIP() << "no /dev/snd/seq";
    Player()->DisconnectMidiInput();
    // The input port is named alike in every process: ours is the one that was not listed before it opened.
    const QVector<AlsaDestination> before = ListAlsaDestinations();
    AlsaMidiInputs inputs;
    MidiInputs::Register(&inputs);
    Player()->ConnectMidiInput(false);
    AlsaDestination own;
    for (const AlsaDestination& destination : ListAlsaDestinations()) {
        const bool listedBefore = std::any_of(before.begin(), before.end(), [&](const AlsaDestination& old) {
            return old.nClient == destination.nClient && old.nPort == destination.nPort;
        });
        if (destination.strName == QStringLiteral("CantivoMIDIClient__-CantivoMIDI_InPort__") &&
            !listedBefore)
            own = destination;
    }
    // An entry that matched nothing keeps its default client number, which this check takes to be
    // negative.
    ASSERT_GE(own.nClient, 0) << "/dev/snd/seq exists but the input port was not made";
    AlsaMidiOutput output;
    ASSERT_TRUE(output.Open(own, QStringLiteral("Cantivo test"), QStringLiteral("Keys")));
    const unsigned char on[] = {0x90, 72, 99};
    output.Send(on, 3);
    // The sources the input connected to may send their own messages; only the note sent here counts.
    std::vector<MIDIRECORDITEM> notes;
    QElapsedTimer timer;
    timer.start();
    // The note comes in on the sequencer's own thread, so it may take a moment. The loop looks
    // about every millisecond and gives up after two seconds.
    while (notes.empty() && timer.elapsed() < 2000) {
        // TakeAll empties the recorder on each round, so the matching items are gathered outside
        // the loop.
        for (const MIDIRECORDITEM& item : Player()->GetMidiRecorder()->TakeAll()) {
            if (item.nStatus == 0x90 && item.nData1 == 72)
                notes.push_back(item);
        }
        QThread::msleep(1);
    }
    // Comes before the final checks, because a failed ASSERT returns at once and the layer is
    // local to this test.
    Player()->DisconnectMidiInput();
    MidiInputs::Register(&keyboard);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].nData2, 99);
    // Echoed on the published staff's channel, after its program.
    const std::vector<Bytes> sent = Sent();
    // A search and not a comparison of the whole list, since messages from other sources may have
    // been echoed too.
    EXPECT_NE(std::find(sent.begin(), sent.end(), Bytes{0x93, 72, 99}), sent.end());
}

TEST_F(MidiInputRecordTest, EachPacketOfAListIsHandledWithItsOwnProgramChange)
{
    Play();
    // The program change goes once to a packet, not to a message: the first packet gets one, the
    // lone 0xFE none, and the third a single one for its two messages.
    keyboard.Deliver({{0x90, 60, 100}, {0xFE}, {0x80, 60, 0, 0x90, 62, 90}});
    EXPECT_EQ(Sent(), (std::vector<Bytes>{
                          {0xC3, 40, 0}, {0x93, 60, 100}, {0xC3, 40, 0}, {0x83, 60, 0}, {0x93, 62, 90}}));
    EXPECT_EQ(Player()->GetMidiRecorder()->GetCount(), 3);
    MIDIPacketList list;
    const unsigned char first[] = {0x90, 1, 1};
    const unsigned char second[] = {0xF8};
    ASSERT_TRUE(list.Add(0, first, 3));
    ASSERT_TRUE(list.Add(7, second, 1));
    // A packet of no bytes is refused and does not count below.
    EXPECT_FALSE(list.Add(0, second, 0));
    // The result counts packets read, not messages kept: the one with just 0xF8 has nothing to
    // record but makes it 2.
    EXPECT_EQ(Player()->ReadMidiInput(&list), 2);
    EXPECT_EQ(Player()->ReadMidiInput(nullptr), 0);
}

TEST_F(MidiInputRecordTest, WithoutAnOutputDeviceTheKeysAreRecordedButNotEchoed)
{
    // Takes the device away from the player, so pDevice and Sent are not to be used after this
    // line.
    Player()->InstallMusicDevice(0, nullptr);
    ASSERT_EQ(Player()->GetMusicDevice(), nullptr);
    Receive({0x90, 60, 100});
    EXPECT_EQ(Player()->GetMidiRecorder()->GetCount(), 1);
}

// One attempt to connect: the sources the system has, the codes its steps answer, a source that refuses.
struct ConnectCase
{
    const char* name;
    int sources;
    int clientError;
    int portError;
    // The source number that refuses. The fake numbers its sources from 100, so 0 refuses none.
    unsigned refused;
    int connected;
    // Null when no box may appear; otherwise the complete text, with all failures of the attempt
    // in one.
    const char* box;
};

class ConnectTest : public MidiInputRecordTest, public ::testing::WithParamInterface<ConnectCase>
{
};

TEST_P(ConnectTest, TheSourcesAreConnectedOnceAndWhatFailedIsShownInOneBox)
{
    const ConnectCase& c = GetParam();
    Player()->DisconnectMidiInput();
    FakeMidiInputs system;
    system.sources = c.sources;
    system.clientError = c.clientError;
    system.portError = c.portError;
    system.refusedSource = c.refused;
    MidiInputs::Register(&system);
    gBoxes.clear();
    MidiInputs::RegisterErrorBox(&KeepBox);
    Player()->ConnectMidiInput(true);
    EXPECT_EQ(system.clientName, QStringLiteral("CantivoMIDIClient__"));
    // Checked in the failing cases too: the port is asked for even when the client could not be
    // made, which is how both messages get into one box.
    EXPECT_EQ(system.portName, QStringLiteral("CantivoMIDI_InPort__"));
    EXPECT_EQ(Player()->GetCountMidiInputDevices(), c.connected);
    EXPECT_EQ(gBoxes, c.box ? std::vector<QString>{QString::fromLatin1(c.box)} : std::vector<QString>{});
    // Connected, even after a failure: a second attempt neither connects again nor shows the box again.
    Player()->ConnectMidiInput(true);
    // The player counts itself as connected after an attempt, whatever its outcome, so a missing
    // keyboard is not reported again and again.
    EXPECT_EQ(system.clientsCreated, 1);
    EXPECT_EQ(gBoxes.size(), c.box ? 1u : 0u);
    // A disconnection lets the next attempt try afresh.
    Player()->DisconnectMidiInput();
    EXPECT_EQ(Player()->GetCountMidiInputDevices(), 0);
    Player()->ConnectMidiInput(false);
    // The second client shows that the attempt really ran again; with false its failures stay
    // silent and the number of boxes does not grow.
    EXPECT_EQ(system.clientsCreated, 2);
    EXPECT_EQ(gBoxes.size(), c.box ? 1u : 0u) << "asked without messages";
    // The fake is local, so the player has to leave it before the shared keyboard is registered
    // again.
    Player()->DisconnectMidiInput();
    MidiInputs::RegisterErrorBox(nullptr);
    MidiInputs::Register(&keyboard);
}

// With two sources numbered 100 and 101, refusing 100 leaves one connected, and no box appears as
// long as one answers. In the last case the lines stand in the order of the steps: client, port,
// sources.
INSTANTIATE_TEST_SUITE_P(
    Attempts, ConnectTest,
    ::testing::Values(ConnectCase{"TwoKeyboards", 2, 0, 0, 0, 2, nullptr},
                      ConnectCase{"NoSource", 0, 0, 0, 0, 0,
                                  "Error connecting MIDI input devices:\n\nNo MIDI input devices found!\n"},
                      ConnectCase{"ARefusingSourceIsNotCounted", 2, 0, 0, 100, 1, nullptr},
                      ConnectCase{
                          "EveryFailureInOneBox", 0, -2, -9, 0, 0,
                          "Error connecting MIDI input devices:\n\nMIDIClientCreate failed with -2 code\n"
                          "MIDIInputPortCreate failed with -9 code\nNo MIDI input devices found!\n"}),
    [](const ::testing::TestParamInfo<ConnectCase>& info) { return std::string(info.param.name); });

TEST_F(MidiInputRecordTest, DisconnectingLetsGoOfEverySourceThenThePortAndTheClient)
{
    Player()->DisconnectMidiInput();
    // The connection made in SetUp has left its source in these lists; they are cleared so that
    // they show this test's calls alone.
    keyboard.connected.clear();
    keyboard.disconnected.clear();
    keyboard.sources = 2;
    Player()->ConnectMidiInput(false);
    ASSERT_EQ(keyboard.connected, (std::vector<unsigned>{100, 101}));
    // The context handed over with a source is the player itself, which the read procedure gets
    // back with the packets.
    EXPECT_EQ(keyboard.sourceContext, Player());
    Player()->DisconnectMidiInput();
    EXPECT_EQ(keyboard.disconnected, (std::vector<unsigned>{100, 101}));
    // The fake does not take sources off its connected list, so this turns false because the
    // port's disposal cleared the read procedure.
    EXPECT_FALSE(keyboard.IsListening());
    EXPECT_FALSE(keyboard.hasClient);
    // Nothing is left to let go of.
    Player()->DisconnectMidiInput();
    EXPECT_EQ(keyboard.disconnected.size(), 2u);
}

TEST_F(MidiInputRecordTest, InTheScanLayoutNeitherConnectingNorDisconnectingDoesAnything)
{
    ApplicationMode::Set(ApplicationMode::kScan);
    Player()->DisconnectMidiInput();
    // The connection from SetUp, made in the notation layout, must survive the call in the scan
    // layout.
    EXPECT_TRUE(keyboard.IsListening());
    EXPECT_EQ(keyboard.clientsDisposed, 0);
    ApplicationMode::Set(ApplicationMode::kNotation);
    // A real disconnection is needed first, or the attempt below would do nothing simply because
    // the player was still connected.
    Player()->DisconnectMidiInput();
    ApplicationMode::Set(ApplicationMode::kScan);
    Player()->ConnectMidiInput(false);
    // The one client is that of SetUp.
    EXPECT_EQ(keyboard.clientsCreated, 1);
    EXPECT_FALSE(keyboard.IsListening());
}

TEST(CMidiRecorderTest, AWalkRemovesWhatItHandledAndLeavesTheRest)
{
    CMidiRecorder recorder;
    for (unsigned char key = 1; key <= 4; ++key)
        recorder.AddEvent(0, key, key * 10u, 0x90, key, 1);
    // Lists the keys without removing any. GetNext returns the item at the position and moves the
    // position on, which is why the loop has no step of its own.
    auto keys = [&recorder] {
        std::vector<int> left;
        for (POSITION position = recorder.GetHeadPosition(); position;)
            left.push_back(recorder.GetNext(position)->nData1);
        return left;
    };
    POSITION position = recorder.GetHeadPosition();
    recorder.GetNext(position);
    recorder.GetNext(position);
    // Two steps from the head leave the position on the third item, the first one not handled yet.
    ASSERT_EQ(recorder.GetAt(position)->nData1, 3);
    // What arrives during the walk goes where its time puts it.
    recorder.AddEvent(0, 0, 5, 0x90, 9, 1);
    // The new item at time 5 went in ahead of the position, so it is removed together with keys 1
    // and 2 although the walk did not visit it.
    recorder.RemoveBefore(position);
    EXPECT_EQ(keys(), (std::vector<int>{3, 4}));
    // RemoveAt takes the item out of the list but does not free it. The pointer is fetched
    // beforehand, while the position still leads to it, and the caller deletes it.
    MIDIRECORDITEM* item = recorder.GetAt(position);
    recorder.RemoveAt(position);
    delete item;
    EXPECT_EQ(keys(), (std::vector<int>{4}));
    // A position that is not in the list (here, past the end) removes everything.
    recorder.AddEvent(0, 0, 60, 0x90, 6, 1);
    recorder.RemoveBefore(nullptr);
    EXPECT_EQ(recorder.GetCount(), 0);
    EXPECT_EQ(recorder.GetHeadPosition(), nullptr);
}

} // namespace
