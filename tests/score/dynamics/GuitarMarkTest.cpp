/*
 * Checks a guitar mark's character box, its stepping from kind to kind, and its answers to size
 * and bracket actions. A mark is added to one bar and then changed either by its setters or by
 * SetAttribute with an action code, the way in for commands. The expected boxes are exact numbers,
 * so they hold for the line space asserted before them.
 */
#include "../barattributes/SignatureDrawing.h"
#include "../selection/SelectionFixture.h"

#include "score/core/KindCode.h"
#include "score/dynamics/CScGuitarMsg.h"

namespace {

class GuitarMarkTest : public SelectionTest
{
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        PrepareMusicDrawing();
    }
    CScGuitarMsg* Add(short kind)
    {
        auto* mark = new CScGuitarMsg(Bar(0, 1));
        Bar(0, 1)->AddSubObject(mark);
        mark->SetKind(kind);
        return mark;
    }
    void Step(CScGuitarMsg* mark) { mark->SetAttribute(MakeActionCode("ChKn"), 0, nullptr); }
};

TEST_F(GuitarMarkTest, TheCharacterBoxIsCentredOnTheMarksX)
{
    // The pixel-like figures below belong to this line space; another staff size would change them
    // all.
    ASSERT_EQ(Bar(0, 1)->GetLineSpace(), 24);
    CScGuitarMsg* letter = Add(1);
    const CMRect i = letter->GetGlyphRect();
    EXPECT_EQ(i.Width(), 23);
    EXPECT_EQ(i.left(), -12);
    // The right edge is inclusive: -12 + 23 - 1 = 10, and for the digit -26 + 48 - 1 = 21.
    EXPECT_EQ(i.right(), 10);
    EXPECT_EQ(i.top(), -54);
    EXPECT_EQ(i.bottom(), 2);
    CScGuitarMsg* digit = Add(12);
    const CMRect four = digit->GetGlyphRect();
    EXPECT_EQ(four.Width(), 48);
    EXPECT_EQ(four.left(), -26);
    EXPECT_EQ(four.right(), 21);
    EXPECT_EQ(four.top(), -57);
    EXPECT_EQ(four.bottom(), 2);
    EXPECT_EQ(CScGuitarMsg::GuitarCharacter(6), QChar('H'));
    EXPECT_EQ(CScGuitarMsg::GuitarCharacter(17), QChar('9'));
    EXPECT_EQ(CScGuitarMsg::GuitarCharacter(40), QChar('p')) << "a kind of no character shows p";
    digit->SetSizePercent(200);
    // Twice the width would be 96; the 6 units less leave room for rounding in the larger glyph.
    EXPECT_GT(digit->GetGlyphRect().Width(), 2 * four.Width() - 6);
}

TEST_F(GuitarMarkTest, TheKindChangeGoesRoundTheLettersAndTheDigitsEachInTheirGroup)
{
    CScGuitarMsg* mark = Add(3);
    // Kinds 0 to 7 form the letter group, so eight steps from 3 pass 7, wrap to 0 and end at 3
    // again.
    for (int n = 0; n < 8; ++n)
        Step(mark);
    EXPECT_EQ(mark->GetKind(), 3) << "eight letters";
    mark->SetKind(CScGuitarMsg::kPullOff);
    Step(mark);
    EXPECT_EQ(mark->GetKind(), 0);
    mark->SetKind(17);
    // The digit group is kinds 8 to 17, and its last kind wraps to 8 and not to the letters.
    Step(mark);
    EXPECT_EQ(mark->GetKind(), 8);
    mark->SetKind(30);
    Step(mark);
    EXPECT_EQ(mark->GetKind(), 30) << "a kind of no group stays";
}

TEST_F(GuitarMarkTest, AStaffSizeChangeScalesTheHeightOffsetAndASizeFromNothingLeavesIt)
{
    CScGuitarMsg* mark = Add(0);
    mark->SetStaffStepOffsetY(-40);
    mark->SetTimeSliceOffsetX(40);
    int fromNothing = 75;
    mark->SetAttribute(MakeActionCode("ChSS"), fromNothing, &fromNothing);
    EXPECT_EQ(mark->GetStaffStepOffsetY(), -40);
    // The value packs old size * 1000 + new size. Here 100 becomes 75, so the offset goes from -40
    // to -40 * 75 / 100 = -30. The earlier 75 has an old size of 0, which gives no ratio to scale
    // by.
    int smaller = 100075;
    mark->SetAttribute(MakeActionCode("ChSS"), smaller, &smaller);
    EXPECT_EQ(mark->GetStaffStepOffsetY(), -30);
    EXPECT_EQ(mark->GetTimeSliceOffsetX(), 40) << "only the height follows the staff";
    EXPECT_EQ(mark->GetSizePercent(), 100);
    int size = 150;
    mark->SetAttribute(MakeActionCode("SymZ"), size, &size);
    EXPECT_EQ(mark->GetSizePercent(), 150);
}

TEST_F(GuitarMarkTest, BracketsWidenTheBoundsOnlyWhenTheMarkHasThem)
{
    CScGuitarMsg* mark = Add(10);
    EXPECT_EQ(mark->GetBoundRect(), mark->GetGlyphRect());
    int round = 1;
    mark->SetAttribute(MakeActionCode("BRAC"), round, &round);
    const CMRect bound = mark->GetBoundRect();
    EXPECT_LT(bound.left(), mark->GetGlyphRect().left());
    EXPECT_GT(bound.right(), mark->GetGlyphRect().right());
}

} // namespace
