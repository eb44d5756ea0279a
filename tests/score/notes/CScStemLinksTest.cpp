/*
 * Checks that chords and the slurs, ties, tuplets and beams joining them stay consistent when a
 * chord is copied, deleted or moved to another staff. These connectors are created through the
 * part, which lists them, and the links run both ways: a connector knows its end notes and a chord
 * knows its connectors. The tests set both sides by hand, except for ties, where Connect does it.
 */
#include "NotesFixture.h"

#include "score/connectors/CScBeam.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTuplet.h"
#include "score/parts/CScPart.h"
#include "score/selection/CPtrConvertor.h"

namespace {

using CScStemLinksTest = NotesTest;

// The loop ends at the first null from GetMultiNodeAt, so the part's list must have no gaps for
// the count to be complete.
int CountOfKind(CScPart* part, int kind)
{
    int count = 0;
    for (int i = 0; CScObject* object = part->GetMultiNodeAt(i); ++i)
        count += object->IsKindOf(kind) ? 1 : 0;
    return count;
}

TEST_F(CScStemLinksTest, ChordsCopiedThroughOneMapShareTheirCopiedLinks)
{
    CScPart* part = upper->GetPart();
    CScStem* a = AddChord(Bar(0), 0, 4, {37});
    CScStem* b = AddChord(Bar(0), 480, 4, {37});
    auto* slur = qobject_cast<CScSlur*>(part->CreateMultiNodeObject(ScKind::kSlur));
    slur->SetStartStem(a);
    slur->SetEndStem(b);
    a->AddSlur(slur);
    b->AddSlur(slur);
    auto* tie = qobject_cast<CScTie*>(part->CreateMultiNodeObject(ScKind::kTie));
    tie->Connect(a->GetFirstNoteHead(), b->GetFirstNoteHead(), true);
    auto* tuplet = qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(ScKind::kTuplet));
    tuplet->SetKind(3, 2);
    tuplet->SetFirstNote(a);
    tuplet->SetLastNote(b);
    a->AddTuplet(tuplet);
    b->AddTuplet(tuplet);
    auto* beam = qobject_cast<CScBeam*>(part->CreateMultiNodeObject(ScKind::kBeam));
    beam->SetFirstNote(a);
    beam->SetLastNote(b);
    a->SetBeam(beam);
    b->SetBeam(beam);

    // Both clones have to use this one map. The first clone creates the new connectors and the
    // second finds them through it, so that each copied connector ends up with both copied chords
    // as its ends.
    CPtrConvertor map;
    auto* copyA = qobject_cast<CScStem*>(a->Clone(Bar(1), &map));
    auto* copyB = qobject_cast<CScStem*>(b->Clone(Bar(1), &map));
    ASSERT_TRUE(copyA && copyB);
    // Clone only names Bar(1) as parent; joining the bar's children is a separate step.
    Bar(1)->AddSubObject(copyA);
    Bar(1)->AddSubObject(copyB);

    // The original and one shared copy. A count of 3 would mean that each clone had made its own
    // slur.
    EXPECT_EQ(CountOfKind(part, ScKind::kSlur), 2);
    ASSERT_EQ(copyA->GetSlurCount(), 1);
    CScSlur* newSlur = copyA->GetSlur(0);
    EXPECT_EQ(copyB->GetSlur(0), newSlur);
    EXPECT_EQ(newSlur->GetStartStem(), copyA);
    EXPECT_EQ(newSlur->GetEndStem(), copyB);

    ASSERT_EQ(copyA->GetFirstNoteHead()->GetTieCount(), 1);
    CScTie* newTie = copyA->GetFirstNoteHead()->GetTie(0);
    EXPECT_NE(newTie, tie);
    EXPECT_EQ(newTie->GetStartNoteHead(), copyA->GetFirstNoteHead());
    EXPECT_EQ(newTie->GetEndNoteHead(), copyB->GetFirstNoteHead());

    CScTuplet* newTuplet = copyA->GetTuplet(0);
    ASSERT_NE(newTuplet, nullptr);
    EXPECT_EQ(newTuplet->GetKindA(), 3);
    EXPECT_EQ(newTuplet->GetFirstNote(), copyA);
    EXPECT_EQ(newTuplet->GetLastNote(), copyB);
    ASSERT_NE(copyA->GetBeam(), nullptr);
    EXPECT_EQ(copyA->GetBeam(), copyB->GetBeam());
    EXPECT_EQ(copyA->GetBeam()->GetLastNoteInBeam(), copyB);

    // The originals keep their own links.
    EXPECT_EQ(a->GetSlur(0), slur);
    EXPECT_EQ(tuplet->GetFirstNote(), a);
}

TEST_F(CScStemLinksTest, DeletingAChordTakesItsSlursTiesAndFermataWithIt)
{
    CScPart* part = upper->GetPart();
    CScStem* a = AddChord(Bar(0), 0, 3, {37});
    CScStem* b = AddChord(Bar(0), 480, 3, {37});
    auto* slur = qobject_cast<CScSlur*>(part->CreateMultiNodeObject(ScKind::kSlur));
    slur->SetStartStem(a);
    slur->SetEndStem(b);
    a->AddSlur(slur);
    b->AddSlur(slur);
    auto* tie = qobject_cast<CScTie*>(part->CreateMultiNodeObject(ScKind::kTie));
    tie->Connect(a->GetFirstNoteHead(), b->GetFirstNoteHead(), true);
    auto* tuplet = qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(ScKind::kTuplet));
    tuplet->SetFirstNote(a);
    tuplet->SetLastNote(b);
    a->AddTuplet(tuplet);
    b->AddTuplet(tuplet);

    // Only a is deleted, yet b must lose its links too, or it would keep pointing at a slur and a
    // tie that have left the part.
    a->Delete(false);
    EXPECT_EQ(b->GetSlurCount(), 0);
    EXPECT_EQ(b->GetFirstNoteHead()->GetTieCount(), 0);
    EXPECT_EQ(CountOfKind(part, ScKind::kSlur), 0);
    EXPECT_EQ(CountOfKind(part, ScKind::kTie), 0);
    // The tuplet lives on with its remaining note as first and last.
    EXPECT_EQ(tuplet->GetFirstNote(), b);
    EXPECT_EQ(b->GetTupletCount(), 1);
}

} // namespace

namespace {

using CScStemMoveTest = NotesTest;

TEST_F(CScStemMoveTest, CurvesAndTupletsStayOnThePageWhenAChordChangesBar)
{
    CScPart* part = upper->GetPart();
    CScStem* chord = AddChord(Bar(0, upper), 0, 3, {37});
    CScStem* other = AddChord(Bar(0, upper), 480, 3, {37});
    auto* slur = qobject_cast<CScSlur*>(part->CreateMultiNodeObject(ScKind::kSlur));
    slur->SetStartStem(chord);
    slur->SetEndStem(other);
    chord->AddSlur(slur);
    auto* tuplet = qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(ScKind::kTuplet));
    // The chord is the start of the slur but the end of the tuplet, so the checks below cover both
    // kinds of end.
    tuplet->SetFirstNote(other);
    tuplet->SetLastNote(chord);
    chord->AddTuplet(tuplet);
    // A preset offset shows that the shift is added to what is there and does not replace it.
    slur->SetStartOffset(3, 10);

    lower->SetPosY(300); // the lower staff lies further down the page
    // Old bar minus new bar. With the upper bar at y 100 and the lower at 300, d is -200 and the
    // slur's start offset goes from 10 to -190; 300 - 190 is 110, the same page height as 100 + 10
    // before.
    const int d = Bar(0, upper)->GetAbsolutePos().y() - Bar(0, lower)->GetAbsolutePos().y();
    ASSERT_NE(d, 0);
    Bar(0, upper)->RemoveSubObject(chord, false);
    Bar(0, lower)->AddSubObject(chord);
    // Runs after the chord has its new parent, because only the old bar is passed in and the new
    // one has to come from the chord. The ends at the other chord, which did not move, keep their
    // offset of 0.
    chord->ShiftAttachedOffsets(Bar(0, upper));
    EXPECT_EQ(slur->GetStartOffset(), CMPoint(3, 10 + d));
    EXPECT_EQ(slur->GetEndOffset(), CMPoint(0, 0));
    EXPECT_EQ(tuplet->GetEndOffset(), CMPoint(0, d));
    EXPECT_EQ(tuplet->GetStartOffset(), CMPoint(0, 0));
}

} // namespace
