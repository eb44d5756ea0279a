/*
 * Checks commands that move notes or change what hangs on them: a new voice, the neighbouring
 * staff, changes of kind and staff size, deletion and nudges. Most go in through SetAttribute, as
 * a four-letter action code with a pointer to the data, and several act only when they reach the
 * right note, such as the bar's first selected one or the one that starts a tuplet. The
 * parameterised tests expect the same results in notation and scan mode, while the two nudge tests
 * at the end each fix the mode whose layout they look at.
 */
#include "NotesFixture.h"

#include "score/barsymbols/CScMultiNodeList.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScTuplet.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/KindCode.h"
#include "score/notes/CScRest.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScTimeSlice.h"
#include "score/texts/CScLyricMsg.h"

namespace {

// A tuplet that remembers the commands handed to it.
class CommandSpyTuplet : public CScTuplet
{
public:
    explicit CommandSpyTuplet(CScObject* super) : CScTuplet(super) {}
    // Notes the code first and then lets the base class act, so the same spy can also show the
    // real effect, such as scaled offsets.
    int SetAttribute(int code, int value, void* data) override
    {
        codes.append(code);
        return CScTuplet::SetAttribute(code, value, data);
    }
    QVector<int> codes;
};

class NoteMovesTest : public NotesTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        // The mode is set by a static call, not on the score, so each instance chooses its own
        // instead of relying on what ran before.
        ApplicationMode::Set(GetParam());
    }
    CScStem* Chord(CScBar* bar, int time, unsigned char type, unsigned char voice, bool selected = false)
    {
        CScStem* chord = AddChord(bar, time, type, {37});
        chord->SetVoice(voice);
        // Writes the flag alone; SetSelected would in some selection modes select linked beams and
        // tuplets too.
        chord->SetFlag(CScObject::kFlagSelected, selected, false);
        return chord;
    }
    CScRest* Rest(CScBar* bar, int time, unsigned char type, bool selected = false)
    {
        auto* rest = new CScRest(bar);
        rest->SetNoteDuration(type, 0);
        rest->SetTimePosition(time);
        rest->SetFlag(CScObject::kFlagSelected, selected, false);
        bar->AddSubObject(rest);
        return rest;
    }
    // Built by hand, since CreateMultiNodeObject cannot know the spy type. The link needs both
    // directions: the tuplet gets its end notes and each end note gets the tuplet. When one note
    // is both ends it is linked once.
    CommandSpyTuplet* Tuplet(CScBaseNote* first, CScBaseNote* last)
    {
        CScMultiNodeList* list = first->GetPart()->GetMultiNodeList();
        auto* tuplet = new CommandSpyTuplet(list);
        list->AddSubObject(tuplet);
        tuplet->SetFirstNote(first);
        tuplet->SetLastNote(last);
        first->AddTuplet(tuplet);
        if (last != first)
            last->AddTuplet(tuplet);
        return tuplet;
    }
    // An alias marked as deleted does not count, even while it is still in the bar's chain.
    int AliasCount(CScBar* bar)
    {
        int count = 0;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            count += sub->IsKindOf(ScKind::kAlias) && !sub->IsDeleted() ? 1 : 0;
        return count;
    }
};

TEST_P(NoteMovesTest, MovingToAVoiceActsOncePerBarAndLetsGoOfBeams)
{
    QVector<CScStem*> chords;
    for (int i = 0; i < 3; ++i)
        chords.append(Chord(Bar(0), i * 240, 4, 1, true));
    CScStem* other = Chord(Bar(0), 720, 4, 1);
    auto* beam = qobject_cast<CScBeam*>(chords[0]->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
    ASSERT_TRUE(beam->SetBeamNotes(chords[0], other, true));
    // The third chord already shares the target voice 3. After the move that is its own voice, so
    // the entry has to disappear from its map.
    chords[2]->SetVoiceMapState(3, 1);

    unsigned char target = 3;
    // The bar's first selected note carries out the move for all selected notes of the bar. Sent
    // to the second chord the command does nothing; sent to the first it moves all three, once.
    chords[1]->SetAttribute(MakeActionCode("CVoi"), 0, &target);
    EXPECT_EQ(chords[1]->GetVoice(), 1);
    chords[0]->SetAttribute(MakeActionCode("CVoi"), 0, &target);
    for (CScStem* chord : chords) {
        EXPECT_EQ(chord->GetVoice(), 3);
        EXPECT_EQ(chord->GetBeam(), nullptr);
    }
    EXPECT_FALSE(chords[2]->GetVoiceMap().contains(3));
    EXPECT_EQ(other->GetVoice(), 1);
    // The unselected chord stays in voice 1 but loses its beam as well, since the notes it was
    // beamed with have left the voice.
    EXPECT_EQ(other->GetBeam(), nullptr);

    // Only notes of the voice given move; voice 9 does not exist.
    Chord(Bar(1), 0, 3, 1, true);
    CScStem* second = Chord(Bar(1), 0, 3, 2, true);
    unsigned char four = 4;
    EXPECT_TRUE(Bar(1)->MoveSelectedToVoice(2, four));
    EXPECT_EQ(second->GetVoice(), 4);
    EXPECT_FALSE(Bar(1)->MoveSelectedToVoice(0, 9));
}

TEST_P(NoteMovesTest, IncludingInTheStaffBelowAndBackOncePerBar)
{
    CScStem* chord = Chord(Bar(0), 0, 3, 1, true);
    CScRest* rest = Rest(Bar(0), 480, 3, true);
    CScStem* unselected = Chord(Bar(0), 960, 3, 1);
    // The data byte is the direction: 2 is downwards, 1 upwards, which here brings the notes back.
    unsigned char down = 2;
    rest->SetAttribute(MakeActionCode("IUDS"), 0, &down); // not the bar's first selected note
    EXPECT_EQ(rest->GetViewBarInStaffStep(), nullptr);
    chord->SetAttribute(MakeActionCode("IUDS"), 0, &down);
    // A chord keeps its view bar on the heads, a rest on itself. Each of the two moved notes
    // leaves one alias in the lower bar, hence the count of 2.
    EXPECT_EQ(chord->GetFirstNoteHead()->GetViewBarInStaffStep(), Bar(0, lower));
    EXPECT_EQ(rest->GetViewBarInStaffStep(), Bar(0, lower));
    EXPECT_EQ(unselected->GetFirstNoteHead()->GetViewBarInStaffStep(), nullptr);
    EXPECT_EQ(AliasCount(Bar(0, lower)), 2);

    unsigned char up = 1;
    chord->SetAttribute(MakeActionCode("IUDS"), 0, &up);
    EXPECT_EQ(chord->GetFirstNoteHead()->GetViewBarInStaffStep(), nullptr);
    EXPECT_EQ(rest->GetViewBarInStaffStep(), nullptr);
    EXPECT_EQ(AliasCount(Bar(0, lower)), 0);
    // There is no staff above the first.
    EXPECT_FALSE(Bar(0)->MoveSelectedToStaff(1));
}

TEST_P(NoteMovesTest, KindChangeReachesTheTupletsANoteStartsOnlyInPageAndRangeSelections)
{
    CScStem* first = Chord(Bar(0), 0, 4, 1);
    CScStem* last = Chord(Bar(0), 160, 4, 1);
    CommandSpyTuplet* tuplet = Tuplet(first, last);
    tuplet->SetFlag(CScObject::kFlagSelected, true, false);
    CScSelect* selection = score.GetSelect();
    ASSERT_NE(selection, nullptr);
    const int code = MakeActionCode("ChKn");
    struct Case
    {
        int mode;
        CScStem* note;
        bool tupletSelected;
        int expected;
    };
    // The tuplet gets the command when three things hold: page or range mode, the note is its
    // first, and the tuplet is selected. Each row that expects 0 breaks exactly one of them.
    const QVector<Case> cases = {
        {0, first, true, 0}, {ScKind::kSelectObjectItem, first, true, 0},
        {ScKind::kSelectPageItem, first, true, 1},   {ScKind::kSelectRangeItem, first, true, 1},
        {ScKind::kSelectPageItem, last, true, 0},    {ScKind::kSelectRangeItem, first, false, 0},
    };
    for (const Case& c : cases) {
        tuplet->codes.clear();
        kit::PutSelectionInMode(selection, c.mode);
        // Set after the mode switch, so the row's value stands whatever the switch does to
        // selected objects.
        tuplet->SetFlag(CScObject::kFlagSelected, c.tupletSelected, false);
        c.note->SetAttribute(code, 0, nullptr);
        EXPECT_EQ(tuplet->codes.count(code), c.expected) << "mode " << c.mode;
    }
    kit::PutSelectionInMode(selection, 0);
}

TEST_P(NoteMovesTest, StaffSizeChangeScalesTheTupletsTheNoteStarts)
{
    CScStem* first = Chord(Bar(0), 0, 4, 1);
    CScStem* last = Chord(Bar(0), 160, 4, 1);
    CommandSpyTuplet* tuplet = Tuplet(first, last);
    tuplet->SetStartOffset(10, 40);
    tuplet->SetEndOffset(20, -20);
    tuplet->SetHeight(-60);
    tuplet->SetTextPosY(40);
    // Both sizes travel in one int, old * 1000 + new: 100075 goes from 100 to 75, a ratio of 0.75.
    int sizes = 100075;
    last->SetAttribute(MakeActionCode("ChSS"), 0, &sizes); // not its first note
    EXPECT_EQ(tuplet->GetStartOffset(), CMPoint(10, 40));
    EXPECT_EQ(tuplet->GetHeight(), -60);
    first->SetAttribute(MakeActionCode("ChSS"), 0, &sizes);
    // Only vertical values scale: y goes from 40 to 30 and the height from -60 to -45, while x
    // stays 10.
    EXPECT_EQ(tuplet->GetStartOffset(), CMPoint(10, 30));
    EXPECT_EQ(tuplet->GetEndOffset(), CMPoint(20, -15));
    EXPECT_EQ(tuplet->GetHeight(), -45);
    EXPECT_EQ(tuplet->GetTextPosY(), 30);
    // Without an old size there is no ratio: nothing changes (and nothing divides by 0).
    int noOldSize = 75;
    first->SetAttribute(MakeActionCode("ChSS"), 0, &noOldSize);
    EXPECT_EQ(tuplet->GetStartOffset(), CMPoint(10, 30));
    // A rest hands the command to the same handling.
    CScRest* rest = Rest(Bar(1), 0, 4);
    CScRest* restEnd = Rest(Bar(1), 160, 4);
    CommandSpyTuplet* restTuplet = Tuplet(rest, restEnd);
    restTuplet->SetStartOffset(0, 100);
    int half = 100050;
    rest->SetAttribute(MakeActionCode("ChSS"), 0, &half);
    EXPECT_EQ(restTuplet->GetStartOffset(), CMPoint(0, 50));
}

TEST_P(NoteMovesTest, DeletingAChordSetsTheVoiceStemsAgain)
{
    // Odd voices up, even ones down.
    score.GetHeadVoice()->SetAutoStemDirection(true);
    CScStem* gone = Chord(Bar(0), 0, 3, 2);
    CScStem* kept = Chord(Bar(0), 480, 3, 2);
    // The odd voice is needed: alone in the bar, voice 2 would follow its pitch, and step 37 lies
    // below the middle line, which gives an upward stem.
    Chord(Bar(0), 0, 1, 1);
    // Forces the stem up, against the rule for an even voice, so that the 2 found at the end can
    // come only from the deletion.
    kept->UpdateStemDirection(1, true);
    ASSERT_EQ(kept->GetAutoStemType(), 1);
    gone->SetAttribute(MakeActionCode("DelO"), 0, nullptr);
    EXPECT_EQ(kept->GetAutoStemType(), 2);
}

TEST_P(NoteMovesTest, LyricsAtTheNotesTimeAreCollectedToFollowIt)
{
    CScStem* chord = Chord(Bar(0), 480, 3, 1);
    auto* lyric = new CScLyricMsg(Bar(0));
    lyric->SetPosX(77);
    lyric->SetTimePosition(480);
    Bar(0)->AddSubObject(lyric);
    auto* elsewhere = new CScLyricMsg(Bar(0));
    elsewhere->SetTimePosition(0);
    Bar(0)->AddSubObject(elsewhere);

    QVector<CScBaseNote::LyricMove> moves;
    // A shift of 0 moves nothing, so no lyric is collected; a null list must be accepted too.
    chord->CollectLyricsAtTime(0, &moves);
    EXPECT_TRUE(moves.isEmpty());
    chord->CollectLyricsAtTime(30, nullptr);
    chord->CollectLyricsAtTime(30, &moves);
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves[0].lyric, lyric);
    // Each entry holds the lyric with its x and time, and the shift beside them. The x is compared
    // with GetPosX, not with the 77 set above.
    EXPECT_EQ(moves[0].x, lyric->GetPosX());
    EXPECT_EQ(moves[0].time, 480);
    EXPECT_EQ(moves[0].dx, 30);
}

// GoogleTest wants a distinct alphanumeric name for each value; the lambda supplies it, so a
// failure names its mode.
INSTANTIATE_TEST_SUITE_P(Modes, NoteMovesTest,
                         ::testing::Values(int(ApplicationMode::kNotation), int(ApplicationMode::kScan)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == ApplicationMode::kNotation ? "Notation" : "Scan";
                         });

class ScanNudgeTest : public NotesTest
{
};

// The scan layout keeps the x a note was found at: a nudge past a note of another voice puts the note after
// it in the bar, as a note found there would be.
TEST_F(ScanNudgeTest, ANudgePastAnotherVoiceSortsTheNoteAnew)
{
    ApplicationMode::Set(ApplicationMode::kScan);
    CScStem* moved = AddChord(Bar(0), 0, 3, {37});
    CScStem* other = AddChord(Bar(0), 0, 3, {37});
    other->SetVoice(2);
    moved->SetPosX(60);
    other->SetPosX(120);
    // Sorted first, so that the starting order is certain: 60 stands before 120, and the nudge to
    // 160 has to turn it round.
    Bar(0)->SortNotesByTime();
    ASSERT_LT(Bar(0)->GetSubObjectIndex(moved), Bar(0)->GetSubObjectIndex(other));
    EXPECT_EQ(moved->MoveBy(100, 0), 1);
    EXPECT_EQ(moved->GetPosX(), 160);
    // The times may come out equal; only the order in the bar has to change.
    EXPECT_GE(moved->GetTimePosition(), other->GetTimePosition());
    EXPECT_GT(Bar(0)->GetSubObjectIndex(moved), Bar(0)->GetSubObjectIndex(other));
}

class NotationNudgeTest : public NotesTest
{
};

// A grace note stands before its main note on the same onset, off its time slice to the left: a nudge keeps
// it there, a little further on, rather than putting it onto the main note.
TEST_F(NotationNudgeTest, AGraceNoteLeftOfItsOnsetKeepsItsPlaceBeforeIt)
{
    ApplicationMode::Set(ApplicationMode::kNotation);
    CScStem* grace = AddChord(Bar(0), 0, 4, {37});
    grace->SetGrace(true);
    CScStem* main = AddChord(Bar(0), 0, 3, {37});
    CScGuideBar* column = Bar(0)->GetSuperGuideBar();
    ASSERT_NE(column, nullptr);
    // The first onset stands off the start of the notes, as the space before the first note puts it.
    auto* slice = new CScTimeSlice(column);
    slice->SetTimePosition(0);
    column->AddSubObject(slice);
    slice->SetPosX(40);
    const int onset = column->GetPosXAtTime(0, 0);
    const int step = grace->GetStaffSize() / 5;
    ASSERT_GT(step, 0);
    // The grace note at the start of the notes, room for a nudge on before the onset.
    const int before = onset - column->GetNoteStart();
    // Makes sure that one step does not reach the onset; otherwise the grace note would land on
    // the main note and the test would prove nothing.
    ASSERT_GT(before, step);
    grace->SetTimeSliceOffsetX(static_cast<short>(-before));
    ASSERT_EQ(grace->GetPosX(), onset - before);
    ASSERT_EQ(main->GetPosX(), onset);

    // The first byte, 2, is a nudge to the right; the other seven are filled with 0.
    unsigned char right[8] = {2};
    grace->SetAttribute(MakeActionCode("NoEM"), 0, right);
    EXPECT_EQ(grace->GetTimePosition(), 0);
    // Still negative, so still left of the onset: with before 40 and step 20 the offset goes from
    // -40 to -20. The time and the main note must not change.
    EXPECT_EQ(grace->GetTimeSliceOffsetX(), step - before);
    EXPECT_EQ(grace->GetPosX(), onset - before + step);
    EXPECT_EQ(main->GetPosX(), onset);
}

} // namespace
