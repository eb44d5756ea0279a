#include "NotesFixture.h"

#include "score/connectors/CScTie.h"
#include "score/parts/CScPart.h"
#include "score/staves/CScPercInfoList.h"
#include "score/staves/CScStaff.h"

namespace {

using CScNoteHeadPitchTest = NotesTest;

TEST_F(CScNoteHeadPitchTest, AccidentalOfAKeyOnAStep)
{
    struct Case
    {
        short key;
        short step;
        short kind;
    };
    const Case cases[] = {{61, 35, 1}, {61, 36, 2}, {61, 34, 4}, {61, 37, -1}, {60, 35, 3}, {60, 36, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(CScNoteHead::CalcVarietyKindOf(c.key, c.step), c.kind) << c.key << " " << c.step;
    EXPECT_EQ(CScNoteHead::CalcMIDIKeyOf(38, 1), 66);
    EXPECT_EQ(CScNoteHead::CalcMIDIKeyOf(38, 3), 65);
    EXPECT_EQ(CScNoteHead::CalcMIDIKeyOf(38, -1), 65);
}

TEST_F(CScNoteHeadPitchTest, SpellingByKeySignatureAndPreferredKind)
{
    struct Case
    {
        unsigned char keyKind;
        unsigned char keyCount;
        short key;
        short preferred;
        short step;
    };
    const Case cases[] = {
        {0, 0, 61, -1, 35}, // C sharp without a key signature
        {2, 2, 61, -1, 36}, // D flat with two flats
        {0, 0, 61, 4, 34},  // B double sharp when asked for
        {2, 7, 60, -1, 35}, // a natural outranks every accidental, even with seven flats
        {1, 3, 70, -1, 40}, // A sharp with sharps
        {2, 1, 70, -1, 41}, // B flat with a flat
    };
    for (const Case& c : cases) {
        Bar(0)->SetKeySign(c.keyKind, c.keyCount);
        EXPECT_EQ(CScNoteHead::ChooseDiatForKey(Bar(0), c.key, c.preferred), c.step)
            << int(c.keyKind) << "/" << int(c.keyCount) << " key " << c.key;
    }
    EXPECT_EQ(CScNoteHead::ChooseDiatForKey(nullptr, 61, -1), 35);
}

TEST_F(CScNoteHeadPitchTest, NotationLayoutReadsKeysFromTheWrittenNotation)
{
    Bar(0)->SetKeySign(1, 1); // F sharp
    CScStem* first = AddChord(Bar(0), 0, 3, {38});
    CScNoteHead* f = first->GetFirstNoteHead();
    Bar(0)->RefreshInVrcMode();
    EXPECT_EQ(f->GetMIDIKey(), 66);

    // A shown natural makes it F; a later F on the same step then is F too.
    f->SetMIDIKey(65);
    f->SetVarietyShow(true);
    CScStem* later = AddChord(Bar(0), 480, 3, {38});
    later->GetFirstNoteHead()->SetMIDIKey(66);
    Bar(0)->RefreshInVrcMode();
    EXPECT_EQ(f->GetMIDIKey(), 65);
    EXPECT_EQ(later->GetFirstNoteHead()->GetMIDIKey(), 65);

    // An octave higher the key signature holds again.
    CScStem* octave = AddChord(Bar(0), 960, 3, {45});
    Bar(0)->RefreshInVrcMode();
    EXPECT_EQ(octave->GetFirstNoteHead()->GetMIDIKey(), 78);
}

TEST_F(CScNoteHeadPitchTest, ScanLayoutShowsAccidentalsFromTheStoredKeys)
{
    ApplicationMode::Set(ApplicationMode::kScan);
    Bar(0)->SetKeySign(1, 1);
    CScStem* first = AddChord(Bar(0), 0, 3, {38});    // F natural against the key's F sharp
    CScStem* second = AddChord(Bar(0), 480, 3, {38}); // the natural still holds
    CScStem* octave = AddChord(Bar(0), 960, 3, {45}); // another octave: shown again
    CScStem* sharp = AddChord(Bar(0), 1440, 3, {39}); // G natural, nothing to show
    octave->GetFirstNoteHead()->SetMIDIKey(77);
    Bar(0)->UpdateAccidentalVisibility();
    EXPECT_TRUE(first->GetFirstNoteHead()->IsShowVariety());
    EXPECT_FALSE(second->GetFirstNoteHead()->IsShowVariety());
    EXPECT_TRUE(octave->GetFirstNoteHead()->IsShowVariety());
    EXPECT_FALSE(sharp->GetFirstNoteHead()->IsShowVariety());

    // The notation-layout walk does nothing in the scan layout.
    first->GetFirstNoteHead()->SetMIDIKey(70);
    Bar(0)->RefreshInVrcMode();
    EXPECT_EQ(first->GetFirstNoteHead()->GetMIDIKey(), 70);
}

TEST_F(CScNoteHeadPitchTest, PitchAfterAClefChangeKeepsTheAccidentalInForce)
{
    Bar(0)->SetKeySign(1, 1);
    CScStem* chord = AddChord(Bar(0), 0, 3, {38});
    CScNoteHead* head = chord->GetFirstNoteHead();
    head->UpdateMIDIKey();
    ASSERT_EQ(head->GetMIDIKey(), 66);
    Bar(0)->SetClefType(5);
    head->UpdatePitch(true);
    EXPECT_EQ(head->GetMIDIKey(), 66);
    EXPECT_EQ(head->GetDiat(), 38);
    EXPECT_EQ(head->GetViewVarietyKind(), -1);
}

TEST_F(CScNoteHeadPitchTest, DrumHeadWithoutAPercussionEntryKeepsItsKey)
{
    upper->SetStaffType(CScStaff::kTypeDrum1, false);
    ASSERT_NE(upper->GetPercInfoList(), nullptr);
    CScStem* chord = AddChord(Bar(0), 0, 3, {38});
    CScNoteHead* head = chord->GetFirstNoteHead();
    head->SetMIDIKey(42);
    head->UpdateMIDIKey();
    EXPECT_EQ(head->GetMIDIKey(), 42);
    head->UpdatePitch(true);
    EXPECT_EQ(head->GetMIDIKey(), 42);
}

TEST_F(CScNoteHeadPitchTest, TranspositionsAndRespelling)
{
    struct Case
    {
        bool up;
        short quality;
        short number;
        int key;
        int step;
    };
    // C4 (60, 35) up a major third, down a perfect fifth, up an augmented unison, diatonically up a second.
    const Case cases[] = {
        {true, 3, 2, 64, 37}, {false, 3, 4, 53, 31}, {true, 4, 0, 61, 35}, {true, 0, 1, 62, 36}};
    for (const Case& c : cases) {
        CScStem* chord = AddChord(Bar(1), 0, 3, {35});
        CScNoteHead* head = chord->GetFirstNoteHead();
        head->TransposeByInterval(c.up, c.quality, c.number, 0);
        EXPECT_EQ(head->GetMIDIKey(), c.key) << c.quality << " " << c.number;
        EXPECT_EQ(head->GetDiat(), c.step) << c.quality << " " << c.number;
    }

    // A shown C sharp respelled towards flats is D flat; towards sharps nothing changes.
    CScStem* chord = AddChord(Bar(2), 0, 3, {35});
    CScNoteHead* head = chord->GetFirstNoteHead();
    head->SetMIDIKey(61);
    head->SetVarietyShow(true);
    EXPECT_FALSE(head->Respell(2));
    EXPECT_TRUE(head->Respell(1));
    EXPECT_EQ(head->GetDiat(), 36);
}

TEST_F(CScNoteHeadPitchTest, DiatonicMovesTakeTheAccidentalInForceButAnOctaveKeepsItsOwn)
{
    struct Case
    {
        unsigned char keySharps;
        int key;
        int step;
        bool up;
        short number;
        int wantKey;
        int wantStep;
    };
    const Case cases[] = {
        {0, 66, 38, true, 7, 78, 45},  // an F sharp an octave up stays sharp without a key signature
        {0, 66, 38, true, 1, 67, 39},  // a second up from F sharp is a G natural
        {1, 65, 38, true, 7, 77, 45},  // an F natural against one sharp keeps its natural an octave up
        {1, 67, 39, false, 1, 66, 38}, // a second down from G against one sharp is the key's F sharp
    };
    int bar = 0; // a bar of its own for each move, so no earlier head sets an accidental in force
    for (const Case& c : cases) {
        Bar(bar)->SetKeySign(c.keySharps ? 1 : 0, c.keySharps);
        CScStem* chord = AddChord(Bar(bar++), 0, 3, {c.step});
        CScNoteHead* head = chord->GetFirstNoteHead();
        head->SetMIDIKey(static_cast<unsigned char>(c.key));
        head->TransposeByInterval(c.up, 0, c.number, 0);
        EXPECT_EQ(head->GetMIDIKey(), c.wantKey) << c.key << " by " << c.number;
        EXPECT_EQ(head->GetDiat(), c.wantStep) << c.key << " by " << c.number;
    }
}

// Respelled without a direction, a note takes the spelling that needs the least sign among the other
// spellings of its key (no sign where the bar already has the accidental in force, then a natural, a sharp, a
// flat), as long as one of them needs at most a single accidental. A double flat thus becomes the natural of
// the step below, not the sharp two steps down; an F after a G double flat of the bar becomes that G double
// flat, which needs no sign of its own there.
TEST_F(CScNoteHeadPitchTest, AnUndirectedRespellingTakesTheSpellingThatNeedsTheLeastSign)
{
    struct Case
    {
        const char* what;
        int key;
        int step;
        bool earlierGDoubleFlat;
        int wantStep;
    };
    const Case cases[] = {
        {"G double flat", 65, 39, false, 38},  // F, not E sharp
        {"D double flat", 60, 36, false, 35},  // C, not B sharp
        {"E sharp", 65, 37, false, 38},        // F
        {"C double sharp", 62, 35, false, 36}, // D
        {"F after a G double flat", 65, 38, true, 39},
    };
    int bar = 0; // a bar of its own for each case (four in each staff), so no other case sets an accidental
    for (const Case& c : cases) {
        CScBar* own = Bar(bar % 4, bar < 4 ? upper : lower);
        int time = 0;
        if (c.earlierGDoubleFlat) {
            CScNoteHead* before = AddChord(own, time, 3, {39})->GetFirstNoteHead();
            before->SetMIDIKey(65);
            before->SetVarietyShow(true);
            time += 480;
        }
        CScNoteHead* head = AddChord(own, time, 3, {c.step})->GetFirstNoteHead();
        head->SetMIDIKey(static_cast<unsigned char>(c.key));
        head->SetVarietyShow(!c.earlierGDoubleFlat);
        EXPECT_TRUE(head->Respell(0)) << c.what;
        EXPECT_EQ(head->GetDiat(), c.wantStep) << c.what;
        EXPECT_EQ(head->GetMIDIKey(), c.key) << c.what;
        ++bar;
    }
}

TEST_F(CScNoteHeadPitchTest, AnEnharmonicChangeNeedsAShownAccidental)
{
    // The key's F sharp carries no accidental of its own: towards flats there is nothing to change.
    Bar(0)->SetKeySign(1, 1);
    CScStem* chord = AddChord(Bar(0), 0, 3, {38});
    CScNoteHead* head = chord->GetFirstNoteHead();
    head->SetMIDIKey(66);
    EXPECT_FALSE(head->Respell(1));
    EXPECT_EQ(head->GetDiat(), 38);
    EXPECT_EQ(head->GetMIDIKey(), 66);
}

TEST_F(CScNoteHeadPitchTest, WrittenPitchSubtractsThePartTransposition)
{
    CScPart* part = upper->GetPart();
    part->SetPartTranspose(-2); // a B flat instrument sounds a tone lower
    CScStem* chord = AddChord(Bar(0), 0, 3, {36});
    CScNoteHead* head = chord->GetFirstNoteHead();
    head->SetMIDIKey(60);
    head->SetDiat(35);
    EXPECT_EQ(head->GetWrittenMIDIKey(), 60 - part->GetCurrentTranspose());
    head->SetMIDIKeyWithTranspose(200);
    EXPECT_EQ(head->GetMIDIKey(), 127);
    head->SetDiatWithTranspose(-5);
    EXPECT_EQ(head->GetDiat(), 0);
}

TEST_F(CScNoteHeadPitchTest, KeyArithmetic)
{
    EXPECT_EQ(GetKeyTonicSemitone(1, 2), 2); // D major
    EXPECT_EQ(GetKeyTonicStep(1, 2), 1);
    EXPECT_EQ(GetKeyTonicSemitone(2, 2), 10); // B flat major
    short kind = 1;
    short count = 0;
    TransposeKeySign(2, 1, &kind, &count); // C major down a major second
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(count, 2);
    char direction = 0;
    short steps = 0;
    short semitones = 0;
    CalcKeySignInterval(0, 0, 1, 2, &direction, &steps, &semitones);
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(semitones, 2);
    direction = 2;
    CalcKeySignInterval(0, 0, 1, 2, &direction, &steps, &semitones);
    EXPECT_EQ(steps, 6);
    EXPECT_EQ(semitones, 10);
}

TEST_F(CScNoteHeadPitchTest, TieChainsCarryThePitchAndStopAtALoop)
{
    CScStem* a = AddChord(Bar(0), 0, 3, {35});
    CScStem* b = AddChord(Bar(0), 480, 3, {35});
    CScPart* part = upper->GetPart();
    auto* tie = qobject_cast<CScTie*>(part->CreateMultiNodeObject(MakeKindCode("TIE ")));
    ASSERT_NE(tie, nullptr);
    tie->Connect(a->GetFirstNoteHead(), b->GetFirstNoteHead(), true);
    // A damaged file ties the second head back to the first.
    auto* back = qobject_cast<CScTie*>(part->CreateMultiNodeObject(MakeKindCode("TIE ")));
    back->SetStartNoteHead(b->GetFirstNoteHead());
    back->SetEndNoteHead(a->GetFirstNoteHead());
    b->GetFirstNoteHead()->AddTie(back);
    a->GetFirstNoteHead()->AddTie(back);

    a->GetFirstNoteHead()->SetMIDIKey(61);
    a->GetFirstNoteHead()->UpdateTiedHeads(); // ends
    EXPECT_EQ(b->GetFirstNoteHead()->GetMIDIKey(), 61);

    // Both ties are invalid for a head of another key; walking a copy of the list deletes both.
    b->GetFirstNoteHead()->SetMIDIKey(70);
    EXPECT_TRUE(b->GetFirstNoteHead()->RemoveInvalidTies());
    EXPECT_EQ(b->GetFirstNoteHead()->GetTieCount(), 0);
    EXPECT_EQ(a->GetFirstNoteHead()->GetTieCount(), 0);
}

} // namespace

namespace {

using CScNoteHeadTieTest = NotesTest;

TEST_F(CScNoteHeadTieTest, TiesToTheNextChordOfTheVoiceAcrossTheBarLine)
{
    CScStem* last = AddChord(Bar(0), 1440, 3, {38});
    CScStem* grace = AddChord(Bar(1), 0, 4, {40});
    grace->SetGrace(true);
    CScStem* next = AddChord(Bar(1), 0, 3, {38, 40});
    Bar(1)->SortNotesByTime();
    // The walk includes grace chords: the grace chord comes first.
    ASSERT_EQ(last->GetNextNote(true, true, true), grace);
    ASSERT_EQ(last->GetNextNote(true, true, false), next);
    EXPECT_EQ(next->GetPrevNote(true, true, false), last);

    CScNoteHead* head = last->GetFirstNoteHead();
    EXPECT_EQ(head->ToggleTieToNext(false), nullptr); // the grace chord has no F
    grace->Delete(false);
    EXPECT_TRUE(head->CanTieToNextChord());
    CScTie* tie = head->ToggleTieToNext(false);
    ASSERT_NE(tie, nullptr);
    EXPECT_EQ(tie->GetEndNoteHead(), next->GetLastNoteHead());
    EXPECT_TRUE(head->CanTieTo(next->GetLastNoteHead()));
    EXPECT_FALSE(head->CanTieTo(next->GetFirstNoteHead()));
    EXPECT_EQ(head->ToggleTieToNext(true), nullptr);
    EXPECT_EQ(head->GetTieCount(), 0);

    // Tying a selected head of the same height in the next bar gives it this head's pitch.
    CScNoteHead* target = next->GetLastNoteHead();
    head->SetMIDIKey(66);
    target->SetSelected(true);
    bool removed = false;
    CScTie* bound = head->TieToNextChord(true, &removed);
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(target->GetMIDIKey(), 66);
    EXPECT_FALSE(removed);
    head->TieToNextChord(false, &removed);
    EXPECT_TRUE(removed);
}

TEST_F(CScNoteHeadTieTest, HeadFollowsAKeyChangeOfItsBar)
{
    struct Case
    {
        char direction;
        int key;
        int step;
    };
    // C4 in C major following a change to two sharps: up a major second, or down a minor seventh.
    const Case cases[] = {{0, 62, 36}, {2, 50, 29}};
    for (const Case& c : cases) {
        CScStem* chord = AddChord(Bar(0), 0, 3, {35});
        CScNoteHead* head = chord->GetFirstNoteHead();
        head->TransposeToKey(c.direction, 1, 2, true);
        EXPECT_EQ(head->GetMIDIKey(), c.key) << int(c.direction);
        EXPECT_EQ(head->GetDiat(), c.step) << int(c.direction);
    }
}

} // namespace

namespace {

using CScNoteHeadDrumTest = NotesTest;

TEST_F(CScNoteHeadDrumTest, DrumMapNamesKeyHeadAndStep)
{
    upper->SetStaffType(CScStaff::kTypeDrum1, false);
    CScPercInfoList* list = upper->GetPercInfoList();
    ASSERT_NE(list, nullptr);
    // An entry's staff step s lies at written step 35 - s + 2.
    list->AddPercInfo(38, 5, -1, true);
    CScStem* chord = AddChord(Bar(0), 0, 3, {38});
    CScNoteHead* head = chord->GetFirstNoteHead();
    head->UpdateMIDIKey();
    EXPECT_EQ(head->GetMIDIKey(), 38);
    EXPECT_EQ(head->GetHeadType(), 5);
    EXPECT_EQ(head->CalcVarietyKind(false), 0); // drum heads show no accidentals

    head->SetMIDIKey(38);
    head->SetDiat(30);
    head->UpdateVariety();
    EXPECT_EQ(head->GetDiat(), 38);
    EXPECT_FALSE(head->IsShowVariety());
}

} // namespace
