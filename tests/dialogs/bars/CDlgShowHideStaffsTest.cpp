/*
 * Checks the dialog that shows and hides the staves of one system, from its check boxes down to
 * the page layout. SetScore fills the rows, the test changes the boxes, and OnCmd_OK then writes
 * the result as one undo step and calls the callbacks, or refuses when no box is checked. The rows
 * reflect the score as it was at SetScore, so a test that alters the score or needs a fresh result
 * builds another dialog. Undo then has to bring back visibility and, where the layout moved, the
 * positions.
 */
#include "dialogs/bars/CDlgShowHideStaffs.h"

#include "kit/ModalDriver.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class CDlgShowHideStaffsTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Flute"), QStringLiteral("Oboe")}, 4);
        ASSERT_GT(score->GetPageCount(), 0);
        system = score->GetPage(0)->GetSystemAt(0);
        ASSERT_NE(system, nullptr);
        ASSERT_EQ(system->GetSystemStaffCount(), 3);
        dialog.SetScore(score.get());
        // The callbacks only count, which lets a test tell an OK that changed something from one
        // that merely closed the dialog.
        dialog.SetViewRefresh([this] { ++refreshes; });
        dialog.SetChangedHandler([this] { ++changes; });
    }

    QWidget* Row(int row) { return dialog.GetList()->itemWidget(dialog.GetList()->item(row)); }
    QCheckBox* Check(int row) { return Row(row)->findChild<QCheckBox*>(); }
    // The number is the first label found in the row's widget, so a label created ahead of it
    // would break this.
    QString Number(int row) { return Row(row)->findChildren<QLabel*>().value(0)->text(); }
    QPushButton* Button(const char* name) { return dialog.findChild<QPushButton*>(QLatin1String(name)); }

    std::unique_ptr<CScScore> score;
    CScSystem* system = nullptr;
    // Declared after the score, so it is destroyed before the score it was given.
    CDlgShowHideStaffs dialog;
    int refreshes = 0;
    int changes = 0;
};

// Numbers count names, not rows: Flute, Flute, Oboe give 1, a space and 2, not 3 for the last row.
TEST_F(CDlgShowHideStaffsTest, StavesOfOneNameShareTheNumberOfTheFirst)
{
    ASSERT_EQ(dialog.GetList()->count(), 3);
    EXPECT_EQ(Number(0), QStringLiteral("1."));
    EXPECT_EQ(Number(1), QStringLiteral(" "));
    EXPECT_EQ(Number(2), QStringLiteral("2."));
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(Check(row)->isChecked()) << row;
}

TEST_F(CDlgShowHideStaffsTest, OkHidesTheUncheckedStaffOfTheSystemInOneUndoStep)
{
    // Row 1 is the second flute; its namesake in row 0 must stay visible although both go under
    // one number.
    Check(1)->setChecked(false);
    dialog.OnCmd_OK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(system->GetSystemStaffAt(0)->IsVisible());
    EXPECT_FALSE(system->GetSystemStaffAt(1)->IsVisible());
    EXPECT_TRUE(system->GetSystemStaffAt(2)->IsVisible());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(changes, 1);
    score->GetActionManager()->Undo();
    EXPECT_TRUE(system->GetSystemStaffAt(1)->IsVisible());
}

TEST_F(CDlgShowHideStaffsTest, AnUnchangedOkChangesNothingAndRemoveAllIsRefused)
{
    dialog.OnCmd_OK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(refreshes, 0);

    // A new dialog, because the first one already holds Accepted and would mask a refusal.
    CDlgShowHideStaffs again;
    again.SetScore(score.get());
    again.SetViewRefresh([this] { ++refreshes; });
    again.findChild<QPushButton*>(QStringLiteral("pushButtonRemoveAll"))->click();
    EXPECT_TRUE(again.IsAllUnchecked());
    // Has to exist before OnCmd_OK: the refusal opens a message box, which would otherwise wait
    // for a user.
    uitest::BoxAnswerer answerer;
    again.OnCmd_OK();
    EXPECT_EQ(answerer.Seen().text, QStringLiteral("All scores cannot be hidden"));
    EXPECT_NE(again.result(), QDialog::Accepted);
    for (int j = 0; j < 3; ++j)
        EXPECT_TRUE(system->GetSystemStaffAt(j)->IsVisible()) << j;
    // The refused dialog stays usable: its boxes can be checked again.
    again.findChild<QPushButton*>(QStringLiteral("pushButtonSelectAll"))->click();
    EXPECT_FALSE(again.IsAllUnchecked());
}

// A system whose staves stand in another order than the score's (a regrouped score): each row's staff flag
// goes to the row's own staff, and undo takes both flags back.
TEST_F(CDlgShowHideStaffsTest, EachRowFollowsItsSystemStaffsOwnStaffInsideTheUndoStep)
{
    // The rows now stand Oboe, Flute, Flute, so row 0 belongs to the score's staff 2; going by the
    // row number would hide staff 0 instead.
    system->SwapSubObjects(system->GetSystemStaffAt(0), system->GetSystemStaffAt(2));
    CScStaff* oboe = system->GetSystemStaffAt(0)->GetStaff();
    ASSERT_EQ(oboe, score->GetStaffAt(2));
    // The fixture's dialog was filled before the swap, so a new one is needed to read the new
    // order.
    CDlgShowHideStaffs swapped;
    swapped.SetScore(score.get());
    swapped.SetViewRefresh([] {});
    swapped.GetList()->itemWidget(swapped.GetList()->item(0))->findChild<QCheckBox*>()->setChecked(false);
    swapped.OnCmd_OK();
    EXPECT_FALSE(system->GetSystemStaffAt(0)->IsVisible());
    EXPECT_FALSE(oboe->IsVisible());
    EXPECT_TRUE(score->GetStaffAt(0)->IsVisible()) << "the first staff of the score is another row's";
    score->GetActionManager()->Undo();
    EXPECT_TRUE(system->GetSystemStaffAt(0)->IsVisible());
    EXPECT_TRUE(oboe->IsVisible());
}

// The dialog works on the system of the current bar only: a staff hidden in another system stays hidden. A
// staff hidden in the middle of a system gives up its room (the staves below close up, the systems below move
// up with them), and shown again with Select All it takes its room back; undo puts every staff back in place.
TEST_F(CDlgShowHideStaffsTest, AHiddenStaffGivesUpItsRoomOnlyInTheCurrentSystem)
{
    // Long enough for three systems on the first page: the current one, one above it and one
    // below.
    std::unique_ptr<CScScore> pLong =
        kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe"), QStringLiteral("Horn")}, 24);
    CScPage* pPage = pLong->GetPage(0);
    ASSERT_GE(pPage->GetSystemCount(), 3);
    CScSystem* pFirst = pPage->GetSystemAt(0);
    CScSystem* pSecond = pPage->GetSystemAt(1);
    CScSystem* pThird = pPage->GetSystemAt(2);
    // Hidden straight in the system, before a dialog opens, as the state that Select All on
    // another system must not touch.
    pThird->GetSystemStaffAt(2)->SetVisible(false);
    pLong->SetCaretBar(pLong->GetStaffAt(0)->GetBarAt(pSecond->GetFirstBarNo()));
    const int nOboeTop = pSecond->GetSystemStaffAt(1)->GetPosY();
    const int nHornTop = pSecond->GetSystemStaffAt(2)->GetPosY();
    // The room runs from top to top, so it takes in the gap below the oboe too. With tops at 100
    // and 180, say, it is 80: the horn rises to 100, the system's height shrinks by 80 and the
    // third system moves up by 80.
    const int nRoom = nHornTop - nOboeTop;
    ASSERT_GT(nRoom, 0);
    const int nSecondHeight = pSecond->GetHeight();
    const int nSecondTop = pSecond->GetPosY();
    const int nThirdTop = pThird->GetPosY();
    const int nFirstHeight = pFirst->GetHeight();

    CDlgShowHideStaffs hide;
    hide.SetScore(pLong.get());
    hide.SetViewRefresh([] {});
    ASSERT_EQ(hide.GetList()->count(), 3);
    hide.GetList()->itemWidget(hide.GetList()->item(1))->findChild<QCheckBox*>()->setChecked(false);
    hide.OnCmd_OK();
    EXPECT_EQ(hide.result(), QDialog::Accepted);
    // The third system must still stand at the same index, or the positions compared below would
    // describe another layout.
    ASSERT_EQ(pPage->GetSystemAt(2), pThird);
    EXPECT_FALSE(pSecond->GetSystemStaffAt(1)->IsVisible());
    EXPECT_EQ(pSecond->GetSystemStaffAt(2)->GetPosY(), nOboeTop) << "the horn takes the oboe's place";
    EXPECT_EQ(pSecond->GetHeight(), nSecondHeight - nRoom);
    EXPECT_EQ(pSecond->GetPosY(), nSecondTop);
    EXPECT_EQ(pThird->GetPosY(), nThirdTop - nRoom) << "the system below takes the room";
    EXPECT_EQ(pFirst->GetHeight(), nFirstHeight);

    // Select All shows the oboe where it stood; the third system keeps its hidden horn.
    CDlgShowHideStaffs show;
    show.SetScore(pLong.get());
    show.SetViewRefresh([] {});
    // The new dialog has to read the hidden state back from the system; with the box checked,
    // Select All would have nothing to change here.
    EXPECT_FALSE(show.GetList()->itemWidget(show.GetList()->item(1))->findChild<QCheckBox*>()->isChecked());
    show.findChild<QPushButton*>(QStringLiteral("pushButtonSelectAll"))->click();
    show.OnCmd_OK();
    EXPECT_EQ(show.result(), QDialog::Accepted);
    for (int j = 0; j < 3; ++j)
        EXPECT_TRUE(pSecond->GetSystemStaffAt(j)->IsVisible()) << j;
    EXPECT_EQ(pSecond->GetSystemStaffAt(2)->GetPosY(), nHornTop);
    EXPECT_EQ(pSecond->GetHeight(), nSecondHeight);
    EXPECT_EQ(pThird->GetPosY(), nThirdTop);
    EXPECT_FALSE(pThird->GetSystemStaffAt(2)->IsVisible());
    for (int j = 0; j < 3; ++j)
        EXPECT_TRUE(pFirst->GetSystemStaffAt(j)->IsVisible()) << j;

    // Undo of the showing gives the hidden layout back, undo of the hiding the first one.
    pLong->GetActionManager()->Undo();
    EXPECT_FALSE(pSecond->GetSystemStaffAt(1)->IsVisible());
    EXPECT_EQ(pSecond->GetSystemStaffAt(2)->GetPosY(), nOboeTop);
    pLong->GetActionManager()->Undo();
    EXPECT_TRUE(pSecond->GetSystemStaffAt(1)->IsVisible());
    EXPECT_EQ(pSecond->GetSystemStaffAt(2)->GetPosY(), nHornTop);
    // The third system's top depends on the height of the one above, so this shows that undo
    // restores the layout and not just the visible flags.
    EXPECT_EQ(pThird->GetPosY(), nThirdTop);
}

} // namespace
