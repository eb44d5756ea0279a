/*
 * Sends presses and object selections to a whole score on the fixture's two pages and compares the
 * state they share before and after: paste flags, caret bar, current page, selection items and
 * undo count. MouseDown moves the caret unless an edit status object is set, and SelectObject
 * rewrites the selection only in some cases. Press points are built from a bar's own position on
 * the pages.
 */
#include "SelectionFixture.h"

#include "kit/InkCanvas.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/structure/CScOssiaSystem.h"

namespace {

using ScoreMouseRoutingTest = SelectionTest;

TEST_F(ScoreMouseRoutingTest, APressClearsThePasteStatesAndPutsTheCaretUnderThePointer)
{
    score.SetPastedStateByRKey(true);
    score.SetPastedStateByFirstRKey(true);
    score.SetPastedStateByMiddelButton(true);
    score.SetPastedStateAtNewPlace(true);
    score.SetShouldElaborateFlag(true);
    CScBar* bar = Bar(3, 9);
    // Half the bar's width in and 40 units above its origin. Bar 9 stands on the second page,
    // which is why pages[1] has to become the current page.
    QPoint press = bar->GetPositionOnPages() + QPoint(bar->GetBarRealWidth() / 2, -40);
    kit::Canvas canvas;
    score.MouseDown(canvas.DC(), &press, 0);
    score.MouseUp(canvas.DC(), &press, 0);
    EXPECT_FALSE(score.GetPastedStateByRKey());
    EXPECT_FALSE(score.GetPastedStateByFirstRKey());
    EXPECT_FALSE(score.GetPastedStateByMiddelButton());
    EXPECT_FALSE(score.GetPastedStateAtNewPlace());
    EXPECT_FALSE(score.GetShouldElaborateFlag());
    EXPECT_EQ(score.GetSettedCaretBar(), bar);
    EXPECT_EQ(score.GetCurrentPage(true), pages[1]);
}

TEST_F(ScoreMouseRoutingTest, WhileAnOssiaSystemIsEditedAPressLeavesTheCaret)
{
    score.SetCaretBar(Bar(0, 0));
    auto* ossia = new CScOssiaSystem(pages[0]);
    score.SetEditStatusObject(ossia);
    QPoint press = Bar(2, 5)->GetPositionOnPages() + QPoint(20, -40);
    kit::Canvas canvas;
    score.MouseDown(canvas.DC(), &press, 0);
    EXPECT_EQ(score.GetSettedCaretBar(), Bar(0, 0));
    // The test owns the ossia system, so the score must let go of the pointer before the object is
    // deleted.
    score.SetEditStatusObject(nullptr);
    delete ossia;
}

TEST_F(ScoreMouseRoutingTest, SelectingAnObjectRebuildsTheSelectionOnlyAroundSeveralOrItsOwnNote)
{
    CScStem* chord = AddChord(Bar(0, 1), 0, {30, 32});
    CScStem* other = AddChord(Bar(0, 1), 480, {30});
    auto* dynamic = new CScDynamicMsg(Bar(0, 1));
    Bar(0, 1)->AddSubObject(dynamic);

    // One object selected, the object not inside it: nothing changes, no step.
    Select()->SelectObject(other, 0, true);
    int steps = Steps();
    score.SelectObject(dynamic);
    EXPECT_TRUE(dynamic->IsEditStarted());
    EXPECT_EQ(Objects(Select()), QVector<CScObject*>{other});
    EXPECT_EQ(Steps(), steps);

    // A head of the selected chord: the selection becomes the head, in one step.
    Select()->SelectObject(chord, 0, true);
    steps = Steps();
    CScNoteHead* head = chord->GetNoteHead(1);
    score.SelectObject(head);
    EXPECT_EQ(Objects(Select()), QVector<CScObject*>{head});
    EXPECT_EQ(Steps(), steps + 1);
    score.GetActionManager()->Undo();
    EXPECT_EQ(Objects(Select()), QVector<CScObject*>{chord});

    // Several objects selected: the object alone stays.
    Select()->AddSelectObject(other, true);
    // The undo above brought the chord back, so with the second chord added two items are selected
    // here, and the dynamic replaces both although it belongs to neither.
    score.SelectObject(dynamic);
    EXPECT_EQ(Objects(Select()), QVector<CScObject*>{dynamic});
}

} // namespace
