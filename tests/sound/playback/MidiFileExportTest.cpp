/*
 * Builds small scores in memory, exports them to a Standard MIDI File and checks the events that
 * come out. The tests fill a score through the fixture's helpers, call Export() and compare the
 * parsed tracks, so all score and preference changes have to come before that call. Track 0 holds
 * tempo, metre and key; note tracks follow, with the metronome's track between them when it is on.
 * Times are in ticks at 480 per quarter, which makes a 4/4 bar 1920 ticks. The last test hands the
 * file to a separate MIDI reader instead, so that an error shared by the exporter and the test
 * parser would still show.
 */
#include "ScoreToMidiFixture.h"

#include <map>

#include "score/barattributes/CScKeySignMsg.h"
#include "score/effects/CScNoteTransposeEffect.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using Bytes = std::vector<unsigned char>;

// Eight quarters over two 4/4 bars must land at ticks 0, 480, 960 up to 3360, which also proves
// that the second bar follows the first without a gap.
TEST_F(ScoreToMidiTest, ExportsAScaleAtTheStartTempo)
{
    MakeScore({1}, 2);
    AddQuarters(staves[0], {60, 62, 64, 65, 67, 69, 71, 72});
    const kit::SmfFile file = Export();
    EXPECT_EQ(file.nFormat, 1);
    EXPECT_EQ(file.nDivision, 480);
    ASSERT_EQ(file.tracks.size(), 2u); // the tempo track, then the staff's
    const std::vector<std::vector<unsigned char>> tempo = MetaAt(file.tracks[0], 0x51);
    ASSERT_FALSE(tempo.empty());
    // MetaAt puts the event's tick in front of its data, so the leading 0 is tick 0. The other
    // three bytes are a big-endian count of microseconds per quarter: 0x07A120 is 500000, or 120
    // quarters a minute.
    EXPECT_EQ(tempo.front(), (Bytes{0, 0x07, 0xA1, 0x20}));
    // 4/4 is the file's default and C major has no accidentals: neither is written.
    EXPECT_TRUE(MetaAt(file.tracks[0], 0x58).empty());
    EXPECT_TRUE(MetaAt(file.tracks[0], 0x59).empty());
    const std::vector<Note> notes = NoteOns(file.tracks[1]);
    const std::vector<int> keys = {60, 62, 64, 65, 67, 69, 71, 72};
    ASSERT_EQ(notes.size(), keys.size());
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].tick, 480u * i);
        EXPECT_EQ(notes[i].key, keys[i]);
        EXPECT_NEAR(notes[i].velocity, 100, 4);
    }
    // The renderer is idle afterwards and keeps no sequence.
    EXPECT_EQ(renderer.GetSequence(), nullptr);
}

TEST_F(ScoreToMidiTest, EveryStaffTrackStartsWithItsChannelSettings)
{
    MakeScore({1}, 1);
    CScPart* part = staves[0]->GetPart();
    // A part without a program is a drum part: the export hands it the drum channel, where every sound is
    // program 0 of the file.
    part->SetProgramNo(-1);
    // Volume goes into its controller unchanged, while pan is signed in the score and centred on
    // 64 in the file: -14 is expected as 64 - 14 = 50.
    staves[0]->SetVolume(100);
    staves[0]->SetPan(-14);
    AddNote(staves[0]->GetBarAt(0), 0, 3, 60);
    const kit::SmfFile file = Export();
    ASSERT_EQ(file.tracks.size(), 2u);
    std::vector<kit::SmfEvent> events = file.tracks[1].events;
    // The track's name comes first (the next test's), then the channel's settings.
    ASSERT_GE(events.size(), 7u);
    // The second byte of a meta event is its type, and 0x03 is a track name. The size check keeps
    // a too short event from being read past its end; it then compares as 0 and fails.
    ASSERT_EQ(events[0].bytes.size() >= 2 ? events[0].bytes[1] : 0, 0x03);
    // With the name gone, indexes 0 to 5 are the six channel settings. Seven events were required
    // above so that these indexes exist.
    events.erase(events.begin());
    // Channels count from 0 in the status byte, so drum channel 10 is 9 here, giving 0xB9 for
    // controllers and 0xC9 for the program change.
    const int c = 9;
    const auto cc = static_cast<unsigned char>(0xB0 | c);
    // The order matters: controller 121 resets controllers, so it has to precede the expression
    // value (11), which a later reset would undo.
    EXPECT_EQ(events[0].bytes, (Bytes{cc, 121, 0}));
    EXPECT_EQ(events[1].bytes, (Bytes{0xC9, 0}));
    EXPECT_EQ(events[2].bytes, (Bytes{cc, 7, 100}));
    EXPECT_EQ(events[3].bytes, (Bytes{cc, 10, 50}));
    EXPECT_EQ(events[4].bytes, (Bytes{cc, 11, 90}));
    EXPECT_EQ(events[5].bytes, (Bytes{cc, 68, 0}));
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(events[i].nTick, 0u);
}

TEST_F(ScoreToMidiTest, EveryStaffTrackIsNamedAfterItsPart)
{
    // A voice, a piano of two staves, and a part known only by its instrument.
    MakeScore({1, 2, 1}, 1);
    staves[0]->GetPart()->SetPartName(CMString(QStringLiteral("Sopran\u00f6")));
    staves[1]->GetPart()->SetPartName(CMString(QStringLiteral("Piano")));
    // With an empty part name the track has to fall back on the instrument name. Index 3 is the
    // third part, because the piano takes staves 1 and 2.
    staves[3]->GetPart()->SetPartName(CMString());
    staves[3]->GetPart()->SetInstrumentName(CMString(QStringLiteral("Cello")));
    for (CScStaff* staff : staves)
        AddNote(staff->GetBarAt(0), 0, 3, 60);
    const kit::SmfFile file = Export();
    ASSERT_EQ(file.tracks.size(), 5u);
    QStringList names;
    // Starts behind the tempo track. Each entry carries its tick in byte 0, hence the + 1 and - 1;
    // the length is in bytes, not characters, as the accented letter takes two in UTF-8.
    for (size_t t = 1; t < file.tracks.size(); ++t)
        for (const std::vector<unsigned char>& name : MetaAt(file.tracks[t], 0x03))
            names << QString::fromUtf8(reinterpret_cast<const char*>(name.data()) + 1,
                                       static_cast<int>(name.size()) - 1);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Sopran\u00f6"), "Piano", "Piano 2", "Cello"}));
    // The tempo track holds no staff's name.
    EXPECT_TRUE(MetaAt(file.tracks[0], 0x03).empty());
}

// One score signature and the events expected for it. An empty expectation means that no such
// event may be written at all.
struct SignatureCase
{
    const char* name;
    int up, down;
    int acciKind, acciCount; // 1 sharps, 2 flats
    Bytes time;              // tick, then the data of the time-signature event; empty: none
    // Tick, then the accidentals as a signed byte (sharps positive, flats negative), then 0 for
    // major or 1 for minor. Three flats are -3, stored as 0xFD.
    Bytes key;
    bool minor = false;
};

// The parameter interface is added to the fixture rather than deriving from TestWithParam, which
// would bring in a second testing::Test base.
class SignatureExportTest : public ScoreToMidiTest, public ::testing::WithParamInterface<SignatureCase>
{
};

TEST_P(SignatureExportTest, WritesOnlySignaturesThatDifferFromTheDefault)
{
    const SignatureCase& c = GetParam();
    MakeScore({1}, 1);
    SetTime(0, c.up, c.down);
    auto* key = qobject_cast<CScKeySignMsg*>(staves[0]->GetBarAt(0)->GetKeySign());
    ASSERT_NE(key, nullptr);
    key->SetKey(static_cast<unsigned char>(c.acciKind), static_cast<unsigned char>(c.acciCount));
    key->SetMajor(!c.minor);
    AddNote(staves[0]->GetBarAt(0), 0, 3, 63);
    const kit::SmfFile file = Export();
    ASSERT_FALSE(file.tracks.empty());
    // The full lists are compared below, so a duplicate signature event fails as much as a wrong
    // one. The denominator is stored as a power of two: 6/8 is expected as 6, 3 because 2 to the
    // 3rd is 8.
    const auto times = MetaAt(file.tracks[0], 0x58);
    const auto keys = MetaAt(file.tracks[0], 0x59);
    if (c.time.empty())
        EXPECT_TRUE(times.empty());
    else
        EXPECT_EQ(times, (std::vector<Bytes>{c.time}));
    if (c.key.empty())
        EXPECT_TRUE(keys.empty());
    else
        EXPECT_EQ(keys, (std::vector<Bytes>{c.key}));
}

INSTANTIATE_TEST_SUITE_P(
    Signatures, SignatureExportTest,
    ::testing::Values(SignatureCase{"CommonTimeCMajor", 4, 4, 0, 0, {}, {}},
                      SignatureCase{"ThreeFour", 3, 4, 0, 0, {0, 3, 2, 24, 8}, {}},
                      SignatureCase{"EFlatMajor", 4, 4, 2, 3, {}, {0, 0xFD, 0}},
                      SignatureCase{"DMajorSixEight", 6, 8, 1, 2, {0, 6, 3, 24, 8}, {0, 2, 0}},
                      // A minor key says its mode, even without signs.
                      SignatureCase{"CMinor", 4, 4, 2, 3, {}, {0, 0xFD, 1}, true},
                      SignatureCase{"FSharpMinor", 4, 4, 1, 3, {}, {0, 3, 1}, true},
                      SignatureCase{"AMinor", 4, 4, 0, 0, {}, {0, 0, 1}, true}),
    [](const ::testing::TestParamInfo<SignatureCase>& info) { return std::string(info.param.name); });

// The first bar keeps the default 4/4 and writes nothing, so the single event must belong to the
// second bar.
TEST_F(ScoreToMidiTest, AChangeOfMetreIsWrittenAtItsBar)
{
    MakeScore({1}, 2);
    SetTime(1, 3, 4);
    AddNote(staves[0]->GetBarAt(0), 0, 1, 60);
    AddNote(staves[0]->GetBarAt(1), 0, 3, 62);
    const kit::SmfFile file = Export();
    ASSERT_FALSE(file.tracks.empty());
    const auto times = MetaAt(file.tracks[0], 0x58);
    ASSERT_EQ(times.size(), 1u);
    // The tick byte is left out of this comparison because 1920 doesn't fit in one byte. The loop
    // below reads the tick from the raw event instead.
    EXPECT_EQ(Bytes(times[0].begin() + 1, times[0].end()), (Bytes{3, 2, 24, 8}));
    bool found = false;
    for (const kit::SmfEvent& e : file.tracks[0].events)
        if (e.bytes.size() > 1 && e.bytes[0] == 0xFF && e.bytes[1] == 0x58)
            found = e.nTick == 1920;
    EXPECT_TRUE(found);
}

TEST_F(ScoreToMidiTest, RepeatsAreWrittenUnrolled)
{
    MakeScore({1}, 3);
    // The expected keys show the values' roles: 1 opens the repeat at the first bar and 2 closes
    // it at the second.
    Column(0)->SetRepeatBarLine(1);
    Column(1)->SetRepeatBarLine(2);
    // Whole notes fill the bars, so each bar lasts 1920 ticks.
    AddNote(staves[0]->GetBarAt(0), 0, 1, 60);
    AddNote(staves[0]->GetBarAt(1), 0, 1, 62);
    AddNote(staves[0]->GetBarAt(2), 0, 1, 64);
    // The play order is built once the repeat lines are in place, so that it can take them in:
    // bars 0, 1, 0, 1, 2. Three written notes thus become five, at 0, 1920, 3840, 5760 and 7680.
    score->GetPlayOrderArray()->BuildPlayOrder(score->GetPartList()->GetGuideStaff(), false);
    const kit::SmfFile file = Export();
    ASSERT_EQ(file.tracks.size(), 2u);
    const std::vector<Note> notes = NoteOns(file.tracks[1]);
    ASSERT_EQ(notes.size(), 5u);
    const int keys[] = {60, 62, 60, 62, 64};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(notes[i].tick, 1920u * i);
        EXPECT_EQ(notes[i].key, keys[i]);
    }
}

// The two shifts are summed: 60 - 2 + 1 = 59. For the second note 0 - 2 + 1 = -1 lies below the
// lowest MIDI key, so 0 is expected.
TEST_F(ScoreToMidiTest, PartAndMixerTranspositionsAddUp)
{
    MakeScore({1}, 1);
    CScPart* part = staves[0]->GetPart();
    part->SetPartTranspose(-2);
    CScNoteTransposeEffect mixer;
    mixer.SetTranspose(1);
    part->SetNoteTransposeEffect(mixer);
    AddNote(staves[0]->GetBarAt(0), 0, 3, 60);
    AddNote(staves[0]->GetBarAt(0), 480, 3, 0);
    const kit::SmfFile file = Export();
    ASSERT_EQ(file.tracks.size(), 2u);
    const std::vector<Note> notes = NoteOns(file.tracks[1]);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].key, 59);
    EXPECT_EQ(notes[1].key, 0); // kept inside the key range
}

// A file gives every part a channel of its own, also when no play has handed the channels out yet (a new
// score, a part added since).
TEST_F(ScoreToMidiTest, EveryPartPlaysOnAChannelOfItsOwn)
{
    MakeScore({1, 2}, 1);
    AddNote(staves[0]->GetBarAt(0), 0, 3, 60);
    AddNote(staves[1]->GetBarAt(0), 0, 3, 48);
    AddNote(staves[2]->GetBarAt(0), 0, 3, 36);
    // Each staff has a key of its own, so the key tells which staff a note came from, whatever the
    // track order.
    std::map<int, int> channelOfKey;
    for (const kit::SmfTrack& track : Export().tracks)
        for (const Note& note : NoteOns(track))
            channelOfKey[note.key] = note.channel;
    // Checked before the lookups, because operator[] would insert channel 0 for a missing key and
    // could make the comparisons pass or fail for the wrong reason.
    ASSERT_EQ(channelOfKey.size(), 3u);
    EXPECT_NE(channelOfKey[60], channelOfKey[48]);
    EXPECT_EQ(channelOfKey[48], channelOfKey[36]) << "the staves of one part share its channel";
}

TEST_F(ScoreToMidiTest, ASoloedStaffSilencesTheOthers)
{
    MakeScore({1, 1}, 1);
    AddNote(staves[0]->GetBarAt(0), 0, 3, 60);
    AddNote(staves[1]->GetBarAt(0), 0, 3, 48);
    staves[1]->SetSpecialMode(2);
    const kit::SmfFile file = Export();
    // A silenced staff gets no track at all, not an empty one, so index 1 is the soloed second
    // staff.
    ASSERT_EQ(file.tracks.size(), 2u);
    const std::vector<Note> notes = NoteOns(file.tracks[1]);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].key, 48);
    EXPECT_FALSE(staves[0]->IsRealPlay());
    EXPECT_TRUE(staves[1]->IsRealPlay());
}

// A metre with its click unit and the expected clicks, one entry per click in the bar, true where
// it is accented.
struct ClickCase
{
    const char* name;
    int up, down;
    int noteUnit;
    std::vector<bool> accents;
};

class MetronomeTest : public ScoreToMidiTest, public ::testing::WithParamInterface<ClickCase>
{
protected:
    void TearDown() override
    {
        // The note unit is set through a static call and outlives the fixture, so it is put back
        // to 0 before later tests run.
        CDlgPreference_General::SetState_PlaySet_NoteUnit(0);
        ScoreToMidiTest::TearDown();
    }
};

// The bar has no notes, so the clicks must come from the metre alone. The staff still has its
// track, now behind the metronome's.
TEST_P(MetronomeTest, ClicksTheBeatsWithTheirAccents)
{
    const ClickCase& c = GetParam();
    CDlgPreference_General::SetState_Play_PlayMetronome(true);
    CDlgPreference_General::SetState_PlaySet_NoteUnit(c.noteUnit);
    MakeScore({1}, 1);
    SetTime(0, c.up, c.down);
    const kit::SmfFile file = Export();
    ASSERT_EQ(file.tracks.size(), 3u); // tempo, metronome, staff
    const std::vector<Note> clicks = NoteOns(file.tracks[1]);
    ASSERT_EQ(clicks.size(), c.accents.size());
    // Unit 4 clicks eighths of 1920 / 8 = 240 ticks, the other cases quarters of 480. In 7/8 the
    // seven clicks therefore run from 0 to 1440.
    const unsigned length = 1920u / static_cast<unsigned>(c.noteUnit == 4 ? 8 : 4);
    for (size_t i = 0; i < clicks.size(); ++i) {
        EXPECT_EQ(clicks[i].tick, length * i);
        EXPECT_EQ(clicks[i].channel, 9);
        EXPECT_EQ(clicks[i].key, 33);
        EXPECT_NEAR(clicks[i].velocity, c.accents[i] ? 127 : 64, 4) << "click " << i;
    }
}

// The uneven metres pin down the grouping: 7/8 is accented as 4 + 3 and 5/4 as 3 + 2. The names
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Metres, MetronomeTest,
    ::testing::Values(ClickCase{"FourFour", 4, 4, 3, {true, false, false, false}},
                      ClickCase{"SevenEighths", 7, 8, 4, {true, false, false, false, true, false, false}},
                      ClickCase{"FiveFour", 5, 4, 3, {true, false, false, true, false}}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST_F(ScoreToMidiTest, AnotherReaderReadsTheExport)
{
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStandardPaths::findExecutable(QStringLiteral("python3"));
    QProcess probe;
    // A trial import finds out whether the module is there. No interpreter, a timeout or a failed
    // import skips the test instead of failing it.
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import mido")});
    if (python.isEmpty() || !probe.waitForFinished(20000) || probe.exitCode() != 0)
        GTEST_SKIP() << "python3-mido is not installed (scripts/deps)";
    MakeScore({1}, 2);
    AddQuarters(staves[0], {60, 62, 64, 65, 67, 69, 71, 72});
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/scale.mid");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::ReadWrite));
    renderer.ExportMidiFile(&out, score->GetPartList());
    // Closing flushes the buffered data, without which the other process could read an incomplete
    // file.
    out.close();
    // The reader's message times are deltas, so they are summed into absolute ticks. A note-on
    // with velocity 0 counts as a note-off and is left out.
    const char* script = R"(
import sys, mido
f = mido.MidiFile(sys.argv[1])
tempo = [m.tempo for m in f.tracks[0] if m.type == 'set_tempo']
t, ons = 0, []
for m in f.tracks[1]:
    t += m.time
    if m.type == 'note_on' and m.velocity > 0:
        ons.append((t, m.note))
print(f.type, f.ticks_per_beat, len(f.tracks), tempo[0])
print(' '.join('%d:%d' % o for o in ons))
)";
    QProcess reader;
    reader.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), path});
    ASSERT_TRUE(reader.waitForFinished(20000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    // The first line is format, ticks per quarter, track count and tempo; the second pairs each
    // tick with its key, the same scale that the first test checks.
    EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()),
              QStringLiteral("1 480 2 500000\n0:60 480:62 960:64 1440:65 1920:67 2400:69 2880:71 3360:72\n"));
}

} // namespace
