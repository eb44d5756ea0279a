// Standard MIDI Files written from a sequence, read back by our reader and by Debian's python3-mido.

#include "sound/midi/CMidiSequence.h"
#include "kit/Bytes.h"
#include "kit/SmfReader.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/midi/CMidiTrack.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes the whole file into memory and fails the calling test if the sequence reports an error.
QByteArray Smf(CMidiSequence& sequence)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    EXPECT_TRUE(sequence.WriteSmf(&buffer, {}));
    return bytes;
}

kit::SmfFile Read(const QByteArray& bytes)
{
    kit::SmfFile file;
    QString error;
    // EXPECT and not ASSERT, because a fatal gtest assertion can only stand in a function
    // returning void.
    EXPECT_TRUE(kit::ReadSmf(bytes, &file, &error)) << error.toStdString();
    return file;
}

// Gives the bytes a type the comparison accepts; a bare braced list would be split at its commas
// by the macro.
std::vector<unsigned char> Event(std::initializer_list<unsigned char> bytes)
{
    return bytes;
}

} // namespace

TEST(CMidiSequenceTest, AnEmptySequenceIsAHeaderAndAnEmptyTempoTrack)
{
    // The preference is shared by all tests, so it is set here and not taken for granted.
    CDlgPreference_General::SetState_Play_PlayMetronome(false);
    CMidiSequence sequence;
    // The header says format 1, one track and 01 E0, which is 480 ticks per quarter. The track
    // holds four bytes: delta 0 and the end-of-track event.
    EXPECT_EQ(kit::Hex(Smf(sequence)),
              QLatin1String("4D 54 68 64 00 00 00 06 00 01 00 01 01 E0 4D 54 72 6B 00 00 00 04 00 FF 2F 00"));
}

TEST(CMidiSequenceTest, TheMetronomeTrackIsWrittenAfterTheTempoTrackWhenItPlays)
{
    CDlgPreference_General::SetState_Play_PlayMetronome(true);
    CMidiSequence sequence;
    sequence.AddTempo(0, 100);
    sequence.GetMetronomeTrack()->AddChannelMsg(0, 9, 0x99, 33, 127);
    sequence.AddTrack()->AddChannelMsg(0, 0, 0xB0, 7, 100);
    const kit::SmfFile file = Read(Smf(sequence));
    ASSERT_EQ(file.nTrackCount, 3);
    EXPECT_EQ(file.nFormat, 1);
    EXPECT_EQ(file.nDivision, 480);
    // 60,000,000 / 100 is 600,000, or 09 27 C0. The reader leaves the length byte of a meta event
    // out of the bytes it returns, so 51 is followed directly by the data.
    EXPECT_EQ(file.tracks[0].events[0].bytes, Event({0xFF, 0x51, 0x09, 0x27, 0xC0}));
    EXPECT_EQ(file.tracks[1].events[0].bytes, Event({0x99, 33, 127}));
    EXPECT_EQ(file.tracks[2].events[0].bytes, Event({0xB0, 7, 100}));
    // Switched off again, as the tests below count tracks without the metronome.
    CDlgPreference_General::SetState_Play_PlayMetronome(false);
}

TEST(CMidiSequenceTest, SoloAndMuteDecideWhichInstrumentTracksAreWritten)
{
    struct Case
    {
        const char* name;
        std::vector<bool> solo, mute;
        std::vector<int> written; // the controller number each written track carries
    };
    // With any track solo, only the first solo one is written, even if it is muted too. Without
    // solo, the tracks that are not muted are written, which may be none.
    for (const Case& c : {Case{"two solo: only the first", {false, true, true}, {false, false, false}, {1}},
                          Case{"muted dropped", {false, false, false}, {true, false, true}, {1}},
                          Case{"all muted", {false, false}, {true, true}, {}},
                          Case{"solo beats mute", {false, true}, {false, true}, {1}}}) {
        SCOPED_TRACE(c.name);
        CMidiSequence sequence;
        for (size_t i = 0; i < c.solo.size(); ++i) {
            CMidiTrack* track = sequence.AddTrack();
            track->SetStateSolo(c.solo[i]);
            track->SetStateMute(c.mute[i]);
            // The track's index serves as its controller number, so a written track shows which
            // one it was.
            track->AddChannelMsg(0, 0, 0xB0, static_cast<short>(i), 0);
        }
        const kit::SmfFile file = Read(Smf(sequence));
        // One more than the instrument tracks, for the tempo track that comes first in the file.
        ASSERT_EQ(file.tracks.size(), c.written.size() + 1);
        for (size_t i = 0; i < c.written.size(); ++i)
            EXPECT_EQ(file.tracks[i + 1].events[0].bytes[1], c.written[i]);
    }
}

TEST(CMidiSequenceTest, AMessageWithoutBytesLeavesItsDeltaToTheNextEvent)
{
    CMidiSequence sequence;
    CMidiTrack* track = sequence.AddTrack();
    track->AddChannelMsg(480, 0, 0xB0, 7, 100);
    track->AddChannelMsg(960, 0, 0xC0, 999, 0); // a sound without General MIDI program
    track->AddChannelMsg(1440, 0, 0x90, 20, 90);
    track->AddChannelMsg(1440, 0, 0x80, 20, 0);
    const kit::SmfFile file = Read(Smf(sequence));
    const std::vector<kit::SmfEvent>& events = file.tracks[1].events;
    // Three channel messages and the end of the track; the program change is gone.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].nDelta, 480u);
    // Times are given as absolute ticks and written as differences. The dropped message at 960
    // must not count as the previous event, so the delta is 1440 - 480 = 960; with 480 the note
    // would come too early.
    EXPECT_EQ(events[1].nDelta, 960u);
    EXPECT_EQ(events[1].bytes, Event({0x90, 20, 90}));
    EXPECT_EQ(events[2].nDelta, 0u);
    EXPECT_EQ(events[3].bytes, Event({0xFF, 0x2F}));
}

TEST(CMidiSequenceTest, ATrackOnAFurtherPortNamesItsPortAndKeepsSixteenChannels)
{
    CMidiSequence sequence;
    CMidiTrack* track = sequence.AddTrack();
    track->AddChannelMsg(0, 37, 0x90, 20, 90);
    track->AddChannelMsg(240, 37, 0x80, 20, 0);
    const kit::SmfFile file = Read(Smf(sequence));
    const std::vector<kit::SmfEvent>& events = file.tracks[1].events;
    ASSERT_EQ(events.size(), 4u);
    // 37 is 2 * 16 + 5: the port event names port 2, and the notes keep channel 5, giving 95 and
    // 85. Without it they could not be told from channel 5 of the first port.
    EXPECT_EQ(events[0].bytes, Event({0xFF, 0x21, 0x02}));
    EXPECT_EQ(events[1].bytes, Event({0x95, 20, 90}));
    EXPECT_EQ(events[2].bytes, Event({0x85, 20, 0}));
}

TEST(CMidiSequenceTest, SoloAndMuteSetThePlayFlagsOfAllTracks)
{
    CMidiSequence sequence;
    CMidiTrack* a = sequence.AddTrack();
    CMidiTrack* b = sequence.AddTrack();
    // With neither solo nor mute set, everything plays, the metronome included.
    sequence.ApplySoloMute();
    EXPECT_TRUE(a->GetStatePlay());
    EXPECT_TRUE(sequence.GetMetronomeTrack()->GetStatePlay());
    a->SetStateSolo(true);
    b->SetStateMute(true);
    sequence.ApplySoloMute();
    EXPECT_TRUE(a->GetStatePlay());
    EXPECT_FALSE(b->GetStatePlay());
    // While a track is solo the role tracks without solo fall silent too.
    EXPECT_FALSE(sequence.GetMetronomeTrack()->GetStatePlay());
    a->SetStateMute(true);
    sequence.ApplySoloMute();
    // For playback mute wins over solo, unlike in the written file, where a track that is both is
    // kept.
    EXPECT_FALSE(a->GetStatePlay());
}

TEST(CMidiSequenceTest, AnotherReaderReadsTheFileEventByEvent)
{
    // Debian's python3-mido belongs to the system's interpreter, which another one on the path may hide.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStandardPaths::findExecutable(QStringLiteral("python3"));
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import mido")});
    // A missing interpreter, a hanging one or a failed import skips the test, since none of them
    // says anything about the written file.
    if (python.isEmpty() || !probe.waitForFinished(20000) || probe.exitCode() != 0)
        GTEST_SKIP() << "python3-mido is not installed (scripts/deps)";

    CMidiSequence sequence;
    sequence.AddTempo(0, 96);
    // Three quarters to the bar: the second byte is the power of two of the lower number, 2 for 4.
    const unsigned char timeSignature[4] = {3, 2, 24, 8};
    sequence.GetTempoTrack()->AddMetaEvent(0, 0x58, 4, timeSignature);
    CMidiTrack* track = sequence.AddTrack();
    track->AddChannelMsg(0, 1, 0xC0, 202, 0);
    track->AddChannelMsg(0, 1, 0xB0, 7, 100);
    track->AddChannelMsg(0, 1, 0x90, 20, 90);
    track->AddChannelMsg(300, 1, 0x80, 20, 0);
    track->AddChannelMsg(300, 1, 0xE0, 0, 80);
    // A wide gap on purpose: 70000 - 300 = 69700 ticks no longer fits two seven-bit groups, which
    // end at 16383, so the other reader has to decode a three-byte delta.
    track->AddChannelMsg(70000, 1, 0x90, 25, 0);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/written.mid");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::ReadWrite));
    ASSERT_TRUE(sequence.WriteSmf(&out, {1}));
    // Closing flushes the file, which must be complete on disk before the other process opens it.
    out.close();

    const char* script = R"(
import sys, mido
f = mido.MidiFile(sys.argv[1])
print(f.type, f.ticks_per_beat, len(f.tracks))
for i, t in enumerate(f.tracks):
    for m in t:
        print(i, m.time, m.hex() if not m.is_meta else m.type)
)";
    QProcess reader;
    // With -c, the argument after the script text becomes sys.argv[1], the path the script opens.
    reader.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), path});
    ASSERT_TRUE(reader.waitForFinished(20000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QString printed = QString::fromUtf8(reader.readAllStandardOutput());
    // The first line gives format, ticks per quarter and track count, the others track, delta and
    // bytes. Meta events print only their type, so their data is not compared here.
    EXPECT_EQ(printed, QStringLiteral("1 480 2\n"
                                      "0 0 set_tempo\n"
                                      "0 0 time_signature\n"
                                      "0 0 end_of_track\n"
                                      "1 0 C1 00\n"
                                      "1 0 B1 07 64\n"
                                      "1 0 91 14 5A\n"
                                      "1 300 81 14 00\n"
                                      "1 0 E1 00 50\n"
                                      "1 69700 91 19 00\n"
                                      "1 0 end_of_track\n"));
}
