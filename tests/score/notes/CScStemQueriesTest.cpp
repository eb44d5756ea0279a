#include "NotesFixture.h"

#include "foundation/outline/CMRectsBound.h"
#include "score/connectors/CScBeam.h"
#include "score/parts/CScPart.h"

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
    CScStem* chord = AddChord(Bar(1, upper), 0, 3, {37, 35});
    CScNoteHead* head = chord->GetFirstNoteHead();
    head->SetViewStaff(2);
    ASSERT_EQ(head->GetViewBarInStaffStep(), Bar(1, lower));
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
    chord->AddToRectsBound(&outline, CMPoint(0, 0), false);
    EXPECT_TRUE(outline.IsEmpty());
}

TEST_F(CScStemQueriesTest, OutlinesAndEdgesOfAPlainChord)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {35, 36});
    const int width = chord->GetFirstNoteHead()->CalcHeadSize();
    EXPECT_LE(chord->GetLeftX(), -1);         // the lower head sits left of the stem at 0
    EXPECT_GE(chord->GetRightX(), 2 * width); // the upper one right of it
    CMRectsBound outline;
    chord->AddToRectsBound(&outline, CMPoint(0, 0), false);
    EXPECT_FALSE(outline.IsEmpty());
    EXPECT_LE(outline.GetTop(), chord->GetLinePosY());

    // A head's total rectangle reaches its staff's top and bottom lines.
    CScNoteHead* head = chord->GetLastNoteHead();
    const CMRect total = head->GetTotalBoundRect();
    EXPECT_LE(total.top(), -head->GetPosY() - 4 * LineSpace());
    EXPECT_GE(total.bottom(), -head->GetPosY());
}

} // namespace
