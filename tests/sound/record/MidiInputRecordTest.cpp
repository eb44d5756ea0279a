// What MIDI input delivers during a recording becomes notes of the recorder, at the player's position. A
// scripted source stands in for a device; the ALSA sequencer's own path runs only where its device exists.

#include "kit/score/ScoreBuilder.h"
#include "platform/sound/AlsaSequencer.h"
#include "score/root/CScScore.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/record/AlsaMidiInputs.h"
#include "sound/record/CScRealTimeRecord.h"
#include "sound/record/MidiInputs.h"

#include <QThread>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A message as a device would send it, at a position of the play.
struct Input
{
    std::vector<unsigned char> bytes;
    int bar;
    int tick;
};

// Plays its messages through the same entry the ALSA inputs use.
class ScriptedSource : public MidiInputs
{
public:
    void Open() override { open = true; }
    void Close() override { open = false; }
    int GetDeviceCount() const override { return open ? 1 : 0; }
    void Play(const std::vector<Input>& inputs)
    {
        for (const Input& input : inputs) {
            CMidiPlayer::GetMusicPlayer()->SetCurrentBar(input.bar);
            CMidiPlayer::GetMusicPlayer()->SetCurrentTick(input.tick);
            MidiInputs::Receive(input.bytes.data(), static_cast<int>(input.bytes.size()));
        }
    }
    bool open = false;
};

class MidiInputRecordTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        CMidiPlayer::CreateMusicPlayer();
        score = std::make_unique<CScScore>();
        MidiInputs::Register(&source);
    }
    void TearDown() override
    {
        CScRealTimeRecord::Release();
        MidiInputs::Register(nullptr);
        CMidiPlayer::DestroyMusicPlayer();
        score.reset();
        kit::ScoreTest::TearDown();
    }
    CScRealTimeRecord* StartRecording(int staff = 0)
    {
        CScRealTimeRecord* recorder = CScRealTimeRecord::Create(score.get());
        recorder->SetRecordStaff(staff);
        recorder->SetRecordFirstBar(-1);
        MidiInputs::Get()->Open();
        return recorder;
    }

    ScriptedSource source;
    std::unique_ptr<CScScore> score;
};

struct RecordCase
{
    const char* name;
    std::vector<Input> inputs;
    std::vector<CScRecordedNote> notes;
    int firstBar;
};

class RecordTableTest : public MidiInputRecordTest, public ::testing::WithParamInterface<RecordCase>
{
};

TEST_P(RecordTableTest, TheInputBecomesTheRecordersNotes)
{
    const RecordCase& c = GetParam();
    CScRealTimeRecord* recorder = StartRecording();
    source.Play(c.inputs);
    const QVector<CScRecordedNote> notes = recorder->GetNotes();
    ASSERT_EQ(notes.size(), static_cast<int>(c.notes.size()));
    for (int i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        const CScRecordedNote& want = c.notes[static_cast<size_t>(i)];
        EXPECT_EQ(notes[i].nBar, want.nBar);
        EXPECT_EQ(notes[i].nStart, want.nStart);
        EXPECT_EQ(notes[i].nEndBar, want.nEndBar);
        EXPECT_EQ(notes[i].nEnd, want.nEnd);
        EXPECT_EQ(notes[i].nStatus, want.nStatus);
        EXPECT_EQ(notes[i].nKey, want.nKey);
        EXPECT_EQ(notes[i].nVelocity, want.nVelocity);
    }
    EXPECT_EQ(recorder->GetRecordFirstBar(), c.firstBar);
}

CScRecordedNote Note(int bar, int start, int endBar, int end, unsigned char status, unsigned char key,
                     unsigned char velocity)
{
    CScRecordedNote note;
    note.nBar = bar;
    note.nStart = start;
    note.nEndBar = endBar;
    note.nEnd = end;
    note.nStatus = status;
    note.nKey = key;
    note.nVelocity = velocity;
    return note;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, RecordTableTest,
    ::testing::Values(
        RecordCase{"OnAndOffInOneBar",
                   {{{0x90, 60, 100}, 2, 0}, {{0x80, 60, 64}, 2, 480}},
                   {Note(2, 0, 2, 480, 0x90, 60, 100)},
                   2},
        RecordCase{"ANoteOnOfVelocityZeroEndsTheNote",
                   {{{0x93, 64, 90}, 0, 120}, {{0x93, 64, 0}, 0, 360}},
                   {Note(0, 120, 0, 360, 0x93, 64, 90)},
                   0},
        RecordCase{"HeldOverTheBarLine",
                   {{{0x90, 67, 80}, 4, 1440}, {{0x80, 67, 0}, 5, 240}},
                   {Note(4, 1440, 5, 240, 0x90, 67, 80)},
                   4},
        RecordCase{"AnOffOnAnotherChannelLeavesTheNoteHeld",
                   {{{0x90, 60, 100}, 1, 0}, {{0x81, 60, 0}, 1, 480}},
                   {Note(1, 0, -1, 0, 0x90, 60, 100)},
                   1},
        RecordCase{"TheSameKeyStruckTwiceEndsTheLaterFirst",
                   {{{0x90, 62, 70}, 1, 0}, {{0x90, 62, 75}, 1, 240}, {{0x80, 62, 0}, 1, 300}},
                   {Note(1, 0, -1, 0, 0x90, 62, 70), Note(1, 240, 1, 300, 0x90, 62, 75)},
                   1},
        RecordCase{"ControllersProgramsAndShortMessagesAreNoNotes",
                   {{{0xB0, 64, 127}, 1, 0}, {{0xC0, 5}, 1, 0}, {{0x90, 60}, 1, 0}, {{0x80, 61, 0}, 1, 10}},
                   {},
                   -1}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

TEST_F(MidiInputRecordTest, NothingIsKeptWhileNoStaffRecordsOrWithoutARecorder)
{
    const std::vector<Input> note = {{{0x90, 60, 100}, 0, 0}};
    source.Play(note); // no recorder at all
    CScRealTimeRecord* recorder = StartRecording(-1);
    source.Play(note);
    EXPECT_TRUE(recorder->GetNotes().isEmpty());
    EXPECT_EQ(recorder->GetRecordFirstBar(), -1);
}

TEST_F(MidiInputRecordTest, NotesArrivingOnAnotherThreadAllReachTheRecorder)
{
    CScRealTimeRecord* recorder = StartRecording();
    CMidiPlayer::GetMusicPlayer()->SetCurrentBar(3);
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
    const QVector<CScRecordedNote> notes = recorder->GetNotes();
    ASSERT_EQ(notes.size(), 40);
    for (int i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].nKey, 40 + i);
        EXPECT_EQ(notes[i].nBar, 3);
        EXPECT_EQ(notes[i].nEndBar, 3);
    }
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
    AlsaMidiInputs inputs;
    MidiInputs::Register(&inputs);
    CScRealTimeRecord* recorder = StartRecording();
    AlsaDestination own;
    for (const AlsaDestination& destination : ListAlsaDestinations()) {
        if (destination.strName == QStringLiteral("Cantivo-Record"))
            own = destination;
    }
    ASSERT_GE(own.nClient, 0);
    AlsaMidiOutput output;
    ASSERT_TRUE(output.Open(own, QStringLiteral("Cantivo test"), QStringLiteral("Keys")));
    const unsigned char on[] = {0x90, 72, 99};
    output.Send(on, 3);
    for (int waited = 0; waited < 2000 && recorder->GetNotes().isEmpty(); ++waited)
        QThread::msleep(1);
    inputs.Close();
    MidiInputs::Register(&source);
    const QVector<CScRecordedNote> notes = recorder->GetNotes();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].nKey, 72);
    EXPECT_EQ(notes[0].nVelocity, 99);
}

} // namespace
