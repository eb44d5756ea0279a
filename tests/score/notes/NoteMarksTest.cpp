/*
 * Exercises the marks on chords and rests: toggling by kind, replacement within a family, order in
 * the sub-object chain, the side a mark stands on and the glyph offset. Marks arrive in two ways:
 * ToggleNoteMark applies the family rules, while PutMark attaches a mark directly, so a test can
 * start from combinations the toggle would not leave behind. The resulting list of kinds is then
 * compared as a whole, which checks order as well as content.
 */
#include "NotesFixture.h"

#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScRest.h"
#include "score/notes/NoteGlyphBoxes.h"
#include "score/selection/CScSelect.h"

namespace {

class NoteMarksTest : public NotesTest
{
protected:
    QVector<short> Kinds(CScBaseNote* note)
    {
        QVector<short> kinds;
        for (CScNoteMarkMsg* mark : note->GetNoteMarks())
            kinds.append(mark->GetKind());
        return kinds;
    }
    // A mark put under the note as a file would hold it, without the toggle's family rule.
    CScNoteMarkMsg* PutMark(CScBaseNote* note, short kind)
    {
        auto* mark = new CScNoteMarkMsg(note);
        mark->SetKind(kind);
        note->AddSubObject(mark);
        return mark;
    }
    CScRest* AddRest(CScBar* bar, int time, unsigned char type)
    {
        auto* rest = new CScRest(bar);
        rest->SetTimePosition(time);
        rest->SetNoteDuration(type, 0);
        bar->AddSubObject(rest);
        return rest;
    }
};

TEST_F(NoteMarksTest, ToggleAddsRemovesAndReplacesWithinAFamily)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {30});
    // The return value tells the outcomes apart: the new mark when one was added, null when the
    // second call took the existing mark off.
    ASSERT_NE(chord->ToggleNoteMark(31, false, 0), nullptr);
    EXPECT_EQ(Kinds(chord), (QVector<short>{31}));
    EXPECT_EQ(chord->ToggleNoteMark(31, false, 0), nullptr);
    EXPECT_TRUE(Kinds(chord).isEmpty());

    struct Row
    {
        short first;
        short second;
        bool replaces;
    };
    // Families are not plain number ranges: 66 replaces 59 but stands beside 63, which lies
    // between them.
    const Row rows[] = {
        {20, 22, true}, // tremolo strokes
        {14, 15, true}, // the two sides of a staccatissimo
        {18, 19, true}, // upright and inverted fermata
        {32, 45, true}, // trill and mordent
        {24, 26, true},  {57, 63, true},  {59, 66, true},
        {63, 66, false}, {29, 31, false}, // accent and staccato stand together
    };
    for (const Row& row : rows) {
        chord->RemoveAllNoteMarks();
        chord->ToggleNoteMark(row.first, false, 0);
        chord->ToggleNoteMark(row.second, false, 0);
        // For {20, 22, true} only 22 may remain; for {63, 66, false} both stay, in the order they
        // were added.
        const QVector<short> expected =
            row.replaces ? QVector<short>{row.second} : QVector<short>{row.first, row.second};
        EXPECT_EQ(Kinds(chord), expected) << row.first << " then " << row.second;
        EXPECT_TRUE(chord->HasNoteMarkOfGroup(row.second));
    }
}

TEST_F(NoteMarksTest, ARestTakesOnlyFermatas)
{
    CScRest* rest = AddRest(Bar(0), 0, 3);
    EXPECT_EQ(rest->ToggleNoteMark(31, false, 0), nullptr);
    // Null is also the answer to a removal, so the empty list is what shows that the staccato was
    // refused.
    EXPECT_TRUE(Kinds(rest).isEmpty());
    ASSERT_NE(rest->ToggleNoteMark(18, false, 0), nullptr);
    // The inverted fermata replaces the upright one; a staccato still only removes nothing and adds nothing.
    ASSERT_NE(rest->ToggleNoteMark(19, false, 0), nullptr);
    EXPECT_EQ(rest->ToggleNoteMark(31, false, 0), nullptr);
    EXPECT_EQ(Kinds(rest), (QVector<short>{19}));
    // A staccatissimo already on the rest (read from a file) is taken off by its pair, nothing is added.
    PutMark(rest, 14);
    EXPECT_EQ(rest->ToggleNoteMark(15, false, 0), nullptr);
    EXPECT_EQ(Kinds(rest), (QVector<short>{19}));
}

// Deleting a conflicting mark re-inserts the others at the end of the chain; the walk must neither follow
// the deleted mark nor meet the moved ones twice, and must reach every conflicting mark.
TEST_F(NoteMarksTest, ToggleRemovesEveryConflictingMarkWhileTheOthersMove)
{
    // Both passes must end alike. Of 20, 31, 22, 29 and 23 the toggle of 21 takes away 20, 22 and
    // 23; 31 and 29 keep their order and 21 comes last. Each pass uses its own bar, so the two
    // chords never stand together.
    for (bool withUndo : {false, true}) {
        CScStem* chord = AddChord(Bar(withUndo ? 1 : 0), 0, 4, {30, 32});
        PutMark(chord, 20);
        PutMark(chord, 31);
        PutMark(chord, 22);
        PutMark(chord, 29);
        PutMark(chord, 23);
        if (withUndo)
            score.GetActionManager()->StartAction(CMString("Mark"), true);
        // The second argument asks for the new mark to be selected, which is checked below.
        CScNoteMarkMsg* added = chord->ToggleNoteMark(21, true, 0);
        if (withUndo)
            score.GetActionManager()->EndAction();
        ASSERT_NE(added, nullptr);
        EXPECT_TRUE(added->IsSelected());
        EXPECT_EQ(Kinds(chord), (QVector<short>{31, 29, 21})) << "undo " << withUndo;
    }
}

TEST_F(NoteMarksTest, DeletedMarksLeaveTheSelection)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {30});
    CScNoteMarkMsg* mark = chord->ToggleNoteMark(29, true, 0);
    ASSERT_NE(mark, nullptr);
    score.GetSelect()->AddSelectObject(mark);
    ASSERT_TRUE(score.GetSelect()->IsObjectSelected(mark));
    chord->ToggleNoteMark(29, false, 0);
    // Otherwise the selection would still list a mark the chord no longer holds.
    EXPECT_EQ(score.GetSelect()->GetSubObjectCount(), 0);
}

TEST_F(NoteMarksTest, ReinsertingKeepsTheMarksInOrderAfterTheHeads)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {30});
    PutMark(chord, 31);
    PutMark(chord, 29);
    // This head arrives when the chord already has marks, the case in which marks could end up
    // between heads.
    AddHead(chord, 34, CScNoteHead::CalcMIDIKeyOf(34, 0));
    chord->ReinsertNoteMarks(static_cast<unsigned long>(-1));
    QVector<int> kinds;
    // The walk goes over the whole chain rather than GetNoteMarks, because only there can the
    // marks' place relative to the heads be seen.
    for (CScObject* sub = chord->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        kinds.append(sub->GetObjectKind());
    EXPECT_EQ(kinds,
              (QVector<int>{ScKind::kNoteHead, ScKind::kNoteHead, ScKind::kNoteMark, ScKind::kNoteMark}));
    EXPECT_EQ(Kinds(chord), (QVector<short>{31, 29}));
}

TEST_F(NoteMarksTest, ModifierRulesPutTheNewMarkAboveOrBelow)
{
    // A stem-up chord: an accent stands at the head, below, unless a placing variant is held.
    CScStem* chord = AddChord(Bar(0), 0, 3, {28});
    // The rows count on a stem that does not point down (2), so the test stops here if the pitch
    // gave another one.
    ASSERT_NE(chord->GetAutoStemType(), 2);
    struct Row
    {
        int modifiers;
        unsigned char placement;
        bool flipped;
    };
    // Control sends the accent to the other side and records it as flipped; kBit0 with shift ends
    // just like no modifier.
    const Row rows[] = {
        {0, CScNoteMarkMsg::kBelow, false},
        {CShortKeyPress::kControl, CScNoteMarkMsg::kAbove, true},
        {CShortKeyPress::kBit0 | CShortKeyPress::kShift, CScNoteMarkMsg::kBelow, false},
    };
    for (const Row& row : rows) {
        chord->RemoveAllNoteMarks();
        CScNoteMarkMsg* mark = chord->ToggleNoteMark(CScNoteMarkMsg::kAccent, false, row.modifiers);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->GetPlacement(), row.placement) << std::hex << row.modifiers;
        EXPECT_EQ(mark->IsPlacementFlipped(), row.flipped);
        // No modifiers are passed here, so the mark itself has to remember the side chosen at the
        // toggle: the Control row must still read above.
        mark->ApplyToNote(false, static_cast<unsigned long>(-1));
        EXPECT_EQ(mark->GetPlacement(), row.placement) << "after a new placing";
    }
}

TEST_F(NoteMarksTest, FlipNeverHoldsForTheDrawnFigures)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {30});
    CScNoteMarkMsg* figure = chord->ToggleNoteMark(60, false, 0);
    CScNoteMarkMsg* accent = chord->ToggleNoteMark(29, false, 0);
    // The setter takes the flag for kind 60 without effect, so read it back before relying on it.
    figure->SetPlacementFlipped(true);
    accent->SetPlacementFlipped(true);
    EXPECT_FALSE(figure->IsPlacementFlipped());
    EXPECT_TRUE(accent->IsPlacementFlipped());
}

TEST_F(NoteMarksTest, StrokesOnAStemlessChordFollowWhereTheStemWouldPoint)
{
    // A whole note high on the staff would have its stem down: the strokes go below it.
    CScStem* high = AddChord(Bar(0), 0, 1, {44});
    // A smaller y is higher; this makes sure that step 44 really lies high enough for the flip to
    // be expected.
    ASSERT_LT(high->GetFirstNoteHead()->GetHeadPosY(), -2 * LineSpace());
    CScNoteMarkMsg* below = high->ToggleNoteMark(21, false, 0);
    ASSERT_NE(below, nullptr);
    EXPECT_TRUE(below->IsPlacementFlipped());
    CScStem* low = AddChord(Bar(1), 0, 1, {20});
    CScNoteMarkMsg* plain = low->ToggleNoteMark(21, false, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->IsPlacementFlipped());
}

TEST_F(NoteMarksTest, PaletteCompletionTogglesTheMark)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {30});
    short kind = 31;
    // The kind goes in by address, as a short. Sending the same code twice adds and then removes
    // the mark, just as two direct toggles do.
    chord->CompleteAction(MakeActionCode("Mnmk"), &kind);
    EXPECT_EQ(Kinds(chord), (QVector<short>{31}));
    chord->CompleteAction(MakeActionCode("Mnmk"), &kind);
    EXPECT_TRUE(Kinds(chord).isEmpty());
}

TEST_F(NoteMarksTest, GlyphOffsetIsZeroWithoutAnObjectOrHeads)
{
    // This chord is built by hand to have no heads at all; the offset has no head to measure from
    // and must come out as 0.
    auto* empty = new CScStem(Bar(0));
    empty->SetNoteDuration(3, 0);
    Bar(0)->AddSubObject(empty);
    CScNoteMarkMsg probe(nullptr);
    EXPECT_EQ(GetNoteGlyphOffset(nullptr, empty), 0);
    EXPECT_EQ(GetNoteGlyphOffset(&probe, empty), 0);
    CScStem* chord = AddChord(Bar(1), 0, 3, {30});
    const tagRECT box = NoteGlyphBoxes::GetGlyphBoxRect(
        CScKayFontCode::GetInstance()->GetNoteHead(chord->GetFirstNoteHead()->GetHeadGlyphKind(3)).unicode());
    const double f = LineSpace() * 4.0 * chord->GetFirstNoteHead()->GetSizePercent() / 100.0;
    // The glyph box counts in hundredths of four line spaces, scaled by the head's size. With f =
    // 400 a left edge of 10 gives 10 * 400 / 100 - 1.5 = 38.5, and the cast cuts it to 38.
    EXPECT_EQ(GetNoteGlyphOffset(&probe, chord), static_cast<int>(box.left * f / 100.0 - 1.5));
}

} // namespace
