// Notes typed at the caret by their names: during note input the letters A to G put a note of that name at
// the caret, in the octave nearest the chord before it, each one undo step; the right arrow just after a note
// fills the rest of its bar with rests, and a full bar leaves the caret at the next one.

#include "ViewCommandFixture.h"
#include "kit/score/NotesHeard.h"

#include "editor/PitchNameKeys.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/services/ScNotePreview.h"
#include "score/services/ScPreferenceStates.h"
#include "score/structure/NoteInsertion.h"

#include <QClipboard>
#include <QMimeData>

using namespace editortest;

namespace {

class PitchNameKeysTest : public ViewCommandTest
{
protected:
    // Note input from the start of the flute's second bar; the first bar ends on E4.
    void StartInput(int bar = 1)
    {
        score->GetEdit()->ResumeEdit();
        score->SetCaretBarAndTime(Bar(0, bar), 0);
        score->GetActionManager()->Reset();
    }
    void Type(const char* letters)
    {
        for (const char* c = letters; *c; ++c)
            Key(Qt::Key_A + (*c - 'a'));
    }
    // The key and the step of every first head of the bar's notes in time order; a rest is (-1, its length).
    QVector<QPair<int, int>> Notes(int bar)
    {
        QVector<QPair<int, int>> notes;
        for (CScObject* sub = Bar(0, bar)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* chord = qobject_cast<CScStem*>(sub))
                notes.append({chord->GetFirstNoteHead()->GetMIDIKey(), chord->GetFirstNoteHead()->GetDiat()});
            else if (auto* rest = qobject_cast<CScRest*>(sub))
                notes.append({-1, rest->GetDuration(true)});
        }
        return notes;
    }
    CScNoteHead* CursorHead()
    {
        return qobject_cast<CScStem*>(score->GetEditStatusObject())->GetFirstNoteHead();
    }
};

TEST_F(PitchNameKeysTest, EachLetterPutsItsNoteNearTheOneBeforeInOneUndoStep)
{
    struct Case
    {
        const char* letters;
        QVector<QPair<int, int>> notes; // key, step (C4 = 60, 35)
    };
    const Case cases[] = {
        // After the first bar's E4: C4 a third down, B3 a step down, G3 below it.
        {"cbg", {{60, 35}, {59, 34}, {55, 32}}},
        // A4 is a fourth up, not a fifth down; the F after it the third below; the D a third below that.
        {"afd", {{69, 40}, {65, 38}, {62, 36}}},
        {"eeee", {{64, 37}, {64, 37}, {64, 37}, {64, 37}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        StartInput();
        Type(c.letters);
        EXPECT_EQ(Notes(1), c.notes);
        EXPECT_EQ(UndoSteps(), static_cast<int>(qstrlen(c.letters)));
        while (UndoSteps() > 0)
            frame->Undo();
        EXPECT_TRUE(Notes(1).isEmpty());
        score->GetEdit()->EndEdit(false);
    }
}

TEST_F(PitchNameKeysTest, TheKeySignatureAndAChosenAccidentalGiveTheLetterItsPitch)
{
    // D major from the second bar: F and C are sharp there.
    for (int b = 1; b < 4; ++b)
        Bar(0, b)->SetKeySign(1, 2);
    StartInput();
    Type("fc");
    EXPECT_EQ(Notes(1), (QVector<QPair<int, int>>{{66, 38}, {61, 35}}));
    // A flat chosen on the palette for the note being entered makes the E an E flat (the chosen kind is kept
    // against the step the pointer last showed the note on).
    CursorHead()->SetDiat(37);
    ChooseAccidental(CursorHead(), 2);
    Type("e");
    EXPECT_EQ(Notes(1).value(2), qMakePair(63, 37));
    // A typed note's accidental shows where the key does not give it.
    auto* eFlat = qobject_cast<CScStem*>(Bar(0, 1)->GetLastSubObject());
    ASSERT_NE(eFlat, nullptr);
    EXPECT_TRUE(eFlat->GetFirstNoteHead()->IsShowVariety());
    auto* cSharp = qobject_cast<CScStem*>(eFlat->GetPrevObject());
    ASSERT_NE(cSharp, nullptr);
    EXPECT_FALSE(cSharp->GetFirstNoteHead()->IsShowVariety());
    // The flat put out again, the next E is the key's E natural, which shows its natural after the E flat
    // and keeps its pitch when the bar reads its notes again.
    ChooseAccidental(CursorHead(), 0);
    Type("e");
    auto* eNatural = qobject_cast<CScStem*>(Bar(0, 1)->GetLastSubObject());
    ASSERT_NE(eNatural, nullptr);
    EXPECT_EQ(eNatural->GetFirstNoteHead()->GetMIDIKey(), 64);
    EXPECT_TRUE(eNatural->GetFirstNoteHead()->IsShowVariety());
    Bar(0, 1)->RefreshInVrcMode();
    EXPECT_EQ(eNatural->GetFirstNoteHead()->GetMIDIKey(), 64);
}

// A sign chosen for a note that no pointer has shown on a step, whatever the step it stands on: the letter
// takes it. D major: a natural makes the F an F natural, a flat the E an E flat, a double flat the D a C.
TEST_F(PitchNameKeysTest, AChosenSignGoesWithTheLetterWhateverStepTheNoteStandsOn)
{
    for (int b = 1; b < 4; ++b)
        Bar(0, b)->SetKeySign(1, 2);
    const struct
    {
        short kind;
        char letter[2];
        int key; // after the first bar's E4
    } cases[] = {{3, "f", 65}, {2, "e", 63}, {5, "d", 60}, {1, "g", 68}};
    for (int step : {0, 1, 37, 74}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "step " << step << ", " << c.letter);
            StartInput();
            CursorHead()->SetDiat(static_cast<short>(step));
            ChooseAccidental(CursorHead(), c.kind);
            EXPECT_EQ(ChosenAccidentalOf(CursorHead()), c.kind);
            Type(c.letter);
            ASSERT_FALSE(Notes(1).isEmpty());
            EXPECT_EQ(Notes(1).front().first, c.key);
            while (UndoSteps() > 0)
                frame->Undo();
            ChooseAccidental(CursorHead(), 0);
            score->GetEdit()->EndEdit(false);
        }
    }
}

using kit::KeysHeard;
using kit::NotePlayChoice;

// A note typed at the caret is heard as it is entered while the user has notes play when edited; a rest
// put after it sounds nothing.
TEST_F(PitchNameKeysTest, ATypedNoteSoundsAsItIsEnteredWhenNotesPlayWhileEditing)
{
    ScNotePreview* windowPreview = ScNotePreview::Get();
    ScPreferenceStates* windowStates = ScPreferenceStates::Get();
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "playing" : "silent");
        KeysHeard preview;
        NotePlayChoice states(on);
        ScNotePreview::Register(&preview);
        ScPreferenceStates::Register(&states);
        StartInput();
        Type("cg");
        Key(Qt::Key_Right);
        ScNotePreview::Register(windowPreview);
        ScPreferenceStates::Register(windowStates);
        ASSERT_EQ(Notes(1).size(), 3);
        if (on)
            EXPECT_EQ(preview.heard, (QVector<QVector<int>>{{60}, {55}}));
        else
            EXPECT_TRUE(preview.heard.isEmpty());
        while (UndoSteps() > 0)
            frame->Undo();
        score->GetEdit()->EndEdit(false);
    }
}

TEST_F(PitchNameKeysTest, LettersAreNotesOnlyWhileTheCaretEntersNotes)
{
    QKeyEvent plainC(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier);
    QKeyEvent controlC(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QKeyEvent plainH(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier);
    QKeyEvent plainB(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
    EXPECT_EQ(PitchNameCommandOf(View(), &plainC), 0) << "outside note input C is the copy";
    StartInput();
    EXPECT_EQ(PitchNameCommandOf(View(), &plainC), 57083);
    EXPECT_EQ(PitchNameCommandOf(View(), &plainB), 57089);
    EXPECT_EQ(PitchNameCommandOf(View(), &controlC), 0);
    EXPECT_EQ(PitchNameCommandOf(View(), &plainH), 0);
    score->GetEdit()->EndEdit(false);

    // Outside note input a selected bar is copied by C, and nothing is entered.
    QApplication::clipboard()->clear();
    score->GetSelect()->SelectBar(Bar(0, 0), Bar(0, 0)->GetSuperSystemStaff(), 0);
    Key(Qt::Key_C);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    EXPECT_TRUE(data && data->hasFormat(QStringLiteral("Score Doc Ver 3")));
    EXPECT_TRUE(Notes(1).isEmpty());
}

TEST_F(PitchNameKeysTest, TheRightArrowAfterATypedNoteFillsItsBarWithRestsThenGoesOn)
{
    StartInput();
    Type("g");
    const int quarter = score->GetNoteTicks(3, 0);
    Key(Qt::Key_Right);
    // A quarter note of a 4/4 bar: the dotted half rest that fills the bar after it.
    EXPECT_EQ(Notes(1), (QVector<QPair<int, int>>{{67, 39}, {-1, 3 * quarter}}));
    EXPECT_EQ(UndoSteps(), 2);
    // The bar is full: the caret stands at the next bar, where the next letter enters its note.
    EXPECT_EQ(score->GetSettedCaretBar(), Bar(0, 2));
    Type("a");
    EXPECT_EQ(Notes(2), (QVector<QPair<int, int>>{{69, 40}}));
    EXPECT_EQ(UndoSteps(), 3);
    // An eighth after it leaves a dotted quarter and a half: the right arrow gives the half first.
    qobject_cast<CScStem*>(score->GetEditStatusObject())->SetNoteDuration(4, 0);
    Type("b");
    Key(Qt::Key_Right);
    EXPECT_EQ(Notes(2), (QVector<QPair<int, int>>{{69, 40}, {71, 41}, {-1, 2 * quarter}}));
}

// Undo of a typed note or rest puts the caret back where the step found it, before the note, and redo where
// the step left it, behind the note, where the next letter goes: not over the note.
TEST_F(PitchNameKeysTest, UndoAndRedoOfATypedNotePutTheCaretWhereTheStepFoundAndLeftIt)
{
    const int quarter = score->GetNoteTicks(3, 0);
    for (const int key : {int(Qt::Key_E), int(Qt::Key_Comma)}) {
        SCOPED_TRACE(key == Qt::Key_E ? "note" : "rest");
        StartInput();
        Type("cd");
        const int found = score->GetCaretTimeSlice(false);
        Key(key);
        const int left = score->GetCaretTimeSlice(false);
        ASSERT_EQ(score->GetCaretTime(), 3 * quarter);
        ASSERT_GT(left, found);
        frame->Undo();
        EXPECT_EQ(score->GetCaretTime(), 2 * quarter);
        EXPECT_EQ(score->GetCaretTimeSlice(false), found);
        frame->Redo();
        EXPECT_EQ(score->GetCaretTime(), 3 * quarter);
        EXPECT_EQ(score->GetCaretTimeSlice(false), left);
        while (UndoSteps() > 0)
            frame->Undo();
        score->GetEdit()->EndEdit(false);
    }
}

// A letter typed where the caret stands on a chord of the voice adds the head it names to that chord, never
// one at the note being entered's own blank pitch; a name the chord already holds adds nothing.
TEST_F(PitchNameKeysTest, ALetterTypedOnAChordAddsTheHeadItNames)
{
    const struct
    {
        const char* letter;
        QVector<int> keys; // of the first bar's first chord, C4 before
    } cases[] = {{"g", {60, 67}}, {"e", {60, 64}}, {"c", {60}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        StartInput(0);
        Type(c.letter);
        auto* chord = qobject_cast<CScStem*>(Bar(0, 0)->GetFirstSubObject());
        ASSERT_NE(chord, nullptr);
        QVector<int> keys;
        for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
            keys.append(head->GetMIDIKey());
            EXPECT_EQ(head->GetDiat(), CScNoteHead::ChooseDiatForKey(Bar(0, 0), head->GetMIDIKey(), -1));
        }
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, c.keys);
        while (UndoSteps() > 0)
            frame->Undo();
        EXPECT_EQ(chord->GetNoteHeadCount(), 1);
        score->GetEdit()->EndEdit(false);
    }
}

// With the triplet armed for the note being entered, the letters fill a group of three eighths in the time
// of a quarter, as clicks do: the first begins the group, the next two take its places, and the quarter
// typed after it (the triplet put out by the new value) starts on the beat after the group.
TEST_F(PitchNameKeysTest, TypedNamesWithTheTripletArmedFillOneGroupOfThree)
{
    StartInput();
    score->OnTupletCommand(3);
    auto* cursor = qobject_cast<CScStem*>(score->GetEditStatusObject());
    ASSERT_NE(cursor, nullptr);
    cursor->SetNoteDuration(4, 0);
    cursor->SetTupletInput(true);
    Type("dcb");
    const int quarter = score->GetNoteTicks(3, 0);
    QVector<int> times;
    QVector<CScBaseNote*> group;
    for (CScObject* sub = Bar(0, 1)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* note = qobject_cast<CScBaseNote*>(sub); note && !note->IsDeleted()) {
            times.append(note->GetTimePosition());
            group.append(note);
        }
    }
    EXPECT_EQ(times, (QVector<int>{0, quarter / 3, 2 * quarter / 3}));
    EXPECT_EQ(Notes(1), (QVector<QPair<int, int>>{{62, 36}, {60, 35}, {59, 34}}));
    ASSERT_EQ(group.size(), 3);
    ASSERT_EQ(group[0]->GetTupletCount(), 1);
    for (CScBaseNote* note : group) {
        ASSERT_EQ(note->GetTupletCount(), 1);
        EXPECT_EQ(note->GetTuplet(0), group[0]->GetTuplet(0));
        EXPECT_EQ(note->GetDuration(true), quarter / 3);
    }
    cursor->SetNoteDuration(3, 0);
    cursor->SetTupletInput(false);
    Type("a");
    auto* after = qobject_cast<CScStem*>(Bar(0, 1)->GetLastSubObject());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetTimePosition(), quarter);
    EXPECT_EQ(after->GetTupletCount(), 0);
}

} // namespace

namespace {

// The reverse command during note input turns the stem of the note just entered the other way, and the
// direction is the user's: a new layout of the chord keeps it.
TEST_F(PitchNameKeysTest, TheReverseCommandTurnsTheEnteredNotesStemForGood)
{
    StartInput();
    Type("c");
    auto* head = qobject_cast<CScNoteHead*>(score->GetEditTarget());
    ASSERT_NE(head, nullptr);
    ASSERT_TRUE(score->IsInputCursorActive());
    CScStem* chord = head->GetSuperStem();
    ASSERT_NE(chord, nullptr);
    const unsigned char before = chord->GetAutoStemType();
    const int steps = UndoSteps();
    View()->OnCmd_DirectReverse();
    EXPECT_NE(chord->GetAutoStemType(), before);
    EXPECT_EQ(UndoSteps(), steps + 1);
    chord->UpdateStemLayout();
    EXPECT_NE(chord->GetAutoStemType(), before);
    frame->Undo();
    EXPECT_EQ(chord->GetAutoStemType(), before);
}

} // namespace
