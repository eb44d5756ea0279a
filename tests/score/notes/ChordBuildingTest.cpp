/*
 * Builds chords on the fixture's staves and changes them by adding tones, copying heads, tying,
 * slurring, sizing, hiding and splitting, then compares the heads and the bar's contents with what
 * is expected. Edits arrive as direct calls, as attribute codes sent to the chord or to one of its
 * heads, or as completions that repeat an edit. Codes that carry more than one value pass a record
 * by address, so the layout of the records declared here matters. Commands sent through several
 * heads share their chord's applied mark, which keeps them to one effect until it is cleared.
 */
#include "NotesFixture.h"

#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTremolo.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/parts/CScPart.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"

#include <cstring>

namespace {

class ChordBuildingTest : public NotesTest
{
protected:
    // Lists the heads in chord order, which runs from the top down: a chord built from 37 and 41
    // gives 41, 37.
    static QVector<int> Steps(CScStem* chord)
    {
        QVector<int> steps;
        for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
            steps.append(head->GetDiat());
        return steps;
    }
    // Returns an empty list when the bar holds no T, so tests check the size before they call
    // first().
    template <class T> static QVector<T*> InBar(CScBar* bar)
    {
        QVector<T*> found;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            if (auto* object = qobject_cast<T*>(sub))
                found.append(object);
        return found;
    }
    // The records the property panels send: the degree record and the interval record with their collect
    // byte and list of new heads.
    struct DegreeRecord
    {
        unsigned char degree = 0;
        unsigned char accidental = 0;
        // The padding is part of the format: it puts collect at byte 8 and, with pad2, list at
        // byte 16. The receiver gets only an untyped pointer, so moving a field would make it read
        // the wrong bytes.
        unsigned char pad[6] = {};
        unsigned char collect = 0;
        unsigned char pad2[7] = {};
        QVector<CScNoteHead*>* list = nullptr;
    };
    // Three padding bytes put quality at 4, size at 8 and octaves at 12; collect follows at 16,
    // and pad2 brings list to 24.
    struct IntervalRecord
    {
        unsigned char up = 0;
        unsigned char pad[3] = {};
        qint32 quality = 0;
        qint32 size = 0;
        qint32 octaves = 0;
        unsigned char collect = 0;
        unsigned char pad2[7] = {};
        QVector<CScNoteHead*>* list = nullptr;
    };
};

TEST_F(ChordBuildingTest, ADegreeIsAddedAtTheNearestStepOfItsScaleDegreeAboveTheTopHead)
{
    // Stops the build if an edit to the record shifts the two fields that follow the padding.
    static_assert(offsetof(DegreeRecord, collect) == 8 && offsetof(DegreeRecord, list) == 16);
    struct Case
    {
        // A step's degree is its remainder by 7. Step 37 has degree 2, so asking for degree 2 must
        // go past the head itself to 44, while degree 0 is first met at 42.
        int nTop;
        unsigned char nDegree;
        int nAdded;
    } const cases[] = {
        {37, 2, 44}, // the top head's own degree: an octave higher
        {37, 3, 38},
        {37, 0, 42},
        {35, 6, 41},
    };
    for (const Case& c : cases) {
        // The lower head, four steps down, would lead to other results if the search started from
        // it: from 33, degree 2 is first met at 37.
        CScStem* chord = AddChord(Bar(0), 0, 3, {c.nTop - 4, c.nTop});
        QVector<CScNoteHead*> made;
        DegreeRecord record;
        record.degree = c.nDegree;
        record.collect = 1;
        record.list = &made;
        chord->SetAttribute(MakeActionCode("CTDo"), 0, &record);
        ASSERT_EQ(made.size(), 1) << c.nTop << " " << int(c.nDegree);
        EXPECT_EQ(made.first()->GetDiat(), c.nAdded);
        EXPECT_EQ(chord->GetFirstNoteHead(), made.first()) << "the new head is the top of the chord";
        EXPECT_EQ(made.first()->GetMIDIKey(), CScNoteHead::CalcMIDIKeyOf(static_cast<short>(c.nAdded), 0));
        // Clears the place at time 0, where the next case puts its chord.
        chord->Delete(false);
    }
    // Without the collect byte nothing is listed; the head is still added.
    CScStem* chord = AddChord(Bar(1), 0, 3, {37});
    QVector<CScNoteHead*> made;
    DegreeRecord record;
    // From step 37 the next step of degree 4 is 39. The list is set but collect stays 0, which
    // shows that the byte decides and not the pointer.
    record.degree = 4;
    record.list = &made;
    chord->SetAttribute(MakeActionCode("CTDo"), 0, &record);
    EXPECT_TRUE(made.isEmpty());
    EXPECT_EQ(Steps(chord), (QVector<int>{39, 37}));
}

TEST_F(ChordBuildingTest, AnIntervalToneIsCopiedFromTheOuterHeadOnItsSide)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {35, 37});
    // An unusual velocity on the top head alone shows which head the new tone was copied from.
    chord->GetFirstNoteHead()->SetVelocity(90);
    QVector<CScNoteHead*> made;
    IntervalRecord record;
    record.up = 1;
    // The size counts steps, not the musical name of the interval: 2 takes the top head from 37 to
    // 39.
    record.size = 2;
    record.collect = 1;
    record.list = &made;
    chord->SetAttribute(MakeActionCode("CTCh"), 0, &record);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.first()->GetDiat(), 39);
    EXPECT_EQ(made.first()->GetVelocity(), 90) << "copied from the top head";

    // Downwards the lowest head is the starting point: no steps and one octave take 35 to 28. The
    // list still holds the first tone, so its size grows to 2.
    record.up = 0;
    record.size = 0;
    record.octaves = 1;
    chord->SetAttribute(MakeActionCode("CTCh"), 0, &record);
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(Steps(chord), (QVector<int>{39, 37, 35, 28}));
    EXPECT_EQ(chord->AddChordToneByInterval(nullptr), nullptr);
}

TEST_F(ChordBuildingTest, CodesForAnotherVoiceChangeNothing)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {37});
    chord->SetVoice(1);
    qint32 bracket = 2;
    // The second argument names the voice addressed. The chord is in voice 1, so 2 passes it by
    // with a result of 0, while 1 reaches it below; the other tests send 0, which is not tied to a
    // voice.
    EXPECT_EQ(chord->SetAttribute(MakeActionCode("BRAC"), 2, &bracket), 0);
    EXPECT_EQ(chord->GetBracketKind(), 0);
    DegreeRecord record;
    record.degree = 3;
    chord->SetAttribute(MakeActionCode("CTDo"), 2, &record);
    EXPECT_EQ(chord->GetNoteHeadCount(), 1);
    chord->SetAttribute(MakeActionCode("BRAC"), 1, &bracket);
    EXPECT_EQ(chord->GetBracketKind(), 2);
}

TEST_F(ChordBuildingTest, TheChordTakesTheBracketsOverFromItsHeads)
{
    CScStem* single = AddChord(Bar(0), 0, 3, {37});
    single->GetFirstNoteHead()->SetBracketKind(3);
    EXPECT_EQ(single->GetBracketKind(), 3) << "a single head's brackets are the chord's";
    CScStem* chord = AddChord(Bar(1), 0, 3, {37, 41});
    chord->GetFirstNoteHead()->SetBracketKind(3);
    // With two heads the brackets of one of them belong to that head and are not reported as the
    // chord's.
    EXPECT_EQ(chord->GetBracketKind(), 0);

    qint32 bracket = 0x101; // only the low byte counts
    chord->SetAttribute(MakeActionCode("BRAC"), 0, &bracket);
    EXPECT_EQ(chord->GetBracketKind(), 1);
    // Giving the chord brackets takes away the 3 set on its top head, so the two are not both in
    // force.
    EXPECT_EQ(chord->GetFirstNoteHead()->GetBracketKind(), 0);
}

TEST_F(ChordBuildingTest, GraceChordsShrinkTheirHeadsAndNewValuesResetPlayedLengths)
{
    CScStem* chord = AddChord(Bar(0), 0, 4, {37, 41});
    const int zoom = score.GetGraceDefInfo()->GetGraceNoteZoom();
    // The zoom must lie strictly between 0 and 100, or a grace size could not be told from the
    // normal size checked after the reset.
    ASSERT_GT(zoom, 0);
    ASSERT_LT(zoom, 100);
    chord->SetGrace(true);
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
        EXPECT_EQ(head->GetSizePercent(), zoom);
    EXPECT_EQ(chord->GetSizePercent(), zoom);
    chord->SetGrace(false);
    EXPECT_EQ(chord->GetSizePercent(), 100);

    CScStem* played = AddChord(Bar(1), 0, 3, {37});
    played->GetFirstNoteHead()->SetRealDurRatio(60);
    // Type 3 without dots is what the chord already has, so the ratio of 60 stays; the change to
    // type 4 below is a real one and puts it back to 100.
    played->SetNoteType(3, 0);
    EXPECT_EQ(played->GetFirstNoteHead()->GetRealDurRatio(), 60) << "an unchanged value keeps it";
    ASSERT_EQ(played->ChangeDuration(4, 0, true), 1);
    EXPECT_EQ(played->GetFirstNoteHead()->GetRealDurRatio(), 100);
}

TEST_F(ChordBuildingTest, TiesJoinHeadsOfEqualKeysInTheNextChordAndToggleOff)
{
    CScStem* a = AddChord(Bar(0), 1440, 3, {35, 37});
    CScStem* b = AddChord(Bar(1), 0, 3, {37, 39}); // across the bar line
    // The heads of a are 37 and 35 from the top, those of b 39 and 37. Only 37 occurs in both, so
    // the top head of a must be tied to the second head of b.
    a->TieToNextChord(false);
    CScNoteHead* tied = a->GetNoteHead(1); // step 35 is the lower head: no partner
    // This local hides the fixture's staff of the same name for the rest of the test.
    CScNoteHead* upper = a->GetNoteHead(0);
    ASSERT_EQ(upper->GetDiat(), 37);
    ASSERT_EQ(upper->GetTieCount(), 1);
    EXPECT_EQ(upper->GetTie(0)->GetEndNoteHead(), b->GetNoteHead(1));
    EXPECT_EQ(tied->GetTieCount(), 0);

    a->TieToNextChord(false);
    EXPECT_EQ(upper->GetTieCount(), 1) << "an existing tie is kept without toggle";
    a->TieToNextChord(true);
    EXPECT_EQ(upper->GetTieCount(), 0);
}

TEST_F(ChordBuildingTest, ASlurJoinsChordsOfOneVoiceAndStaffAndIsSelectedWithThem)
{
    CScStem* a = AddChord(Bar(0), 0, 3, {37});
    CScStem* b = AddChord(Bar(0), 480, 3, {39});
    CScStem* other = AddChord(Bar(0), 960, 3, {39});
    other->SetVoice(2);
    CScStem* below = AddChord(Bar(0, lower), 960, 3, {30});
    // Both refusals return null: the first target differs in voice, the second in staff.
    EXPECT_EQ(a->AddSlurTo(other), nullptr);
    EXPECT_EQ(a->AddSlurTo(below), nullptr);
    CScSlur* slur = a->AddSlurTo(b);
    ASSERT_TRUE(slur);
    EXPECT_EQ(slur->GetStartStem(), a);
    EXPECT_EQ(a->GetSlurCount(), 1);

    // Selecting the chord where the slur starts is enough to take the slur along, and deselecting
    // it lets the slur go.
    a->SetSelected(true);
    EXPECT_TRUE(slur->IsSelected());
    a->SetSelected(false);
    EXPECT_FALSE(slur->IsSelected());
    // In this mode a selection covers just the object picked, so the same call must no longer
    // reach the slur.
    kit::PutSelectionInMode(score.GetSelect(), ScKind::kSelectObjectItem);
    a->SetSelected(true);
    EXPECT_FALSE(slur->IsSelected()) << "single objects are picked alone";
}

TEST_F(ChordBuildingTest, ANoteMarkKeepsTheDynamicAtTheChordsTimeAndMarksCanBeCleared)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {37});
    chord->ToggleDynamic(5);
    // Ends the dynamic's command, so that the mark found at the end of this block could only come
    // from the note mark.
    chord->SetCommandApplied(false);
    ASSERT_EQ(InBar<CScDynamicMsg>(Bar(0)).size(), 1);
    qint16 kind = 31;
    chord->SetAttribute(MakeActionCode("Mnmk"), 0, &kind);
    EXPECT_EQ(chord->GetNoteMarks().size(), 1);
    ASSERT_EQ(InBar<CScDynamicMsg>(Bar(0)).size(), 1);
    EXPECT_EQ(InBar<CScDynamicMsg>(Bar(0)).first()->GetDynamicKind(), 5);
    EXPECT_FALSE(chord->GetFlag(CScStem::kFlagCommandApplied));

    chord->SetAttribute(MakeActionCode("Nmcl"), 0, nullptr);
    EXPECT_TRUE(chord->GetNoteMarks().isEmpty());
}

TEST_F(ChordBuildingTest, SizeAndStaffCodesReachEveryHead)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {37, 41});
    qint32 size = 60;
    chord->SetAttribute(MakeActionCode("SymZ"), 0, &size);
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
        EXPECT_EQ(head->GetSizePercent(), 60);

    // A code the chord does not answer itself goes to its heads as well.
    qint16 ratio = 40;
    chord->SetAttribute(MakeActionCode("CDur"), 0, &ratio);
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
        EXPECT_EQ(head->GetRealDurRatio(), 40);

    CScStem* low = AddChord(Bar(1), 0, 3, {30, 32});
    unsigned char down = 2;
    low->SetAttribute(MakeActionCode("VUDS"), 0, &down);
    // The chord itself is not expected to move: what changes is the bar in which its heads are
    // shown, here the one on the lower staff.
    for (CScNoteHead* head = low->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
        EXPECT_EQ(head->GetViewBar(), Bar(1, lower));
}

TEST_F(ChordBuildingTest, ANudgeMovesTheChordOnceAndPitchCommandsMoveEachHead)
{
    CScStem* chord = AddChord(Bar(0), 480, 3, {37, 41});
    const int x = chord->GetPosX();
    unsigned char right = 2;
    chord->SetAttribute(MakeActionCode("NoEM"), 0, &right);
    // The chord has two heads but must move by a single fifth of a line space, so the nudge is not
    // repeated for each head.
    EXPECT_EQ(chord->GetPosX(), x + LineSpace() / 5);
    unsigned char stepUp = 3;
    chord->SetAttribute(MakeActionCode("NoEM"), 0, &stepUp);
    // A pitch value does go to each head: 41 and 37 both rise by one step.
    EXPECT_EQ(Steps(chord), (QVector<int>{42, 38}));
}

TEST_F(ChordBuildingTest, CompletionsRepeatTheEditOnTheChord)
{
    CScStem* a = AddChord(Bar(0), 0, 3, {37});
    CScStem* b = AddChord(Bar(0), 480, 3, {39});
    EXPECT_EQ(a->PrepareActionData(MakeActionCode("MOSl"), nullptr), nullptr);
    // For a slur the data of the completion is the chord at its far end.
    a->CompleteAction(MakeActionCode("MOSl"), b);
    EXPECT_EQ(a->GetSlurCount(), 1);

    const unsigned char side = a->GetAutoStemType();
    a->CompleteAction(MakeActionCode("RESD"), nullptr);
    EXPECT_NE(a->GetAutoStemType(), side);

    unsigned char tone[3] = {4, 0, 1}; // G, tied from the chord before
    // The added tone lands on 39, the first step of degree 4 above 37. This chord offers the same
    // step, which gives the tie a head to start from.
    CScStem* before = AddChord(Bar(1), 0, 3, {39});
    CScStem* after = AddChord(Bar(1), 480, 3, {37});
    after->CompleteAction(MakeActionCode("CTDo"), tone);
    ASSERT_EQ(Steps(after), (QVector<int>{39, 37}));
    // One tie is counted by the heads at both of its ends, hence 1 here and 1 on the chord before.
    EXPECT_EQ(after->GetFirstNoteHead()->GetTieCount(), 1);
    EXPECT_EQ(before->GetFirstNoteHead()->GetTieCount(), 1);

    CScStem* chord = AddChord(Bar(2), 0, 3, {37, 41});
    qint16 thick = 0;
    chord->SetCommandApplied(true); // left from a command that ended elsewhere
    chord->CompleteAction(MakeActionCode("Mkap"), &thick);
    // The completion has to get past the stale mark; if it took the mark as its own, no arpeggio
    // would be made.
    EXPECT_EQ(InBar<CScArpeggioMsg>(Bar(2)).size(), 1);
}

TEST_F(ChordBuildingTest, HidingAChordHidesItsHeads)
{
    CScStem* a = AddChord(Bar(0), 0, 3, {37, 41});
    // The value is a single byte, where 0 hides and 1 shows, and the chord carries it on to its
    // heads.
    unsigned char hidden = 0;
    a->SetAttribute(MakeActionCode("SHOb"), 0, &hidden);
    EXPECT_FALSE(a->IsVisible());
    for (CScNoteHead* head = a->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
        EXPECT_FALSE(head->IsVisible());
    unsigned char shown = 1;
    a->SetAttribute(MakeActionCode("SHOb"), 0, &shown);
    EXPECT_TRUE(a->IsVisible());
    EXPECT_TRUE(a->GetLastNoteHead()->IsVisible());
}

TEST_F(ChordBuildingTest, LeavingTheBeamTakesATremoloBetweenTwoSelectedChordsAway)
{
    CScStem* a = AddChord(Bar(0), 0, 4, {37});
    CScStem* b = AddChord(Bar(0), 240, 4, {37});
    // This chord stays selected to the end, so the two sends of the code differ only in whether a
    // is selected.
    b->SetSelected(true);
    ASSERT_TRUE(a->AddTremoloToNext(1));
    // The command may destroy the tremolo, and a QPointer turns null when that happens, where a
    // plain pointer would dangle.
    QPointer<CScTremolo> tremolo = a->GetTremolo();
    ASSERT_TRUE(tremolo);
    a->SetSelected(false);
    a->SetAttribute(MakeActionCode("MBBe"), 0, nullptr);
    EXPECT_EQ(a->GetTremolo(), tremolo.data()) << "one chord alone keeps it";
    a->SetSelected(true);
    a->SetAttribute(MakeActionCode("MBBe"), 0, nullptr);
    // Accepts either outcome, destroyed or only marked as deleted. The null test has to come
    // first, since it guards the call after it.
    EXPECT_TRUE(!tremolo || tremolo->IsDeleted());
    EXPECT_EQ(a->GetTremolo(), nullptr);
}

// A chord placed by the bar from the note being entered: on a rhythm staff its head goes to the middle lines.
TEST_F(ChordBuildingTest, AnInsertedChordOnARhythmStaffKeepsToItsMiddleLines)
{
    // Types 2 and 7 hold a step between 40 and 42, so 30 becomes 40, 45 becomes 42 and 41 stays.
    // Type 3 puts any of the tested steps on 41, and type 0 leaves the step as it is.
    struct Case
    {
        unsigned char nStaffType;
        int nStep;
        int nExpected;
    } const cases[] = {
        {2, 30, 40}, {2, 45, 42}, {2, 41, 41}, {7, 30, 40},
        {7, 47, 42}, {3, 30, 41}, {3, 45, 41}, {0, 30, 30},
    };
    for (const Case& c : cases) {
        upper->SetStaffType(c.nStaffType, false);
        // The bar is reused by each case, so the chord of the case before has to go first.
        Bar(2)->DeleteAllSubObjects();
        // The note being entered, as the palette holds it: in no bar, dotted, with a beam break of its own.
        CScStem cursor(nullptr);
        cursor.SetNoteDuration(3, 1);
        cursor.SetBeamBreakOffsetX(30);
        auto* source = new CScNoteHead(&cursor);
        source->SetDiat(static_cast<unsigned char>(c.nStep));
        source->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(c.nStep, 0)));
        cursor.InsertNoteHead(source);
        // The bar is given a horizontal position, so the x that belongs to time 0 is looked up
        // beforehand.
        const int x = Bar(2)->GetSuperGuideBar()->GetPosXAtTime(0, 0);
        auto* chord = qobject_cast<CScStem*>(Bar(2)->InsertNote(&cursor, x, 0, 0, 0));
        ASSERT_NE(chord, nullptr) << int(c.nStaffType);
        EXPECT_EQ(chord->GetNoteHeadCount(), 1);
        EXPECT_EQ(chord->GetFirstNoteHead()->GetWrittenDiat(), c.nExpected)
            << int(c.nStaffType) << " " << c.nStep;
        EXPECT_EQ(chord->GetDotCount(), 1);
        // The new chord takes the dot over from the template but not its beam break of 30.
        EXPECT_EQ(chord->GetBeamBreakOffsetX(), 0);
        EXPECT_EQ(c.nStep, source->GetDiat()) << "the template stays where it was";
    }
    upper->SetStaffType(0, false);
}

TEST_F(ChordBuildingTest, AHeadCopyJoinsTheChordWithTheGivenStemDirection)
{
    CScStem* source = AddChord(Bar(0), 0, 3, {45});
    CScStem* chord = AddChord(Bar(1), 0, 3, {30});
    ASSERT_EQ(chord->GetAutoStemType(), 1);
    // The second argument is the stem direction: the chord starts with type 1 and must end with 2.
    // The copied head belongs to the receiving chord, and a null head gives null back.
    CScNoteHead* copy = chord->AddNoteHeadCopy(source->GetFirstNoteHead(), 2);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetSuperStem(), chord);
    EXPECT_EQ(Steps(chord), (QVector<int>{45, 30}));
    EXPECT_EQ(chord->GetAutoStemType(), 2);
    EXPECT_EQ(source->GetNoteHeadCount(), 1) << "the source keeps its head";
    EXPECT_EQ(chord->AddNoteHeadCopy(nullptr, 0), nullptr);
}

// ---- head commands that act through their chord

TEST_F(ChordBuildingTest, HeadsMovedToAnotherVoiceLeaveInAChordOfTheirOwn)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {35, 37, 41});
    chord->SetVoice(1);
    chord->GetNoteHead(0)->SetSelected(true);
    chord->GetNoteHead(2)->SetSelected(true);
    qint32 voice = 2;
    // Both heads are fetched before the loop's first round, because the first command can take
    // heads out of the chord and index 2 might then name nothing.
    for (CScNoteHead* head : {chord->GetNoteHead(0), chord->GetNoteHead(2)})
        head->SetAttribute(MakeActionCode("CVoi"), 0, &voice);
    const QVector<CScStem*> chords = InBar<CScStem>(Bar(0));
    ASSERT_EQ(chords.size(), 2);
    // The test does not rely on which of the two chords comes first in the bar.
    CScStem* moved = chords[0] == chord ? chords[1] : chords[0];
    EXPECT_EQ(moved->GetVoice(), 2);
    EXPECT_EQ(Steps(moved), (QVector<int>{41, 35}));
    EXPECT_EQ(Steps(chord), (QVector<int>{37}));
    EXPECT_EQ(chord->GetVoice(), 1);
}

TEST_F(ChordBuildingTest, HeadCommandsOnSeveralSelectedHeadsActOncePerChord)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {33, 37, 41});
    chord->GetNoteHead(0)->SetSelected(true);
    chord->GetNoteHead(1)->SetSelected(true);
    auto sendToSelected = [&](const char(&code)[5], void* data) {
        // The heads are gathered before anything is sent, since a command may add heads to the
        // chain that is being walked.
        QVector<CScNoteHead*> selected;
        for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
            if (head->IsSelected())
                selected.append(head);
        for (CScNoteHead* head : selected)
            head->SetAttribute(MakeActionCode(code), 0, data);
        // Cleared once after the last head, so the calls of one round count as one command and the
        // next round as a new one.
        chord->SetCommandApplied(false);
    };

    qint16 thick = 0;
    sendToSelected("Mkap", &thick);
    EXPECT_EQ(InBar<CScArpeggioMsg>(Bar(0)).size(), 1);
    qint16 dynamic = 5;
    sendToSelected("Mnmd", &dynamic);
    EXPECT_EQ(InBar<CScDynamicMsg>(Bar(0)).size(), 1);

    DegreeRecord record;
    // Above step 41 the next step of degree 1 is 43. If the second head's call counted too, it
    // would start from 43 and add another at 50.
    record.degree = 1; // D above the top head (step 41 is G)
    sendToSelected("CTDo", &record);
    EXPECT_EQ(Steps(chord), (QVector<int>{43, 41, 37, 33}));

    // A selected chord takes the command itself: its heads leave it alone.
    chord->SetSelected(true);
    sendToSelected("Mkap", &thick);
    // Another toggle from the heads would have removed the arpeggio, so a count that stays at 1
    // shows they did nothing.
    EXPECT_EQ(InBar<CScArpeggioMsg>(Bar(0)).size(), 1);
}

TEST_F(ChordBuildingTest, SplittingAChordFromAHeadMovesTheUnselectedHeadsOnce)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {33, 37, 41});
    chord->GetNoteHead(0)->SetSelected(true);
    chord->GetNoteHead(1)->SetSelected(true);
    // The first call already moves step 33 out. That leaves only selected heads, so the second
    // call has nothing to split and the bar must end with two chords.
    for (CScNoteHead* head : {chord->GetNoteHead(0), chord->GetNoteHead(1)})
        head->SetAttribute(MakeActionCode("SCho"), 0, nullptr);
    const QVector<CScStem*> chords = InBar<CScStem>(Bar(0));
    ASSERT_EQ(chords.size(), 2);
    EXPECT_EQ(Steps(chord), (QVector<int>{41, 37}));
    CScStem* split = chords[0] == chord ? chords[1] : chords[0];
    EXPECT_EQ(Steps(split), (QVector<int>{33}));
}

} // namespace
