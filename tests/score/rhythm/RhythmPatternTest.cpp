/*
 * Checks how a pattern is gathered from a small score, both directly and by way of a file in the
 * pattern folder. The base fixture builds the staves and has helpers that add chords, rests and
 * events; LoadPatternFromScore turns these into messages, which the tests then inspect. Three
 * set-up messages per staff come first and the played ones follow. The file fixture writes the
 * same score through a book and loads it by name with LoadPattern. Positions and lengths in a
 * pattern are counted in 1024ths of the bar, not in score ticks.
 */
#include "kit/PrivateSettingsStore.h"
#include "kit/score/ScoreBuilder.h"
#include "foundation/core/CMFraction.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/effects/CScMIDIEventEffect.h"
#include "score/midievents/CScMIDIEventMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/rhythm/CScRhythmMsg.h"
#include "score/root/CScBook.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A pattern score in code: two staves of one part each, two bars of 4/4 at 480 ticks a quarter.
class RhythmPatternTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        score = std::make_unique<CScScore>();
        kit::BuildParts(score.get(), {1, 1}, 2);
        // Bars take their length from a column of visible staves: the score is shown in one system.
        kit::AppendSystem(kit::AppendPage(score.get()), 2);
        // These point into score, so a test that replaces the score has to fetch them again.
        staves = kit::AllStaves(score.get());
    }
    // Every head gets velocity 90 and release 40, which come back as data 2 and data 3 of its
    // message.
    CScStem* Chord(int staff, int bar, int time, unsigned char type, std::initializer_list<int> keys)
    {
        CScBar* target = staves[staff]->GetBarAt(bar);
        auto* chord = new CScStem(target);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(type, 0);
        target->AddSubObject(chord);
        for (int key : keys) {
            auto* head = new CScNoteHead(chord);
            head->SetMIDIKey(static_cast<unsigned char>(key));
            head->SetVelocity(90);
            head->SetRelease(40);
            chord->InsertNoteHead(head);
        }
        return chord;
    }
    // A rest of a note type (1 whole, 2 half, 3 quarter): it plays nothing but fills the bar.
    void Rest(int staff, int bar, int time, unsigned char type)
    {
        CScBar* target = staves[staff]->GetBarAt(bar);
        auto* rest = new CScRest(target);
        rest->SetTimePosition(time);
        rest->SetNoteDuration(type, 0);
        target->AddSubObject(rest);
    }
    // The int holds the status in its lowest byte, then data 1, then data 2: 0x400AB0 is status
    // B0, controller 10, value 64.
    CScMIDIEventMsg* Event(int staff, int bar, int time, int message)
    {
        CScBar* target = staves[staff]->GetBarAt(bar);
        auto* event = new CScMIDIEventMsg(target);
        target->AddSubObject(event);
        event->SetTimePosition(time);
        event->SetShortMsg(message);
        return event;
    }
    // The messages after the set-up messages of two staves.
    std::vector<const _MidiMsg*> Played(const CScRhythmMsg& pattern)
    {
        std::vector<const _MidiMsg*> played;
        for (int i = 6; i < pattern.GetMidiMsgCount(); ++i)
            played.push_back(pattern.GetMidiMsg(i));
        return played;
    }

    std::unique_ptr<CScScore> score;
    QVector<CScStaff*> staves;
};

TEST_F(RhythmPatternTest, ThreeQuarterNotesAtTheSecondBeatFollowTheSixSetUpMessages)
{
    staves[0]->SetStaffChannelNo(2, false);
    staves[0]->GetPart()->SetProgramNo(30);
    staves[0]->SetVolume(80);
    // The quarter rest, the chord and the half rest fill the bar: 480 + 480 + 960 = 1920 ticks.
    // The chord at 480 therefore lands at 480 * 1024 / 1920 = 256, and its length of 480 becomes
    // 256 as well.
    Rest(0, 0, 0, 3);
    Chord(0, 0, 480, 3, {48, 52, 55});
    Rest(0, 0, 960, 2);
    ASSERT_EQ(staves[0]->GetBarAt(0)->GetGuideBarMaxDuration(), 1920);

    CScRhythmMsg pattern;
    pattern.LoadPatternFromScore(score.get(), nullptr, nullptr);
    EXPECT_EQ(pattern.GetBarCount(), 2);
    ASSERT_EQ(pattern.GetStaffInfoCount(), 2);
    EXPECT_EQ(pattern.GetStaffInfo(0)->byChannel, 2);
    EXPECT_EQ(pattern.GetStaffInfo(0)->nProgram, 30);
    EXPECT_EQ(pattern.GetStaffInfo(0)->byVolume, 80);
    // Six set-up messages and one message for each of the three chord notes.
    ASSERT_EQ(pattern.GetMidiMsgCount(), 9);
    for (int staff = 0; staff < 2; ++staff) {
        const _MidiMsg* bank = pattern.GetMidiMsg(staff * 3);
        const _MidiMsg* bankLow = pattern.GetMidiMsg(staff * 3 + 1);
        const _MidiMsg* program = pattern.GetMidiMsg(staff * 3 + 2);
        EXPECT_EQ(bank->nStaff, staff);
        EXPECT_EQ(bank->byStatus, 0xB0);
        EXPECT_EQ(bank->nData1, 0);
        EXPECT_EQ(bankLow->byStatus, 0xB0);
        EXPECT_EQ(bankLow->nData1, 32);
        EXPECT_EQ(program->byStatus, 0xC0);
        EXPECT_EQ(program->nData1, pattern.GetStaffInfo(staff)->nProgram);
        EXPECT_EQ(program->nPos, 0);
    }
    const int keys[] = {48, 52, 55};
    const auto played = Played(pattern);
    ASSERT_EQ(played.size(), 3u);
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i]->nStaff, 0);
        EXPECT_EQ(played[i]->nBar, 0);
        EXPECT_EQ(played[i]->nPos, 256);
        EXPECT_EQ(played[i]->nLength, 256);
        EXPECT_EQ(played[i]->byStatus, 0x90);
        EXPECT_EQ(played[i]->byData2, 90);
        EXPECT_EQ(played[i]->byData3, 40);
    }
    std::vector<int> heard;
    for (const _MidiMsg* m : played)
        heard.push_back(m->nData1);
    // Sorted first, so the test does not depend on the order in which the notes of one chord are
    // listed.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, std::vector<int>(std::begin(keys), std::end(keys)));
}

TEST_F(RhythmPatternTest, DrumsHaveNoProgramAndEventsGiveMessagesButTheVolume)
{
    staves[1]->SetStaffChannelNo(9, false);
    // The whole rest gives the second column its 1920 ticks, for the other staff too, so the
    // events at 960 and 1440 land at 512 and 768.
    Rest(1, 1, 0, 1);
    Event(0, 1, 960, 0x400AB0);  // pan 64
    Event(0, 1, 0, 0x6407B0);    // volume: the player's own
    Event(0, 1, 1440, 0x0028C0); // the violin
    Event(0, 1, 1440, 0x0005C0); // a preset the catalogue lacks: the staff keeps its sound

    CScRhythmMsg pattern;
    pattern.LoadPatternFromScore(score.get(), nullptr, nullptr);
    EXPECT_EQ(pattern.GetStaffInfo(1)->nProgram, -1);
    EXPECT_EQ(pattern.GetMidiMsg(5)->nData1, -1) << "the drum staff's set-up program change";
    const auto played = Played(pattern);
    ASSERT_EQ(played.size(), 2u);
    // Two of the four events remain, and each is found by its status, whichever comes first.
    const _MidiMsg* pan = played[0]->byStatus == 0xB0 ? played[0] : played[1];
    const _MidiMsg* program = played[0]->byStatus == 0xC0 ? played[0] : played[1];
    EXPECT_EQ(pan->byStatus, 0xB0);
    EXPECT_EQ(pan->nData1, 10);
    EXPECT_EQ(pan->byData2, 64);
    EXPECT_EQ(pan->nBar, 1);
    EXPECT_EQ(pan->nPos, 512);
    EXPECT_EQ(program->byStatus, 0xC0);
    EXPECT_EQ(program->nData1, CScMIDIEventEffect::GetPresetPatchID(40));
    EXPECT_EQ(program->nPos, 768);
}

TEST_F(RhythmPatternTest, ABarOfNoLengthPutsItsMessagesAtItsStart)
{
    // A score that no system shows has columns of no length.
    score = std::make_unique<CScScore>();
    kit::BuildParts(score.get(), {1}, 1);
    staves = kit::AllStaves(score.get());
    ASSERT_EQ(staves[0]->GetBarAt(0)->GetGuideBarMaxDuration(), 0);
    Event(0, 0, 960, 0x400AB0);
    Chord(0, 0, 480, 3, {60});
    CScRhythmMsg pattern;
    pattern.LoadPatternFromScore(score.get(), nullptr, nullptr);
    ASSERT_EQ(pattern.GetMidiMsgCount(), 5);
    // One staff has three set-up messages, so the event and the note are at 3 and 4. With a bar
    // length of 0 there is nothing to scale by, and both position and length become 0 whatever
    // their ticks were.
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(pattern.GetMidiMsg(i)->nPos, 0);
        EXPECT_EQ(pattern.GetMidiMsg(i)->nLength, 0);
    }
}

TEST_F(RhythmPatternTest, TempoAndTimeSignatureComeFromTheFirstColumn)
{
    CScGuideBar* first = score->GetPartList()->GetGuideStaff()->GetGuideBarAt(0);
    first->SetBarTime(CMFraction(3, 4), false);
    auto* tempo = new CScTempoMsg(first);
    first->AddSubObject(tempo);
    tempo->SetPlayValue(132);

    CScRhythmMsg pattern;
    int bpm = 0;
    // Starts at a value other than the expected 3/4, so a call that left it alone would be
    // noticed. Both out parameters may be null, as in the tests above.
    CMFraction time(4, 4);
    pattern.LoadPatternFromScore(score.get(), &bpm, &time);
    EXPECT_EQ(bpm, 132);
    EXPECT_EQ(time, CMFraction(3, 4));
}

// Adds a pattern folder on disk to the score of the base fixture, which has to be set up first.
class RhythmPatternFileTest : public RhythmPatternTest
{
protected:
    void SetUp() override
    {
        RhythmPatternTest::SetUp();
        ASSERT_TRUE(store.IsValid());
        ASSERT_TRUE(QDir().mkpath(CScRhythmMsg::GetPatternFolder()));
    }
    // Hands the score over to a local book, so score is null afterwards and staves must no longer
    // be used; tests finish their chords and rests before this call. The file is closed when the
    // function returns, so it can be loaded at once.
    void WritePattern(const QString& name)
    {
        CScBook book;
        book.AddScore(score.release());
        QFile file(CScRhythmMsg::GetPatternFolder() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(book.WriteObject(&file, nullptr));
    }

    kit::PrivateSettingsStore store;
};

TEST_F(RhythmPatternFileTest, APatternFileOfThePatternFolderFillsTheSymbol)
{
    Chord(0, 0, 480, 3, {48, 52, 55});
    Rest(0, 0, 960, 2);
    WritePattern(QStringLiteral("Pop 8.ctnf"));
    CScRhythmMsg pattern;
    pattern.SetName(QStringLiteral("Pop"));
    ASSERT_TRUE(pattern.LoadPattern(QStringLiteral("Pop 8.ctnf"), nullptr, nullptr));
    // Six set-up messages and three notes, the same count as when the score is read directly.
    EXPECT_EQ(pattern.GetMidiMsgCount(), 9);
    EXPECT_EQ(pattern.GetBarCount(), 2);
    EXPECT_EQ(QString(pattern.GetName()), QStringLiteral("Pop")) << "the name is the symbol's own";
}

TEST_F(RhythmPatternFileTest, NamesOutsideTheFolderAndMissingFilesLoadNothing)
{
    WritePattern(QStringLiteral("Waltz.ctnf"));
    QFile outside(CScRhythmMsg::GetPatternFolder() + QStringLiteral("/../Outside.ctnf"));
    // The file outside is a copy of a loadable pattern, so its refusal is owed to the path in the
    // name and not to its content.
    ASSERT_TRUE(QFile::copy(CScRhythmMsg::GetPatternFolder() + QStringLiteral("/Waltz.ctnf"), outside.fileName()));
    for (const char* name : {"../Outside.ctnf", "sub/Waltz.ctnf", "sub\\Waltz.ctnf", "..", "", "Missing.ctnf"}) {
        CScRhythmMsg pattern;
        // The pattern starts with one message and one staff record, and a failed load must leave
        // neither behind.
        auto* kept = new _MidiMsg;
        pattern.AddMidiMsg(kept);
        pattern.AddStaffInfo(new _STAFFINFO);
        EXPECT_FALSE(pattern.LoadPattern(QString::fromLatin1(name), nullptr, nullptr)) << name;
        EXPECT_EQ(pattern.GetMidiMsgCount(), 0) << name;
        EXPECT_EQ(pattern.GetStaffInfoCount(), 0) << name;
    }
    // Loads the original by its plain name, which shows that the file itself was good.
    CScRhythmMsg pattern;
    EXPECT_TRUE(pattern.LoadPattern(QStringLiteral("Waltz.ctnf"), nullptr, nullptr));
}

TEST_F(RhythmPatternFileTest, AFileThatHoldsNoScoreStreamLoadsNothing)
{
    QFile file(CScRhythmMsg::GetPatternFolder() + QStringLiteral("/Broken.ctnf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PK\x03\x04 not a score");
    // Closed before loading, so that the buffered bytes are on disk when LoadPattern opens the
    // file.
    file.close();
    CScRhythmMsg pattern;
    EXPECT_FALSE(pattern.LoadPattern(QStringLiteral("Broken.ctnf"), nullptr, nullptr));
}

} // namespace
