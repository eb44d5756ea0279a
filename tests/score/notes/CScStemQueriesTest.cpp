#include "NotesFixture.h"

#include "foundation/outline/CMRectsBound.h"
#include "score/connectors/CScBeam.h"
#include "score/effects/CScDynamicEffect.h"
#include "score/effects/CScMarkEffects.h"
#include "score/parts/CScPart.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/staves/CScStaff.h"
#include "score/texts/CScTextMsg.h"

namespace {

using CScStemQueriesTest = NotesTest;

TEST_F(CScStemQueriesTest, MelodicDirectionLooksPastRepeatedChords)
{
    CScStem* low = AddChord(Bar(0), 0, 3, {35});
    CScStem* high = AddChord(Bar(0), 480, 3, {37});
    CScStem* repeated = AddChord(Bar(0), 960, 3, {37});
    CScStem* lower = AddChord(Bar(0), 1440, 3, {36});
    EXPECT_TRUE(low->IsRisingFromPrevious()); // nothing before it
    EXPECT_TRUE(high->IsRisingFromPrevious());
    EXPECT_TRUE(repeated->IsRisingFromPrevious()); // same pitch: the step before decides
    EXPECT_FALSE(lower->IsRisingFromPrevious());
}

TEST_F(CScStemQueriesTest, CrossStaffStemEndComesBackThroughTheOtherStaff)
{
    // The top head of a lower-staff chord shown on the staff above stays the chord's top head.
    CScStem* chord = AddChord(Bar(1, lower), 0, 3, {25, 23});
    CScNoteHead* head = chord->GetFirstNoteHead();
    head->SetViewStaff(1);
    ASSERT_EQ(head->GetViewBarInStaffStep(), Bar(1, upper));
    CScNoteHead* first = chord->GetFirstNoteHead();
    ASSERT_NE(first->GetViewBarInStaffStep(), nullptr);
    const int y = first->GetHeadPosY() - 60;
    chord->SetLinePosY(y);
    EXPECT_EQ(chord->GetStemEndPointIncludeBar(), 1);
    EXPECT_EQ(chord->GetLinePosY(), y);
    EXPECT_TRUE(chord->HasCrossStaffHead());

    // A chord with a head in another staff adds nothing to an outline, even when beamed.
    auto* beam = qobject_cast<CScBeam*>(upper->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
    chord->SetBeam(beam);
    CMRectsBound outline;
    chord->AddToOutline(&outline, CMPoint(0, 0), false);
    EXPECT_TRUE(outline.IsEmpty());
}

TEST_F(CScStemQueriesTest, OutlinesAndEdgesOfAPlainChord)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {35, 36});
    const int width = chord->GetFirstNoteHead()->CalcHeadSize();
    EXPECT_LE(chord->GetLeftX(), -1);         // the lower head sits left of the stem at 0
    EXPECT_GE(chord->GetRightX(), 2 * width); // the upper one right of it
    CMRectsBound outline;
    chord->AddToOutline(&outline, CMPoint(0, 0), false);
    EXPECT_FALSE(outline.IsEmpty());
    EXPECT_LE(outline.GetTop(), chord->GetLinePosY());

    // A head's total rectangle reaches its staff's top and bottom lines.
    CScNoteHead* head = chord->GetLastNoteHead();
    const CMRect total = head->GetTotalBoundRect();
    EXPECT_LE(total.top(), -head->GetPosY() - 4 * LineSpace());
    EXPECT_GE(total.bottom(), -head->GetPosY());
}

} // namespace

namespace {

using CScStemBeamTest = NotesTest;

TEST_F(CScStemBeamTest, UserDirectionOfABeamedChordReachesEveryNoteOfTheBeam)
{
    CScStem* a = AddChord(Bar(0), 0, 4, {40});
    CScStem* b = AddChord(Bar(0), 240, 4, {40});
    ASSERT_EQ(a->GetAutoStemType(), 1);
    auto* beam = qobject_cast<CScBeam*>(upper->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
    beam->SetFirstNote(a);
    beam->SetLastNote(b);
    a->SetBeam(beam);
    b->SetBeam(beam);
    EXPECT_EQ(beam->GetNextNoteInBeam(a), b);
    a->SetStemDirectionByUser(2);
    EXPECT_EQ(a->GetAutoStemType(), 2);
    EXPECT_EQ(b->GetAutoStemType(), 2);
    EXPECT_TRUE(b->IsIndependentStemDir());

    // Taking a note out of a beam of two leaves no beam.
    beam->RemoveNote(b);
    EXPECT_EQ(a->GetBeam(), nullptr);
    EXPECT_EQ(b->GetBeam(), nullptr);
}

TEST_F(CScStemBeamTest, CurrentVoiceDecidesWhatMayBeEdited)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {40});
    chord->SetVoice(2);
    score.GetHeadVoice()->SetCurrentVoice(0);
    EXPECT_TRUE(chord->IsEditableInCurrentVoice());
    score.GetHeadVoice()->SetCurrentVoice(1);
    EXPECT_FALSE(chord->IsEditableInCurrentVoice());
    chord->SetVoiceMapState(1, 1);
    EXPECT_TRUE(chord->IsEditableInCurrentVoice());
    chord->SetVoiceMapState(1, 3); // kept out by the user
    EXPECT_FALSE(chord->IsEditableInCurrentVoice());
}

} // namespace

namespace {

using CScStemMarkTest = NotesTest;

TEST_F(CScStemMarkTest, MarksWithAnEffectAreFoundOnTheChordOrAtItsTime)
{
    CScStem* chord = AddChord(Bar(0), 480, 3, {40});
    EXPECT_EQ(chord->FindMarkWithEffect(CScDynamicEffect::kKind), nullptr);

    // A mark of the bar at the chord's time counts when the chord has none of its own.
    auto* barMark = new CScObject(Bar(0));
    barMark->SetObjectKind(ScKind::kNoteMark);
    barMark->SetTimePosition(480);
    barMark->SetEffect(new CScDynamicEffect);
    Bar(0)->AddSubObject(barMark);
    EXPECT_EQ(chord->FindMarkWithEffect(CScDynamicEffect::kKind), barMark);

    auto* ownMark = new CScObject(chord);
    ownMark->SetObjectKind(ScKind::kNoteMark);
    ownMark->SetEffect(new CScDynamicEffect);
    chord->AddSubObject(ownMark);
    EXPECT_EQ(chord->FindMarkWithEffect(CScDynamicEffect::kKind), ownMark);
    EXPECT_EQ(chord->GetMarkEffect(CScDynamicEffect::kKind), ownMark->GetEffect());
    EXPECT_EQ(chord->FindMarkWithEffect(static_cast<char>(CScDynamicEffect::kKind + 1)), nullptr);
}

} // namespace

namespace {

using NativeTrapEffectTest = NotesTest;

CScTextMsg* AddStrokeText(CScBar* bar, int time, short step, short playKind)
{
    auto* text = new CScTextMsg(bar);
    text->SetTimePosition(time);
    text->SetStaffStep(step);
    auto* stroke = new CScNativeTrapEffect;
    stroke->SetPlayKind(playKind);
    text->SetEffect(stroke);
    bar->AddSubObject(text);
    return text;
}

int StrokeKindOf(CScStem* chord)
{
    CScNativeTrapEffect* effect = chord->GetNativeTrapEffect();
    return effect ? effect->GetPlayKind() : -1;
}

TEST_F(NativeTrapEffectTest, AChordOnADrumMapStaffTakesTheStrokeOfATextAtItsTime)
{
    CScStem* chord = AddChord(Bar(0), 480, 3, {30});
    AddStrokeText(Bar(0), 0, -6, 1); // another time
    AddStrokeText(Bar(0), 480, 2, 3);
    EXPECT_EQ(StrokeKindOf(chord), -1) << "an ordinary staff plays its own keys";
    Bar(0)->GetStaff()->SetStaffType(CScStaff::kTypeDrumMap, false);
    EXPECT_EQ(StrokeKindOf(chord), 3);

    // Two chords of the voice at one time: the stroke on the stem's side of the staff.
    CScStem* twin = AddChord(Bar(0), 480, 3, {34});
    AddStrokeText(Bar(0), 480, -6, 5);
    const bool up = chord->GetVoiceStemDirection() != 2;
    EXPECT_EQ(StrokeKindOf(chord), up ? 5 : 3);
    EXPECT_EQ(StrokeKindOf(twin), up ? 5 : 3);
}

} // namespace
