// Step-time note input at the caret, in a score with a part score beside it.
#include "ScoreWalksFixture.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/defaults/CScGraceNoteDefInfo.h"
#include "score/notes/CScRest.h"
#include "score/parts/CScPartScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QVector>

#include <algorithm>
#include <numeric>

namespace {

// Drives step-time note input against an eight-bar, two-staff score and a part score that mirrors
// its first staff. Type() turns a list of MIDI keys into the key table InsertNoteAtCaret() takes,
// and Notes() and KeysOf() read back what a bar then holds. What gets entered depends on shared
// state: the caret set by SetCaretBarAndTime() and the duration and beam held in cursor, so tests
// set these before they type. Undo is checked by comparing the action manager's count or position
// from before and after a step.
class NoteInputTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before a score is made. A failed ASSERT below returns
        // from SetUp(), and googletest then skips the test body, so tests can use part and cursor
        // without checking them.
        ScoreWalksTest::SetUp();
        score = MakeNewScore({"Flute", "Oboe"}, 8);
        part = score->CreatePartScore(0);
        ASSERT_NE(part, nullptr);
        // The edit status object is read as the input cursor right after this call, so the input
        // must be running first.
        score->GetEdit()->ResumeEdit();
        cursor = qobject_cast<CScStem*>(score->GetEditStatusObject());
        ASSERT_NE(cursor, nullptr);
        score->SetCaretBarAndTime(Bar(0), 0);
    }

    CScBar* Bar(int number, int staff = 0) { return score->GetStaffAt(staff)->GetBarAt(number); }

    // Enters the given keys as one step at the caret. Keys must lie in 0..127 because they index
    // the table; a key given twice sets the same flag, and an empty list passes a table with no
    // key set.
    void Type(const QVector<int>& keys)
    {
        QVector<char> table(128, 0);
        for (int key : keys)
            table[key] = 1;
        score->InsertNoteAtCaret(0, table.data(), table.size(), 0, false);
    }

    // Collects the chords and rests of a bar in the order of its sub-object chain and passes over
    // other objects, such as measure-repeat signs. Tests index the result, so they rely on that
    // order being the order in time.
    static QVector<CScBaseNote*> Notes(CScBar* bar)
    {
        QVector<CScBaseNote*> notes;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* note = qobject_cast<CScBaseNote*>(sub))
                notes.append(note);
        }
        return notes;
    }

    // Returns the MIDI keys of a chord in ascending order, so comparisons don't depend on how the
    // heads are linked. Anything that is not a CScStem, such as a rest, gives an empty list.
    static QVector<int> KeysOf(CScBaseNote* note)
    {
        QVector<int> keys;
        auto* chord = qobject_cast<CScStem*>(note);
        for (CScNoteHead* head = chord ? chord->GetFirstNoteHead() : nullptr; head;
             head = head->GetNextNoteHead())
            keys.append(head->GetMIDIKey());
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    std::unique_ptr<CScScore> score;
    // Plain pointers to objects obtained from score; the fixture doesn't delete them.
    CScPartScore* part = nullptr;
    CScStem* cursor = nullptr;
};

TEST_F(NoteInputTest, ThreeKeysGiveOneChordThatOneUndoRemovesInBothScores)
{
    // Taken after SetUp(), so that creating the part score can't count towards the one step
    // expected from the chord.
    const int stepsBefore = score->GetActionManager()->GetActionCount();
    Type({60, 64, 67});
    QVector<CScBaseNote*> notes = Notes(Bar(0));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0]->GetTimePosition(), 0);
    EXPECT_EQ(KeysOf(notes[0]), (QVector<int>{60, 64, 67}));
    EXPECT_EQ(score->GetActionManager()->GetActionCount(), stepsBefore + 1);
    // The caret stands behind the chord, whose first head is the input target.
    EXPECT_EQ(score->GetSettedCaretBar(), Bar(0));
    // The default cursor duration is a quarter, 480 ticks, so the caret is expected at the x
    // position of time 480 in the bar, not at the chord's own position.
    EXPECT_EQ(score->GetCaretTimeSlice(true), Bar(0)->GetSuperGuideBar()->GetPosXAtTime(480, 0));
    EXPECT_EQ(score->GetEditTarget(), static_cast<CScStem*>(notes[0])->GetFirstNoteHead());
    // The part score has the same chord.
    CScBar* partBar = part->GetStaffAt(0)->GetBarAt(0);
    ASSERT_EQ(Notes(partBar).size(), 1);
    EXPECT_EQ(KeysOf(Notes(partBar)[0]), (QVector<int>{60, 64, 67}));
    // Equal keys alone would also fit an unrelated chord; this checks that the two chords are
    // linked as counterparts.
    EXPECT_EQ(FindSameObjectInScore(part, notes[0]), Notes(partBar)[0]);

    score->Undo();
    EXPECT_TRUE(Notes(Bar(0)).isEmpty());
    EXPECT_TRUE(Notes(part->GetStaffAt(0)->GetBarAt(0)).isEmpty());
}

// A note or rest clicked into a bar from the palette is the same step as one typed at the caret.
TEST_F(NoteInputTest, AClickFromThePaletteIsOneStepThatReachesThePartScoreAndOneUndoTakesBack)
{
    struct Row
    {
        const char* name;
        bool rest;
        // Note types halve in length as the number rises: 1 is a whole of 1920 ticks, 3 a quarter
        // of 480, 6 a 32nd of 60. That is 1920 >> (type - 1).
        unsigned char type;
    } const rows[] = {{"quarter note", false, 3}, {"32nd rest", true, 6}};
    for (const Row& row : rows) {
        CScEdit* edit = score->GetEdit();
        // SetUp() leaves the input running, and the first row resumes it again. Ending it here
        // starts both rows from the same state.
        edit->EndEdit(false);
        CScBaseNote* placing = nullptr;
        if (row.rest) {
            // A rest to place comes from BeginCreateObject(), while a note uses the cursor that
            // resumed input provides. Both end up in placing and go through the same click.
            placing = qobject_cast<CScRest*>(edit->BeginCreateObject(&CScRest::staticMetaObject));
        } else {
            edit->ResumeEdit();
            placing = qobject_cast<CScStem*>(score->GetEditStatusObject());
        }
        ASSERT_NE(placing, nullptr) << row.name;
        placing->SetNoteDuration(row.type, 0);
        placing->SetVoice(1);
        CScBar* bar = Bar(1);
        CScBar* partBar = part->GetStaffAt(0)->GetBarAt(1);
        const int staffHeight = bar->GetStaff()->GetStaffHeightPt(bar->GetBarNo());
        // Page coordinates of the click: halfway across the bar and two staff heights from its
        // origin in the negative y direction.
        QPoint at = bar->GetPositionOnPages() + CMPoint(bar->GetBarRealWidth() / 2, -2 * staffHeight);
        const int steps = score->GetActionManager()->GetPosition();

        EXPECT_TRUE(score->MouseDown(nullptr, &at, 0)) << row.name;
        for (CScBar* each : {bar, partBar}) {
            const QVector<CScBaseNote*> notes = Notes(each);
            // Looks for a match among all notes of the bar, because the click may leave more than
            // the placed object there. The match needs both the right class and the right type.
            const bool placed = std::any_of(notes.begin(), notes.end(), [&](CScBaseNote* note) {
                return (qobject_cast<CScRest*>(note) != nullptr) == row.rest &&
                       note->GetNoteType() == row.type;
            });
            EXPECT_TRUE(placed) << row.name << (each == bar ? " in the score" : " in the part score");
        }
        EXPECT_EQ(score->GetActionManager()->GetPosition(), steps + 1) << row.name;

        score->Undo();
        // The whole bar must be empty, so anything the click added besides the placed object has
        // to go with the same undo.
        EXPECT_TRUE(Notes(bar).isEmpty()) << row.name;
        EXPECT_TRUE(Notes(partBar).isEmpty()) << row.name;
    }
}

TEST_F(NoteInputTest, NotesFollowEachOtherAndTheScanLayoutTakesNone)
{
    Type({60});
    Type({62});
    QVector<CScBaseNote*> notes = Notes(Bar(0));
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes[1]->GetTimePosition(), 480);
    EXPECT_EQ(KeysOf(notes[1]), QVector<int>{62});

    // The mode changes only after two notes went in through the same call, so the count staying at
    // 2 is due to the mode and not to a caret that can't take notes.
    ApplicationMode::Set(ApplicationMode::kScan);
    Type({64});
    EXPECT_EQ(Notes(Bar(0)).size(), 2);
}

// Input uses the cursor object itself while it works, so its parent, voice, time and x position
// are recorded first and compared after three outcomes: a chord made, a repeated key and an empty
// key table.
TEST_F(NoteInputTest, TheBorrowedCursorIsGivenBackOnEveryPath)
{
    CScObject* parent = cursor->GetSuperObject();
    cursor->SetVoice(3);
    // 77 is neither the caret's time 0 nor the 480 behind the quarter, so a time left over from
    // the input would show.
    cursor->SetTimePosition(77);
    const int x = cursor->GetBasePosX();
    Type({60}); // a chord is made
    // The first chord moved the caret on; it has to go back to time 0 for the next call to meet
    // that chord.
    score->SetCaretBarAndTime(Bar(0), 0);
    Type({60}); // the same step at the same time: no chord
    Type({});   // nothing to enter
    EXPECT_EQ(cursor->GetSuperObject(), parent);
    EXPECT_EQ(cursor->GetVoice(), 3);
    EXPECT_EQ(cursor->GetStoredTimePosition(), 77);
    EXPECT_EQ(cursor->GetBasePosX(), x);
    EXPECT_EQ(score->GetEditStatusObject(), cursor);
}

// One row for GetInputPitch(): a key before the caret, a pitch class 0..11 counted from C, and the
// MIDI key expected.
struct PitchCase
{
    int previousKey; // -1: no chord before the caret
    int pitchClass;
    int expected;
};

class InputPitchTest : public NoteInputTest, public ::testing::WithParamInterface<PitchCase>
{
};

TEST_P(InputPitchTest, TheTypedPitchClassTakesTheOctaveNearestThePreviousChord)
{
    const PitchCase& c = GetParam();
    // With -1 the caret stays where SetUp() put it, at the start of the empty first bar. Otherwise
    // a chord at time 0 and the caret at 480 make that chord the previous one.
    if (c.previousKey >= 0) {
        CScStem* chord = AddChord(Bar(1), 0);
        chord->GetFirstNoteHead()->SetMIDIKey(static_cast<unsigned char>(c.previousKey));
        score->SetCaretBarAndTime(Bar(1), 480);
    }
    EXPECT_EQ(score->GetInputPitch(c.pitchClass), c.expected);
}

// After 62, class 0 gives 60 (2 away) rather than 72 (10 away); after 60, class 7 gives 55 (5
// down) rather than 67 (7 up). After 127, class 11 gives 119, since 131 is beyond the MIDI range.
// With no previous chord, class 9 gives 69, which is 60 + 9.
INSTANTIATE_TEST_SUITE_P(Pitches, InputPitchTest,
                         ::testing::Values(PitchCase{62, 0, 60}, PitchCase{62, 11, 59},
                                           PitchCase{127, 11, 119}, PitchCase{-1, 9, 69},
                                           PitchCase{60, 7, 55}, PitchCase{64, 5, 65}));

TEST_F(NoteInputTest, ANoteAfterTheLastBarsLastNoteAppendsABarFirst)
{
    // Four quarters of 480 ticks fill the last bar's 1920. The bar count must stay at 8 through
    // the fourth note, so filling a bar doesn't append one; the fifth note does.
    score->SetCaretBarAndTime(Bar(7), 0);
    for (int key : {60, 62, 64})
        Type({key});
    EXPECT_EQ(score->GetBarCount(), 8);
    Type({65}); // fills the last bar
    EXPECT_EQ(score->GetBarCount(), 8);
    // The last system's bars fill its width before the append, with the new bar, and again after its undo,
    // at the widths they had.
    auto* system = qobject_cast<CScSystem*>(Bar(7)->GetSuperObjectOfKind(ScKind::kSystem));
    ASSERT_NE(system, nullptr);
    // Reads the widths anew at each call, from the bars that belong to system at that moment, so
    // the same lambda serves before the append, after it and after the undo.
    const auto widthsOfLastSystem = [&] {
        QVector<int> widths;
        for (int b = 0; b < score->GetBarCount(); ++b) {
            if (Bar(b)->GetSuperObjectOfKind(ScKind::kSystem) == system)
                widths.append(score->GetPartList()->GetGuideBarAt(b)->GetViewWidth());
        }
        return widths;
    };
    const QVector<int> widthsBefore = widthsOfLastSystem();
    // A fatal check, because the later sums mean nothing unless the bars filled the system to
    // begin with.
    ASSERT_EQ(std::accumulate(widthsBefore.begin(), widthsBefore.end(), 0), system->GetWidth());
    const int steps = score->GetActionManager()->GetPosition();
    Type({67});
    EXPECT_EQ(score->GetBarCount(), 9);
    const QVector<int> widthsAppended = widthsOfLastSystem();
    // One more width in the same system shows that the new bar joined it instead of opening
    // another system.
    EXPECT_EQ(widthsAppended.size(), widthsBefore.size() + 1);
    EXPECT_EQ(std::accumulate(widthsAppended.begin(), widthsAppended.end(), 0), system->GetWidth());
    EXPECT_EQ(part->GetBarCount(), 9);
    // The new bar is its own undo step before the note's.
    EXPECT_EQ(score->GetActionManager()->GetActionCount(), steps + 2);
    ASSERT_EQ(Notes(Bar(8)).size(), 1);
    EXPECT_EQ(KeysOf(Notes(Bar(8))[0]), QVector<int>{67});
    // Steps come back in reverse order: the first undo takes the note and leaves bar 8 in place,
    // so Bar(8) can still be read; the second removes the bar.
    score->Undo();
    EXPECT_TRUE(Notes(Bar(8)).isEmpty());
    score->Undo();
    EXPECT_EQ(score->GetBarCount(), 8);
    EXPECT_EQ(part->GetBarCount(), 8);
    EXPECT_EQ(widthsOfLastSystem(), widthsBefore);
}

TEST_F(NoteInputTest, ARestAfterTheInputTargetFillsTheBarButNotPastItsEnd)
{
    // The quarter ends at 480 and leaves 1920 - 480 = 1440 ticks, which is a half (960) plus one
    // dot (480): type 2 with one dot.
    Type({60});
    EXPECT_TRUE(score->InsertRestAfterEditTarget());
    QVector<CScBaseNote*> notes = Notes(Bar(0));
    ASSERT_EQ(notes.size(), 2);
    auto* rest = qobject_cast<CScRest*>(notes[1]);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->GetTimePosition(), 480);
    // The dotted half that fills the bar after the quarter.
    EXPECT_EQ(rest->GetNoteType(), 2);
    EXPECT_EQ(rest->GetDotCount(), 1);
    EXPECT_EQ(score->GetEditTarget(), rest);
    EXPECT_EQ(Notes(part->GetStaffAt(0)->GetBarAt(0)).size(), 2);

    // After a note that fills its bar there is nothing to fill.
    score->SetCaretBarAndTime(Bar(2), 0);
    // Type 1 is a whole note of 1920 ticks, so it ends exactly at the bar's end and the call must
    // return false without adding an undo step.
    cursor->SetNoteDuration(1, 0);
    Type({60});
    const int steps = score->GetActionManager()->GetPosition();
    EXPECT_FALSE(score->InsertRestAfterEditTarget());
    EXPECT_EQ(Notes(Bar(2)).size(), 1);
    EXPECT_EQ(score->GetActionManager()->GetActionCount(), steps);
}

// A beam command chosen for the next note waits in the cursor; a rest entered next carries it out as a typed
// chord would: here it joins the eighths before it, which its beat alone would not.
TEST_F(NoteInputTest, ARestAtTheCaretCarriesTheBeamCommandTheCursorHolds)
{
    score->GetGraceDefInfo()->SetRestBeamConnect(true);
    cursor->SetNoteDuration(4, 0);
    Type({60});
    Type({62});
    constexpr unsigned char kBeamWithPrevious = 4;
    // Set after both eighths are in, so that the rest is the next entry to use it. The rest starts
    // at 480, on the second beat, while the eighths at 0 and 240 lie in the first.
    cursor->SetLeftBeam(kBeamWithPrevious, 0);
    score->InsertRestAtCaret();
    QVector<CScBaseNote*> notes = Notes(Bar(0));
    ASSERT_EQ(notes.size(), 3);
    ASSERT_NE(qobject_cast<CScRest*>(notes[2]), nullptr);
    // Must hold before the comparison below, which would also pass if neither object had a beam.
    ASSERT_NE(notes[0]->GetBeam(), nullptr);
    EXPECT_EQ(notes[2]->GetBeam(), notes[0]->GetBeam());
}

// Short notes typed one after another each start where the one before ends, though the caret's slice lies
// closer to the note before than a snap reaches.
TEST_F(NoteInputTest, ShortNotesTypedInARowFollowEachOther)
{
    const struct
    {
        unsigned char type;
        int ticks;
    } cases[] = {{4, 240}, {5, 120}, {6, 60}};
    // Each case gets an empty bar of its own, 3 to 5, so the times read back belong to that case
    // alone.
    int bar = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type));
        score->SetCaretBarAndTime(Bar(bar), 0);
        cursor->SetNoteDuration(c.type, 0);
        // The first two keys are equal on purpose: a repeated key must still give a new chord,
        // since it starts later. For eighths the starts are 0, 240, 480 and 720.
        for (int key : {65, 65, 67, 65})
            Type({key});
        QVector<int> times;
        for (CScBaseNote* note : Notes(Bar(bar)))
            times.append(note->GetTimePosition());
        EXPECT_EQ(times, (QVector<int>{0, c.ticks, 2 * c.ticks, 3 * c.ticks}));
        // The part score repeats each step at the same times.
        QVector<int> partTimes;
        for (CScBaseNote* note : Notes(part->GetStaffAt(0)->GetBarAt(bar)))
            partTimes.append(note->GetTimePosition());
        EXPECT_EQ(partTimes, times);
        ++bar;
    }
}

// The rest after a short note starts where the note ends, also at a time no other note of the column has yet,
// and the note stays.
TEST_F(NoteInputTest, ARestAfterAShortNoteStartsWhereItEndsAndKeepsIt)
{
    struct Case
    {
        unsigned char type;
        int restTime;
        unsigned char restType, restDots;
    };
    // 1800, 1680 and 1860 ticks left: a double-dotted half (1680) each time.
    const Case cases[] = {{5, 120, 2, 2}, {4, 240, 2, 2}, {6, 60, 2, 2}};
    int bar = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type));
        score->SetCaretBarAndTime(Bar(bar), 0);
        cursor->SetNoteDuration(c.type, 0);
        Type({65});
        ASSERT_TRUE(score->InsertRestAfterEditTarget());
        QVector<CScBaseNote*> notes = Notes(Bar(bar));
        // Just the note and one rest are expected. After the 16th, 1800 - 1680 = 120 ticks stay
        // without a rest.
        ASSERT_EQ(notes.size(), 2);
        EXPECT_EQ(KeysOf(notes[0]), QVector<int>{65});
        EXPECT_EQ(notes[0]->GetTimePosition(), 0);
        auto* rest = qobject_cast<CScRest*>(notes[1]);
        ASSERT_NE(rest, nullptr);
        EXPECT_EQ(rest->GetTimePosition(), c.restTime);
        EXPECT_EQ(rest->GetNoteType(), c.restType);
        EXPECT_EQ(rest->GetDotCount(), c.restDots);
        QVector<CScBaseNote*> partNotes = Notes(part->GetStaffAt(0)->GetBarAt(bar));
        ASSERT_EQ(partNotes.size(), 2);
        EXPECT_EQ(partNotes[1]->GetTimePosition(), c.restTime);
        ++bar;
    }
}

// Kind 1 is the two-bar sign, so the caret goes from bar 4 to bar 6, past the second bar the sign
// covers.
TEST_F(NoteInputTest, ATwoBarRepeatSignLeavesTheCaretTwoBarsOn)
{
    score->SetCaretBarAndTime(Bar(4), 0);
    score->InsertMeasureRepeat(1);
    ASSERT_NE(score->GetSettedCaretBar(), nullptr);
    EXPECT_EQ(score->GetSettedCaretBar()->GetBarNo(), 6);
    auto* sign = qobject_cast<CScMeasReprizeMsg*>(Bar(4)->GetFirstSubObject());
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->GetKind(), 1);
    // One tick before the end of the 1920-tick bar.
    EXPECT_EQ(sign->GetTimePosition(), 1919);
    ASSERT_NE(part->GetStaffAt(0)->GetBarAt(4)->GetFirstSubObject(), nullptr);
    EXPECT_TRUE(part->GetStaffAt(0)->GetBarAt(4)->GetFirstSubObject()->IsKindOf(ScKind::kMeasReprize));

    // A second sign of the same kind is refused without an undo step.
    score->SetCaretBarAndTime(Bar(4), 0);
    const int steps = score->GetActionManager()->GetPosition();
    score->InsertMeasureRepeat(1);
    EXPECT_EQ(score->GetActionManager()->GetActionCount(), steps);
    EXPECT_EQ(Bar(4)->GetSubObjectCount(), 1);
}

TEST_F(NoteInputTest, TypingOutsideNoteInputReplacesTheSelectedChordInOneStep)
{
    // SetUp() leaves the input running, and the replacement is tested with it ended and a chord
    // selected.
    score->GetEdit()->EndEdit(false);
    CScStem* chord = AddChord(Bar(1), 0, {2, 4, 6});
    CScStem* next = AddChord(Bar(1), 480, {2});
    CScNoteHead* tied = nullptr;
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        // Picks the head with the same key as the next chord's single head, so that the tie joins
        // equal pitches.
        if (head->GetMIDIKey() == next->GetFirstNoteHead()->GetMIDIKey())
            tied = head;
    }
    ASSERT_NE(tied, nullptr);
    ASSERT_NE(tied->ToggleTieToNext(false), nullptr);
    score->GetSelect()->SelectObject(chord, 0, false);
    score->SetCaretBarAndTime(Bar(1), 0);
    const int steps = score->GetActionManager()->GetPosition();
    Type({62});
    EXPECT_EQ(score->GetActionManager()->GetActionCount(), steps + 1);
    // The same chord object is read after typing, so the replacement must change its heads in
    // place and not put a new CScStem in the bar.
    ASSERT_EQ(chord->GetNoteHeadCount(), 1);
    EXPECT_EQ(chord->GetFirstNoteHead()->GetMIDIKey(), 62);
    EXPECT_EQ(chord->GetFirstNoteHead()->GetTieCount(), 0);
    // The tie must be gone at its far end too; a count left here would refer to a head that was
    // replaced.
    EXPECT_EQ(next->GetFirstNoteHead()->GetTieCount(), 0);
}

TEST_F(NoteInputTest, ANoteEnteredUnderThePartScoresLongRestCutsItsBarOut)
{
    CScPartList* parts = part->GetPartList();
    ASSERT_EQ(parts->GetGuideBarAt(0)->GetLongRestBarCount(), 8); // the empty part is one long rest
    score->SetCaretBarAndTime(Bar(3), 0);
    Type({60});
    // The eight bars split into 3 before the note (0 to 2), the note's own bar 3, and 4 after it
    // (4 to 7).
    EXPECT_EQ(parts->GetGuideBarAt(0)->GetLongRestBarCount(), 3);
    EXPECT_EQ(parts->GetGuideBarAt(3)->GetLongRestBarCount(), 0);
    EXPECT_TRUE(parts->GetGuideBarAt(3)->IsVisible());
    EXPECT_EQ(parts->GetGuideBarAt(4)->GetLongRestBarCount(), 4);
    ASSERT_EQ(Notes(part->GetStaffAt(0)->GetBarAt(3)).size(), 1);
    EXPECT_EQ(Notes(part->GetStaffAt(0)->GetBarAt(3))[0]->GetTimePosition(), 0);
}

// Here the full score's rest over bars 2 to 5 goes away entirely, unlike the part score's, which
// is only cut.
TEST_F(NoteInputTest, ANoteEnteredUnderTheFullScoresMultiBarRestEndsItInTheSameStep)
{
    CScPartList* parts = score->GetPartList();
    parts->MakeLongRest(parts->GetGuideBarAt(2), 4, true, true);
    ASSERT_EQ(parts->GetGuideBarAt(2)->GetLongRestBarCount(), 4);
    ASSERT_FALSE(parts->GetGuideBarAt(4)->IsVisible());
    score->GetEdit()->ResumeEdit();
    // Column 2 carries the rest and column 4 is hidden under it; a note in either must end it. The
    // undo at the end of each pass restores the rest for the next one.
    for (int column : {2, 4}) {
        SCOPED_TRACE(column);
        score->SetCaretBarAndTime(Bar(column), 0);
        Type({60});
        ASSERT_EQ(Notes(Bar(column)).size(), 1);
        EXPECT_EQ(parts->GetGuideBarAt(2)->GetLongRest(), nullptr);
        for (int i = 2; i < 6; ++i) {
            EXPECT_TRUE(parts->GetGuideBarAt(i)->IsVisible()) << i;
            EXPECT_FALSE(parts->GetGuideBarAt(i)->IsLongRestBar()) << i;
        }
        // One undo takes the note and gives the rest back.
        score->GetActionManager()->Undo();
        EXPECT_EQ(Notes(Bar(column)).size(), 0u);
        EXPECT_EQ(parts->GetGuideBarAt(2)->GetLongRestBarCount(), 4);
        EXPECT_FALSE(parts->GetGuideBarAt(4)->IsVisible());
    }
}

TEST_F(NoteInputTest, ANoteThatWouldReachPastTheBarsEndIsCutThere)
{
    // 1440 leaves 480 ticks of the bar, so the half of 960 is shortened to a quarter, type 3, and
    // nothing is carried into bar 2.
    score->SetCaretBarAndTime(Bar(1), 1440);
    cursor->SetNoteDuration(2, 0); // a half on the last beat
    Type({60});
    QVector<CScBaseNote*> notes = Notes(Bar(1));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0]->GetTimePosition(), 1440);
    EXPECT_EQ(notes[0]->GetNoteType(), 3);
    EXPECT_TRUE(Notes(Bar(2)).isEmpty());
}

} // namespace

// Ending the note input takes the caret's target away: the bar that showed it is drawn again, or the mark
// of the target stays on the screen after the input has ended.
TEST_F(NoteInputTest, EndingTheInputRedrawsTheBarOfTheTargetItLeaves)
{
    Type({60});
    CScObject* target = score->GetEditTarget();
    ASSERT_NE(target, nullptr);
    auto* bar = qobject_cast<CScBar*>(target->GetSuperObjectOfKind(ScKind::kBar));
    ASSERT_NE(bar, nullptr);
    CMRect barRect = bar->GetTotalBoundRect();
    // The bound rectangle is relative to the bar, while the refresh rectangle is in page
    // coordinates, so it has to be moved before the two can be compared.
    barRect.OffsetRect(bar->GetPositionOnPages());
    // An empty rectangle would make the final check say nothing about the redraw.
    ASSERT_FALSE(barRect.IsRectEmpty());
    score->SetAbleToRefresh(true);
    // Resets the refresh area after typing, so that what is read below comes from EndEdit() and
    // not from drawing the note.
    score->SetRefreshRect(nullptr);

    score->GetEdit()->EndEdit(true);
    EXPECT_EQ(score->GetEditTarget(), nullptr);
    const CMRect refresh = score->GetRefreshRect();
    EXPECT_TRUE(refresh.contains(barRect)) << "the bar of the left target is not drawn again";
}
