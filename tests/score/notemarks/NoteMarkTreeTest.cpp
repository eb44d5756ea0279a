// A note mark as a node of the score: copied out of its chord it keeps its height in the bar and its chord's
// time, it reads its time from its chord or rest, a tremolo stroke taken off gives the stem its own length
// back, and under a rest drawn away from its place it stands where the rest is drawn.
#include "../notes/NotesFixture.h"

#include "score/connectors/CScBeam.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/effects/CScNoteAttrEffect.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScRest.h"
#include "score/parts/CScPart.h"
#include <cstdlib>

namespace {

class NoteMarkTreeTest : public NotesTest
{
protected:
    CScNoteMarkMsg* MarkOf(CScObjectList* parent)
    {
        for (CScObject* sub = parent->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* mark = qobject_cast<CScNoteMarkMsg*>(sub); mark && !mark->IsDeleted())
                return mark;
        }
        return nullptr;
    }
};

TEST_F(NoteMarkTreeTest, AMarkCopiedOutOfItsChordStandsInTheBarWhereItStood)
{
    CScStem* chord = AddChord(Bar(1), 480, 3, {36});
    CScNoteMarkMsg* mark = chord->ToggleNoteMark(CScNoteMarkMsg::kAccent, false, 0);
    ASSERT_NE(mark, nullptr);
    // A chord moved off its place by hand, so that its own y counts.
    chord->SetStaffStepOffsetY(-18);
    ASSERT_EQ(chord->GetPosY(), -18);
    EXPECT_EQ(mark->GetTimePosition(), 480) << "the chord's time";

    auto* copy = qobject_cast<CScNoteMarkMsg*>(mark->Clone(Bar(2)));
    ASSERT_NE(copy, nullptr);
    Bar(2)->AddSubObject(copy);
    EXPECT_TRUE(copy->GetFlag(CScNoteMarkMsg::kFlagSubOfStem));
    EXPECT_EQ(copy->GetTimePosition(), 480);
    EXPECT_EQ(copy->GetPosY(), mark->GetPosY() + chord->GetPosY());
    EXPECT_EQ(copy->GetKind(), CScNoteMarkMsg::kAccent);
    EXPECT_FALSE(mark->GetFlag(CScNoteMarkMsg::kFlagSubOfStem)) << "the mark on the chord stays as it was";

    // A mark of the bar itself, copied into another bar, keeps its own time and place.
    auto* free = new CScNoteMarkMsg(Bar(2));
    Bar(2)->AddSubObject(free);
    free->SetKind(CScNoteMarkMsg::kStaccato);
    free->SetTimePosition(960);
    free->SetPosY(-60);
    auto* again = qobject_cast<CScNoteMarkMsg*>(free->Clone(Bar(3)));
    ASSERT_NE(again, nullptr);
    Bar(3)->AddSubObject(again);
    EXPECT_FALSE(again->GetFlag(CScNoteMarkMsg::kFlagSubOfStem));
    EXPECT_EQ(again->GetTimePosition(), 960);
    EXPECT_EQ(again->GetPosY(), -60);

    // The chord moved to another time takes its mark along.
    chord->SetTimePosition(960);
    EXPECT_EQ(mark->GetTimePosition(), 960);
}

// Only the tremolo stroke lengthened the beamed stem: taken off, the stem is as long as the beam makes it
// without, while a stroke on another chord of the beam keeps that chord's stem long.
TEST_F(NoteMarkTreeTest, ATremoloStrokeTakenOffGivesTheStemItsOwnLengthBack)
{
    // Eighths in the staff's lower half, stems up and free to grow.
    CScStem* first = AddChord(Bar(0), 0, 4, {40});
    CScStem* second = AddChord(Bar(0), 240, 4, {40});
    auto* beam = qobject_cast<CScBeam*>(first->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
    ASSERT_NE(beam, nullptr);
    ASSERT_TRUE(beam->SetBeamNotes(first, second, true));
    const auto direction = static_cast<unsigned char>(CScNoteMarkMsg::GetStemSide(first));
    beam->CalcBeamLayout(direction, false);
    const int plain = first->GetStemLengthNow();

    for (CScStem* chord : {first, second}) {
        auto* stroke = new CScNoteMarkMsg(chord);
        chord->AddSubObject(stroke);
        stroke->SetKind(23);
    }
    beam->CalcBeamLayout(direction, false);
    const int struck = first->GetStemLengthNow();
    ASSERT_GT(struck, plain) << "four strokes lengthen the stem";

    MarkOf(first)->Delete(true);
    EXPECT_EQ(MarkOf(first), nullptr);
    EXPECT_EQ(second->GetStemLengthNow(), struck) << "the other chord keeps its strokes' length";
    MarkOf(second)->Delete(true);
    EXPECT_EQ(first->GetStemLengthNow(), plain);
    EXPECT_EQ(second->GetStemLengthNow(), plain);

    // Any other mark leaves the stem as it is, a length the user set included.
    CScStem* alone = AddChord(Bar(2), 0, 3, {30});
    CScNoteMarkMsg* staccato = alone->ToggleNoteMark(CScNoteMarkMsg::kStaccato, false, 0);
    ASSERT_NE(staccato, nullptr);
    alone->SetStemEndY(alone->GetLinePosY() - 3 * LineSpace());
    const int set = alone->GetLinePosY();
    staccato->Delete(true);
    EXPECT_EQ(alone->GetLinePosY(), set);
}

TEST_F(NoteMarkTreeTest, AMarkOfARestDrawnCentredStandsWhereTheRestIsDrawn)
{
    auto* rest = new CScRest(Bar(1));
    rest->SetTimePosition(0);
    rest->SetNoteDuration(1, 0);
    Bar(1)->AddSubObject(rest);
    ASSERT_TRUE(rest->IsMeasureRest());
    const CMPoint shift = rest->GetDrawOffset();
    ASSERT_NE(shift.x(), 0) << "a whole-bar rest is drawn centred in its bar";
    CScNoteMarkMsg* fermata = rest->ToggleNoteMark(CScNoteMarkMsg::kFermata, false, 0);
    ASSERT_NE(fermata, nullptr);
    EXPECT_EQ(fermata->GetAbsolutePos(), rest->GetAbsolutePos() + shift + fermata->GetOffsetPoint());
    EXPECT_EQ(fermata->GetTimePosition(), 0);
    // The mark stands over the rest's glyph as drawn, centred on it, once shifted: its box is met in the
    // rest's own frame.
    CMRect drawnRest = rest->GetBoundRect();
    drawnRest.OffsetRect(rest->GetAbsolutePos());
    CMRect drawnMark = fermata->GetGlyphRect();
    drawnMark.OffsetRect(fermata->GetAbsolutePos());
    EXPECT_LE(std::abs((drawnMark.left() + drawnMark.right()) / 2 - (drawnRest.left() + drawnRest.right()) / 2), 1);
    EXPECT_LT(drawnMark.bottom(), drawnRest.top()) << "above the rest";
    EXPECT_GT(drawnMark.bottom(), drawnRest.top() - 2 * LineSpace()) << "close above it";

    // A mark of a chord has no such shift.
    CScStem* chord = AddChord(Bar(2), 0, 3, {36});
    CScNoteMarkMsg* accent = chord->ToggleNoteMark(CScNoteMarkMsg::kAccent, false, 0);
    ASSERT_NE(accent, nullptr);
    EXPECT_EQ(accent->GetAbsolutePos(), chord->GetAbsolutePos() + accent->GetOffsetPoint());
}

// A chord copied over another in a recorded step (as the undoable copy does) brings its marks as they are:
// kind, size and the effect with the values the user gave it; one undo brings the old marks back.
TEST_F(NoteMarkTreeTest, AChordCopiedInAStepBringsItsMarksAsTheyAre)
{
    CScStem* source = AddChord(Bar(0), 0, 3, {36});
    CScNoteMarkMsg* staccato = source->ToggleNoteMark(CScNoteMarkMsg::kStaccato, false, 0);
    ASSERT_NE(staccato, nullptr);
    int shorter = 25;
    staccato->SetAttribute(MakeActionCode("DuSc"), shorter, &shorter);
    staccato->SetSizePercent(80);
    auto* played = dynamic_cast<CScNoteAttrEffect*>(staccato->GetEffect());
    ASSERT_NE(played, nullptr);
    ASSERT_EQ(played->GetDurationScale(), 25);
    CScStem* target = AddChord(Bar(1), 0, 3, {36});
    ASSERT_NE(target->ToggleNoteMark(CScNoteMarkMsg::kAccent, false, 0), nullptr);
    score.GetActionManager()->Reset();

    CMString name(QStringLiteral("Copy"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MOFS"), &score, &name, true));
    target->CopyFrom(source);
    CScActionProcess::EndProcess(false, &score, nullptr, false);
    CScNoteMarkMsg* copied = MarkOf(target);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetKind(), CScNoteMarkMsg::kStaccato);
    EXPECT_EQ(copied->GetSizePercent(), 80);
    auto* effect = dynamic_cast<CScNoteAttrEffect*>(copied->GetEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetDurationScale(), 25) << "the user's value, not the kind's";

    score.GetActionManager()->Undo();
    CScNoteMarkMsg* back = MarkOf(target);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetKind(), CScNoteMarkMsg::kAccent);
}

} // namespace
