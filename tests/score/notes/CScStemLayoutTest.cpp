#include "NotesFixture.h"

#include "score/core/CScActionManager.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/staves/CScStaff.h"

namespace {

// Every layout case runs in both application modes: the scan layout answers stored x values, the notation
// layout x values from the column, and neither may change where a chord puts its stem and heads.
class CScStemLayoutTest : public NotesTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        ApplicationMode::Set(GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(BothLayouts, CScStemLayoutTest,
                         ::testing::Values(ApplicationMode::kNotation, ApplicationMode::kScan));

// Treble steps: 41 B4 on the middle line, 40 A4 below it, 35 C4 one ledger line below, 33 A3 two below.
TEST_P(CScStemLayoutTest, AutomaticDirectionFromTheMiddleLine)
{
    struct Case
    {
        QVector<int> steps;
        unsigned char direction;
    };
    const Case cases[] = {
        {{41}, 2},     // on the middle line: down
        {{40}, 1},     // one step below: up
        {{45, 37}, 2}, // as far above the middle line as below: down
        {{44, 37}, 1}, // lower head further away: up
        {{47, 40}, 2}, // upper head further away: down
    };
    for (const Case& c : cases) {
        CScStem* chord = AddChord(Bar(0), 0, 3, c.steps);
        EXPECT_EQ(chord->GetAutoStemType(), c.direction) << c.steps.first();
    }
}

TEST_P(CScStemLayoutTest, StaffTypesTwoThreeAndSevenReverseTheRule)
{
    for (unsigned char type : {2, 3, 7}) {
        upper->SetStaffType(type, false);
        EXPECT_EQ(AddChord(Bar(0), 0, 3, {41})->GetAutoStemType(), 1) << int(type);
        EXPECT_EQ(AddChord(Bar(0), 0, 3, {40})->GetAutoStemType(), 2) << int(type);
    }
}

TEST_P(CScStemLayoutTest, SecondsSitOnBothSidesOfTheStem)
{
    CScStem* second = AddChord(Bar(0), 0, 3, {35, 36});
    ASSERT_EQ(second->GetAutoStemType(), 1);
    const int width = second->GetFirstNoteHead()->CalcHeadSize();
    EXPECT_EQ(second->GetLastNoteHead()->GetPosX(), 0);      // C left of the stem
    EXPECT_EQ(second->GetFirstNoteHead()->GetPosX(), width); // D right of it
    EXPECT_EQ(second->GetStemPosX(), width);

    CScStem* cluster = AddChord(Bar(1), 0, 3, {35, 36, 37});
    ASSERT_EQ(cluster->GetAutoStemType(), 1);
    EXPECT_EQ(cluster->GetNoteHead(2)->GetPosX(), 0);     // C left
    EXPECT_EQ(cluster->GetNoteHead(1)->GetPosX(), width); // D right
    EXPECT_EQ(cluster->GetNoteHead(0)->GetPosX(), 0);     // E left

    // Stem down: the upper head of a second goes right of the stem at 0, the lower one left of it.
    CScStem* down = AddChord(Bar(2), 0, 3, {43, 44});
    ASSERT_EQ(down->GetAutoStemType(), 2);
    EXPECT_EQ(down->GetFirstNoteHead()->GetPosX(), 0);
    EXPECT_EQ(down->GetLastNoteHead()->GetPosX(), -width);
}

TEST_P(CScStemLayoutTest, StemLengthByNoteTypeBeamAndMiddleLine)
{
    const int s = LineSpace();
    CScStem* sixtyFourth = AddChord(Bar(0), 0, 7, {40});
    EXPECT_EQ(sixtyFourth->GetStemLengthNow(), 5 * s); // 3.5 + 1.5 spaces
    CScStem* quarter = AddChord(Bar(0), 480, 3, {40});
    EXPECT_EQ(quarter->GetStemLengthNow(), s * 7 / 2);

    // An eighth two ledger lines below the staff: the up stem reaches the middle line.
    CScStem* low = AddChord(Bar(1), 0, 4, {33});
    ASSERT_EQ(low->GetAutoStemType(), 1);
    EXPECT_EQ(low->GetLinePosY(), -2 * s);
    EXPECT_GT(low->GetStemLengthNow(), s * 7 / 2);
}

TEST_P(CScStemLayoutTest, UserDirectionIsKept)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {40});
    chord->SetStemDirectionByUser(2);
    EXPECT_EQ(chord->GetAutoStemType(), 2);
    EXPECT_TRUE(chord->IsIndependentStemDir());
    chord->UpdateAutoStem();
    EXPECT_EQ(chord->GetAutoStemType(), 2);
    // Also through the bar's layout, which lays out every stem again.
    Bar(0)->UpdateLayout(0, false);
    EXPECT_EQ(chord->GetAutoStemType(), 2);
}

TEST_P(CScStemLayoutTest, AStemTurnedByTheUserTakesItsMarksToTheOtherSide)
{
    // High in the staff the stem goes down and a staccato stands above the head; turned up, below it.
    CScStem* chord = AddChord(Bar(0), 0, 3, {44});
    ASSERT_EQ(chord->GetAutoStemType(), 2);
    CScNoteMarkMsg* staccato = chord->ToggleNoteMark(CScNoteMarkMsg::kStaccato, false, 0);
    ASSERT_NE(staccato, nullptr);
    ASSERT_EQ(staccato->GetPlacement(), CScNoteMarkMsg::kAbove);
    const int above = staccato->GetPosY();

    CScActionManager* manager = score.GetActionManager();
    manager->StartAction(CMString("Flip"), true);
    chord->SetStemDirectionByUser(1);
    manager->EndAction();
    ASSERT_EQ(chord->GetAutoStemType(), 1);
    EXPECT_EQ(staccato->GetPlacement(), CScNoteMarkMsg::kBelow);
    EXPECT_GT(staccato->GetPosY(), chord->GetBottomPoint().y()) << "under the head";

    manager->Undo();
    EXPECT_EQ(chord->GetAutoStemType(), 2);
    EXPECT_EQ(staccato->GetPosY(), above);
}

TEST_P(CScStemLayoutTest, DotOfALineHeadBelowASpaceHeadGoesOneSpaceLower)
{
    const int s = LineSpace();
    // C5 in the third space and B4 on the middle line just below it.
    CScStem* chord = AddChord(Bar(0), 0, 3, {42, 41}, 1);
    const QVector<int> dots = chord->GetDotHeights();
    ASSERT_EQ(dots.size(), 2);
    EXPECT_EQ(dots[0], chord->GetFirstNoteHead()->GetHeadPosY()); // a space keeps its dot
    EXPECT_EQ(dots[1], dots[0] + s);                              // the next space down
    EXPECT_GT(chord->GetDotPosX(), chord->GetFirstNoteHead()->CalcHeadSize());

    // A single head on a line puts its dot into the space above.
    CScStem* single = AddChord(Bar(1), 0, 3, {41}, 1);
    EXPECT_EQ(single->GetDotHeights().first(), single->GetFirstNoteHead()->GetHeadPosY() - s / 2);
}

TEST_P(CScStemLayoutTest, GeometryOfStemAndFlag)
{
    CScStem* whole = AddChord(Bar(0), 0, 1, {40});
    EXPECT_TRUE(whole->GetStemRect().IsRectEmpty());
    CScStem* eighth = AddChord(Bar(1), 0, 4, {40});
    EXPECT_FALSE(eighth->GetStemRect().IsRectEmpty());
    EXPECT_FALSE(eighth->GetFlagRect().IsRectEmpty());
    eighth->SetFlag(CScBaseNote::kFlagTailHidden, true, false);
    EXPECT_TRUE(eighth->GetFlagRect().IsRectEmpty());
}

TEST_P(CScStemLayoutTest, QueriesOfAChordWithoutHeads)
{
    auto* chord = new CScStem(Bar(0));
    Bar(0)->AddSubObject(chord);
    EXPECT_EQ(chord->GetStemPosX(), 0);
    EXPECT_EQ(chord->GetStemMiddleY(), 0);
    EXPECT_EQ(chord->GetSizePercent(), 100);
    EXPECT_EQ(chord->GetTopPoint(), CMPoint(0, 0));
    EXPECT_EQ(chord->GetBottomPoint(), CMPoint(0, 0));
    EXPECT_EQ(chord->SetStemDirection(1, false), 0);
    EXPECT_EQ(chord->GetNoteHead(0), nullptr);
    EXPECT_EQ(chord->GetNoteHead(-1), nullptr);
}

} // namespace

namespace {

class CScStemArrangeTest : public CScStemLayoutTest
{
};

INSTANTIATE_TEST_SUITE_P(BothLayouts, CScStemArrangeTest,
                         ::testing::Values(ApplicationMode::kNotation, ApplicationMode::kScan));

// Sharps on every head of a chord, shown.
void Sharpen(CScStem* chord)
{
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(head->GetDiat(), 1)));
        head->SetVarietyShow(true);
    }
    chord->ArrangeVarieties();
}

TEST_P(CScStemArrangeTest, AccidentalsShareAColumnOnlyWhenTheyDoNotMeet)
{
    CScStem* octave = AddChord(Bar(0), 0, 3, {35, 42});
    Sharpen(octave);
    EXPECT_EQ(octave->GetFirstNoteHead()->GetVarietyPosX(), octave->GetLastNoteHead()->GetVarietyPosX());
    EXPECT_LT(octave->GetFirstNoteHead()->GetVarietyPosX(), 0); // left of the heads

    CScStem* third = AddChord(Bar(1), 0, 3, {35, 37});
    Sharpen(third);
    EXPECT_NE(third->GetFirstNoteHead()->GetVarietyPosX(), third->GetLastNoteHead()->GetVarietyPosX());

    // Three accidentals, the middle one meeting both others: the first column takes the top and the bottom,
    // the middle one goes further left.
    CScStem* cluster = AddChord(Bar(2), 0, 3, {35, 38, 42});
    Sharpen(cluster);
    CScNoteHead* top = cluster->GetNoteHead(0);
    CScNoteHead* middle = cluster->GetNoteHead(1);
    CScNoteHead* bottom = cluster->GetNoteHead(2);
    EXPECT_EQ(top->GetVarietyPosX(), bottom->GetVarietyPosX());
    EXPECT_LT(middle->GetVarietyPosX(), top->GetVarietyPosX());
}

TEST_P(CScStemArrangeTest, DotsOfChordsAtOneTimeAndPlaceAlign)
{
    CScStem* upperVoice = AddChord(Bar(0), 480, 3, {42}, 1);
    CScStem* lowerVoice = AddChord(Bar(0), 480, 2, {35, 36}, 2);
    lowerVoice->SetVoice(2);
    upperVoice->ArrangeDots();
    EXPECT_EQ(upperVoice->GetDotPosX(), lowerVoice->GetDotPosX());
    EXPECT_GE(upperVoice->GetDotPosX(), lowerVoice->CalcDotPosX());
    EXPECT_GE(upperVoice->GetDotPosX(), upperVoice->CalcDotPosX());
}

} // namespace
