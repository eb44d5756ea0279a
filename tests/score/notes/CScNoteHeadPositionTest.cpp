#include "NotesFixture.h"

#include "score/core/CScObjectAlias.h"
#include "score/core/KindCode.h"

namespace {

using CScNoteHeadPositionTest = NotesTest;

int CountAliasesOf(CScBar* bar, CScObject* original)
{
    int count = 0;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScObjectAlias*>(sub);
        count += alias && sub->IsKindOf(ScKind::kAlias) && alias->GetOriginalObject() == original ? 1 : 0;
    }
    return count;
}

TEST_F(CScNoteHeadPositionTest, StepsLieOnTheStaffByClef)
{
    ASSERT_EQ(LineSpace(), 24);
    struct Case
    {
        unsigned char clef;
        int step;
        int y;
    };
    // Treble: E4 on the bottom line, the E in the top space four and a half spaces up; bass: G2 on the
    // bottom line; alto (C clef on the third line): F3 on the bottom line.
    const Case cases[] = {{1, 37, 0}, {1, 44, -84}, {1, 35, 24}, {2, 25, 0}, {2, 32, -84}, {5, 31, 0}};
    for (const Case& c : cases) {
        Bar(0)->SetClefType(c.clef);
        CScStem* chord = AddChord(Bar(0), 0, 3, {c.step});
        EXPECT_EQ(chord->GetFirstNoteHead()->GetPosY(), c.y) << int(c.clef) << " " << c.step;
        EXPECT_EQ(CScNoteHead::CalcDiatAtPosY(Bar(0), 0, c.y), c.step) << int(c.clef);
    }
}

TEST_F(CScNoteHeadPositionTest, HeadWidthFollowsTheGlyphOfTheNoteType)
{
    CScStem* quarter = AddChord(Bar(0), 0, 3, {37});
    EXPECT_EQ(quarter->GetFirstNoteHead()->CalcHeadSize(), 96 * 54 * 333 / 63936); // 27
    CScStem* whole = AddChord(Bar(0), 480, 1, {37});
    EXPECT_EQ(whole->GetFirstNoteHead()->CalcHeadSize(), 96 * 54 * 446 / 63936);
}

TEST_F(CScNoteHeadPositionTest, HeadMovedToTheStaffAboveAndBackLeavesNothingBehind)
{
    CScStem* chord = AddChord(Bar(1, lower), 0, 3, {28});
    CScNoteHead* head = chord->GetFirstNoteHead();
    CScBar* above = Bar(1, upper);

    head->SetViewStaff(1);
    EXPECT_EQ(head->GetViewBarInStaffStep(), above);
    EXPECT_EQ(CountAliasesOf(above, head), 1);

    head->SetViewStaff(2);
    EXPECT_EQ(head->GetViewBarInStaffStep(), nullptr);
    EXPECT_EQ(CountAliasesOf(above, head), 0);
    EXPECT_EQ(CountAliasesOf(Bar(1, lower), head), 0);

    // The top staff has nothing above it: the head stays.
    CScStem* top = AddChord(Bar(2, upper), 0, 3, {37});
    top->GetFirstNoteHead()->SetViewStaff(1);
    EXPECT_EQ(top->GetFirstNoteHead()->GetViewBarInStaffStep(), nullptr);
}

TEST_F(CScNoteHeadPositionTest, HeadsIgnoreStepOffsets)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {37});
    CScNoteHead* head = chord->GetFirstNoteHead();
    head->SetStaffStepOffsetY(5);
    EXPECT_EQ(head->GetStaffStepOffsetY(), 0);
}

} // namespace
