#include "NotesFixture.h"

#include "settings/strings/StringTables.h"

#include "score/barattributes/CScTimeSignMsg.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/CScActionManager.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/spacing/CScGuideBar.h"

namespace {

class NoteDurationTest : public NotesTest
{
protected:
    CScTuplet* Triplet(CScBaseNote* note)
    {
        auto* tuplet = qobject_cast<CScTuplet*>(note->GetPart()->CreateMultiNodeObject(ScKind::kTuplet));
        tuplet->SetKind(3, 2);
        tuplet->SetFirstNote(note);
        tuplet->SetLastNote(note);
        note->AddTuplet(tuplet);
        return tuplet;
    }
    QVector<CScBaseNote*> Notes(CScBar* bar)
    {
        QVector<CScBaseNote*> notes;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* note = qobject_cast<CScBaseNote*>(sub); note && !note->IsDeleted())
                notes.append(note);
        }
        return notes;
    }
    static bool Tied(CScStem* a, CScStem* b)
    {
        CScTie* tie = a->GetFirstNoteHead()->GetTieStartingHere();
        return tie && b->GetFirstNoteHead()->GetTieEndingHere() == tie;
    }
};

TEST_F(NoteDurationTest, LengthsOfTypesDotsAndTuplets)
{
    struct Case
    {
        unsigned char type;
        unsigned char dots;
        int tuplets;
        int ticks;
    };
    const Case cases[] = {{3, 0, 0, 480}, {4, 0, 0, 240}, {0, 0, 0, 3840}, {1, 0, 0, 1920},
                          {3, 1, 0, 720}, {3, 2, 0, 840}, {3, 3, 0, 900},  {3, 0, 1, 320},
                          {3, 0, 2, 213}, {7, 0, 0, 30},  {9, 0, 0, 7}};
    for (const Case& c : cases) {
        CScStem* chord = AddChord(Bar(0), 0, c.type, {35}, c.dots);
        for (int i = 0; i < c.tuplets; ++i)
            Triplet(chord);
        EXPECT_EQ(chord->GetDuration(true), c.ticks)
            << int(c.type) << "." << int(c.dots) << " x" << c.tuplets;
        if (c.tuplets) {
            EXPECT_GT(chord->GetDuration(false), c.ticks);
        }
        chord->Delete(false);
    }
}

TEST_F(NoteDurationTest, ABarWrittenInAnotherTimeIsStretchedToItsColumn)
{
    CScGuideBar* column = Bar(0)->GetSuperGuideBar();
    column->SetBarTime(CMFraction(3, 4), false);
    auto* time = qobject_cast<CScTimeSignMsg*>(Bar(0)->GetTimeSign());
    CScStem* quarter = AddChord(Bar(0), 0, 3, {35});
    time->SetTimeUp(2);
    EXPECT_EQ(quarter->GetDuration(true), 720);
    time->SetTimeUp(6);
    time->SetTimeDn(8); // 6/8 is the same length as 3/4
    EXPECT_EQ(quarter->GetDuration(true), 480);
}

TEST_F(NoteDurationTest, DotCountsOutsideZeroToThreeAreIgnored)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {35}, 1);
    chord->SetDotCount(4);
    chord->SetDotCount(-1);
    EXPECT_EQ(chord->GetDotCount(), 1);
    chord->SetDotCount(2);
    EXPECT_EQ(chord->GetDotCount(), 2);
}

TEST_F(NoteDurationTest, RoomCheckCountsLengthsExactlyAtAnyTickRate)
{
    score.GetHeadPlay()->SetQuarterDeltaTime(500);        // a whole note of 2000 ticks, not a multiple of 128
    AddChord(Bar(0), 0, 2, {35}, 1);                      // 1500
    CScStem* sixteenth = AddChord(Bar(0), 1500, 5, {35}); // 125
    AddChord(Bar(0), 1625, 8, {35});                      // 15: 360 ticks left in the voice
    // A quarter needs 500, 375 more than the sixteenth: no room. (Counted as 480 it would seem to fit.)
    EXPECT_EQ(sixteenth->ChangeDuration(3, 0, false), 0);
    EXPECT_EQ(sixteenth->GetNoteType(), 5);
    // A dotted eighth needs 375, 250 more: it fits.
    EXPECT_EQ(sixteenth->ChangeDuration(4, 1, false), 1);
    EXPECT_EQ(sixteenth->GetDuration(true), 375);
    // Forced, the check is skipped; the same value again changes nothing.
    EXPECT_EQ(sixteenth->ChangeDuration(1, 0, true), 1);
    EXPECT_EQ(sixteenth->ChangeDuration(1, 0, false), 0);
}

// The values that fill a 4/4 bar after its voice's last note, longest first, each the longest value with up to
// two dots that fits; what 7 ticks or less leave over is no rest.
TEST_F(NoteDurationTest, FillUpDurationsCompleteTheBarAfterTheVoicesLastNote)
{
    struct Case
    {
        int time;
        unsigned char type;
        unsigned char dots;
        QByteArray values; // type x 16 + dots
    };
    const Case cases[] = {
        {0, 3, 0, QByteArray("\x21")},     // a quarter: a dotted half
        {0, 4, 0, QByteArray("\x22")},     // an eighth: a double-dotted half
        {0, 3, 1, QByteArray("\x20\x40")}, // a dotted quarter: a half, then an eighth
        {960, 4, 0, QByteArray("\x31")},   // an eighth on the third beat: a dotted quarter
        {1440, 3, 0, QByteArray()},        // the bar is full
        {1883, 7, 0, QByteArray()},        // 7 ticks left over
        {1880, 7, 0, QByteArray("\x70")},  // 10 ticks: a sixty-fourth, the shortest value
    };
    int bar = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "time " << c.time << ", type " << int(c.type) << "." << int(c.dots));
        CScStem* chord = AddChord(Bar(bar % 4, bar < 4 ? upper : lower), c.time, c.type, {35}, c.dots);
        ++bar;
        QByteArray values;
        EXPECT_EQ(chord->GetFillUpDurations(&values), c.values.size());
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(chord->GetFillUpDurations(nullptr), c.values.size());
    }
    // Only the voice's last note in the bar has any; a note of another voice after it does not count.
    CScStem* first = AddChord(Bar(3, lower), 0, 3, {35});
    CScStem* second = AddChord(Bar(3, lower), 480, 3, {35});
    EXPECT_EQ(first->GetFillUpDurations(nullptr), 0);
    CScStem* other = AddChord(Bar(3, lower), 1440, 3, {35});
    other->SetVoice(2);
    QByteArray values;
    EXPECT_EQ(second->GetFillUpDurations(&values), 1);
    EXPECT_EQ(values, QByteArray("\x20"));
}

TEST_F(NoteDurationTest, SoundingLengthAndFillRests)
{
    CScStem* first = AddChord(Bar(0), 0, 3, {35});
    CScStem* eighth = AddChord(Bar(0), 480, 4, {35});
    EXPECT_EQ(first->GetSoundingDuration(), 480);
    EXPECT_EQ(first->GetTimeToNextOnset(), 480);
    // The eighth ends off the beat: one eighth rest fills the voice up to the next beat.
    QByteArray values;
    EXPECT_EQ(eighth->GetFillRestValues(&values), 1);
    EXPECT_EQ(values, QByteArray(1, char(0x40)));
    EXPECT_EQ(first->GetFillRestValues(nullptr), 0); // not the last of its voice
    // A note ending on a beat has none.
    CScStem* quarter = AddChord(Bar(1), 0, 3, {35});
    EXPECT_EQ(quarter->GetFillRestValues(nullptr), 0);
    // The last note of a voice that starts one tick before the end of a regular bar sounds one tick.
    CScStem* late = AddChord(Bar(2), 1919, 3, {35});
    EXPECT_EQ(late->GetSoundingDuration(), 1);
}

// A note of another voice that the user shared into this voice stands for it there: the note before it sounds
// up to it, not on to the voice's own next note.
TEST_F(NoteDurationTest, ASharedNoteOfAnotherVoiceEndsTheSoundOfTheNoteBefore)
{
    CScStem* first = AddChord(Bar(0), 0, 2, {35});
    CScStem* shared = AddChord(Bar(0), 480, 3, {40});
    shared->SetVoice(2);
    AddChord(Bar(0), 960, 2, {35});
    EXPECT_EQ(first->GetSoundingDuration(), 960) << "another voice's note alone does not end it";
    shared->ShareWithVoice(1, true);
    EXPECT_EQ(first->GetSoundingDuration(), 480);
    // One shared at the note's own time sounds with it and ends nothing.
    CScStem* together = AddChord(Bar(0), 0, 3, {42});
    together->SetVoice(2);
    together->ShareWithVoice(1, true);
    Bar(0)->SortNotesByTime();
    EXPECT_EQ(first->GetSoundingDuration(), 480);
}

// The beats a note is filled up to: a whole note over the denominator, or, in a mixed time whose parts add up
// to the bar's time, each part's own beats. 2/4 + 3/8 in 7/8: quarters up to 960, then eighths.
TEST_F(NoteDurationTest, TheNextBeatOfAMixedTimeFollowsEachPartsOwnDenominator)
{
    CScBar* bar = Bar(0);
    auto* time = qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign());
    ASSERT_NE(time, nullptr);
    time->SetTimeUp(7);
    time->SetTimeDn(8);
    bar->GetSuperGuideBar()->SetBarTime(CMFraction(7, 8), false);
    const struct
    {
        int start;
        unsigned char type;
        int secondPartUp; // 3: the parts add up to 7/8; 2: they do not, and the plain eighths count
        int toBeat;
    } rows[] = {
        {0, 4, 3, 240},    // an eighth ends inside the first quarter
        {0, 4, 2, 0},      // on the plain 7/8's second eighth
        {960, 5, 3, 120},  // a sixteenth in the eighths of the second part
        {1080, 5, 3, 0},   // ends on an eighth of the second part
        {1560, 5, 3, 0},   // ends on the last beat
        {1680, 5, 3, 0},   // ends past the last beat
    };
    for (const auto& row : rows) {
        time->SetMixedTimeUpAt(0, 2);
        time->SetMixedTimeDnAt(0, 4);
        time->SetMixedTimeUpAt(1, row.secondPartUp);
        time->SetMixedTimeDnAt(1, 8);
        CScStem* chord = AddChord(bar, row.start, row.type, {35});
        EXPECT_EQ(bar->GetTimeToNextBeat(chord), row.toBeat) << row.start << " " << row.secondPartUp;
        chord->Delete(false);
    }
}

class NoteDurationModesTest : public NoteDurationTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        NoteDurationTest::SetUp();
        ApplicationMode::Set(GetParam());
    }
};

// 600 ticks from a half note: a quarter and a sixteenth tied head to head (one sound), and a dotted eighth
// filling the 360 ticks the note gave up.
TEST_P(NoteDurationModesTest, SetDurationTicksTiesThePiecesOfTheNewLength)
{
    CScStem* half = AddChord(Bar(0), 0, 2, {37});
    CScActionManager* manager = score.GetActionManager();
    manager->StartAction(CMString("Length"), true);
    half->SetDurationTicks(600);
    manager->EndAction();

    const QVector<CScBaseNote*> notes = Notes(Bar(0));
    ASSERT_EQ(notes.size(), 3);
    struct Expected
    {
        int time;
        unsigned char type;
        unsigned char dots;
    };
    const Expected expected[3] = {{0, 3, 0}, {480, 5, 0}, {600, 4, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(notes[i]->GetTimePosition(), expected[i].time) << i;
        EXPECT_EQ(notes[i]->GetNoteType(), expected[i].type) << i;
        EXPECT_EQ(notes[i]->GetDotCount(), expected[i].dots) << i;
    }
    EXPECT_EQ(notes[0], half);
    auto* a = qobject_cast<CScStem*>(notes[0]);
    auto* b = qobject_cast<CScStem*>(notes[1]);
    auto* c = qobject_cast<CScStem*>(notes[2]);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(b->GetFirstNoteHead()->GetMIDIKey(), 64);
    EXPECT_TRUE(Tied(a, b));
    EXPECT_FALSE(Tied(b, c));

    manager->Undo();
    EXPECT_EQ(Notes(Bar(0)).size(), 1);
    EXPECT_EQ(half->GetNoteType(), 2);
    EXPECT_EQ(half->GetFirstNoteHead()->GetTieStartingHere(), nullptr);
}

// A half note that runs over its bar's end, pasted as 600 ticks: a quarter and a sixteenth at the paste
// point, and the 360 ticks it is longer as a dotted eighth at the start of the bar after; the note itself
// unchanged.
TEST_P(NoteDurationModesTest, CloneSplitIntoBarFillsTheLengthAndContinuesInTheNextBar)
{
    CScStem* half = AddChord(Bar(0), 1440, 2, {37});
    half->CloneSplitIntoBar(0, 600, Bar(1), nullptr);
    struct Expected
    {
        int bar;
        int time;
        unsigned char type;
        unsigned char dots;
    };
    const Expected expected[] = {{1, 0, 3, 0}, {1, 480, 5, 0}, {2, 0, 4, 1}};
    ASSERT_EQ(Notes(Bar(1)).size(), 2);
    ASSERT_EQ(Notes(Bar(2)).size(), 1);
    int index[3] = {0, 0, 0};
    for (const Expected& e : expected) {
        CScBaseNote* note = Notes(Bar(e.bar))[index[e.bar]++];
        EXPECT_EQ(note->GetTimePosition(), e.time);
        EXPECT_EQ(note->GetNoteType(), e.type);
        EXPECT_EQ(note->GetDotCount(), e.dots);
        ASSERT_NE(qobject_cast<CScStem*>(note)->GetFirstNoteHead(), nullptr);
    }
    EXPECT_EQ(half->GetNoteType(), 2);
    EXPECT_EQ(half->GetTimePosition(), 1440);
    EXPECT_EQ(Notes(Bar(0)).size(), 1);
}

TEST_F(NoteDurationTest, NoteValueNamesFromTheMessageTable)
{
    CreateStringTableRegistry();
    CMString name;
    GetNoteValueName(&name, 0);
    EXPECT_EQ(QString(name), QStringLiteral("Double Whole"));
    GetNoteValueName(&name, 3);
    EXPECT_EQ(QString(name), QStringLiteral("4th"));
    GetNoteValueName(&name, 9);
    EXPECT_EQ(QString(name), QStringLiteral("256th"));
    GetNoteValueName(&name, 10);
    EXPECT_TRUE(QString(name).isEmpty());
    GetNoteValueName(&name, -1);
    EXPECT_TRUE(QString(name).isEmpty());
}

TEST_F(NoteDurationTest, AMarkStandsAgainWhenANoteGainsOrLosesItsStem)
{
    // High on the staff a stemmed note points its stem down and a staccato goes above it; a whole note has
    // no stem, and the staccato goes below. A change across that line places the mark as a fresh one is.
    struct Case
    {
        unsigned char from;
        unsigned char to;
    };
    const Case cases[] = {{1, 2}, {2, 1}, {0, 3}};
    for (const Case& c : cases) {
        CScStem* changed = AddChord(Bar(0), 0, c.from, {44});
        CScNoteMarkMsg* mark = changed->ToggleNoteMark(31, false, 0);
        ASSERT_NE(mark, nullptr);
        const int before = mark->GetPosY();
        CScStem* fresh = AddChord(Bar(1), 0, c.to, {44});
        CScNoteMarkMsg* expected = fresh->ToggleNoteMark(31, false, 0);
        ASSERT_NE(expected, nullptr);
        ASSERT_NE(before, expected->GetPosY()) << int(c.from) << " to " << int(c.to);
        ASSERT_EQ(changed->ChangeDuration(c.to, 0, true), 1);
        EXPECT_EQ(mark->GetPosY(), expected->GetPosY()) << int(c.from) << " to " << int(c.to);
        EXPECT_EQ(changed->GetNoteMarks(), (QVector<CScNoteMarkMsg*>{mark}));
        changed->Delete(false);
        fresh->Delete(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, NoteDurationModesTest,
                         ::testing::Values(int(ApplicationMode::kNotation), int(ApplicationMode::kScan)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == ApplicationMode::kNotation ? "Notation" : "Scan";
                         });

} // namespace
