// What the selection-wide commands do to a note mark: the flip, a new size and the score's new articulation
// values.
#include "../notes/NotesFixture.h"

#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/effects/CScNoteAttrEffect.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadPlay.h"

namespace {

// Sends action codes to marks that a chord made through ToggleNoteMark, either through the
// selection, directly to the mark or through the bar, and reads the resulting state back.
class NoteMarkAttributesTest : public NotesTest
{
protected:
    // As the flip command sends it: to the selection, without a record.
    void FlipSelected(CScObject* object)
    {
        // The old selection is cleared first, since the code goes to whatever is selected and
        // would otherwise flip the previously chosen object again.
        score.GetSelect()->ClearSelection(false);
        score.GetSelect()->AddSelectObject(object, true);
        score.GetSelect()->SetAttribute(MakeActionCode("BaPl"), 0, nullptr);
    }
};

// The staccato has one figure for both sides, so its flip is kept as a flag. The fermata changes
// to its inverted kind instead and its flag stays false.
TEST_F(NoteMarkAttributesTest, AFlippedMarkGoesToTheOtherSideAndAPairTakesItsOtherKind)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {40});
    CScNoteMarkMsg* staccato = chord->ToggleNoteMark(CScNoteMarkMsg::kStaccato, false, 0);
    CScNoteMarkMsg* fermata = chord->ToggleNoteMark(CScNoteMarkMsg::kFermata, false, 0);
    ASSERT_EQ(staccato->GetPlacement(), CScNoteMarkMsg::kBelow);
    ASSERT_EQ(fermata->GetPlacement(), CScNoteMarkMsg::kAbove);

    FlipSelected(staccato);
    EXPECT_TRUE(staccato->IsPlacementFlipped());
    EXPECT_EQ(staccato->GetPlacement(), CScNoteMarkMsg::kAbove);
    // Y grows downwards, so a smaller value than the chord's top point means above it.
    EXPECT_LT(staccato->GetPosY(), chord->GetTopPoint().y()) << "beyond the stem's end";

    FlipSelected(fermata);
    EXPECT_EQ(fermata->GetKind(), CScNoteMarkMsg::kFermataInverted);
    EXPECT_FALSE(fermata->IsPlacementFlipped());
    EXPECT_EQ(fermata->GetPlacement(), CScNoteMarkMsg::kBelow);

    // A flipped chord hands the code on to its marks, which keep their flags and follow the new stem.
    FlipSelected(chord);
    EXPECT_TRUE(staccato->IsPlacementFlipped());
    EXPECT_EQ(fermata->GetKind(), CScNoteMarkMsg::kFermataInverted);
}

TEST_F(NoteMarkAttributesTest, ANewSizeIsTakenAndTheMarkPlacedAgain)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {40});
    CScNoteMarkMsg* accent = chord->ToggleNoteMark(CScNoteMarkMsg::kAccent, false, 0);
    const int before = accent->GetGlyphRect().height();
    int size = 150;
    // The new size travels as a pointer to an int holding the percentage.
    accent->SetAttribute(MakeActionCode("SymZ"), 0, &size);
    EXPECT_EQ(accent->GetSizePercent(), 150);
    EXPECT_GT(accent->GetGlyphRect().height(), before);
    CMRect box = accent->GetGlyphRect();
    // The glyph rectangle is relative to the mark, so it is shifted by the mark's position before
    // it is compared with a point of the chord.
    box.OffsetRect(accent->GetPosX(), accent->GetPosY());
    EXPECT_GT(box.top(), chord->GetBottomPoint().y()) << "the larger figure still clears the head";
}

TEST_F(NoteMarkAttributesTest, TheScoresNewArticulationValuesReachTheMarksThatPlayWithThem)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {40});
    CScNoteMarkMsg* staccato = chord->ToggleNoteMark(CScNoteMarkMsg::kStaccato, false, 0);
    CScNoteMarkMsg* upBow = chord->ToggleNoteMark(28, false, 0);
    auto duration = [](CScNoteMarkMsg* mark) {
        auto* effect = dynamic_cast<CScNoteAttrEffect*>(mark->GetEffect());
        // A mark without this kind of effect gives -1, which matches none of the expected
        // durations and so fails the test.
        return effect ? int(effect->GetDurationScale()) : -1;
    };
    ASSERT_EQ(duration(staccato), 40);
    ASSERT_EQ(duration(upBow), 90);
    // The code sent to the bar carries no value, so the score must hold the new one beforehand.
    // The staccato then goes from 40 to 60, while the up-bow stays at 90.
    score.GetHeadPlay()->SetArticValue(3, 60);
    Bar(0)->SetAttribute(MakeActionCode("DSPl"), 0, nullptr);
    EXPECT_EQ(duration(staccato), 60);
    EXPECT_EQ(duration(upBow), 90) << "a mark of its own length keeps it";

    // The bar's dynamics take the score's new dynamic values the same way.
    auto* forte = new CScDynamicMsg(Bar(0));
    Bar(0)->AddSubObject(forte);
    forte->SetDynamicKind(6);
    // Dynamic kind 6 takes its velocity from the score's value at index 5, so that is the entry
    // changed to 97 below.
    ASSERT_EQ(forte->GetVelocity(), score.GetHeadPlay()->GetDynamicValue(5));
    score.GetHeadPlay()->SetDynamicValue(5, 97);
    Bar(0)->SetAttribute(MakeActionCode("DSPl"), 0, nullptr);
    EXPECT_EQ(forte->GetVelocity(), 97);
}

} // namespace
