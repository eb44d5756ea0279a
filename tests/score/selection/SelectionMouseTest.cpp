/*
 * Drives the score's mouse handlers with points computed from laid-out chords and checks what ends
 * up selected. The first test follows a press, a move and a release through MouseDown, MouseMove
 * and MouseUp, then clicks on empty space with and without Ctrl. The second puts the score into
 * its placing state and shows that a move then updates the edit status object and leaves the
 * selection alone.
 */
#include "SelectionFixture.h"

#include "foundation/shortkeys/CShortKeyPress.h"
#include "kit/InkCanvas.h"

namespace {

using SelectionMouseTest = SelectionTest;

TEST_F(SelectionMouseTest, ARubberBandAroundTwoOfThreeChordsSelectsThoseTwo)
{
    QVector<CScStem*> chords;
    for (int i = 0; i < 3; ++i)
        chords.append(AddChord(Bar(0, 1), 480 * i, {30}));
    const CMRect first = GetRectOnPages(chords[0]);
    const CMRect second = GetRectOnPages(chords[1]);
    ASSERT_FALSE(first.IsRectEmpty());
    // The press lies 30 left of the first chord and 150 above the higher of the two, so it hits no
    // object; the release lies 10 past the second chord's right edge and the lower bottom edge.
    QPoint from(first.left() - 30, std::min(first.top(), second.top()) - 150);
    QPoint to(second.right() + 10, std::max(first.bottom(), second.bottom()) + 10);
    ASSERT_LT(to.x(), GetRectOnPages(chords[2]).left()) << "the third chord lies outside";

    kit::Canvas canvas;
    EXPECT_FALSE(score.MouseDown(canvas.DC(), &from, 0)) << "nothing under the press";
    EXPECT_TRUE(score.MouseMove(canvas.DC(), &to, 0));
    EXPECT_TRUE(score.MouseUp(canvas.DC(), &to, 0));
    EXPECT_EQ(Objects(Select()), (QVector<CScObject*>{chords[0], chords[1]}));

    // A press and release on empty space clears the selection in one step; with Ctrl it keeps it.
    QPoint empty(from.x(), from.y() - 400);
    score.MouseDown(canvas.DC(), &empty, CShortKeyPress::kControl);
    EXPECT_FALSE(score.MouseUp(canvas.DC(), &empty, CShortKeyPress::kControl));
    EXPECT_EQ(Objects(Select()).size(), 2);
    // Read after the Ctrl click, so the one added step belongs to the plain click alone.
    const int before = Steps();
    score.MouseDown(canvas.DC(), &empty, 0);
    score.MouseUp(canvas.DC(), &empty, 0);
    EXPECT_FALSE(Select()->IsAnySelected());
    EXPECT_EQ(Steps(), before + 1);
}

TEST_F(SelectionMouseTest, WhilePlacingTheScoreHandsTheMouseToTheEditController)
{
    CScStem* chord = AddChord(Bar(0, 1), 0, {30});
    Select()->SelectObject(chord, 0, true);
    score.GetEdit()->ResumeEdit();
    QPoint onPage(pages[1]->GetAbsolutePos().x() + 300, pages[1]->GetAbsolutePos().y() + 300);
    score.MouseMove(nullptr, &onPage, 0);
    EXPECT_EQ(score.GetEditStatusObject()->GetSuperObject(), pages[1]);
    EXPECT_TRUE(Select()->IsAnySelected()) << "the selection took no part";
    EXPECT_EQ(score.GetEditTarget(), nullptr);
}

} // namespace
