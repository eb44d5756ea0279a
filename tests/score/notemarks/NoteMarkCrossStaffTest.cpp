// Chords whose outer heads are shown on the staff above or below, and the marks that must stand outside
// the staff: they stand outside the staff that shows the head.
#include "../notes/NotesFixture.h"

#include "score/notemarks/CScNoteMarkMsg.h"

namespace {

class NoteMarkCrossStaffTest : public NotesTest
{
protected:
    // Heights on the pages, where the two staves of the system stand apart.
    int OnPages(CScStem* chord, int yInChord)
    {
        return chord->GetSuperBar()->GetPositionOnPages().y() + chord->GetPosY() + yInChord;
    }
    CMRect FigureOnPages(CScStem* chord, CScNoteMarkMsg* mark)
    {
        CMRect box = mark->GetGlyphRect();
        box.DeflateRect(4, 4);
        box.OffsetRect(0, OnPages(chord, mark->GetPosY()));
        return box;
    }
};

TEST_F(NoteMarkCrossStaffTest, AHeadShownOnTheOtherStaffStandsInThatStaff)
{
    CScStem* chord = AddChord(Bar(0, lower), 0, 3, {22, 26});
    CScNoteHead* head = chord->GetFirstNoteHead();
    ASSERT_EQ(head->GetDiat(), 26);
    head->SetViewStaff(1);
    ASSERT_EQ(head->GetViewBarInStaffStep(), Bar(0));
    // The head keeps its step, read in the upper staff's clef, and is drawn in that staff.
    EXPECT_EQ(OnPages(chord, head->GetHeadPosY()), Bar(0)->GetPositionOnPages().y() + head->GetPosY());
    EXPECT_EQ(head->GetViewBarOffset().y(),
              Bar(0)->GetPositionOnPages().y() - Bar(0, lower)->GetPositionOnPages().y());
}

TEST_F(NoteMarkCrossStaffTest, AMarkKeptOutsideTheStaffClearsTheStaffThatShowsTheOuterHead)
{
    const int ls = LineSpace();
    const int gap = ls / 2;
    // A whole note of the lower staff whose top head is shown inside the upper staff: a marcato above it
    // stands above the upper staff.
    CScStem* rising = AddChord(Bar(0, lower), 0, 1, {22, 40});
    rising->GetFirstNoteHead()->SetViewStaff(1);
    const int upperTop = Bar(0)->GetPositionOnPages().y() - 4 * ls;
    ASSERT_GT(OnPages(rising, rising->GetFirstNoteHead()->GetHeadPosY()), upperTop)
        << "a head inside the staff";
    CScNoteMarkMsg* above = rising->ToggleNoteMark(1, false, 0);
    ASSERT_NE(above, nullptr);
    EXPECT_LE(FigureOnPages(rising, above).bottom(), upperTop - gap + 1);
    EXPECT_GE(FigureOnPages(rising, above).bottom(), upperTop - gap - 2);

    // A whole note of the upper staff whose bottom head is shown inside the lower staff: a marcato below it
    // stands under the lower staff.
    CScStem* falling = AddChord(Bar(1), 0, 1, {30, 44});
    falling->GetLastNoteHead()->SetViewStaff(2);
    const int lowerBottom = Bar(1, lower)->GetPositionOnPages().y();
    ASSERT_LT(OnPages(falling, falling->GetLastNoteHead()->GetHeadPosY()), lowerBottom)
        << "a head inside the staff";
    CScNoteMarkMsg* below = falling->ToggleNoteMark(0, false, 0);
    ASSERT_NE(below, nullptr);
    EXPECT_GE(FigureOnPages(falling, below).top(), lowerBottom + gap - 1);
    EXPECT_LE(FigureOnPages(falling, below).top(), lowerBottom + gap + 2);
}

} // namespace
